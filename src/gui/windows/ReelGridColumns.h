#pragma once

#include "BgrColor.h"

#include <QColor>
#include <QString>

// The reel grid: its columns, their headers and widths, the row height, and
// the colours the calculation and the selection give its cells.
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
    Count = 12,
};

struct Header {
    const char16_t* text;
    int width;
    const char16_t* unit; // shown after each value, "" for none
};

inline constexpr Header kHeaders[Count] = {
    {u"", 30, u""},
    {u"FItemID", 0, u""},
    {u"线盘规格", 71, u""},
    {u"线盘直径", 70, u"mm"},
    {u"内胆直径", 70, u"mm"},
    {u"内胆宽度", 70, u"mm"},
    {u"装盘余量", 70, u"mm"},
    {u"宽度系数", 70, u""},
    {u"装盘层数", 70, u""},
    {u"每层圈数", 70, u""},
    {u"装盘长度(保守)", 96, u"m"},
    {u"装盘长度(嵌入)", 97, u"m"},
};

inline QString Unit(int col) {
    return QString::fromUtf16(kHeaders[col].unit);
}

constexpr int kRowHeight = 22;

// The calculated figures' fill (light grey), and the gradient end colours of
// the selection: red for the chosen reel, and the plain ends it resets the
// name (white) and length cells (the figures' grey) to.
inline QColor FigureFill() {
    return BgrColor(0xEEEEEE);
}
inline QColor ChosenReel() {
    return BgrColor(0x0000FF);
}
inline QColor PlainNameEnd() {
    return BgrColor(0xFFFFFF);
}

} // namespace ReelGridColumns
