#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;

// A reel table as it goes on paper: a heading with the details of the run,
// the grid's header and rows as the grid shows them, and the chosen reel.
struct ReelReport {
    QString title;
    QStringList details; // one line, e.g. the cable diameter, the winding, the length, the date
    QStringList header;
    QList<int> widths;      // of each column, in the grid's pixels
    QList<bool> alignRight; // of each column's values
    QList<QStringList> rows;
    int chosenRow = -1; // index into rows, -1 for none
};

// Prints the report across as many pages as its rows need: on every page the
// heading, the details, the table's header row and a page number; the chosen
// reel's row shaded and in bold. The table is scaled to the page's width
// (never beyond its size on a 96 dpi screen). Returns the number of pages, 0
// when the printer (or the PDF file) cannot be written.
int PrintReelReport(const ReelReport& report, QPrinter& printer);
