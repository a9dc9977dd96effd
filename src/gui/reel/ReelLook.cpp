#include "ReelLook.h"

#include "BgrColor.h"

namespace {

using namespace ReelGridColumns;

// The calculated figures' fill (light grey); the gradient end colours of
// the selection: red for the chosen reel, and the plain ends it resets the
// name (white) and length cells (the figures' grey) to; orange for a cell a
// failing check points at (a barrel too small, a reel overloaded), light
// yellow for a weight whose rating is not known.
QColor FigureFill() {
    return BgrColor(0xEEEEEE);
}
QColor ChosenEnd() {
    return BgrColor(0x0000FF);
}
QColor PlainNameEnd() {
    return BgrColor(0xFFFFFF);
}
QColor MarkedEnd(ReelMark mark) {
    return mark == ReelMark::RatingUnknown ? BgrColor(0x80FFFF) : BgrColor(0x0080FF);
}

} // namespace

CellLook LookOf(int col, const RowMeaning& row) {
    CellLook look;
    const bool chosen = row.marks.Has(ReelMark::Chosen);
    switch (col) {
    case Name:
        if (chosen)
            look.end = ChosenEnd();
        else if (row.selectionRan)
            look.end = PlainNameEnd();
        break;
    case Layers:
    case Turns:
        if (row.figures)
            look.fill = FigureFill();
        break;
    case LengthConservative:
    case LengthNested:
        if (row.figures) {
            look.fill = FigureFill();
            look.bold = true;
        }
        if (chosen && col == LengthColumn(row.chosenWinding))
            look.end = ChosenEnd();
        else if (row.selectionRan)
            look.end = FigureFill();
        break;
    case GrossWeight:
        if (row.weighed)
            look.fill = FigureFill();
        break;
    default:
        break;
    }
    for (const CellMark& cell : kCellMarks) {
        if (cell.column == col && row.marks.Has(cell.mark))
            look.end = MarkedEnd(cell.mark);
    }
    return look;
}
