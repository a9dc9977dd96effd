// The grid's painting: fills, gradients, the selection, texts cut short
// where they do not fit, and lines, with the colours and measures of GridLook.

#include "CellGrid.h"

#include "GridLook.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Each channel moves from `from` to `to` in `steps` equal parts, with integer division: red 200 to
// 100 at step 1 of 4 gives 200 + (-100) * 1 / 4 = 175. Step 0 gives `from` and step `steps` gives
// `to`. The result is opaque, since qRgb sets full alpha. PaintBands only calls this with `steps`
// of 1 or more.
QRgb Lerp(QRgb from, QRgb to, int step, int steps) {
    auto channel = [&](int a, int b) { return a + (b - a) * step / steps; };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)), channel(qBlue(from), qBlue(to)));
}

// A vertical gradient in min(the most bands, height - 1) + 1 bands whose channels step
// linearly: the top pixel row is `from`, the bottom pixel row is `to`.
void PaintBands(QPainter& painter, const QRect& rect, QRgb from, QRgb to) {
    const int height = rect.height();
    // A rect one pixel high gets min(…, 0) + 1, at most one band, so it takes the flat fill below
    // instead of dividing by zero bands - 1.
    const int bands = std::min(kGridLook.maxGradientBands, height - 1) + 1;
    if (bands <= 1) {
        painter.fillRect(rect, QColor(from));
        return;
    }
    for (int i = 0; i < bands; ++i) {
        // Integer bounds make the bands tile the rect with no gap: with height 10 and 3 bands the
        // tops are 0, 3, 6 and the bottoms 3, 6, 10. Band i takes step i of bands - 1, so the
        // first band is `from` and the last is `to`.
        const int top = rect.top() + i * height / bands;
        const int bottom = rect.top() + (i + 1) * height / bands;
        painter.fillRect(QRect(rect.left(), top, rect.width(), bottom - top), QColor(Lerp(from, to, i, bands - 1)));
    }
}

} // namespace

// These colours come from kGridLook, so the painting and anything that asks the grid for them use
// the same colours.
QColor CellGrid::DataLineColor() {
    return kGridLook.DataLineColor();
}

QColor CellGrid::FixedLineColor() {
    return kGridLook.FixedLineColor();
}

QColor CellGrid::SelectionColor() {
    return kGridLook.SelectionColor();
}

QFont CellGrid::CellFont(int col, int row) const {
    QFont cellFont = font();
    // The header row and the row-number column are always bold, whatever their cell's own bold
    // flag says.
    cellFont.setBold(col < kFixedCols || row < kFixedRows || m_cells.Bold(col, row));
    return cellFont;
}

int CellGrid::WidthToFit(const QString& text, bool bold) const {
    QFont cellFont = font();
    cellFont.setBold(bold);
    // This is the text's advance plus both margins plus one pixel. It is at least what ShownText
    // needs to keep the text whole, which is an advance of no more than width - 2 margins.
    return QFontMetrics(cellFont).horizontalAdvance(text) + 2 * kGridLook.textMargin + 1;
}

QString CellGrid::ShownText(int col, int row) const {
    const QString text = m_cells.Text(col, row);
    // An empty text, or a column outside the grid, has nothing to measure, so it comes back
    // unchanged.
    if (text.isEmpty() || col < 0 || col >= ColCount())
        return text;
    const QFontMetrics metrics(CellFont(col, row));
    // This can be negative for a column narrower than its two margins; both uses below clamp it to
    // 0.
    const int room = m_colWidths[static_cast<size_t>(col)] - 2 * kGridLook.textMargin;
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    // Only data rows show "###"; a header text in a numeric column is elided like any other.
    // Example: room 20 and a '#' 7 wide fit 2 marks, so "##" shows. Room 0 shows nothing.
    if (row >= kFixedRows && m_colNumeric[static_cast<size_t>(col)]) {
        // as many of the three marks as there is room for
        const int fits = std::max(0, room / std::max(1, metrics.horizontalAdvance(u'#')));
        return QString(std::min(3, fits), u'#');
    }
    return metrics.elidedText(text, Qt::ElideRight, std::max(0, room));
}

void CellGrid::PaintCell(QPainter& painter, int col, int row, const QRect& rect) const {
    const bool fixed = col < kFixedCols || row < kFixedRows;
    QColor textColor = palette().color(QPalette::Text);
    if (fixed) {
        QLinearGradient shade(rect.topLeft(), rect.bottomLeft());
        // the row number of a selected row in the selection's colour, so the
        // current row shows also when its current cell is in a hidden column
        const bool selectedRow = row >= kFixedRows && row >= Selection().top() && row <= Selection().bottom();
        const QColor face = selectedRow ? SelectionColor() : palette().color(QPalette::Button);
        shade.setColorAt(0, face.lighter(kGridLook.fixedShadeTop));
        shade.setColorAt(1, face.darker(kGridLook.fixedShadeBottom));
        painter.fillRect(rect, shade);
        textColor = palette().color(QPalette::ButtonText);
    } else if (Selection().contains(col, row)) {
        painter.fillRect(rect, SelectionColor());
        textColor = Qt::black;
    } else {
        const QColor own = m_cells.Color(col, row);
        // With no colour of its own, the cell starts from the base colour. A cell that has only an
        // end colour still gets a gradient from the base colour to that end colour.
        const QRgb fill = own.isValid() ? own.rgb() : palette().color(QPalette::Base).rgb();
        const QColor to = m_cells.ColorTo(col, row);
        if (to.isValid())
            PaintBands(painter, rect, fill, to.rgb());
        else
            painter.fillRect(rect, QColor(fill));
    }
    const QString text = ShownText(col, row);
    if (text.isEmpty())
        return;
    painter.setFont(CellFont(col, row));
    painter.setPen(textColor);
    // Only the horizontal part of the callback's answer is used. Text is always centred
    // vertically, and it is left-aligned when no callback is set.
    const Qt::Alignment horizontal = m_alignment ? m_alignment(col, row) & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
    const int margin = kGridLook.textMargin;
    // The inset matches the room that ShownText measured, so the text it returns fits here.
    painter.drawText(rect.adjusted(margin, 0, -margin, 0), int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine),
                     text);
}

void CellGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    // The whole viewport is filled first, so the space past the last column or row shows as blank
    // base colour.
    painter.setClipRegion(event->region());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    const int width = viewport()->width();
    const int height = viewport()->height();

    // This returns false once a row's top is outside the viewport, and the data-row loop then
    // stops.
    auto paintRow = [&](int row) {
        const int y = RowTop(row);
        if (y < 0 || y >= height)
            return false;
        auto paintCol = [&](int col) {
            const int cellWidth = m_colWidths[static_cast<size_t>(col)];
            const int x = ColLeft(col);
            // Nothing is drawn for a hidden column or for one left of the viewport. The return
            // value tells the caller whether a later column could still be in view.
            if (cellWidth == 0 || x < 0)
                return x < width;
            const QRect rect(x, y, cellWidth, m_rowHeight);
            // The cell rect grows by one pixel so that a repaint of only its right or bottom grid
            // line still redraws it.
            if (event->region().intersects(rect.adjusted(0, 0, 1, 1))) {
                PaintCell(painter, col, row, rect);
                const bool fixed = col < kFixedCols || row < kFixedRows;
                // the last frozen column's right line marks where the scrolling begins
                const bool frozenEdge = m_frozenCols > 0 && col == FirstScrolledCol() - 1;
                painter.setPen(fixed || frozenEdge ? FixedLineColor() : DataLineColor());
                // Both lines sit just outside the cell and reach the corner pixel (right()+1,
                // bottom()+1), so neighbouring cells' lines meet.
                painter.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom() + 1);
                painter.setPen(fixed ? FixedLineColor() : DataLineColor());
                painter.drawLine(rect.left(), rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
            }
            return x + cellWidth < width;
        };
        // Column 0 and the frozen columns are always drawn. The scrolled columns start at LeftCol
        // and stop at the first one that reaches the viewport's right edge.
        for (int col = 0; col < FirstScrolledCol(); ++col)
            paintCol(col);
        for (int col = LeftCol(); col < ColCount(); ++col) {
            if (!paintCol(col))
                break;
        }
        return true;
    };
    // The header row is drawn on its own because data rows start at TopRow, which depends on the
    // vertical scroll.
    for (int row = 0; row < kFixedRows; ++row)
        paintRow(row);
    for (int row = TopRow(); row < RowCount(); ++row) {
        if (!paintRow(row))
            break;
    }
}
