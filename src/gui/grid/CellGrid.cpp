#include "CellGrid.h"

#include <QScrollBar>

#include <algorithm>
#include <utility>

CellGrid::CellGrid(QWidget* parent) : QAbstractScrollArea(parent), m_rowHeight(fontMetrics().height() + 4) {
    m_cells.Resize(kFixedCols + 1, kFixedRows + 1);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true); // the resize cursor over a column's edge
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
}

void CellGrid::SetColCount(int count) {
    count = std::max(count, kFixedCols + 1);
    m_cells.Resize(count, RowCount());
    m_colWidths.resize(static_cast<size_t>(count), 64);
    m_colNumeric.resize(static_cast<size_t>(count), false);
    m_col = std::min(m_col, count - 1);
    m_anchorCol = std::min(m_anchorCol, count - 1);
    UpdateScrollRanges();
    viewport()->update();
}

void CellGrid::SetFrozenCols(int count) {
    m_frozenCols = std::max(0, count);
    horizontalScrollBar()->setValue(0);
    UpdateScrollRanges();
    viewport()->update();
}

void CellGrid::SetRowCount(int count) {
    count = std::max(count, kFixedRows + 1);
    m_cells.Resize(ColCount(), count);
    m_row = std::min(m_row, count - 1);
    m_anchorRow = std::min(m_anchorRow, count - 1);
    UpdateScrollRanges();
    if (m_updateDepth == 0)
        viewport()->update();
}

void CellGrid::AddRow() {
    SetRowCount(RowCount() + 1);
}

void CellGrid::SetColWidth(int col, int width) {
    m_colWidths[static_cast<size_t>(col)] = std::max(0, width);
    UpdateScrollRanges();
    viewport()->update();
}

void CellGrid::SetColNumeric(int col, bool numeric) {
    if (col >= 0 && col < ColCount())
        m_colNumeric[static_cast<size_t>(col)] = numeric;
    viewport()->update();
}

void CellGrid::SetRowHeight(int height) {
    m_rowHeight = std::max(1, height);
    UpdateScrollRanges();
    viewport()->update();
}

QString CellGrid::CellHint(int col, int row) const {
    QString hint = m_cells.Hint(col, row);
    if (hint.isEmpty() && m_hintSource && m_cells.Contains(col, row))
        hint = m_hintSource(col, row);
    return hint;
}

void CellGrid::Changed(int col, int row) {
    if (m_updateDepth > 0)
        return;
    const QRect rect = CellRect(col, row);
    if (!rect.isEmpty())
        viewport()->update(rect);
}

QString CellGrid::Cell(int col, int row) const {
    return m_cells.Text(col, row);
}

void CellGrid::SetCell(int col, int row, const QString& text, const QString& suffix) {
    m_cells.SetText(col, row, text, suffix);
    Changed(col, row);
}

void CellGrid::SetNumberCell(int col, int row, double value, const QString& suffix) {
    m_cells.SetNumber(col, row, value, suffix);
    Changed(col, row);
}

void CellGrid::SetIntegerCell(int col, int row, qint64 value, const QString& suffix) {
    m_cells.SetInteger(col, row, value, suffix);
    Changed(col, row);
}

void CellGrid::SetNumberFormatter(NumberFormatter formatter) {
    m_cells.SetNumberFormatter(std::move(formatter));
    viewport()->update();
}

void CellGrid::RefreshNumbers() {
    m_cells.RefreshNumbers();
    viewport()->update();
}

QColor CellGrid::CellColor(int col, int row) const {
    return m_cells.Color(col, row);
}

void CellGrid::SetCellColor(int col, int row, const QColor& color) {
    m_cells.SetColor(col, row, color);
    Changed(col, row);
}

QColor CellGrid::CellColorTo(int col, int row) const {
    return m_cells.ColorTo(col, row);
}

void CellGrid::SetCellColorTo(int col, int row, const QColor& color) {
    m_cells.SetColorTo(col, row, color);
    Changed(col, row);
}

bool CellGrid::CellBold(int col, int row) const {
    return m_cells.Bold(col, row);
}

void CellGrid::SetCellBold(int col, int row, bool bold) {
    m_cells.SetBold(col, row, bold);
    Changed(col, row);
}

void CellGrid::SetCellLook(int col, int row, const QColor& color, bool bold) {
    m_cells.SetLook(col, row, color, bold);
    Changed(col, row);
}

void CellGrid::SetCellLook(int col, int row, std::optional<QRgb> color, std::optional<QRgb> colorTo, bool bold) {
    m_cells.SetLook(col, row, color, colorTo, bold);
    Changed(col, row);
}

void CellGrid::ClearRows(int firstRow, int count) {
    m_cells.ClearRows(firstRow, count);
    if (m_updateDepth == 0)
        viewport()->update();
}

void CellGrid::SetCurrentCell(int col, int row) {
    col = std::clamp(col, kFixedCols, ColCount() - 1);
    row = std::clamp(row, kFixedRows, RowCount() - 1);
    m_anchorCol = m_col = col;
    m_anchorRow = m_row = row;
    m_allSelected = false;
    if (m_updateDepth == 0)
        viewport()->update();
    emit CurrentCellChanged(m_col, m_row);
}

void CellGrid::GoToCell(int col, int row) {
    SetCurrentCell(col, row);
    if (m_updateDepth > 0)
        m_showAfterUpdate = QPoint(m_col, m_row); // the scroll ranges are not yet those of the rows
    else
        BringIntoView(m_col, m_row);
}

void CellGrid::SelectAll() {
    m_allSelected = true;
    if (m_updateDepth == 0)
        viewport()->update();
}

QRect CellGrid::Selection() const {
    if (m_allSelected)
        return QRect(QPoint(kFixedCols, kFixedRows), QPoint(ColCount() - 1, RowCount() - 1));
    return QRect(QPoint(std::min(m_col, m_anchorCol), std::min(m_row, m_anchorRow)),
                 QPoint(std::max(m_col, m_anchorCol), std::max(m_row, m_anchorRow)));
}

void CellGrid::SetAlignmentCallback(AlignmentCallback callback) {
    m_alignment = std::move(callback);
    viewport()->update();
}

void CellGrid::BeginUpdate() {
    ++m_updateDepth;
}

void CellGrid::EndUpdate() {
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    if (m_rangesDirty)
        UpdateScrollRanges();
    if (const std::optional<QPoint> show = std::exchange(m_showAfterUpdate, std::nullopt))
        BringIntoView(show->x(), show->y());
    viewport()->update();
}

int CellGrid::TopRow() const {
    return kFixedRows + verticalScrollBar()->value();
}

int CellGrid::FirstScrolledCol() const {
    return std::min(kFixedCols + m_frozenCols, ColCount());
}

int CellGrid::LeftCol() const {
    return FirstScrolledCol() + horizontalScrollBar()->value();
}

int CellGrid::ColPitch(int col) const {
    const int width = m_colWidths[static_cast<size_t>(col)];
    return width > 0 ? width + 1 : 0;
}

int CellGrid::VisibleDataRows() const {
    const int pitch = m_rowHeight + 1;
    return std::max(1, (viewport()->height() - kFixedRows * pitch) / pitch);
}

void CellGrid::UpdateScrollRanges() {
    const int dataRows = RowCount() - kFixedRows;
    const int lastTop = std::max(0, dataRows - VisibleDataRows());
    if (m_updateDepth > 0) {
        // The ranges are set once the run of changes ends, but rows that went
        // away take the scroll position with them now: a grid cut down and
        // filled again shows its top, not where the old rows were.
        if (verticalScrollBar()->value() > lastTop)
            verticalScrollBar()->setValue(lastTop);
        m_rangesDirty = true;
        return;
    }
    m_rangesDirty = false;
    verticalScrollBar()->setRange(0, lastTop);
    verticalScrollBar()->setPageStep(VisibleDataRows());

    int pinnedWidth = 0;
    for (int c = 0; c < FirstScrolledCol(); ++c)
        pinnedWidth += ColPitch(c);
    const int room = viewport()->width() - pinnedWidth;
    // the smallest first column from which every remaining column fits
    int first = ColCount();
    int used = 0;
    while (first > FirstScrolledCol()) {
        const int pitch = ColPitch(first - 1);
        if (used + pitch > room)
            break;
        used += pitch;
        --first;
    }
    horizontalScrollBar()->setRange(0, std::max(0, first - FirstScrolledCol()));
    horizontalScrollBar()->setPageStep(1);
}

int CellGrid::ColLeft(int col) const {
    int x = 0;
    if (col < FirstScrolledCol()) {
        for (int c = 0; c < col; ++c)
            x += ColPitch(c);
        return x;
    }
    if (col < LeftCol())
        return -1;
    for (int c = 0; c < FirstScrolledCol(); ++c)
        x += ColPitch(c);
    for (int c = LeftCol(); c < col; ++c)
        x += ColPitch(c);
    return x;
}

int CellGrid::RowTop(int row) const {
    const int pitch = m_rowHeight + 1;
    if (row < kFixedRows)
        return row * pitch;
    if (row < TopRow())
        return -1;
    return kFixedRows * pitch + (row - TopRow()) * pitch;
}

QRect CellGrid::CellRect(int col, int row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return {};
    const int width = m_colWidths[static_cast<size_t>(col)];
    const int x = ColLeft(col);
    const int y = RowTop(row);
    if (width == 0 || x < 0 || y < 0)
        return {};
    const QRect rect(x, y, width, m_rowHeight);
    return rect.intersects(viewport()->rect()) ? rect : QRect();
}

bool CellGrid::CellAt(const QPoint& pos, int& col, int& row) const {
    const int pitch = m_rowHeight + 1;
    if (pos.y() < 0 || pos.x() < 0)
        return false;
    if (pos.y() < kFixedRows * pitch) {
        row = pos.y() / pitch;
    } else {
        row = TopRow() + (pos.y() - kFixedRows * pitch) / pitch;
    }
    if (row >= RowCount())
        return false;
    for (int c = 0; c < ColCount(); ++c) {
        if (c >= FirstScrolledCol() && c < LeftCol())
            continue;
        const int width = m_colWidths[static_cast<size_t>(c)];
        if (width == 0)
            continue;
        const int x = ColLeft(c);
        if (pos.x() >= x && pos.x() <= x + width) {
            col = c;
            return true;
        }
    }
    return false;
}

void CellGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRanges();
}

void CellGrid::scrollContentsBy(int, int) {
    viewport()->update();
}
