/*
 * Draws a scrollable grid by hand on the viewport of a QAbstractScrollArea, with header rows and
 * columns (kFixedRows, kFixedCols) that never scroll. All cells sit in one flat row-major vector
 * at row * m_colCount + col. The scroll bar values count the data rows and columns scrolled past,
 * so TopRow and LeftCol give the first scrolled row and column, and ColLeft, RowTop and CellRect
 * turn indices into pixels with a one-pixel grid line after each cell. Cell setters go through
 * Update, which repaints only that cell's rectangle. While BeginUpdate/EndUpdate are nested,
 * repaints and scroll range changes wait for the outermost EndUpdate. Number cells build their
 * text lazily and cache it. The current cell and its anchor span the selection.
 */
#include "CellGrid.h"

#include "BgrColor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

QRgb Lerp(QRgb from, QRgb to, int step, int steps) {
    // Integer steps from `from` at step 0 to `to` at step == steps, so steps must not be zero; red
    // going from 0 to 255 at step 1 of 4 gives 0 + 255 * 1 / 4 = 63.
    auto channel = [&](int a, int b) { return a + (b - a) * step / steps; };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)), channel(qBlue(from), qBlue(to)));
}

// A vertical gradient in min(64, height - 1) + 1 bands whose channels step
// linearly: the top pixel row is `from`, the bottom pixel row is `to`.
void PaintBands(QPainter& painter, const QRect& rect, QRgb from, QRgb to) {
    const int height = rect.height();
    // One band per pixel row up to 65 bands: a height of 10 gives 10 bands, a height of 200 gives
    // 65.
    const int bands = std::min(64, height - 1) + 1;
    // A height of 1 or less would leave Lerp with zero steps, so the rect is filled with `from`
    // alone.
    if (bands <= 1) {
        painter.fillRect(rect, QColor(from));
        return;
    }
    for (int i = 0; i < bands; ++i) {
        // Edges come from integer division, so the bands tile the rect with no gap; with height
        // 200 and 65 bands, band 0 covers 0 to 3 and band 1 covers 3 to 6.
        const int top = rect.top() + i * height / bands;
        const int bottom = rect.top() + (i + 1) * height / bands;
        // The last band is step bands - 1 of bands - 1, so it is exactly `to`.
        painter.fillRect(QRect(rect.left(), top, rect.width(), bottom - top), QColor(Lerp(from, to, i, bands - 1)));
    }
}

} // namespace

CellGrid::CellGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // paintEvent fills the whole viewport itself, so Qt's own background clearing is switched off.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Scroll values count whole rows and columns rather than pixels, so one step moves one row or
    // column.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
}

QColor CellGrid::DataLineColor() {
    return BgrColor(0xC0C0C0);
}

QColor CellGrid::FixedLineColor() {
    return BgrColor(0x808080);
}

QColor CellGrid::SelectionColor() {
    return BgrColor(0xEACAB6);
}

void CellGrid::SetColCount(int count) {
    // At least one data column is kept, so the clamps to [kFixedCols, m_colCount - 1] in
    // SetCurrentCell and MoveCurrent always have a valid range.
    count = std::max(count, kFixedCols + 1);
    // A new column count changes the row stride, so the vector is rebuilt. Each kept cell moves to
    // r * count + c, columns past the new count are dropped and new columns start empty. At still
    // reads with the old m_colCount because that field is updated only afterwards.
    std::vector<CellData> cells(static_cast<size_t>(count) * static_cast<size_t>(m_rowCount));
    for (int r = 0; r < m_rowCount; ++r) {
        for (int c = 0; c < std::min(count, m_colCount); ++c)
            cells[static_cast<size_t>(r * count + c)] = std::move(At(c, r));
    }
    m_cells = std::move(cells);
    // Newly added columns start 64 pixels wide.
    m_colWidths.resize(static_cast<size_t>(count), 64);
    m_colCount = count;
    m_col = std::min(m_col, count - 1);
    m_anchorCol = std::min(m_anchorCol, count - 1);
    UpdateScrollRanges();
    viewport()->update();
}

void CellGrid::SetRowCount(int count) {
    count = std::max(count, kFixedRows + 1);
    // The stride stays the same, so resizing only adds or drops whole rows at the end.
    m_cells.resize(static_cast<size_t>(count) * static_cast<size_t>(m_colCount));
    m_rowCount = count;
    m_row = std::min(m_row, count - 1);
    m_anchorRow = std::min(m_anchorRow, count - 1);
    UpdateScrollRanges();
    if (m_updateDepth == 0)
        viewport()->update();
}

void CellGrid::AddRow() {
    SetRowCount(m_rowCount + 1);
}

void CellGrid::SetColWidth(int col, int width) {
    // Precondition: col is in [0, m_colCount). A width of 0 hides the column: ColLeft, CellAt,
    // NextVisibleCol and paintEvent all skip it.
    m_colWidths[static_cast<size_t>(col)] = std::max(0, width);
    UpdateScrollRanges();
    viewport()->update();
}

void CellGrid::SetRowHeight(int height) {
    m_rowHeight = std::max(1, height);
    UpdateScrollRanges();
    viewport()->update();
}

CellGrid::CellData& CellGrid::At(int col, int row) {
    // Unchecked; Update and Cell call Find first to keep the index in range.
    return m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_colCount) + static_cast<size_t>(col)];
}

const CellGrid::CellData* CellGrid::Find(int col, int row) const {
    if (col < 0 || col >= m_colCount || row < 0 || row >= m_rowCount)
        return nullptr;
    return &m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_colCount) + static_cast<size_t>(col)];
}

QString CellGrid::ShownText(const CellData& cell) const {
    // Integer and number text is built once and then served from the cache until `written` is
    // cleared. These writes in a const method need `text` and `written` to be mutable.
    if (cell.content != Content::Text && !cell.written) {
        if (cell.content == Content::Integer)
            cell.text = QString::number(cell.integer);
        else
            cell.text = m_formatter ? m_formatter(cell.number) : QString::number(cell.number, 'g', 15);
        // Without a formatter, 'g' with 15 significant digits is used: 0.1 shows as "0.1" and
        // 1234567.0 as "1234567".
        cell.written = true;
    }
    // Suffix index 0 means no unit; any other index looks up the shared m_suffixes table.
    return cell.suffix == 0 ? cell.text : cell.text + m_suffixes[cell.suffix];
}

// Units are few ("mm", "m"); each gets a number once.
quint8 CellGrid::SuffixIndex(const QString& suffix) {
    if (suffix.isEmpty())
        return 0;
    // Index 0 is reserved for the empty suffix. A shared data pointer is a quick match before the
    // full string compare.
    for (size_t i = 1; i < m_suffixes.size(); ++i) {
        if (m_suffixes[i].constData() == suffix.constData() || m_suffixes[i] == suffix)
            return static_cast<quint8>(i);
    }
    // The index must fit in quint8; with 256 entries already, the next one would be 256.
    if (m_suffixes.size() > 255)
        qFatal("CellGrid: too many different suffixes");
    m_suffixes.push_back(suffix);
    return static_cast<quint8>(m_suffixes.size() - 1);
}

void CellGrid::RefreshNumbers() {
    // Every number and integer cell rebuilds its text at the next paint. Text cells ignore the
    // flag.
    for (const CellData& cell : m_cells)
        cell.written = false;
    viewport()->update();
}

QString CellGrid::Cell(int col, int row) const {
    const CellData* cell = Find(col, row);
    return cell ? ShownText(*cell) : QString();
}

template <typename Change> void CellGrid::Update(int col, int row, Change change) {
    // A cell outside the grid is ignored without notice.
    if (!Find(col, row))
        return;
    change(At(col, row));
    Changed(col, row);
}

void CellGrid::SetCell(int col, int row, const QString& text, const QString& suffix) {
    Update(col, row, [&](CellData& cell) {
        cell.text = text;
        cell.suffix = SuffixIndex(suffix);
        cell.content = Content::Text;
    });
}

void CellGrid::SetNumberCell(int col, int row, double value, const QString& suffix) {
    Update(col, row, [&](CellData& cell) {
        // The text is cleared and `written` reset so that ShownText builds fresh text from the new
        // value.
        cell.text.clear();
        cell.suffix = SuffixIndex(suffix);
        cell.number = value;
        cell.content = Content::Number;
        cell.written = false;
    });
}

void CellGrid::SetIntegerCell(int col, int row, qint64 value, const QString& suffix) {
    Update(col, row, [&](CellData& cell) {
        cell.text.clear();
        cell.suffix = SuffixIndex(suffix);
        cell.integer = value;
        cell.content = Content::Integer;
        cell.written = false;
    });
}

void CellGrid::SetNumberFormatter(NumberFormatter formatter) {
    m_formatter = std::move(formatter);
    viewport()->update();
}

QColor CellGrid::CellColor(int col, int row) const {
    const CellData* cell = Find(col, row);
    return cell && cell->hasColor ? QColor(cell->color) : QColor();
}

void CellGrid::SetCellColor(int col, int row, const QColor& color) {
    Update(col, row, [&](CellData& cell) {
        // An invalid colour clears the fill, and paint then falls back to the palette's base
        // colour.
        cell.hasColor = color.isValid();
        cell.color = color.rgb();
    });
}

QColor CellGrid::CellColorTo(int col, int row) const {
    const CellData* cell = Find(col, row);
    return cell && cell->hasColorTo ? QColor(cell->colorTo) : QColor();
}

void CellGrid::SetCellColorTo(int col, int row, const QColor& color) {
    Update(col, row, [&](CellData& cell) {
        cell.hasColorTo = color.isValid();
        cell.colorTo = color.rgb();
    });
}

bool CellGrid::CellBold(int col, int row) const {
    const CellData* cell = Find(col, row);
    return cell && cell->bold;
}

void CellGrid::SetCellBold(int col, int row, bool bold) {
    Update(col, row, [&](CellData& cell) { cell.bold = bold; });
}

void CellGrid::SetCellLook(int col, int row, const QColor& color, bool bold) {
    Update(col, row, [&](CellData& cell) {
        cell.hasColor = color.isValid();
        cell.color = color.rgb();
        cell.bold = bold;
    });
}

void CellGrid::ClearRows(int firstRow, int count) {
    // Both ends are clamped, and a negative count gives an empty range: firstRow 5 with count 10
    // in 8 rows clears rows 5 to 7. Cells go back to their defaults, but the row count stays the
    // same.
    const int first = std::clamp(firstRow, 0, m_rowCount);
    const int last = std::clamp(firstRow + count, first, m_rowCount);
    std::fill(m_cells.begin() + static_cast<ptrdiff_t>(first) * m_colCount,
              m_cells.begin() + static_cast<ptrdiff_t>(last) * m_colCount, CellData{});
    if (m_updateDepth == 0)
        viewport()->update();
}

void CellGrid::SetCurrentCell(int col, int row) {
    // The cell is clamped into the data area. The anchor moves with it, so the selection shrinks
    // to one cell. Unlike MoveCurrent it does not scroll, and it emits even when nothing changed.
    col = std::clamp(col, kFixedCols, m_colCount - 1);
    row = std::clamp(row, kFixedRows, m_rowCount - 1);
    m_anchorCol = m_col = col;
    m_anchorRow = m_row = row;
    if (m_updateDepth == 0)
        viewport()->update();
    emit CurrentCellChanged(m_col, m_row);
}

QRect CellGrid::Selection() const {
    // Built from two corner points, so both the current cell and the anchor lie inside.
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
    // An EndUpdate with no matching BeginUpdate is ignored; only the outermost call repaints and
    // applies any scroll ranges held back.
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    if (m_rangesDirty)
        UpdateScrollRanges();
    viewport()->update();
}

void CellGrid::Changed(int col, int row) {
    if (m_updateDepth > 0)
        return;
    const QRect rect = CellRect(col, row);
    // CellRect is empty for a cell that is hidden, scrolled away or outside the viewport, so there
    // is nothing to repaint.
    if (!rect.isEmpty())
        viewport()->update(rect);
}

int CellGrid::TopRow() const {
    return kFixedRows + verticalScrollBar()->value();
}

int CellGrid::LeftCol() const {
    return kFixedCols + horizontalScrollBar()->value();
}

int CellGrid::VisibleDataRows() const {
    // Pitch counts the one-pixel grid line: a viewport 200 high with rows 19 high and one fixed
    // row fits (200 - 20) / 20 = 9 data rows.
    const int pitch = m_rowHeight + 1;
    return std::max(1, (viewport()->height() - kFixedRows * pitch) / pitch);
}

void CellGrid::UpdateScrollRanges() {
    const int dataRows = m_rowCount - kFixedRows;
    // The largest top offset that still fills the view to the last row: 100 data rows with 9
    // visible gives 91.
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

    int fixedWidth = 0;
    for (int c = 0; c < kFixedCols && c < m_colCount; ++c)
        fixedWidth += m_colWidths[static_cast<size_t>(c)] + 1;
    const int room = viewport()->width() - fixedWidth;
    // the smallest first column from which every remaining column fits
    int first = m_colCount;
    int used = 0;
    // Walks leftward from the last column, adding each pitch while it still fits. Hidden columns
    // take no room. With room 300 and three last columns 100 wide, 101 and 202 fit and 303 does
    // not, so first stops two columns from the end.
    while (first > kFixedCols) {
        const int width = m_colWidths[static_cast<size_t>(first - 1)];
        const int pitch = width > 0 ? width + 1 : 0;
        if (used + pitch > room)
            break;
        used += pitch;
        --first;
    }
    // The maximum is the number of data columns to scroll past so that the last columns fill the
    // view.
    horizontalScrollBar()->setRange(0, std::max(0, first - kFixedCols));
    horizontalScrollBar()->setPageStep(1);
}

int CellGrid::ColLeft(int col) const {
    int x = 0;
    // Fixed columns always sit at the left, whatever the scroll position.
    if (col < kFixedCols) {
        for (int c = 0; c < col; ++c)
            x += m_colWidths[static_cast<size_t>(c)] + 1;
        return x;
    }
    // -1 marks a column scrolled off to the left. Callers read any negative x as not shown.
    if (col < LeftCol())
        return -1;
    for (int c = 0; c < kFixedCols; ++c)
        x += m_colWidths[static_cast<size_t>(c)] + 1;
    for (int c = LeftCol(); c < col; ++c) {
        const int width = m_colWidths[static_cast<size_t>(c)];
        x += width > 0 ? width + 1 : 0;
    }
    return x;
}

int CellGrid::RowTop(int row) const {
    const int pitch = m_rowHeight + 1;
    // Fixed rows stay at the top. Rows below the view still get a y past the height, so callers
    // compare the result with the height.
    if (row < kFixedRows)
        return row * pitch;
    if (row < TopRow())
        return -1;
    return kFixedRows * pitch + (row - TopRow()) * pitch;
}

QRect CellGrid::CellRect(int col, int row) const {
    if (col < 0 || col >= m_colCount || row < 0 || row >= m_rowCount)
        return {};
    const int width = m_colWidths[static_cast<size_t>(col)];
    const int x = ColLeft(col);
    const int y = RowTop(row);
    if (width == 0 || x < 0 || y < 0)
        return {};
    const QRect rect(x, y, width, m_rowHeight);
    // Only a rect that overlaps the viewport is returned; otherwise the rect is empty.
    return rect.intersects(viewport()->rect()) ? rect : QRect();
}

bool CellGrid::CellAt(const QPoint& pos, int& col, int& row) const {
    const int pitch = m_rowHeight + 1;
    if (pos.y() < 0 || pos.x() < 0)
        return false;
    if (pos.y() < kFixedRows * pitch) {
        // Pixel y maps to a fixed row directly, or to a scrolled row counted from TopRow.
        row = pos.y() / pitch;
    } else {
        row = TopRow() + (pos.y() - kFixedRows * pitch) / pitch;
    }
    if (row >= m_rowCount)
        return false;
    for (int c = 0; c < m_colCount; ++c) {
        if (c >= kFixedCols && c < LeftCol())
            continue;
        const int width = m_colWidths[static_cast<size_t>(c)];
        if (width == 0)
            continue;
        const int x = ColLeft(c);
        // The right bound is inclusive, so the grid line to the right of a cell belongs to that
        // cell.
        if (pos.x() >= x && pos.x() <= x + width) {
            col = c;
            return true;
        }
    }
    return false;
}

void CellGrid::MoveCurrent(int col, int row, bool extend) {
    col = std::clamp(col, kFixedCols, m_colCount - 1);
    row = std::clamp(row, kFixedRows, m_rowCount - 1);
    // Nothing happens when the cell is unchanged and either the anchor stays (extend) or already
    // equals the cell.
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
    // Scrolls just enough that the row becomes the top row or the bottom visible row.
    if (row < TopRow())
        vertical->setValue(row - kFixedRows);
    else if (row >= TopRow() + VisibleDataRows())
        vertical->setValue(row - kFixedRows - VisibleDataRows() + 1);

    QScrollBar* horizontal = horizontalScrollBar();
    if (col < LeftCol()) {
        horizontal->setValue(col - kFixedCols);
        return;
    }
    // Steps one column at a time until the column's right edge fits or the scroll bar is at its
    // maximum.
    while (horizontal->value() < horizontal->maximum() &&
           ColLeft(col) + m_colWidths[static_cast<size_t>(col)] > viewport()->width())
        horizontal->setValue(horizontal->value() + 1);
}

int CellGrid::NextVisibleCol(int col, int step) const {
    // Hidden columns are skipped. If no visible column lies that way, col comes back unchanged, so
    // Left at the first visible data column stays put.
    for (int c = col + step; c >= kFixedCols && c < m_colCount; c += step) {
        if (m_colWidths[static_cast<size_t>(c)] > 0)
            return c;
    }
    return col;
}

void CellGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    int col = 0;
    int row = 0;
    if (!CellAt(event->position().toPoint(), col, row) || col < kFixedCols || row < kFixedRows)
        return;
    MoveCurrent(col, row, event->modifiers() & Qt::ShiftModifier);
}

void CellGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    QPoint pos = event->position().toPoint();
    // The drag point is clamped into the data area, so dragging past an edge selects the edge cell
    // instead of losing the selection.
    pos.setX(std::clamp(pos.x(), ColLeft(kFixedCols < m_colCount ? LeftCol() : 0), viewport()->width() - 1));
    pos.setY(std::clamp(pos.y(), (m_rowHeight + 1) * kFixedRows, viewport()->height() - 1));
    int col = 0;
    int row = 0;
    if (CellAt(pos, col, row) && col >= kFixedCols && row >= kFixedRows)
        MoveCurrent(col, row, true);
}

void CellGrid::mouseReleaseEvent(QMouseEvent* event) {
    // The event is accepted so it does not reach the parent widget.
    event->accept();
}

// The second press of a double-click arrives as the double-click itself; it
// makes the cell under the mouse current like any press before the command.
void CellGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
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
        if (control)
            row = kFixedRows;
        else
            col = NextVisibleCol(kFixedCols - 1, +1);
        break;
    case Qt::Key_End:
        if (control)
            row = m_rowCount - 1;
        else
            col = NextVisibleCol(m_colCount, -1);
        break;
    default:
        // Keys not handled here are ignored, so the parent widget can take them.
        event->ignore();
        return;
    }
    // MoveCurrent clamps the row, so PageDown near the end stops at the last row.
    MoveCurrent(col, row, extend);
}

void CellGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRanges();
}

void CellGrid::scrollContentsBy(int, int) {
    // All positions come from the scroll values, so the whole viewport is repainted instead of
    // being shifted by pixels.
    viewport()->update();
}

void CellGrid::PaintCell(QPainter& painter, int col, int row, const QRect& rect) const {
    // Indexed directly; paintEvent passes only columns and rows inside the grid.
    const CellData& cell =
        m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_colCount) + static_cast<size_t>(col)];
    const bool fixed = col < kFixedCols || row < kFixedRows;
    QColor textColor = palette().color(QPalette::Text);
    // Fixed cells get a vertical gradient from the button face. Selected cells ignore their own
    // colours.
    if (fixed) {
        QLinearGradient shade(rect.topLeft(), rect.bottomLeft());
        const QColor face = palette().color(QPalette::Button);
        shade.setColorAt(0, face.lighter(106));
        shade.setColorAt(1, face.darker(108));
        painter.fillRect(rect, shade);
        textColor = palette().color(QPalette::ButtonText);
    } else if (Selection().contains(col, row)) {
        painter.fillRect(rect, SelectionColor());
        textColor = Qt::black;
    } else {
        const QRgb fill = cell.hasColor ? cell.color : palette().color(QPalette::Base).rgb();
        if (cell.hasColorTo)
            PaintBands(painter, rect, fill, cell.colorTo);
        else
            painter.fillRect(rect, QColor(fill));
    }
    const QString text = ShownText(cell);
    if (text.isEmpty())
        return;
    QFont font = painter.font();
    font.setBold(fixed || cell.bold);
    painter.setFont(font);
    painter.setPen(textColor);
    // The callback chooses only the horizontal alignment; text is always centred vertically.
    const Qt::Alignment horizontal = m_alignment ? m_alignment(col, row) & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
    painter.drawText(rect.adjusted(2, 0, -2, 0), int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), text);
}

void CellGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setClipRegion(event->region());
    // The viewport is opaque, so the area outside the cells is filled here first.
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    const QFont baseFont = font();
    const int width = viewport()->width();
    const int height = viewport()->height();

    // paintRow returns false once a row starts below the view, which ends the row loop.
    auto paintRow = [&](int row) {
        const int y = RowTop(row);
        if (y < 0 || y >= height)
            return false;
        auto paintCol = [&](int col) {
            const int cellWidth = m_colWidths[static_cast<size_t>(col)];
            const int x = ColLeft(col);
            // A hidden or scrolled-off column is skipped, and painting goes on while it lies left
            // of the right edge.
            if (cellWidth == 0 || x < 0)
                return x < width;
            const QRect rect(x, y, cellWidth, m_rowHeight);
            // The rect is widened by one pixel so that a change touching only the grid lines still
            // repaints them.
            if (event->region().intersects(rect.adjusted(0, 0, 1, 1))) {
                // The font is reset because PaintCell sets bold on the painter.
                painter.setFont(baseFont);
                PaintCell(painter, col, row, rect);
                const bool fixed = col < kFixedCols || row < kFixedRows;
                painter.setPen(fixed ? FixedLineColor() : DataLineColor());
                painter.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom() + 1);
                painter.drawLine(rect.left(), rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
            }
            // Stops after the column that reaches the right edge.
            return x + cellWidth < width;
        };
        // Fixed columns are always painted, so their return value is not used.
        for (int col = 0; col < kFixedCols && col < m_colCount; ++col)
            paintCol(col);
        for (int col = LeftCol(); col < m_colCount; ++col) {
            if (!paintCol(col))
                break;
        }
        return true;
    };
    for (int row = 0; row < kFixedRows; ++row)
        paintRow(row);
    for (int row = TopRow(); row < m_rowCount; ++row) {
        if (!paintRow(row))
            break;
    }
}
