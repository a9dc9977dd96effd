#pragma once

#include "ReelReport.h"

#include <QList>
#include <QStringList>

class CellGrid;

// What the reel grid shows, taken out for the clipboard, a CSV file and the
// printer. The reel key's zero-wide column never goes along; rows without a
// reel (the empty row of an empty catalogue) go only where the user selected
// them.
namespace ReelGridExport {

// The texts of the range the user selected, as shown ("1200mm", "307m").
QList<QStringList> SelectedTexts(const CellGrid& grid);

// The whole grid for a CSV file: a header naming each column with its unit,
// then every reel; numbers as numbers, written with a point and without
// their unit; an empty cell as an empty field. `separator` is the one the
// grid shows numbers with.
QList<QStringList> CsvRecords(const CellGrid& grid, QChar separator);

// The whole grid as shown, for printing; `chosenRow` is the grid row of the
// chosen reel (0 for none).
ReelReport ReportTable(const CellGrid& grid, int chosenRow);

} // namespace ReelGridExport
