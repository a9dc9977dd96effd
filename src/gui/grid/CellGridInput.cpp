// The grid's handling of the mouse and the keyboard: clicking and dragging
// over cells, dragging a column's edge, double-clicks, moving the current
// cell with the keys, the hints and whole texts under the pointer.

#include "CellGrid.h"

#include "ToolTipText.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace {
// How near a column's edge the pointer grabs it, and the narrowest a drag
// makes a column (a width of 0 would hide it).
constexpr int kEdgeGrip = 3;
constexpr int kNarrowestCol = 8;
} // namespace

void CellGrid::MoveCurrent(int col, int row, bool extend) {
    col = std::clamp(col, kFixedCols, ColCount() - 1);
    row = std::clamp(row, kFixedRows, RowCount() - 1);
    if (std::exchange(m_allSelected, false))
        viewport()->update();
    if (col == m_col && row == m_row && (extend || (col == m_anchorCol && row == m_anchorRow)))
        return;
    m_col = col;
    m_row = row;
    if (!extend) {
        m_anchorCol = col;
        m_anchorRow = row;
    }
    EnsureVisible(col, row);
    viewport()->update();
    emit CurrentCellChanged(m_col, m_row);
}

void CellGrid::EnsureVisible(int col, int row) {
    QScrollBar* vertical = verticalScrollBar();
    if (row < TopRow())
        vertical->setValue(row - kFixedRows);
    else if (row >= TopRow() + VisibleDataRows())
        vertical->setValue(row - kFixedRows - VisibleDataRows() + 1);

    ShowCol(col);
}

void CellGrid::ShowCol(int col) {
    if (col < FirstScrolledCol() || col >= ColCount() || m_colWidths[static_cast<size_t>(col)] == 0)
        return; // frozen, or hidden: nothing to scroll to
    QScrollBar* horizontal = horizontalScrollBar();
    if (col < LeftCol()) {
        horizontal->setValue(col - FirstScrolledCol());
        return;
    }
    while (horizontal->value() < horizontal->maximum() &&
           ColLeft(col) + m_colWidths[static_cast<size_t>(col)] > viewport()->width())
        horizontal->setValue(horizontal->value() + 1);
}

void CellGrid::BringIntoView(int col, int row) {
    if (row < TopRow() || row >= TopRow() + VisibleDataRows())
        verticalScrollBar()->setValue(row - kFixedRows - VisibleDataRows() / 2);
    EnsureVisible(col, row);
}

int CellGrid::ColEdgeAt(const QPoint& pos) const {
    if (pos.y() < 0 || pos.y() >= kFixedRows * (m_rowHeight + 1))
        return 0;
    // the frozen columns, then the scrolled ones as far as they are shown
    std::vector<int> shown;
    for (int col = kFixedCols; col < FirstScrolledCol(); ++col)
        shown.push_back(col);
    for (int col = LeftCol(); col < ColCount(); ++col)
        shown.push_back(col);
    for (const int col : shown) {
        const int width = m_colWidths[static_cast<size_t>(col)];
        if (width == 0)
            continue;
        const int edge = ColLeft(col) + width;
        if (std::abs(pos.x() - edge) <= kEdgeGrip)
            return col;
        if (edge > pos.x() + kEdgeGrip)
            break;
    }
    return 0;
}

int CellGrid::NextVisibleCol(int col, int step) const {
    for (int c = col + step; c >= kFixedCols && c < ColCount(); c += step) {
        if (m_colWidths[static_cast<size_t>(c)] > 0)
            return c;
    }
    return col;
}

void CellGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (const int edge = ColEdgeAt(event->position().toPoint())) {
        m_resizingCol = edge;
        m_resizeStartX = event->position().toPoint().x();
        m_resizeStartWidth = m_colWidths[static_cast<size_t>(edge)];
        return;
    }
    int col = 0;
    int row = 0;
    if (!CellAt(event->position().toPoint(), col, row) || col < kFixedCols || row < kFixedRows)
        return;
    MoveCurrent(col, row, event->modifiers() & Qt::ShiftModifier);
}

void CellGrid::mouseMoveEvent(QMouseEvent* event) {
    if (m_resizingCol > 0) {
        const int width = m_resizeStartWidth + event->position().toPoint().x() - m_resizeStartX;
        SetColWidth(m_resizingCol, std::max(kNarrowestCol, width));
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        const bool onEdge = ColEdgeAt(event->position().toPoint()) > 0;
        if (onEdge)
            viewport()->setCursor(Qt::SplitHCursor);
        else
            viewport()->unsetCursor();
        return;
    }
    QPoint pos = event->position().toPoint();
    pos.setX(std::clamp(pos.x(), ColLeft(std::min(kFixedCols, ColCount() - 1)), viewport()->width() - 1));
    pos.setY(std::clamp(pos.y(), (m_rowHeight + 1) * kFixedRows, viewport()->height() - 1));
    int col = 0;
    int row = 0;
    if (CellAt(pos, col, row) && col >= kFixedCols && row >= kFixedRows)
        MoveCurrent(col, row, true);
}

void CellGrid::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || m_resizingCol == 0)
        return;
    const int col = std::exchange(m_resizingCol, 0);
    if (m_colWidths[static_cast<size_t>(col)] != m_resizeStartWidth)
        emit ColumnResized(col, m_colWidths[static_cast<size_t>(col)]);
}

// The second press of a double-click arrives as the double-click itself; it
// makes the cell under the mouse current like any press before the command.
void CellGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || ColEdgeAt(event->position().toPoint()) > 0)
        return; // the second press on a column's edge belongs to resizing it
    int col = 0;
    int row = 0;
    if (CellAt(event->position().toPoint(), col, row) && col >= kFixedCols && row >= kFixedRows)
        MoveCurrent(col, row, false);
    emit DoubleClicked();
}

void CellGrid::keyPressEvent(QKeyEvent* event) {
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    int col = m_col;
    int row = m_row;
    switch (event->key()) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Left:
        col = NextVisibleCol(col, -1);
        break;
    case Qt::Key_Right:
        col = NextVisibleCol(col, +1);
        break;
    case Qt::Key_PageUp:
        row -= VisibleDataRows();
        break;
    case Qt::Key_PageDown:
        row += VisibleDataRows();
        break;
    case Qt::Key_Home:
        if (control) {
            row = kFixedRows;
        } else {
            col = NextVisibleCol(kFixedCols - 1, +1);
            // the first column may be a frozen one, which shows anyway: the
            // columns after it come back too
            horizontalScrollBar()->setValue(0);
        }
        break;
    case Qt::Key_End:
        if (control)
            row = RowCount() - 1;
        else
            col = NextVisibleCol(ColCount(), -1);
        break;
    default:
        event->ignore();
        return;
    }
    MoveCurrent(col, row, extend);
}

// The menu does not move the current cell or the dragged range: it acts on
// what the user selected, or on the row under the pointer.
void CellGrid::contextMenuEvent(QContextMenuEvent* event) {
    int col = 0;
    int row = 0;
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QRect current = CellRect(m_col, m_row);
        const QPoint at = current.isEmpty() ? QPoint(0, 0) : current.center();
        emit ContextMenuWanted(viewport()->mapToGlobal(at), m_row);
        return;
    }
    // a click on the cells arrives through the viewport, in its coordinates
    if (!CellAt(event->pos(), col, row) || row < kFixedRows)
        row = 0;
    emit ContextMenuWanted(event->globalPos(), row);
}

bool CellGrid::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    int col = 0;
    int row = 0;
    QStringList parts;
    if (CellAt(help->pos(), col, row)) {
        // a text cut short is shown whole, above the cell's own hint
        const QString text = Cell(col, row);
        if (ShownText(col, row) != text)
            parts << text;
        if (!CellHint(col, row).isEmpty())
            parts << CellHint(col, row);
    }
    const QString hint = ToolTipText(parts.join(u'\n'), QToolTip::font());
    if (hint.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), hint, viewport(), CellRect(col, row));
    }
    return true;
}
