#pragma once

#include "ReelFieldTexts.h"

#include <QString>

#include <iterator>
#include <optional>

class CellStore;

// The reel grid: its columns, the field each shows with its header and
// unit, their widths and the row height (the printed sheet's too).
namespace ReelGridColumns {

enum Column {
    RowNumber = 0,
    Key = 1, // the reel key, in a zero-wide column
    Name = 2,
    FlangeDiameter = 3,
    BarrelDiameter = 4,
    BarrelWidth = 5,
    Margin = 6,
    Coefficient = 7,
    Layers = 8,
    Turns = 9,
    LengthConservative = 10,
    LengthNested = 11,
    GrossWeight = 12, // the full reel's weight, when the run had the cable's weight
    Stock = 13,
    Count = 14,
};

struct GridColumn {
    Column column;
    std::optional<ReelField> field; // none: a column worked out by the window, with its own header and unit
    int width;
    // a column worked out by the window: its header, unit, and the name its
    // settings are kept under (a field's column goes by the field's name)
    const char16_t* header = u"";
    const char16_t* unit = u"";
    const char* name = nullptr;
};

inline constexpr GridColumn kColumns[] = {
    {RowNumber, std::nullopt, 30},
    {Key, ReelField::Key, 0},
    {Name, ReelField::Name, 71},
    {FlangeDiameter, ReelField::Flange, 70},
    {BarrelDiameter, ReelField::Barrel, 70},
    {BarrelWidth, ReelField::Width, 70},
    {Margin, ReelField::Margin, 70},
    {Coefficient, ReelField::Coefficient, 70},
    {Layers, ReelField::Layers, 70},
    {Turns, ReelField::Turns, 70},
    {LengthConservative, ReelField::LengthConservative, 96},
    {LengthNested, ReelField::LengthNested, 97},
    {GrossWeight, std::nullopt, 80, u"满盘重量", u"kg", "GrossWeight"},
    {Stock, ReelField::Stock, 50},
};

constexpr bool EachColumnAtItsPlace() {
    if (std::size(kColumns) != Count)
        return false;
    for (int col = 0; col < Count; ++col) {
        if (kColumns[col].column != col)
            return false;
    }
    return true;
}
static_assert(EachColumnAtItsPlace());

constexpr int kRowHeight = 22;

inline std::optional<ReelField> FieldOf(int col) {
    return col >= 0 && col < Count ? kColumns[col].field : std::nullopt;
}

// The column that shows a stored field.
inline Column ColumnOf(ReelField field) {
    for (const GridColumn& column : kColumns) {
        if (column.field == field)
            return column.column;
    }
    return RowNumber;
}

// Whether a column shows numbers (the row numbers, the full reels' weights
// and the number fields), as opposed to texts (the name).
inline bool IsNumberColumn(int col) {
    const std::optional<ReelField> field = FieldOf(col);
    return field ? IsNumberField(*field) : col >= 0 && col < Count;
}

inline QString Header(int col) {
    const std::optional<ReelField> field = FieldOf(col);
    return field ? Caption(*field) : QString::fromUtf16(kColumns[col].header);
}

// Shown after each value of the column, e.g. "mm"; empty for none.
inline QString Unit(int col) {
    const std::optional<ReelField> field = FieldOf(col);
    return field ? ::Unit(*field) : QString::fromUtf16(kColumns[col].unit);
}

// The name a column's settings are kept under; none for the row numbers.
inline const char* SettingsName(int col) {
    const std::optional<ReelField> field = FieldOf(col);
    return field ? FieldName(*field) : col > 0 && col < Count ? kColumns[col].name : nullptr;
}

// The column of a winding's length.
inline Column LengthColumn(WindingKind winding) {
    return winding == WindingKind::Conservative ? LengthConservative : LengthNested;
}

// The first data row of the grid that shows the reel with this key; 0 when
// none does.
int RowOfKey(const CellStore& cells, const QString& key);

} // namespace ReelGridColumns
