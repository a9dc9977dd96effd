#pragma once

#include "ReelMarks.h"

#include <QColor>

// How the reel grid paints a cell for what its row holds and means: its
// background colour, the end colour of its gradient and bold text (an
// invalid colour: none of its own). This is the one place where what a row
// means becomes colours; nothing reads a colour back to learn a meaning.
struct CellLook {
    QColor fill;
    QColor end;
    bool bold = false;
};

// What a row of the grid holds and means, as far as its look goes.
struct RowMeaning {
    bool figures = false;                            // the row shows a calculation run's figures
    bool weighed = false;                            // its full reel's weight is shown
    bool selectionRan = false;                       // a selection has been made since the grid was loaded
    WindingKind chosenWinding = WindingKind::Nested; // the winding of the choice, for the chosen mark
    ReelMarks marks;

    bool operator==(const RowMeaning&) const = default;
};

CellLook LookOf(int col, const RowMeaning& row);

// The columns whose look depends on what a row means; every other column
// has no colours of its own.
inline constexpr ReelGridColumns::Column kColumnsWithLooks[] = {
    ReelGridColumns::Name,        ReelGridColumns::BarrelDiameter,     ReelGridColumns::Layers,
    ReelGridColumns::Turns,       ReelGridColumns::LengthConservative, ReelGridColumns::LengthNested,
    ReelGridColumns::GrossWeight,
};
