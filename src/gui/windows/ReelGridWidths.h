#pragma once

class CellGrid;

// The widths the user gave the reel grid's columns by dragging their edges,
// kept per user (QSettings, user scope) by the column's field, so that they
// come back at the next start. A column the user never widened keeps its
// width from ReelGridColumns; the row numbers and the hidden key are no
// user's to set.
namespace ReelGridWidths {

// Gives the grid's columns the widths kept for them.
void Restore(CellGrid& grid);
// Keeps a column's new width.
void Remember(int col, int width);

} // namespace ReelGridWidths
