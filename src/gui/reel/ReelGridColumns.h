#pragma once

#include "BgrColor.h"
#include "ReelFieldTexts.h"

#include <QColor>
#include <QString>

class CellStore;

// The reel grid: its columns, the field each shows with its header and
// unit, their widths, the row height, and the colours the calculation and
// the selection give its cells.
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
    Count = 13,
};

struct GridColumn {
    ReelField field; // ReelField::Count: a column of no stored field, with its own header and unit
    int width;
    const char16_t* header = u"";
    const char16_t* unit = u"";
};

inline constexpr GridColumn kColumns[Count] = {
    {ReelField::Count, 30},
    {ReelField::Key, 0},
    {ReelField::Name, 71},
    {ReelField::Flange, 70},
    {ReelField::Barrel, 70},
    {ReelField::Width, 70},
    {ReelField::Margin, 70},
    {ReelField::Coefficient, 70},
    {ReelField::Layers, 70},
    {ReelField::Turns, 70},
    {ReelField::LengthConservative, 96},
    {ReelField::LengthNested, 97},
    {ReelField::Count, 80, u"满盘重量", u"kg"},
};

inline ReelField FieldOf(int col) {
    return kColumns[col].field;
}

// The column that shows a stored field.
inline Column ColumnOf(ReelField field) {
    for (int col = 0; col < Count; ++col) {
        if (kColumns[col].field == field)
            return Column(col);
    }
    return RowNumber;
}

// Whether a column shows numbers (the row numbers and the number fields),
// as opposed to texts (the name).
inline bool IsNumberColumn(int col) {
    return col == RowNumber || (col < Count && ::Column(FieldOf(col)).kind == ColumnKind::Number);
}

inline QString Header(int col) {
    return FieldOf(col) == ReelField::Count ? QString::fromUtf16(kColumns[col].header) : Caption(FieldOf(col));
}

// Shown after each value of the column, e.g. "mm"; empty for none.
inline QString Unit(int col) {
    return FieldOf(col) == ReelField::Count ? QString::fromUtf16(kColumns[col].unit) : ::Unit(FieldOf(col));
}

// The column of a winding's length.
inline Column LengthColumn(WindingKind winding) {
    return winding == WindingKind::Conservative ? LengthConservative : LengthNested;
}

constexpr int kRowHeight = 22;

// The first data row of the grid that shows the reel with this key; 0 when
// none does.
int RowOfKey(const CellStore& cells, const QString& key);

// The calculated figures' fill (light grey), and the gradient end colours of
// the selection: red for the chosen reel, and the plain ends it resets the
// name (white) and length cells (the figures' grey) to; orange for a barrel
// too small for the cable.
inline QColor FigureFill() {
    return BgrColor(0xEEEEEE);
}
inline QColor ChosenReel() {
    return BgrColor(0x0000FF);
}
inline QColor PlainNameEnd() {
    return BgrColor(0xFFFFFF);
}
inline QColor TooSmallBarrel() {
    return BgrColor(0x0080FF);
}

} // namespace ReelGridColumns
