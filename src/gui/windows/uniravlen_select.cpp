// The main window's reel selection: the smallest reel that holds a cable of
// the given length, chosen by the run it makes, highlighted, brought into
// view and named in the status bar, for as long as what it stood on holds.

#include "uniravlen.h"

#include "AppIdentity.h"
#include "CellGrid.h"
#include "CheckedFloat.h"
#include "DecimalNumber.h"
#include "Notices.h"
#include "ReelGridColumns.h"
#include "ReelSelection.h"
#include "ReelWeight.h"
#include "RegionalSettings.h"
#include "StatusPanels.h"
#include "TrimmedText.h"
#include "WindingTexts.h"
#include "uniData.h"

#include <QCheckBox>
#include <QLineEdit>

void TfrmRavlen::btnCDSELECTClick() {
    Notices::RunAction([this] { SelectReel(); });
}

void TfrmRavlen::SelectReel() {
    using namespace ReelGridColumns;
    const QChar separator = RegionalSettings::DecimalSeparator();
    if (!CheckDiameter())
        return;
    const QString length = TrimmedText(edCD->text());
    if (length.isEmpty())
        return RefuseInput(edCD, QStringLiteral("请录入电缆长度！"));
    if (!IsDecimalNumber(length, separator))
        return RefuseInput(edCD, QStringLiteral("电缆长度录入错误！"));
    std::optional<double> cableWeight;
    if (!CheckCableWeight(cableWeight))
        return;
    const bool loadCheck = chkZZ->isEnabled() && chkZZ->isChecked();
    if (loadCheck && !cableWeight)
        return RefuseInput(edDZ, QStringLiteral("请录入电缆单重！"));

    // the stored lengths must belong to the diameter now typed; the run and
    // the choice are one transaction, so the choice goes by this run's figures
    CalculationRun run(m_data.Store(), edWJ->text(), separator);
    Wind(run);
    const WindingKind winding = ChosenWinding();
    ReelSelection selection(m_data.Store(), run, winding);
    if (chkWQ->isChecked())
        selection.KeepToBendingRule(ChosenCableKind());
    if (loadCheck)
        selection.KeepToRatedLoad(*cableWeight);
    std::optional<qint64> chosen;
    try {
        chosen = selection.ChooseAndFinish(length);
    } catch (const ActionError&) {
        ShowRun(run, cableWeight);
        throw;
    }
    ShowRun(run, cableWeight);
    if (!chosen)
        return; // the store undid the run: nothing to choose by

    CellGrid& grid = *AdvGrid;
    CellGrid::UpdateHold hold(grid);
    const QColor nameEnd = PlainNameEnd();
    const QColor fill = FigureFill();
    for (int row = 1; row < grid.RowCount(); ++row) {
        grid.SetCellColorTo(Name, row, nameEnd);
        grid.SetCellColorTo(LengthConservative, row, fill);
        grid.SetCellColorTo(LengthNested, row, fill);
    }
    const QString key = *chosen == 0 ? QString() : QString::number(*chosen);
    if (m_shownRun) {
        m_shownRun->selected = true;
        m_shownRun->length = length;
        m_shownRun->lengthMetres = CheckedFloat::ToDouble(ParseDecimalOrThrow(length, separator));
        m_shownRun->winding = winding;
        m_shownRun->chosenKey = key;
    }
    ShowChoice();
    if (key.isEmpty()) {
        if (loadCheck && selection.WhyNone() == ReelSelection::Refusal::RatedLoad)
            Notices::MessageNotice(
                QStringLiteral("没有额定载重足够的电缆盘可以装载此电缆！\r请减少电缆长度或者增加新的线盘。"));
        else if (chkWQ->isChecked())
            Notices::MessageNotice(QStringLiteral("没有满足弯曲半径要求的电缆盘可以装载此电缆！\r"
                                                  "请选择其他电缆类型或者增加新的线盘。"));
        else
            Notices::MessageNotice(
                QStringLiteral("没有找到合适的电缆盘装载此电缆！\r请更新线盘参数或者增加新的线盘。"));
        return;
    }
    // the chosen row in view, current; the user's column stays
    if (m_highlightRow > 0)
        grid.GoToCell(grid.Col(), m_highlightRow);
}

void TfrmRavlen::ShowChoice() {
    using namespace ReelGridColumns;
    CellGrid& grid = *AdvGrid;
    if (m_highlightRow > 0) {
        grid.SetCellColorTo(Name, m_highlightRow, PlainNameEnd());
        grid.SetCellColorTo(LengthConservative, m_highlightRow, FigureFill());
        grid.SetCellColorTo(LengthNested, m_highlightRow, FigureFill());
        m_highlightRow = 0;
    }
    if (m_shownRun && !m_shownRun->chosenKey.isEmpty())
        m_highlightRow = RowOfKey(grid.Cells(), m_shownRun->chosenKey);
    if (m_highlightRow > 0) {
        grid.SetCellColorTo(Name, m_highlightRow, ChosenReel());
        grid.SetCellColorTo(LengthColumn(m_shownRun->winding), m_highlightRow, ChosenReel());
    }
    SB->SetPanelText(0, m_highlightRow > 0 ? ChosenReelText(m_highlightRow) : AppIdentity::kSlogan);
}

void TfrmRavlen::ClearChoice() {
    if (m_shownRun) {
        m_shownRun->selected = false;
        m_shownRun->length.clear();
        m_shownRun->chosenKey.clear();
    }
    ShowChoice();
}

QString TfrmRavlen::ChosenReelText(int row) const {
    using namespace ReelGridColumns;
    const WindingKind winding = m_shownRun ? m_shownRun->winding : ChosenWinding();
    QString text = QStringLiteral("选用线盘: ") + AdvGrid->Cell(Name, row) + QStringLiteral(" (") +
                   AdvGrid->Cell(LengthColumn(winding), row) + u')';
    // with the cable's weight, what the reel weighs with the length typed on it
    const bool weighed = m_shownRun && m_shownRun->cableWeight && row < int(m_shownRun->reels.size()) &&
                         m_shownRun->reels[static_cast<size_t>(row)];
    if (!weighed)
        return text;
    const WoundReel& reel = *m_shownRun->reels[static_cast<size_t>(row)];
    const long double cable = ReelWeight::Cable(m_shownRun->lengthMetres, *m_shownRun->cableWeight);
    const QChar separator = RegionalSettings::DecimalSeparator();
    if (reel.tare)
        return text + QStringLiteral(" 毛重 ") + Kilograms(cable + *reel.tare, separator);
    return text + QStringLiteral(" 电缆重 ") + Kilograms(cable, separator) + QStringLiteral(" (皮重未知)");
}
