#pragma once

#include "ReelMarks.h"
#include "ReelReport.h"

#include <QList>
#include <QRect>
#include <QStringList>

#include <functional>
#include <vector>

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
// is too narrow for them. `marks` holds what each grid row means (by grid
// row; none past its end): the chosen reel's row is shaded, and each cell a
// mark points at gets the mark's sign, which the legend explains with the
// words `legendOf` gives it, once for each kind of mark on the sheet.
using MarkLegend = std::function<QString(const CellMark& mark)>;
ReelReport ReportTable(const CellStore& cells, const QList<int>& widths, const std::vector<ReelMarks>& marks,
                       const MarkLegend& legendOf);

} // namespace ReelGridExport
