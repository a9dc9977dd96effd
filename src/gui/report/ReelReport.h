#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>

class QPrinter;

// A reel table as it goes on paper: a heading with the details of the run,
// the grid's header and rows as the grid shows them, the chosen reel, and
// the cells marked (a barrel too small for the cable, a reel overloaded)
// each with its sign, and what each sign means.
struct ReelReport {
    QString title;
    QStringList details; // e.g. the cable diameter, the winding, the length, the kind, the date
    QStringList header;
    QList<bool> alignRight; // of each column's values
    QList<bool> wraps;      // of each column: long texts wrap within their row (the names)
    QList<QStringList> rows;
    int chosenRow = -1; // index into rows, -1 for none
    // (index into rows, column) of each marked cell: the signs put after its text
    std::map<std::pair<int, int>, QString> marked;
    QStringList legend; // what each sign on the sheet means, a line each; printed when a cell is marked
};

// Prints the report across as many pages as its rows need: on every page the
// heading, the details (and the legend), the table's header row and a page
// number; the chosen reel's row shaded and in bold, the marked cells shaded
// and marked. Nothing is cut: each column is as wide as its widest text
// needs, and where the table would be wider than the page, the texts of the
// wrapping columns wrap within their rows (a row taller than a page goes on
// on the next); only a table that still does not fit is made smaller. The
// table is never larger than on a 96 dpi screen. Returns the number of
// pages, 0 when the printer (or the PDF file) cannot be written.
int PrintReelReport(const ReelReport& report, QPrinter& printer);
