// The main window's reel selection: the smallest reel that holds a cable of
// the given length.

#include "uniravlen.h"

#include "PendingRun.h"

#include "ActionError.h"
#include "CellGrid.h"
#include "CheckedFloat.h"
#include "DecimalNumber.h"
#include "Notices.h"
#include "PlainInteger.h"
#include "ReelGridColumns.h"
#include "RegionalSettings.h"
#include "TrimmedText.h"
#include "uniData.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <set>

qint64 TfrmRavlen::SelectReelForLength(double x, const std::vector<std::optional<ReelDimensions>>& wound) {
    const QChar separator = RegionalSettings::DecimalSeparator();
    const WindingKind winding = rbbs->isChecked() ? WindingKind::Conservative : WindingKind::Nested;
    // A reel the run did not wind has no figures for this cable: one added
    // elsewhere since the grid was loaded, or wound by someone else for
    // another cable. It never competes.
    const bool bending = chkWQ->isChecked();
    const double minimum = bending ? MinimumBarrel(ChosenCableKind(), CheckedFloat::ToDouble(CableDiameter())) : 0;
    std::set<qint64> competing;
    for (int row = 1; row < AdvGrid->RowCount() && row < int(wound.size()); ++row) {
        if (!wound[row] || (bending && !PassesBendingRule(wound[row]->barrel, minimum)))
            continue;
        if (const auto key = PlainInteger(TrimmedText(AdvGrid->Cell(ReelGridColumns::Key, row))))
            competing.insert(*key);
    }
    return m_data.SelectByLength(winding, [&](const FieldValue& key, const FieldValue& length) {
        return FieldFloat(length, separator) >= x && competing.count(FieldInteger(key)) > 0;
    });
}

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
    PendingRunPtr run = WindAllReels();
    if (!run)
        return;
    QString key;
    try {
        const double x = CheckedFloat::ToDouble(ParseDecimalOrThrow(length, separator));
        key = QString::number(SelectReelForLength(x, run->wound));
    } catch (const ActionError&) {
        FinishRun(*run); // the calculation stays, as a run of its own
        throw;
    }
    if (!FinishRun(*run))
        return;

    CellGrid& grid = *AdvGrid;
    CellGrid::UpdateHold hold(grid);
    for (int row = 1; row < grid.RowCount(); ++row) {
        grid.SetCellColorTo(Name, row, PlainNameEnd());
        grid.SetCellColorTo(LengthConservative, row, FigureFill());
        grid.SetCellColorTo(LengthNested, row, FigureFill());
    }
    if (m_shownRun) {
        m_shownRun->selected = true;
        m_shownRun->length = length;
        m_shownRun->winding = rbbs->isChecked() ? WindingKind::Conservative : WindingKind::Nested;
        m_shownRun->chosenKey = key == QLatin1String("0") ? QString() : key;
    }
    if (key == QLatin1String("0")) {
        Notices::MessageNotice(
            chkWQ->isChecked() ? QStringLiteral("没有满足弯曲半径要求的电缆盘可以装载此电缆！\r"
                                                "请选择其他电缆类型或者增加新的线盘。")
                               : QStringLiteral("没有找到合适的电缆盘装载此电缆！\r请更新线盘参数或者增加新的线盘。"));
        return;
    }
    for (int row = 1; row < grid.RowCount(); ++row) {
        if (grid.Cell(Key, row) != key)
            continue;
        grid.SetCellColorTo(Name, row, ChosenReel());
        grid.SetCellColorTo(rbbs->isChecked() ? LengthConservative : LengthNested, row, ChosenReel());
        break;
    }
}
