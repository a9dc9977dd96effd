#include "ReelTableView.h"

#include "CellGrid.h"
#include "ReelGridColumns.h"
#include "ReelLook.h"
#include "ReelTable.h"
#include "RegionalSettings.h"
#include "WindingTexts.h"

#include <array>
#include <utility>
#include <vector>

namespace {

using namespace ReelGridColumns;

constexpr ReelField kFigures[] = {ReelField::Layers, ReelField::Turns, ReelField::LengthConservative,
                                  ReelField::LengthNested};

// A cell's look as the grid keeps it.
struct KeptLook {
    std::optional<QRgb> fill;
    std::optional<QRgb> end;
    bool bold = false;
};
using RowLooks = std::array<KeptLook, std::size(kColumnsWithLooks)>;

std::optional<QRgb> Kept(const QColor& color) {
    return color.isValid() ? std::optional<QRgb>(color.rgb()) : std::nullopt;
}

// The looks of the cells of a row that means this, worked out once for each
// meaning the rows shown have (a handful, for thousands of rows).
class Looks {
public:
    const RowLooks& Of(const RowMeaning& meaning) {
        for (const auto& [known, looks] : m_known) {
            if (known == meaning)
                return looks;
        }
        RowLooks looks;
        for (std::size_t i = 0; i < looks.size(); ++i) {
            const CellLook look = LookOf(kColumnsWithLooks[i], meaning);
            looks[i] = {Kept(look.fill), Kept(look.end), look.bold};
        }
        return m_known.emplace_back(meaning, looks).second;
    }

private:
    std::vector<std::pair<RowMeaning, RowLooks>> m_known;
};

void ShowFigure(CellGrid& grid, int row, int col, const QString& unit, const std::optional<ShownFigure>& figure) {
    if (!figure) {
        grid.SetCell(col, row, QString());
        return;
    }
    // a plain integer figure is kept as a number, as the catalogue keeps it
    // (it reads back as the same text); "-0" and the very large ones stay text
    const FieldValue& stored = figure->stored;
    if (stored.type() == FieldValue::Type::Integer && !(stored.integer() == 0 && figure->text.startsWith(u'-')))
        grid.SetIntegerCell(col, row, stored.integer(), unit);
    else
        grid.SetCell(col, row, figure->text, unit);
}

void ShowWeight(CellGrid& grid, int row, const QString& unit, const std::optional<ReelWeighing>& weighing) {
    if (!weighing) {
        grid.SetCell(GrossWeight, row, QString());
        return;
    }
    const WeightCell cell = WeightCellOf(weighing->gross, RegionalSettings::DecimalSeparator());
    if (cell.wholeKilograms)
        grid.SetIntegerCell(GrossWeight, row, *cell.wholeKilograms, unit);
    else
        grid.SetCell(GrossWeight, row, cell.text, unit);
}

void ShowLook(CellGrid& grid, int row, Looks& looks, const RowMeaning& meaning) {
    const RowLooks& cells = looks.Of(meaning);
    for (std::size_t i = 0; i < cells.size(); ++i)
        grid.SetCellLook(kColumnsWithLooks[i], row, cells[i].fill, cells[i].end, cells[i].bold);
}

} // namespace

ReelTableView::ReelTableView(CellGrid& grid) : m_grid(grid) {}

void ReelTableView::Forget() {
    m_painted.clear();
}

void ReelTableView::Show(ReelTable& table) {
    CellGrid& grid = m_grid;
    CellGrid::UpdateHold hold(grid);
    QString units[std::size(kFigures)];
    for (std::size_t i = 0; i < std::size(kFigures); ++i)
        units[i] = Unit(ColumnOf(kFigures[i]));
    const QString kilograms = Unit(GrossWeight);
    for (const int row : table.TakeChangedRows()) {
        const ReelRow& reel = table.Row(row);
        for (std::size_t i = 0; i < std::size(kFigures); ++i)
            ShowFigure(grid, row, ColumnOf(kFigures[i]), units[i], reel.Figure(kFigures[i]));
        ShowWeight(grid, row, kilograms, reel.weighing);
    }
    // A row just emptied has no look of its own, as a row that means nothing
    // looks; the empty row of an empty catalogue looks as a selection left it.
    const int rows = std::max(table.Count(), std::min(1, grid.RowCount() - 1));
    m_painted.resize(static_cast<std::size_t>(rows) + 1, RowMeaning());
    Looks looks;
    for (int row = 1; row <= rows; ++row) {
        const RowMeaning meaning = table.MeaningOf(row);
        std::optional<RowMeaning>& painted = m_painted[static_cast<std::size_t>(row)];
        if (painted == meaning)
            continue;
        ShowLook(grid, row, looks, meaning);
        painted = meaning;
    }
}
