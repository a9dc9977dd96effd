#pragma once

#include "ReelReport.h"

#include <QList>
#include <QRect>
#include <QStringList>

class CellStore;

// What the reel grid shows, taken out for the clipboard, a CSV file and the
// printer: its cells, and the width of each column (0 for a hidden one). The
// reel key's zero-wide column never goes along; rows without a reel (the
// empty row of an empty catalogue) go only where the user selected them.
//
// For the clipboard and a CSV file, a text that a spreadsheet would run as
// a formula (one beginning with =, +, -, @, a tab or a carriage return) gets
// an apostrophe before it; numbers stay as they are. `separator` is the one
// the grid shows numbers with.
namespace ReelGridExport {

// The texts of the range the user selected, as shown ("1200mm", "307m");
// with `withHeaders`, under the headers of their columns.
QList<QStringList> SelectedTexts(const CellStore& cells, const QList<int>& widths, const QRect& selection,
                                 QChar separator, bool withHeaders = false);

// The whole grid for a CSV file: a header naming each column with its unit,
// then every reel; numbers as numbers, written with a point and without
// their unit; an empty cell as an empty field.
QList<QStringList> CsvRecords(const CellStore& cells, const QList<int>& widths, QChar separator);

// The whole grid as shown, for printing, the names wrapping where the page
// is too narrow for them, and the cells the grid marks as too small a
// barrel marked; `chosenRow` is the grid row of the chosen reel (0 for none).
ReelReport ReportTable(const CellStore& cells, const QList<int>& widths, int chosenRow);

} // namespace ReelGridExport
