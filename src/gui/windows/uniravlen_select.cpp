// The main window's reel selection: the smallest reel that holds a cable of
// the given length.

#include "uniravlen.h"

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

qint64 TfrmRavlen::SelectReelForLength(double x) {
    const QChar separator = RegionalSettings::DecimalSeparator();
    const WindingKind winding = rbbs->isChecked() ? WindingKind::Conservative : WindingKind::Nested;
    if (!chkWQ->isChecked())
        return m_data.SelectByLength(
            winding, [&](const FieldValue&, const FieldValue& length) { return FieldFloat(length, separator) >= x; });
    // only the reels of the run whose barrel the cable may be bent around
    std::set<qint64> passing;
    if (m_shownRun) {
        const double minimum = MinimumBarrel(ChosenCableKind(), m_shownRun->d);
        const auto& reels = m_shownRun->reels;
        for (int row = 1; row < AdvGrid->RowCount() && row < int(reels.size()); ++row) {
            if (reels[row] && PassesBendingRule(reels[row]->barrel, minimum)) {
                if (const auto key = PlainInteger(TrimmedText(AdvGrid->Cell(ReelGridColumns::Key, row))))
                    passing.insert(*key);
            }
        }
    }
    return m_data.SelectByLength(winding, [&](const FieldValue& key, const FieldValue& length) {
        return FieldFloat(length, separator) >= x && passing.count(FieldInteger(key)) > 0;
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

    // the stored lengths must belong to the diameter now typed
    if (!CalculateAllReels())
        return;

    const double x = CheckedFloat::ToDouble(ParseDecimalOrThrow(length, separator));
    const QString key = QString::number(SelectReelForLength(x));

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
