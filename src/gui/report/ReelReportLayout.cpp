#include "ReelReportLayout.h"

#include "WindowFont.h"
#include "WrappedLines.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ReelReportLayout {

namespace {

// Room for what measuring on the screen and drawing on paper differ by.
constexpr double kSlack = 2;
// The narrowest a wrapping column gets: its header, and some letters.
constexpr double kNarrowestWrap = 80;

// Digits and Latin letters from a Latin font, Chinese from a font that maps
// each of its glyphs to one character only: a PDF then carries text that
// copies and searches as it reads (with fonts that share a glyph between an
// ideograph and a radical, or give digits alternate glyphs, it does not).
QFont Font(int pixelSize, bool bold) {
    QFont font = WindowFont();
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("sans-serif")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A text broken into lines no wider than `width`, each without the spaces it
// was broken at.
QStringList WrapLines(const QString& text, const QFont& font, double width) {
    QStringList lines = WrappedLines(text, font, width);
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

// The height of a text wrapped across `width`.
double WrappedHeight(const QString& text, const QFont& font, double width) {
    if (text.isEmpty())
        return 0;
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap | Qt::TextWrapAnywhere, text).height();
}

} // namespace

QFont CellFont(bool bold) {
    return Font(11, bold);
}

QFont TitleFont() {
    return Font(16, true);
}

QFont FooterFont() {
    return Font(10, false);
}

QString Layout::CellText(const ReelReport& report, int row, int col) const {
    const QString& text = report.rows[row][col];
    const auto marked = report.marked.find({row, col});
    return marked == report.marked.end() ? text : text + marked->second;
}

Layout LayOut(const ReelReport& report, double pageWidth, double pageHeight, double resolution) {
    Layout layout;
    const QFontMetricsF regular(CellFont(false));
    const QFontMetricsF bold(CellFont(true));
    const int cols = static_cast<int>(report.header.size());
    const int rows = static_cast<int>(report.rows.size());
    auto wraps = [&](int col) { return report.wraps.value(col); };

    // what each column needs to show every text of it on one line
    QList<double> needed(cols, 0);
    QList<double> narrowest(cols, 0);
    for (int col = 0; col < cols; ++col) {
        needed[col] = bold.horizontalAdvance(report.header[col]);
        narrowest[col] = std::max(needed[col], wraps(col) ? kNarrowestWrap : 0.0);
    }
    for (int row = 0; row < rows; ++row) {
        const QFontMetricsF& metrics = row == report.chosenRow ? bold : regular;
        for (int col = 0; col < cols && col < report.rows[row].size(); ++col)
            needed[col] = std::max(needed[col], metrics.horizontalAdvance(layout.CellText(report, row, col)));
    }
    for (int col = 0; col < cols; ++col) {
        needed[col] += 2 * kTextMargin + kSlack;
        narrowest[col] += 2 * kTextMargin + kSlack;
    }

    // the page's width at the screen's size; the wrapping columns share
    // what the others leave of it
    const double screenScale = resolution / 96.0;
    const double room = pageWidth / screenScale;
    layout.widths = needed;
    double fixed = 0;
    double wrapNeeded = 0;
    double wrapNarrowest = 0;
    for (int col = 0; col < cols; ++col) {
        (wraps(col) ? wrapNeeded : fixed) += needed[col];
        if (wraps(col))
            wrapNarrowest += narrowest[col];
    }
    if (fixed + wrapNeeded > room) {
        const double left = std::max(room - fixed, wrapNarrowest);
        const double spare = left - wrapNarrowest;
        for (int col = 0; col < cols; ++col) {
            if (wraps(col))
                layout.widths[col] =
                    narrowest[col] + (wrapNeeded > wrapNarrowest
                                          ? spare * (needed[col] - narrowest[col]) / (wrapNeeded - wrapNarrowest)
                                          : 0);
        }
    }
    layout.tableWidth = std::accumulate(layout.widths.begin(), layout.widths.end(), 0.0);
    layout.scale = std::min(screenScale, pageWidth / std::max(1.0, layout.tableWidth));
    layout.pageWidth = pageWidth / layout.scale;
    layout.pageHeight = pageHeight / layout.scale;

    // the heading: the details and the legend wrap across the page
    layout.detailsText = report.details.join(QStringLiteral("    "));
    layout.detailsHeight = std::max<double>(
        kRowHeight, WrappedHeight(layout.detailsText, CellFont(false), layout.pageWidth) + kTextMargin);
    if (!report.marked.empty() && !report.legend.isEmpty()) {
        layout.legendText = report.legend.join(u'\n');
        layout.legendHeight = WrappedHeight(layout.legendText, CellFont(false), layout.pageWidth) + kTextMargin;
    }
    layout.headingHeight = layout.detailsHeight + layout.legendHeight;

    // the wrapped texts' lines
    layout.lineHeight = bold.lineSpacing();
    layout.lines.resize(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        auto& rowLines = layout.lines[static_cast<size_t>(row)];
        rowLines.resize(static_cast<size_t>(cols));
        for (int col = 0; col < cols && col < report.rows[row].size(); ++col) {
            if (wraps(col) && needed[col] > layout.widths[col])
                rowLines[static_cast<size_t>(col)] =
                    WrapLines(layout.CellText(report, row, col), CellFont(row == report.chosenRow),
                              layout.widths[col] - 2 * kTextMargin - kSlack);
        }
    }

    // the rows on the pages: a row goes whole on the page it starts on, or
    // on the next; one taller than a whole page goes on line by line
    const double body = layout.pageHeight - layout.TableTop() - kRowHeight - kFooterHeight;
    const double lineHeight = layout.lineHeight;
    auto heightOf = [&](int lines) {
        return lines <= 1 ? double(kRowHeight) : std::max<double>(kRowHeight, lines * lineHeight + 2 * kTextMargin);
    };
    layout.pages.emplace_back();
    double y = 0;
    auto newPage = [&] {
        layout.pages.emplace_back();
        y = 0;
    };
    for (int row = 0; row < rows; ++row) {
        int lines = 1;
        for (const QStringList& cell : layout.lines[static_cast<size_t>(row)])
            lines = std::max(lines, static_cast<int>(cell.size()));
        int first = 0;
        while (first < lines) {
            const int left = lines - first;
            if (y + heightOf(left) <= body || (y == 0 && left == 1)) {
                layout.pages.back().push_back({row, first, left, y, heightOf(left)});
                y += heightOf(left);
                break;
            }
            if (y > 0 && heightOf(left) <= body) {
                newPage();
                continue;
            }
            // taller than a page: as many lines as there is room for here
            const int fits = std::max(1, static_cast<int>(std::floor((body - y - 2 * kTextMargin) / lineHeight)));
            if (y > 0 && heightOf(fits) > body - y) {
                newPage();
                continue;
            }
            layout.pages.back().push_back({row, first, fits, y, heightOf(fits)});
            first += fits;
            newPage();
        }
    }
    if (layout.pages.size() > 1 && layout.pages.back().empty())
        layout.pages.pop_back();
    return layout;
}

} // namespace ReelReportLayout
