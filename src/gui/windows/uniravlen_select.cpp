// The main window's reel selection: the smallest reel that holds a cable of
// the given length, chosen by the run it makes, and highlighted.

#include "uniravlen.h"

#include "CellGrid.h"
#include "DecimalNumber.h"
#include "Notices.h"
#include "ReelGridColumns.h"
#include "ReelSelection.h"
#include "RegionalSettings.h"
#include "TrimmedText.h"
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

    // the stored lengths must belong to the diameter now typed; the run and
    // the choice are one transaction, so the choice goes by this run's figures
    CalculationRun run(m_data.Store(), edWJ->text(), separator);
    Wind(run);
    const WindingKind winding = ChosenWinding();
    ReelSelection selection(m_data.Store(), run, winding);
    if (chkWQ->isChecked())
        selection.KeepToBendingRule(ChosenCableKind());
    std::optional<qint64> chosen;
    try {
        chosen = selection.ChooseAndFinish(length);
    } catch (const ActionError&) {
        ShowRun(run);
        throw;
    }
    ShowRun(run);
    if (!chosen)
        return; // the store undid the run: nothing to choose by

    CellGrid& grid = *AdvGrid;
    CellGrid::UpdateHold hold(grid);
    for (int row = 1; row < grid.RowCount(); ++row) {
        grid.SetCellColorTo(Name, row, PlainNameEnd());
        grid.SetCellColorTo(LengthConservative, row, FigureFill());
        grid.SetCellColorTo(LengthNested, row, FigureFill());
    }
    const QString key = *chosen == 0 ? QString() : QString::number(*chosen);
    if (m_shownRun) {
        m_shownRun->selected = true;
        m_shownRun->length = length;
        m_shownRun->winding = winding;
        m_shownRun->chosenKey = key;
    }
    if (key.isEmpty()) {
        Notices::MessageNotice(
            chkWQ->isChecked() ? QStringLiteral("没有满足弯曲半径要求的电缆盘可以装载此电缆！\r"
                                                "请选择其他电缆类型或者增加新的线盘。")
                               : QStringLiteral("没有找到合适的电缆盘装载此电缆！\r请更新线盘参数或者增加新的线盘。"));
        return;
    }
    if (const int row = RowOfKey(grid.Cells(), key)) {
        grid.SetCellColorTo(Name, row, ChosenReel());
        grid.SetCellColorTo(LengthColumn(winding), row, ChosenReel());
    }
}
