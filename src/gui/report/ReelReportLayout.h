#pragma once

#include "ReelGridColumns.h"
#include "ReelReport.h"

#include <QFont>
#include <QList>
#include <QStringList>

#include <vector>

// Where everything of a ReelReport goes on its pages, in the grid's pixels
// (96 dpi) before the table is scaled to the page: the columns' widths, the
// lines of each wrapped text, and which rows, or which lines of a row too
// tall for a page, each page holds.
namespace ReelReportLayout {

// The fonts of the sheet: the cells' (bold for the header and the chosen
// reel), the title's, the footer's.
QFont CellFont(bool bold);
QFont TitleFont();
QFont FooterFont();

constexpr int kRowHeight = ReelGridColumns::kRowHeight; // a one-line row, as high as the grid's
constexpr int kTextMargin = 3; // left and right of a cell's text, and above and below wrapped lines
constexpr int kTitleHeight = 30;
constexpr int kGap = 8;
constexpr int kFooterHeight = 20;

// A row, or the part of a row that goes on one page.
struct Slice {
    int row;       // index into the report's rows
    int firstLine; // of its wrapped texts; 0: the row's first part, with its one-line texts
    int lines;     // of its wrapped texts on this page
    double top;    // from the top of the page's table body
    double height;
};

struct Layout {
    double scale = 1; // device pixels per grid pixel
    double pageWidth = 0;
    double pageHeight = 0;
    QList<double> widths;
    double tableWidth = 0;
    double headingHeight = 0; // the title, the details and the legend
    QString detailsText;
    QString legendText;
    double detailsHeight = 0;
    double legendHeight = 0;
    double lineHeight = 0;
    std::vector<std::vector<QStringList>> lines; // by row and column: a wrapped text's lines (empty: one line)
    std::vector<std::vector<Slice>> pages;
    // The text a cell shows, with its mark.
    QString CellText(const ReelReport& report, int row, int col) const;
    double TableTop() const { return kTitleHeight + headingHeight + kGap; }
};

// Lays the report out on pages of the given size (device pixels) and
// resolution (dots per inch).
Layout LayOut(const ReelReport& report, double pageWidth, double pageHeight, double resolution);

} // namespace ReelReportLayout
