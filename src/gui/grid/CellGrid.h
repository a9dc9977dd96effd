#pragma once

#include "CellStore.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// A read-only grid of text cells with one fixed header row and one fixed
// column on the left, both part of the cell numbering (cell (col, row), row 0
// the headers, column 0 the row numbers). Data columns at the left may be
// frozen too: they stay beside the row numbers while the rest scrolls
// sideways, as a spreadsheet keeps a name column in sight. It keeps its cells in a CellStore
// and shows them: geometry and scrolling (CellGrid.cpp), mouse and keys
// (CellGridInput.cpp) and painting (CellGridPaint.cpp, its colours in GridLook). Each data cell may
// carry a background colour, a gradient end colour (painted as a vertical
// gradient from the fill at the top to the end colour at the bottom) and bold
// text. The current cell and any range dragged over are painted in the
// selection colour with black text, over every per-cell colour, and so are
// their rows' numbers (the current row shows also when its cell is hidden).
//
// A text never shows as something else: one too wide for its cell ends in
// "…", a number too wide for its cell shows as "###" (a number cut short
// would read as another), and the pointer resting on such a cell shows the
// whole text. The user widens or narrows a data column by dragging the right
// edge of its header cell.
//
// Column widths and the row height exclude the one-pixel grid line drawn to
// the right of and below every cell; a column of width 0 is hidden entirely.
class CellGrid : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit CellGrid(QWidget* parent = nullptr);

    static constexpr int kFixedRows = 1;
    static constexpr int kFixedCols = 1;

    void SetColCount(int count);
    // The first `count` data columns stay in place while the others scroll
    // sideways; 0 (the default) lets every data column scroll.
    void SetFrozenCols(int count);
    int FrozenCols() const { return m_frozenCols; }
    int ColCount() const { return m_cells.ColCount(); }
    // Total rows, the header row included; at least one data row is kept.
    void SetRowCount(int count);
    int RowCount() const { return m_cells.RowCount(); }
    void AddRow();

    void SetColWidth(int col, int width);
    int ColWidth(int col) const { return m_colWidths[static_cast<size_t>(col)]; }
    // Every column's width; 0 for a hidden one.
    QList<int> ColWidths() const { return QList<int>(m_colWidths.begin(), m_colWidths.end()); }
    void SetRowHeight(int height);
    int RowHeight() const { return m_rowHeight; }
    // The width a column needs to show this text whole, in the font its
    // cells are drawn with (bold or not).
    int WidthToFit(const QString& text, bool bold) const;
    // A column of numbers shows "###" where a value does not fit; any other
    // column ends a text that does not fit in "…".
    void SetColNumeric(int col, bool numeric);
    // What a cell shows of its text at its column's width: the whole text,
    // or it cut short as above.
    QString ShownText(int col, int row) const;

    // The cells as data, for what takes the grid's figures away.
    const CellStore& Cells() const { return m_cells; }

    // A cell's text is its own text or number followed by its suffix (a
    // unit such as "mm").
    QString Cell(int col, int row) const;
    // What a cell holds, without its suffix (see CellStore::Value).
    FieldValue CellValue(int col, int row) const { return m_cells.Value(col, row); }
    void SetCell(int col, int row, const QString& text, const QString& suffix = QString());
    // Numbers are turned into text only when a cell is shown or read, so
    // that filling thousands of rows costs no formatting.
    void SetNumberCell(int col, int row, double value, const QString& suffix = QString());
    void SetIntegerCell(int col, int row, qint64 value, const QString& suffix = QString());
    using NumberFormatter = CellStore::NumberFormatter;
    void SetNumberFormatter(NumberFormatter formatter);
    // Numbers are written anew, e.g. after the decimal separator changed.
    void RefreshNumbers();

    // An invalid colour means the cell has none of its own.
    QColor CellColor(int col, int row) const;
    void SetCellColor(int col, int row, const QColor& color);
    QColor CellColorTo(int col, int row) const;
    void SetCellColorTo(int col, int row, const QColor& color);
    bool CellBold(int col, int row) const;
    void SetCellBold(int col, int row, bool bold);
    // Background colour and bold at once, for cells filled by the thousand;
    // the same with the gradient end colour.
    void SetCellLook(int col, int row, const QColor& color, bool bold);
    void SetCellLook(int col, int row, std::optional<QRgb> color, std::optional<QRgb> colorTo, bool bold);

    // A hint shown when the pointer rests on the cell; empty for none.
    QString CellHint(int col, int row) const;
    void SetCellHint(int col, int row, const QString& hint) { m_cells.SetHint(col, row, hint); }
    // Hints worked out only when asked for, for cells that hold none of
    // their own: a column of thousands of rows whose words follow from what
    // the row shows need not write them all at every change.
    using HintSource = std::function<QString(int col, int row)>;
    void SetHintSource(HintSource source) { m_hintSource = std::move(source); }

    // Empties `count` rows from `firstRow` on: texts and every per-cell property.
    void ClearRows(int firstRow, int count);

    int Col() const { return m_col; }
    int Row() const { return m_row; }
    // Makes a cell current and collapses any dragged range onto it; does not scroll.
    void SetCurrentCell(int col, int row);
    void SetRow(int row) { SetCurrentCell(m_col, row); }
    // Makes a cell current as SetCurrentCell does, and brings it into view:
    // a row already on screen stays where it is, one off screen comes to the
    // middle of the view (as near as the grid's ends allow). While updates
    // are held it is brought into view when they end.
    void GoToCell(int col, int row);
    // Scrolls sideways as little as needed to show the column whole (as far
    // as the view is wide); the current cell stays.
    void ShowCol(int col);
    // The selected range (current cell and anchor), in cells.
    QRect Selection() const;
    // Selects every data cell, hidden columns included; the current cell and
    // the view stay. Moving the current cell ends it.
    void SelectAll();

    using AlignmentCallback = std::function<Qt::Alignment(int col, int row)>;
    void SetAlignmentCallback(AlignmentCallback callback);

    // Where a cell is painted, in viewport coordinates; empty when it is hidden
    // or scrolled out of view.
    QRect CellRect(int col, int row) const;

    // Hold painting and scroll-range updates during a long run of changes.
    void BeginUpdate();
    void EndUpdate();

    // Holds updates for its lifetime, also when an error ends the run early.
    class UpdateHold {
    public:
        explicit UpdateHold(CellGrid& grid) : m_grid(grid) { m_grid.BeginUpdate(); }
        ~UpdateHold() { m_grid.EndUpdate(); }
        UpdateHold(const UpdateHold&) = delete;
        UpdateHold& operator=(const UpdateHold&) = delete;

    private:
        CellGrid& m_grid;
    };

    static QColor DataLineColor();
    static QColor FixedLineColor();
    static QColor SelectionColor();

signals:
    void DoubleClicked();
    void CurrentCellChanged(int col, int row);
    // The user dragged a column's edge to this width.
    void ColumnResized(int col, int width);
    // A right-click or the menu key: where the menu goes (global), and the
    // data row under the pointer (0 when it is over no data row).
    void ContextMenuWanted(const QPoint& globalPos, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Repaints a changed cell (not while updates are held).
    void Changed(int col, int row);
    void UpdateScrollRanges();
    int TopRow() const;           // first data row shown below the header row
    int LeftCol() const;          // first scrolled column shown right of the frozen ones
    int FirstScrolledCol() const; // the first column that scrolls sideways
    // The room a column takes on screen, its grid line included; 0 when hidden.
    int ColPitch(int col) const;
    int ColLeft(int col) const;
    int RowTop(int row) const;
    bool CellAt(const QPoint& pos, int& col, int& row) const;
    void MoveCurrent(int col, int row, bool extend);
    // Scrolls as little as needed to show the cell.
    void EnsureVisible(int col, int row);
    // Scrolls to show the cell; a row off screen comes to the middle.
    void BringIntoView(int col, int row);
    int VisibleDataRows() const;
    int NextVisibleCol(int col, int step) const;
    // The data column whose right edge in the header row is at `pos`; 0 when none.
    int ColEdgeAt(const QPoint& pos) const;
    QFont CellFont(int col, int row) const;
    void PaintCell(QPainter& painter, int col, int row, const QRect& rect) const;

    CellStore m_cells;
    HintSource m_hintSource;
    int m_rowHeight;
    std::vector<int> m_colWidths;
    std::vector<bool> m_colNumeric;
    int m_frozenCols = 0;
    int m_col = 1;
    int m_row = 1;
    int m_anchorCol = 1;
    int m_anchorRow = 1;
    bool m_dragging = false;
    bool m_allSelected = false;
    int m_resizingCol = 0; // the column whose edge is being dragged; 0: none
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
    std::optional<QPoint> m_showAfterUpdate; // the cell to bring into view once updates end
    int m_updateDepth = 0;
    bool m_rangesDirty = false;
    AlignmentCallback m_alignment;
};
