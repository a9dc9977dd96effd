// The main window's reel selection: the smallest reel that holds a cable of
// the given length.

#include "uniravlen.h"

#include "CellGrid.h"
#include "CheckedFloat.h"
#include "DecimalNumber.h"
#include "Notices.h"
#include "ReelGridColumns.h"
#include "RegionalSettings.h"
#include "TrimmedText.h"
#include "uniData.h"

#include <QLineEdit>
#include <QRadioButton>

qint64 TfrmRavlen::SelectReelForLength(double x) {
    const QChar separator = RegionalSettings::DecimalSeparator();
    const WindingKind winding = rbbs->isChecked() ? WindingKind::Conservative : WindingKind::Nested;
    return m_data.SelectByLength(winding, [&](const FieldValue& length) { return FieldFloat(length, separator) >= x; });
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
    const WindingKind winding = rbbs->isChecked() ? WindingKind::Conservative : WindingKind::Nested;
    m_shownRun->selected = true;
    m_shownRun->length = length;
    m_shownRun->winding = winding;
    m_shownRun->chosenKey = key == QLatin1String("0") ? QString() : key;
    if (key == QLatin1String("0")) {
        Notices::MessageNotice(QStringLiteral("没有找到合适的电缆盘装载此电缆！\r请更新线盘参数或者增加新的线盘。"));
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
