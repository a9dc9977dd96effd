#include "ReelReport.h"

#include "ReelGridColumns.h"
#include "WindowFont.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <numeric>

namespace {

// Sizes in the grid's pixels (96 dpi), scaled with the table; a row as high
// as the grid's.
constexpr int kRowHeight = ReelGridColumns::kRowHeight;
constexpr int kTitleHeight = 30;
constexpr int kDetailsHeight = 22;
constexpr int kGap = 8;
constexpr int kFooterHeight = 20;
constexpr int kTextMargin = 3;

const QColor kHeaderFill(0xE8, 0xE8, 0xE8);
const QColor kChosenFill(0xFF, 0xD6, 0xD6);
const QColor kLine(0x80, 0x80, 0x80);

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

void PaintRow(QPainter& painter, const ReelReport& report, const QStringList& texts, int y, bool header, bool chosen) {
    int x = 0;
    for (qsizetype col = 0; col < texts.size() && col < report.widths.size(); ++col) {
        const QRect cell(x, y, report.widths[col], kRowHeight);
        if (header)
            painter.fillRect(cell, kHeaderFill);
        else if (chosen)
            painter.fillRect(cell, kChosenFill);
        painter.setPen(kLine);
        painter.drawRect(cell);
        painter.setPen(Qt::black);
        painter.setFont(Font(11, header || chosen));
        const Qt::Alignment horizontal =
            header ? Qt::AlignHCenter : (report.alignRight.value(col) ? Qt::AlignRight : Qt::AlignLeft);
        painter.drawText(cell.adjusted(kTextMargin, 0, -kTextMargin, 0), int(horizontal | Qt::AlignVCenter),
                         texts[col]);
        x += report.widths[col];
    }
}

} // namespace

int PrintReelReport(const ReelReport& report, QPrinter& printer) {
    const int tableWidth = std::accumulate(report.widths.begin(), report.widths.end(), 0);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double screenScale = printer.resolution() / 96.0;
    const double scale = std::min(screenScale, page.width() / std::max(1, tableWidth));
    const int pageHeight = static_cast<int>(page.height() / scale); // in the grid's pixels
    const int tableTop = kTitleHeight + kDetailsHeight + kGap;
    const int rowsPerPage = std::max(1, (pageHeight - tableTop - kRowHeight - kFooterHeight) / kRowHeight);
    const int pages = std::max<int>(1, static_cast<int>((report.rows.size() + rowsPerPage - 1) / rowsPerPage));

    QPainter painter;
    if (!painter.begin(&printer))
        return 0; // the printer or the file refused
    painter.scale(scale, scale);
    for (int pageIndex = 0; pageIndex < pages; ++pageIndex) {
        if (pageIndex > 0)
            printer.newPage();
        painter.setPen(Qt::black);
        painter.setFont(Font(16, true));
        painter.drawText(QRect(0, 0, tableWidth, kTitleHeight), int(Qt::AlignLeft | Qt::AlignVCenter), report.title);
        painter.setFont(Font(11, false));
        painter.drawText(QRect(0, kTitleHeight, tableWidth, kDetailsHeight), int(Qt::AlignLeft | Qt::AlignVCenter),
                         report.details.join(QStringLiteral("    ")));

        PaintRow(painter, report, report.header, tableTop, true, false);
        const int first = pageIndex * rowsPerPage;
        const int last = std::min<int>(first + rowsPerPage, static_cast<int>(report.rows.size()));
        for (int r = first; r < last; ++r)
            PaintRow(painter, report, report.rows[r], tableTop + (r - first + 1) * kRowHeight, false,
                     r == report.chosenRow);

        painter.setFont(Font(10, false));
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, pageHeight - kFooterHeight, tableWidth, kFooterHeight),
                         int(Qt::AlignRight | Qt::AlignVCenter),
                         QStringLiteral("第 %1 页，共 %2 页").arg(pageIndex + 1).arg(pages));
    }
    return pages;
}
