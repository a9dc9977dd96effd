#pragma once

#include "BgrColor.h"

#include <QColor>

// How the grid paints its cells, in one table: the colours of its lines and
// of the selection ($BBGGRR values), the gradient's most bands, the text's
// margin, and the shading of the fixed cells from their top to their bottom.
struct GridLook {
    unsigned dataLine;
    unsigned fixedLine;
    unsigned selection;
    int maxGradientBands;
    int textMargin;       // px left and right of a cell's text
    int fixedShadeTop;    // the button face made lighter by this (100: as it is)
    int fixedShadeBottom; // and darker by this at the bottom

    QColor DataLineColor() const { return BgrColor(dataLine); }
    QColor FixedLineColor() const { return BgrColor(fixedLine); }
    QColor SelectionColor() const { return BgrColor(selection); }
};

inline constexpr GridLook kGridLook = {
    0xC0C0C0, // data cell lines: silver
    0x808080, // fixed cell lines: grey
    0xEACAB6, // current cell and dragged range: light blue
    64,       2, 106, 108,
};
