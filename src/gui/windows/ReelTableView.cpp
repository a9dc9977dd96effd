#include "ReelTableView.h"

#include "CellGrid.h"
#include "GeneralFormat.h"
#include "ReelGridColumns.h"
#include "ReelLook.h"
#include "ReelTable.h"
#include "RegionalSettings.h"
#include "WindingTexts.h"

namespace {

using namespace ReelGridColumns;

void ShowFigure(CellGrid& grid, int row, ReelField field, const std::optional<ShownFigure>& figure) {
    const int col = ColumnOf(field);
    if (!figure) {
        grid.SetCell(col, row, QString());
        return;
    }
    const QString unit = Unit(col);
    // a plain integer figure is kept as a number, as the catalogue keeps it
    // (it reads back as the same text); "-0" and the very large ones stay text
    const FieldValue& stored = figure->stored;
    if (stored.type() == FieldValue::Type::Integer && !(stored.integer() == 0 && figure->text.startsWith(u'-')))
        grid.SetIntegerCell(col, row, stored.integer(), unit);
    else
        grid.SetCell(col, row, figure->text, unit);
}

void ShowWeight(CellGrid& grid, int row, const std::optional<ReelWeighing>& weighing) {
    if (!weighing) {
        grid.SetCell(GrossWeight, row, QString());
        return;
    }
    const WeightCell cell = WeightCellOf(weighing->gross, RegionalSettings::DecimalSeparator());
    if (cell.wholeKilograms)
        grid.SetIntegerCell(GrossWeight, row, *cell.wholeKilograms, Unit(GrossWeight));
    else
        grid.SetCell(GrossWeight, row, cell.text, Unit(GrossWeight));
}

void ShowLook(CellGrid& grid, int row, const RowMeaning& meaning) {
    for (const Column col : kColumnsWithLooks) {
        const CellLook look = LookOf(col, meaning);
        grid.SetCellLook(col, row, look.fill, look.bold);
        grid.SetCellColorTo(col, row, look.end);
    }
}

} // namespace

void ShowTableRows(CellGrid& grid, ReelTable& table) {
    CellGrid::UpdateHold hold(grid);
    for (const int row : table.TakeChangedRows()) {
        const ReelRow& reel = table.Row(row);
        for (const ReelField field :
             {ReelField::Layers, ReelField::Turns, ReelField::LengthConservative, ReelField::LengthNested})
            ShowFigure(grid, row, field, reel.Figure(field));
        ShowWeight(grid, row, reel.weighing);
        ShowLook(grid, row, table.MeaningOf(row));
    }
    // the empty row of an empty catalogue looks as a selection left it
    if (table.Count() == 0 && grid.RowCount() > 1)
        ShowLook(grid, 1, table.MeaningOf(1));
}
