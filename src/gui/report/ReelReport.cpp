#include "ReelReport.h"

#include "ReelReportLayout.h"

#include <QPainter>
#include <QPrinter>

using namespace ReelReportLayout;

namespace {

const QColor kHeaderFill(0xE8, 0xE8, 0xE8);
const QColor kChosenFill(0xFF, 0xD6, 0xD6);
const QColor kMarkedFill(0xFF, 0xD8, 0xA8); // the grid's orange, made light enough to print over
const QColor kLine(0x80, 0x80, 0x80);

// Drawn where it may stand out of its box a little rather than lose a letter.
constexpr int kOneLine = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;

Qt::Alignment AlignmentOf(const ReelReport& report, int col) {
    return report.alignRight.value(col) ? Qt::AlignRight : Qt::AlignLeft;
}

void PaintHeaderRow(QPainter& painter, const ReelReport& report, const Layout& layout, double y) {
    double x = 0;
    painter.setFont(CellFont(true));
    for (qsizetype col = 0; col < report.header.size(); ++col) {
        const QRectF cell(x, y, layout.widths[col], kRowHeight);
        painter.fillRect(cell, kHeaderFill);
        painter.setPen(kLine);
        painter.drawRect(cell);
        painter.setPen(Qt::black);
        painter.drawText(cell.adjusted(kTextMargin, 0, -kTextMargin, 0), int(Qt::AlignHCenter) | kOneLine,
                         report.header[col]);
        x += layout.widths[col];
    }
}

void PaintSlice(QPainter& painter, const ReelReport& report, const Layout& layout, const Slice& slice, double top) {
    const bool chosen = slice.row == report.chosenRow;
    const QStringList& texts = report.rows[slice.row];
    const auto& lines = layout.lines[static_cast<size_t>(slice.row)];
    painter.setFont(CellFont(chosen));
    double x = 0;
    for (qsizetype col = 0; col < texts.size() && col < layout.widths.size(); ++col) {
        const QRectF cell(x, top + slice.top, layout.widths[col], slice.height);
        x += layout.widths[col];
        const bool marked = report.marked.count({slice.row, static_cast<int>(col)}) > 0;
        if (chosen)
            painter.fillRect(cell, kChosenFill);
        else if (marked)
            painter.fillRect(cell, kMarkedFill);
        painter.setPen(kLine);
        painter.drawRect(cell);
        painter.setPen(Qt::black);
        const QStringList& wrapped = lines[static_cast<size_t>(col)];
        if (wrapped.isEmpty()) {
            if (slice.firstLine == 0) // a one-line text goes with the row's first part
                painter.drawText(cell.adjusted(kTextMargin, 0, -kTextMargin, 0),
                                 int(AlignmentOf(report, static_cast<int>(col))) | kOneLine,
                                 layout.CellText(report, slice.row, static_cast<int>(col)));
            continue;
        }
        for (int i = 0; i < slice.lines && slice.firstLine + i < wrapped.size(); ++i) {
            const QRectF line(cell.left() + kTextMargin, cell.top() + kTextMargin + i * layout.lineHeight,
                              cell.width() - 2 * kTextMargin, layout.lineHeight);
            painter.drawText(line, int(AlignmentOf(report, static_cast<int>(col))) | kOneLine,
                             wrapped[slice.firstLine + i]);
        }
    }
}

} // namespace

int PrintReelReport(const ReelReport& report, QPrinter& printer) {
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const Layout layout = LayOut(report, page.width(), page.height(), printer.resolution());
    const int pages = static_cast<int>(layout.pages.size());
    const int wrapAnywhere = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;

    QPainter painter;
    if (!painter.begin(&printer))
        return 0; // the printer or the file refused
    painter.scale(layout.scale, layout.scale);
    for (int pageIndex = 0; pageIndex < pages; ++pageIndex) {
        if (pageIndex > 0)
            printer.newPage();
        painter.setPen(Qt::black);
        painter.setFont(TitleFont());
        painter.drawText(QRectF(0, 0, layout.pageWidth, kTitleHeight), int(Qt::AlignLeft) | kOneLine, report.title);
        painter.setFont(CellFont(false));
        painter.drawText(QRectF(0, kTitleHeight, layout.pageWidth, layout.detailsHeight),
                         layout.detailsHeight > kRowHeight ? wrapAnywhere : int(Qt::AlignLeft) | kOneLine,
                         layout.detailsText);
        if (!layout.legendText.isEmpty())
            painter.drawText(QRectF(0, kTitleHeight + layout.detailsHeight, layout.pageWidth, layout.legendHeight),
                             wrapAnywhere, layout.legendText);

        const double tableTop = layout.TableTop();
        PaintHeaderRow(painter, report, layout, tableTop);
        for (const Slice& slice : layout.pages[static_cast<size_t>(pageIndex)])
            PaintSlice(painter, report, layout, slice, tableTop + kRowHeight);

        painter.setFont(FooterFont());
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, layout.pageHeight - kFooterHeight, layout.pageWidth, kFooterHeight),
                         int(Qt::AlignRight) | kOneLine,
                         QStringLiteral("第 %1 页，共 %2 页").arg(pageIndex + 1).arg(pages));
    }
    return pages;
}
