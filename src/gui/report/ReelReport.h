#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <set>
#include <utility>

class QPrinter;

// A reel table as it goes on paper: a heading with the details of the run,
// the grid's header and rows as the grid shows them, the chosen reel, and
// the cells marked (the barrels too small for the cable) with what the mark
// means.
struct ReelReport {
    // Put after the text of a marked cell.
    static constexpr char16_t kMark = u'*';

    QString title;
    QStringList details; // e.g. the cable diameter, the winding, the length, the kind, the date
    QStringList header;
    QList<bool> alignRight; // of each column's values
    QList<bool> wraps;      // of each column: long texts wrap within their row (the names)
    QList<QStringList> rows;
    int chosenRow = -1;                   // index into rows, -1 for none
    std::set<std::pair<int, int>> marked; // (index into rows, column) of each marked cell
    QString legend;                       // what the mark means; printed when a cell is marked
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
