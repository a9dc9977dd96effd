#pragma once

#include "CableFields.h"
#include "CatalogueStore.h"
#include "DrumSchedule.h"
#include "SpreadsheetCsv.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// A plan of cable pieces (装盘计划) as the user keeps it: rows of texts in
// the plan window's columns, a CSV file with a header that a person reads
// and diffs, the rows a spreadsheet pastes; and the pieces the schedule
// takes from them once every row is checked.
namespace DrumPlan {

enum Column { Order, Cable, Diameter, Weight, Kind, Length, Count, MayCut, Note, ColumnCount };

// The columns' captions with their units, as the window and the file write them.
QStringList Header();

// A plan read from a file or a paste: its rows' texts in the columns' order,
// each with its line (of the file, or of the text pasted); or what is wrong.
struct Sheet {
    QList<SheetRow> rows;
    QList<SheetProblem> problems;
};

// A CSV file as spreadsheets write it (SpreadsheetCsv.h): its header names
// the columns, in any order; the length's column must be there.
Sheet ReadCsv(const QByteArray& bytes);
// Rows pasted from a spreadsheet, tab separated: under a header naming the
// columns, or without one, in the window's order.
Sheet ReadPasted(const QString& text);
// The rows as a CSV file with the header (UTF-8 with a byte-order mark).
QByteArray WriteCsv(const QList<QStringList>& rows);

// The plan's pieces from its rows, every row checked: a length above zero,
// a whole count of pieces from 1 (empty: 1), a cable of the catalogue by its
// name (whose figures it takes) or a diameter typed, with an optional weight
// and kind; 可分段 as 是/否 (or 1/0, Y/N, yes/no, empty: no). Rows with
// nothing in them are skipped. Each row's line is its row number. Problems:
// every row at fault, with why; then no pieces.
struct Checked {
    std::vector<PlanPiece> pieces;
    QList<SheetProblem> problems;
};
Checked Check(const QList<SheetRow>& rows, const std::vector<CableRecord>& cables);

// The texts of 可分段.
QString MayCutText(bool mayCut);

// The catalogue's reels as a plan uses them, in the store's order; numbers
// a reel keeps as text read with the separator given, and weights or stock
// that are no numbers as not known.
std::vector<PlanReel> ReadReels(CatalogueStore& store, QChar separator);

} // namespace DrumPlan
