// The grid's painting and handling: per-cell fills and gradients, the
// selection colour, grid lines, current cell, dragging, keys and scrolling,
// texts too wide for their cells, column edges dragged, selecting all, and
// the find field.

#include "BgrColor.h"
#include "CellFindField.h"
#include "CellGrid.h"
#include "ReelGridColumns.h"
#include "TestCleanup.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolTip>

namespace {

// A small grid like the reel grid: row numbers, a hidden key column, three
// data columns.
std::unique_ptr<CellGrid> MakeGrid(int rows = 4) {
    // Each test builds its own grid and owns it through this pointer, so no grid state carries
    // from one test to the next. Columns are counted before their widths are set, and rows before
    // anything is placed in them.
    auto grid = std::make_unique<CellGrid>();
    grid->SetColCount(5);
    grid->SetRowCount(rows);
    grid->SetRowHeight(ReelGridColumns::kRowHeight);
    // The widths that later checks rely on: column 0 is 30 px of row numbers, column 1 has width 0
    // and so is hidden, and columns 2, 3 and 4 are 71, 70 and 96 px. dragColumnEdge expects 71 +
    // 40 = 111, and textsTooWide uses the 71 and 70 px cells.
    const int widths[] = {30, 0, 71, 70, 96};
    for (int col = 0; col < 5; ++col)
        grid->SetColWidth(col, widths[col]);
    // The current cell starts in the hidden column 1 on row 1. Several tests check that it is
    // still (1, 1), to prove that a click on a fixed cell or on a column edge did not move it.
    grid->SetCurrentCell(1, 1);
    // A 320 × 200 view holds only a few rows, so a 200-row grid has to scroll and the 617 px of
    // the wide grid overflow it sideways. The grid is shown so that grabs and viewport sizes come
    // from a real layout.
    grid->resize(320, 200);
    grid->show();
    return grid;
}

// Hides any tooltip, then waits up to 2 s until none is visible. It returns false if one is still
// up, and callers treat that as a failure instead of reading stale text.
bool TooltipGone() {
    QToolTip::hideText();
    return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
}

// The tooltip the pointer resting on a cell brings up, as the user reads it;
// empty for none.
QString TooltipOver(CellGrid& grid, int col, int row) {
    // A stuck tooltip from earlier is turned into a marker text that no expected value matches, so
    // the comparison fails with a readable reason.
    if (!TooltipGone())
        return QStringLiteral("(an earlier tooltip stayed up)");
    const QPoint at = grid.CellRect(col, row).center();
    // The tooltip request is sent to the viewport at the cell's centre, with the global position
    // mapped from viewport coordinates, which are the coordinates CellRect gives.
    QHelpEvent event(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &event);
    QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    // Rich text is reduced to what is displayed. A name typed with "<b>钢</b>" therefore only
    // compares equal if the grid escaped it, so that the tags are still readable as text.
    if (Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    // Hiding again leaves the screen clear for the next call, and it turns a tooltip that will not
    // close into a failing value.
    return TooltipGone() ? text : QStringLiteral("(the tooltip stayed up)");
}

void SendMouse(QWidget* port, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // Moves carry NoButton as the button that changed and keep the held buttons in `buttons`,
    // while presses and releases name the left button. This is how the grid tells a drag from a
    // hover.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, port->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(port, &event);
}

// Drags from one point of the viewport to another with the left button.
void DragOnPort(CellGrid& grid, QPoint from, QPoint to) {
    QWidget* port = grid.viewport();
    // A press, one move straight to the target and a release: the grid sees a single jump rather
    // than a path. The release passes no held buttons, because none remain down after it.
    SendMouse(port, QEvent::MouseButtonPress, from, Qt::LeftButton);
    SendMouse(port, QEvent::MouseMove, to, Qt::LeftButton);
    SendMouse(port, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// The right edge of a column in the header row, where it is dragged.
QPoint HeaderEdge(CellGrid& grid, int col) {
    // right() is the cell's last pixel, so right() + 1 is the vertical line between two header
    // cells. That is the handle a column edge is dragged by, and the pixel gridLines reads.
    const QRect header = grid.CellRect(col, 0);
    return {header.right() + 1, header.center().y()};
}

QImage Shot(CellGrid& grid) {
    // Only the viewport is grabbed, so CellRect's viewport coordinates index the image directly.
    return grid.viewport()->grab().toImage();
}

QColor Pixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// Counts the pixels darker than mid-grey inside the inclusive rect. This is a rough measure of
// ink: any text gives more than 0, and bold text gives more than plain.
int DarkPixels(const QImage& image, const QRect& rect) {
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

} // namespace

class TestCellGrid : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs cleanup after every test function and after every data row.
    void cleanup() { NOTHING_LEFT_OVER(); }
    void fills_data();
    void fills();
    void gradientStepsLinearly();
    void selectionPaintsOverEverything();
    void gridLines();
    void boldText();
    void clickAndDragSelect();
    void fixedCellsAreNotSelectable();
    void keyboardMovesCurrentCell_data();
    void keyboardMovesCurrentCell();
    void doubleClickAnywhere();
    void scrollingKeepsHeaderAndFollowsCurrentRow();
    void highlightDoesNotMoveCurrentCellOrScroll();
    void goToCellBringsTheRowIntoView();
    void goToCellWhileUpdatesAreHeld();
    void frozenColumnStaysWhileOthersScroll_data();
    void frozenColumnStaysWhileOthersScroll();
    void showColLeavesTheCurrentCell();
    void textsTooWide_data();
    void textsTooWide();
    void wholeTextUnderThePointer();
    void longTextsTooltipWraps_data();
    void longTextsTooltipWraps();
    void hintsWorkedOutWhenAskedFor();
    void dragColumnEdge();
    void selectAllKeepsCurrentCellAndView();
    void findFieldMovesToMatchingRows();
    void findFieldNotFoundAndClosed();
};

// top and bottom are the colours expected on the cell's first and last pixel rows. An invalid
// QColor stands for a colour that was never set.
void TestCellGrid::fills_data() {
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("end");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("bottom");
    const QColor white = QApplication::palette().color(QPalette::Base);
    const QColor grey = BgrColor(0xEEEEEE);
    const QColor red = BgrColor(0x0000FF);
    QTest::newRow("nothing: window colour") << QColor() << QColor() << white << white;
    QTest::newRow("background only: plain") << grey << QColor() << grey << grey;
    // With no fill of its own, the gradient starts from the palette's Base colour.
    QTest::newRow("end colour only: from the window colour") << QColor() << red << white << red;
    QTest::newRow("background and end colour") << grey << red << grey << red;
    // A gradient whose two ends are equal must paint the same pixels as a plain fill.
    QTest::newRow("end colour equal to fill looks plain") << grey << grey << grey << grey;
}

void TestCellGrid::fills() {
    QFETCH(QColor, fill);
    QFETCH(QColor, end);
    QFETCH(QColor, top);
    QFETCH(QColor, bottom);
    auto grid = MakeGrid();
    // Both colours are set even when invalid, so each row exercises the combination of fill and
    // end colour named in its title.
    grid->SetCellColor(3, 2, fill);
    grid->SetCellColorTo(3, 2, end);
    const QRect rect = grid->CellRect(3, 2);
    QVERIFY(!rect.isEmpty());
    // fill and gradient checks assume 22 pixel rows per cell. gradientStepsLinearly takes top + 11
    // as the middle on that basis.
    QCOMPARE(rect.height(), 22);
    const QImage image = Shot(*grid);
    // The gradient runs vertically, so the left, centre and right pixels of an edge row must all
    // share one colour.
    for (int x : {rect.left(), rect.center().x(), rect.right()}) {
        QCOMPARE(Pixel(image, x, rect.top()), top);
        QCOMPARE(Pixel(image, x, rect.bottom()), bottom);
    }
}

// The fill is grey 0xEEEEEE, so each channel starts at 238, and the end colour is the one
// fills_data names red.
void TestCellGrid::gradientStepsLinearly() {
    auto grid = MakeGrid();
    grid->SetCellColor(4, 1, BgrColor(0xEEEEEE));
    grid->SetCellColorTo(4, 1, BgrColor(0x0000FF));
    const QRect rect = grid->CellRect(4, 1);
    const QImage image = Shot(*grid);
    const int x = rect.center().x();
    // Over 22 rows green must fall from 238 on every row, which is about 11 levels per row. Red
    // has at most 17 levels to climb, from 238 to 255, over 21 steps, so neighbouring rows may
    // share a value; hence the check allows equal.
    for (int y = rect.top() + 1; y <= rect.bottom(); ++y) {
        const QColor above = Pixel(image, x, y - 1);
        const QColor here = Pixel(image, x, y);
        QVERIFY2(here.green() < above.green(), qPrintable(QStringLiteral("row %1").arg(y - rect.top())));
        QVERIFY(here.red() >= above.red());
    }
    // halfway down the channels are halfway between
    const QColor middle = Pixel(image, x, rect.top() + 11);
    // Halfway down, green should be near 238 / 2 = 119. The 12 levels of slack allow for rounding
    // and for the exact middle row.
    QVERIFY(qAbs(middle.green() - 238 / 2) <= 12);
}

void TestCellGrid::selectionPaintsOverEverything() {
    auto grid = MakeGrid();
    grid->SetCellColor(2, 1, BgrColor(0xEEEEEE));
    grid->SetCellColorTo(2, 1, BgrColor(0x0000FF));
    grid->SetCurrentCell(2, 1);
    const QRect rect = grid->CellRect(2, 1);
    const QImage image = Shot(*grid);
    // The current cell's selection colour replaces both the fill and the gradient, at the top and
    // at the bottom alike. It is sampled one pixel in from the left edge.
    QCOMPARE(Pixel(image, rect.left() + 1, rect.top()), CellGrid::SelectionColor());
    QCOMPARE(Pixel(image, rect.left() + 1, rect.bottom()), CellGrid::SelectionColor());
    QCOMPARE(CellGrid::SelectionColor(), QColor(0xB6, 0xCA, 0xEA));
}

// Lines between data cells are light grey (0xC0), while lines beside the header row and the
// row-number column are darker (0x80). Each line is the pixel just past the cell's right or bottom
// edge.
void TestCellGrid::gridLines() {
    auto grid = MakeGrid();
    const QImage image = Shot(*grid);
    const QRect data = grid->CellRect(3, 2);
    QCOMPARE(Pixel(image, data.right() + 1, data.center().y()), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(Pixel(image, data.center().x(), data.bottom() + 1), QColor(0xC0, 0xC0, 0xC0));
    const QRect header = grid->CellRect(3, 0);
    QCOMPARE(Pixel(image, header.right() + 1, header.center().y()), QColor(0x80, 0x80, 0x80));
    const QRect rowNumber = grid->CellRect(0, 2);
    QCOMPARE(Pixel(image, rowNumber.right() + 1, rowNumber.center().y()), QColor(0x80, 0x80, 0x80));
}

// The same text in a plain cell and in a bold cell; bold lays down more dark pixels.
void TestCellGrid::boldText() {
    auto grid = MakeGrid();
    grid->SetCell(2, 1, QStringLiteral("277m"));
    grid->SetCell(2, 2, QStringLiteral("277m"));
    grid->SetCellBold(2, 2, true);
    const QImage image = Shot(*grid);
    const int plain = DarkPixels(image, grid->CellRect(2, 1));
    const int bold = DarkPixels(image, grid->CellRect(2, 2));
    QVERIFY(plain > 0);
    QVERIFY2(bold > plain, qPrintable(QStringLiteral("%1 vs %2").arg(bold).arg(plain)));
}

// A press on (2, 1) makes it current. Dragging to (3, 3) stretches the selection to the rectangle
// from column 2, row 1 to column 3, row 3, and moves the current row to where the drag ended.
void TestCellGrid::clickAndDragSelect() {
    auto grid = MakeGrid();
    QSignalSpy changed(grid.get(), &CellGrid::CurrentCellChanged);
    QWidget* port = grid->viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, grid->CellRect(2, 1).center());
    QCOMPARE(grid->Col(), 2);
    QCOMPARE(grid->Row(), 1);
    // The move is built by hand so that its held buttons include the left button, and the grid
    // reads it as a drag rather than a hover.
    QMouseEvent move(QEvent::MouseMove, grid->CellRect(3, 3).center(), port->mapToGlobal(grid->CellRect(3, 3).center()),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, {}, grid->CellRect(3, 3).center());
    QCOMPARE(grid->Selection(), QRect(QPoint(2, 1), QPoint(3, 3)));
    QCOMPARE(grid->Row(), 3);
    // At least two changes are expected, one from the press and one from the drag reaching a new
    // cell.
    QVERIFY(changed.count() >= 2);
    const QImage image = Shot(*grid);
    QCOMPARE(Pixel(image, grid->CellRect(3, 2).left() + 1, grid->CellRect(3, 2).top()), CellGrid::SelectionColor());
    // Column 4 lies outside the dragged rectangle, so it keeps the Base colour.
    QCOMPARE(Pixel(image, grid->CellRect(4, 2).left() + 1, grid->CellRect(4, 2).top()),
             QApplication::palette().color(QPalette::Base));
}

// Clicks on the header row and on the row-number column leave the current cell at (1, 1).
void TestCellGrid::fixedCellsAreNotSelectable() {
    auto grid = MakeGrid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 0).center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(0, 2).center());
    QCOMPARE(grid->Col(), 1);
    QCOMPARE(grid->Row(), 1);
}

void TestCellGrid::keyboardMovesCurrentCell_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QPoint>("current");
    // Each expected position is QPoint(col, row). From (1, 1), Right lands on 2, the first visible
    // data column.
    QTest::newRow("right leaves the hidden key column") << QList<int>{Qt::Key_Right} << QPoint(2, 1);
    // Left from column 2 stops there: it does not go back into the width-0 column 1 or into the
    // row numbers.
    QTest::newRow("left skips the hidden key column") << QList<int>{Qt::Key_Right, Qt::Key_Left} << QPoint(2, 1);
    QTest::newRow("down") << QList<int>{Qt::Key_Down, Qt::Key_Down} << QPoint(1, 3);
    // The grid has rows 0 to 3, so four presses of Down from row 1 stop at row 3.
    QTest::newRow("not past the last row")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << QPoint(1, 3);
    // Row 0 is the header, so Up from row 1 stays on row 1.
    QTest::newRow("not into the header") << QList<int>{Qt::Key_Up} << QPoint(1, 1);
    QTest::newRow("end goes to the last column") << QList<int>{Qt::Key_End} << QPoint(4, 1);
    // Home goes to column 2, not to column 1 or column 0.
    QTest::newRow("home goes to the first visible column") << QList<int>{Qt::Key_End, Qt::Key_Home} << QPoint(2, 1);
}

void TestCellGrid::keyboardMovesCurrentCell() {
    QFETCH(QList<int>, keys);
    QFETCH(QPoint, current);
    auto grid = MakeGrid();
    for (int key : keys)
        QTest::keyClick(grid.get(), Qt::Key(key));
    QCOMPARE(QPoint(grid->Col(), grid->Row()), current);
}

// A double-click on (3, 2) makes that cell current and signals. The second double-click is far
// below the four rows, still signals, and leaves the current cell where it was.
void TestCellGrid::doubleClickAnywhere() {
    auto grid = MakeGrid();
    QSignalSpy doubleClicked(grid.get(), &CellGrid::DoubleClicked);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 2).center());
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(3, 2));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(300, 190)); // below the last row
    QCOMPARE(doubleClicked.count(), 2);
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(3, 2));
}

void TestCellGrid::scrollingKeepsHeaderAndFollowsCurrentRow() {
    auto grid = MakeGrid(200);
    for (int row = 1; row < 200; ++row)
        grid->SetCell(2, row, QString::number(row));
    grid->SetCurrentCell(2, 1);
    // Ctrl+End goes to row 199, the last of 200 rows. Cells scrolled out of view report an empty
    // CellRect, while the header row stays pinned with its top at 0.
    QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->Row(), 199);
    QVERIFY(!grid->CellRect(2, 199).isEmpty());
    QVERIFY(grid->CellRect(2, 1).isEmpty());
    QCOMPARE(grid->CellRect(2, 0).top(), 0);
    QVERIFY(grid->verticalScrollBar()->value() > 0);
    QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(grid->verticalScrollBar()->value(), 0);
}

// Giving cells far down an end colour must neither move the current cell at (3, 5) nor scroll the
// view.
void TestCellGrid::highlightDoesNotMoveCurrentCellOrScroll() {
    auto grid = MakeGrid(200);
    grid->SetCurrentCell(3, 5);
    grid->SetCellColorTo(2, 150, Qt::red);
    grid->SetCellColorTo(4, 150, Qt::red);
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(3, 5));
    QCOMPARE(grid->verticalScrollBar()->value(), 0);
}

// A row on screen stays where it is; one off screen comes to the middle of
// the view, or as near as the grid's ends allow.
void TestCellGrid::goToCellBringsTheRowIntoView() {
    auto grid = MakeGrid(200);
    QScrollBar& scroll = *grid->verticalScrollBar();
    const int height = grid->viewport()->height();
    grid->GoToCell(3, 100);
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(3, 100));
    const QRect middle = grid->CellRect(3, 100);
    QVERIFY(grid->viewport()->rect().contains(middle));
    // A row brought from off screen lands in the middle third of the view.
    QVERIFY2(middle.center().y() > height / 3 && middle.center().y() < height * 2 / 3,
             qPrintable(QStringLiteral("at %1 of %2").arg(middle.center().y()).arg(height)));
    const int top = scroll.value();
    // Row 101 is already visible after the first jump, so neither the scroll position nor row
    // 100's rect may change.
    grid->GoToCell(3, 101); // on screen: nothing moves
    QCOMPARE(scroll.value(), top);
    QCOMPARE(grid->CellRect(3, 100), middle);
    // The last row cannot come to the middle, so the scroll stops at its maximum with row 199 in
    // view.
    grid->GoToCell(2, 199);
    QCOMPARE(scroll.value(), scroll.maximum());
    QVERIFY(grid->viewport()->rect().contains(grid->CellRect(2, 199)));
    // Row 1 clamps the other way, to a scroll value of 0.
    grid->GoToCell(2, 1);
    QCOMPARE(scroll.value(), 0);
}

// Rows added while updates are held: the cell comes into view once they end.
void TestCellGrid::goToCellWhileUpdatesAreHeld() {
    auto grid = MakeGrid(2);
    {
        // The hold lasts to the end of this block. The rows are added and the jump to row 250 is
        // asked for while it holds, and the checks after the block show that the row came into
        // view once the hold ended.
        CellGrid::UpdateHold hold(*grid);
        grid->SetRowCount(300);
        grid->GoToCell(2, 250);
    }
    QCOMPARE(grid->Row(), 250);
    QVERIFY(grid->viewport()->rect().contains(grid->CellRect(2, 250)));
}

// A grid wider than its view: the name column (after the row numbers and
// the hidden key) frozen or not.
std::unique_ptr<CellGrid> MakeWideGrid(int frozen) {
    // Five more 70 px columns make 30 + 0 + 71 + 70 + 96 + 350 = 617 px, which is wider than the
    // 320 px view, so End has to scroll sideways.
    auto grid = MakeGrid(6);
    grid->SetColCount(10);
    for (int col = 5; col < 10; ++col)
        grid->SetColWidth(col, 70);
    // The tests pass 2 to keep column 2 in place and 0 to freeze nothing.
    grid->SetFrozenCols(frozen);
    // Row 1 gets text in every data column, so the frozen name has ink to find once the view has
    // scrolled.
    for (int col = 2; col < 10; ++col)
        grid->SetCell(col, 1, QString::number(col));
    return grid;
}

// Sideways to the last column and back, by keys: a frozen name stays where
// it was, in sight and usable (clicked, its edge dragged); the columns after
// it scroll. Unfrozen, the name scrolls away like the others.
void TestCellGrid::frozenColumnStaysWhileOthersScroll_data() {
    QTest::addColumn<int>("frozen");
    QTest::newRow("name frozen") << 2;
    QTest::newRow("nothing frozen") << 0;
}

void TestCellGrid::frozenColumnStaysWhileOthersScroll() {
    QFETCH(int, frozen);
    auto grid = MakeWideGrid(frozen);
    const QRect name = grid->CellRect(2, 1);
    QVERIFY(!name.isEmpty());
    QTest::keyClick(grid.get(), Qt::Key_End);
    QCOMPARE(grid->Col(), 9);
    QVERIFY(grid->horizontalScrollBar()->value() > 0);
    QVERIFY(grid->viewport()->rect().contains(grid->CellRect(9, 1)));
    // Column 3, the first one that scrolls, has left the view once column 9 is in sight.
    QVERIFY(grid->CellRect(3, 1).isEmpty()); // scrolled away
    if (frozen == 0) {
        QVERIFY(grid->CellRect(2, 1).isEmpty());
        return;
    }
    // Frozen, the name keeps exactly the rect it had before scrolling.
    QCOMPARE(grid->CellRect(2, 1), name);
    // the first scrolled column shown starts right after the name
    int firstShown = 3;
    while (grid->CellRect(firstShown, 1).isEmpty())
        ++firstShown;
    // right() is the name's last pixel and right() + 1 is the grid line, so the next cell shown
    // begins at right() + 2, with no gap or overlap.
    QCOMPARE(grid->CellRect(firstShown, 1).left(), name.right() + 2);
    // painted: the name's text is there
    QVERIFY(DarkPixels(Shot(*grid), name.adjusted(2, 2, -2, -2)) > 0);
    // clicked, it becomes current without scrolling back
    const int scrolled = grid->horizontalScrollBar()->value();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, name.center());
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(2, 1));
    QCOMPARE(grid->horizontalScrollBar()->value(), scrolled);
    // its edge dragged widens it and moves what scrolls
    DragOnPort(*grid, HeaderEdge(*grid, 2), HeaderEdge(*grid, 2) + QPoint(20, 0));
    // Dragging 20 px widens the frozen name from 71 px to 91 px.
    QCOMPARE(grid->ColWidth(2), 91);
    QTest::keyClick(grid.get(), Qt::Key_Home);
    QCOMPARE(grid->horizontalScrollBar()->value(), 0);
    // After Home the first scrolling column again sits one line past the widened name.
    QCOMPARE(grid->CellRect(3, 1).left(), grid->CellRect(2, 1).right() + 2);
}

// A column brought into view sideways: the current cell and row stay.
void TestCellGrid::showColLeavesTheCurrentCell() {
    // ShowCol only scrolls sideways: column 9 comes into view, the frozen name stays, and the
    // current cell (3, 2) is not moved.
    auto grid = MakeWideGrid(2);
    grid->SetCurrentCell(3, 2);
    grid->ShowCol(9);
    QVERIFY(grid->viewport()->rect().contains(grid->CellRect(9, 1)));
    QVERIFY(!grid->CellRect(2, 1).isEmpty());
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(3, 2));
    // Column 3 is the first column that scrolls, so showing it takes the scroll back to 0.
    grid->ShowCol(3);
    QCOMPARE(grid->horizontalScrollBar()->value(), 0);
    grid->ShowCol(2); // frozen: never scrolls
    grid->SetColWidth(8, 0);
    // Neither the frozen column 2 nor a column hidden with width 0 may move the view.
    grid->ShowCol(8); // hidden: nothing to show
    QCOMPARE(grid->horizontalScrollBar()->value(), 0);
}

void TestCellGrid::textsTooWide_data() {
    // A `shown` of "…" means a prefix of the text followed by an ellipsis; any other value must be
    // the exact text drawn.
    QTest::addColumn<int>("col"); // 2: a text column of 71 px, 3: a number column of 70 px
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // "…": cut short, ending in "…"
    QTest::newRow("a number that fits") << 3 << 1 << "1200mm"
                                        << "1200mm";
    // Numbers that do not fit show "###" instead of a number with digits missing, which would read
    // as a different value.
    QTest::newRow("a number too wide: never digits missing") << 3 << 1 << "10064265595645m"
                                                             << "###";
    QTest::newRow("a negative number too wide") << 3 << 2 << "-1.23456789E+300"
                                                << "###";
    QTest::newRow("a name that fits") << 2 << 1 << "φ1200"
                                      << "φ1200";
    // A cut name keeps its start and ends in "…", so it cannot pass for another, shorter name.
    QTest::newRow("a name too wide: never another name") << 2 << 1 << "R05391-φ1570"
                                                         << "…";
    // A header over a numeric column is cut like a name, not replaced by "###".
    QTest::newRow("a header too wide over numbers") << 3 << 0 << "装盘长度(保守)装盘长度"
                                                    << "…";
}

// What a cell shows of a text too wide for it, and that it is drawn so.
void TestCellGrid::textsTooWide() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    auto grid = MakeGrid();
    // Column 3 is made numeric here and in the comparison grid below, so both apply the same rules
    // for cutting text.
    grid->SetColNumeric(3, true);
    grid->SetCell(col, row, text);
    const QString drawn = grid->ShownText(col, row);
    if (shown == QStringLiteral("…")) {
        QVERIFY2(drawn.endsWith(shown) && drawn.size() > 1, qPrintable(drawn));
        // Everything drawn before the ellipsis must be the beginning of the stored text.
        QVERIFY(text.startsWith(drawn.chopped(1)));
    } else {
        QCOMPARE(drawn, shown);
    }
    // the cell looks as a cell holding just what it shows
    auto plain = MakeGrid();
    plain->SetColNumeric(3, true);
    plain->SetCell(col, row, drawn);
    const QRect rect = grid->CellRect(col, row);
    QCOMPARE(Shot(*grid).copy(rect), Shot(*plain).copy(rect));
    // Only the display is shortened; Cell still returns the whole text.
    QCOMPARE(grid->Cell(col, row), text); // what is copied stays whole
}

void TestCellGrid::wholeTextUnderThePointer() {
    auto grid = MakeGrid();
    grid->SetColNumeric(3, true);
    const QString name = QStringLiteral("R05391-φ1570 <b>钢</b>");
    grid->SetCell(2, 1, name);
    grid->SetCell(3, 1, QStringLiteral("10064265595645m"));
    grid->SetCellHint(3, 1, QStringLiteral("内胆直径过小"));
    grid->SetCell(3, 2, QStringLiteral("600mm"));
    grid->SetCellHint(3, 2, QStringLiteral("内胆直径过小"));
    grid->SetCell(2, 2, QStringLiteral("φ1200"));
    // A name too wide for its cell brings its whole text as a tooltip, with the markup left as
    // typed.
    QCOMPARE(TooltipOver(*grid, 2, 1), name); // markup in a name shows as typed
    // A number too wide shows its full text, with the cell's hint on the next line. A number that
    // fits shows only its hint, and a name that fits with no hint brings no tooltip.
    QCOMPARE(TooltipOver(*grid, 3, 1), QStringLiteral("10064265595645m\n内胆直径过小"));
    QCOMPARE(TooltipOver(*grid, 3, 2), QStringLiteral("内胆直径过小"));
    QCOMPARE(TooltipOver(*grid, 2, 2), QString());
}

// The whole of a very long text comes as a tooltip of lines no wider than a
// sensible width, never as one line across the screen; markup in it stays text.
void TestCellGrid::longTextsTooltipWraps_data() {
    QTest::addColumn<QString>("text");
    // 2000 characters with no space make the wrapping break inside a word.
    QTest::newRow("Latin without a space") << QString(2000, u'W');
    QTest::newRow("Chinese") << QString(1000, u'钢');
    // Spaces and markup repeated 80 times: the tags must come back as characters, not as bold
    // text.
    QTest::newRow("words and markup") << QStringLiteral("<b>线盘</b> φ1200 wooden drum ").repeated(80);
}

void TestCellGrid::longTextsTooltipWraps() {
    QFETCH(QString, text);
    auto grid = MakeGrid();
    grid->SetCell(2, 1, text);
    if (!TooltipGone())
        QFAIL("an earlier tooltip stayed up");
    // The tooltip is asked for directly rather than through TooltipOver, because this test needs
    // the raw tooltip text and font.
    const QPoint at = grid->CellRect(2, 1).center();
    QHelpEvent event(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    QVERIFY(QToolTip::isVisible());
    QTextDocument shown;
    // The tooltip's text is read back as a document, so its lines are the lines as displayed.
    shown.setHtml(QToolTip::text());
    QString plain = shown.toPlainText();
    // Line breaks may come back as line separators instead of newlines, so both are turned into
    // newlines before splitting.
    plain.replace(QChar::LineSeparator, u'\n');
    const QStringList lines = plain.split(u'\n');
    QVERIFY2(lines.size() > 1, qPrintable(QToolTip::text().left(200)));
    const QFontMetrics metrics(QToolTip::font());
    // Each displayed line, measured in the tooltip's font, must fit within 480 px.
    for (const QString& line : lines) // spaces at a line's end take no room
        QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= 480, qPrintable(line));
    // Joined with nothing between them, the lines must rebuild the text exactly: wrapping neither
    // adds nor drops a character, and spaces stay at the ends of lines.
    QCOMPARE(lines.join(QString()), text);
    QToolTip::hideText();
    QVERIFY(TooltipGone());
}

// A hint source speaks for the cells without a hint of their own, under the
// pointer as everywhere; a cell's own hint comes first.
void TestCellGrid::hintsWorkedOutWhenAskedFor() {
    // Column 3 gets values in rows 1 and 2; only (3, 1) will take its hint from the source.
    auto grid = MakeGrid();
    grid->SetCell(3, 1, QStringLiteral("600mm"));
    grid->SetCell(3, 2, QStringLiteral("700mm"));
    QList<QPoint> asked;
    // The source records every cell it is asked about, so the test can show which cells never
    // reach it.
    grid->SetHintSource([&asked](int col, int row) {
        asked << QPoint(col, row);
        return col == 3 && row == 1 ? QStringLiteral("内胆直径过小") : QString();
    });
    // This hint belongs to the cell itself, so (3, 2) must be answered without asking the source.
    grid->SetCellHint(3, 2, QStringLiteral("own words"));
    QCOMPARE(grid->CellHint(3, 1), QStringLiteral("内胆直径过小"));
    QCOMPARE(TooltipOver(*grid, 3, 1), QStringLiteral("内胆直径过小"));
    QCOMPARE(grid->CellHint(3, 2), QStringLiteral("own words"));
    QCOMPARE(grid->CellHint(2, 1), QString());
    // Row RowCount lies one past the last row; it gets an empty hint and the source is not
    // consulted.
    QCOMPARE(grid->CellHint(3, grid->RowCount()), QString()); // outside the grid: not asked
    QVERIFY(!asked.contains(QPoint(3, 2)));
    QVERIFY(!asked.contains(QPoint(3, grid->RowCount())));
}

// Column 2's header edge is dragged 40 px to the right.
void TestCellGrid::dragColumnEdge() {
    auto grid = MakeGrid();
    QSignalSpy resized(grid.get(), &CellGrid::ColumnResized);
    QSignalSpy doubleClicked(grid.get(), &CellGrid::DoubleClicked);
    const int nextLeft = grid->CellRect(3, 0).left();
    DragOnPort(*grid, HeaderEdge(*grid, 2), HeaderEdge(*grid, 2) + QPoint(40, 0));
    // 71 + 40 = 111 px, and everything to the right of column 2 moves 40 px along with it.
    // ColumnResized is emitted once with the column and its new width.
    QCOMPARE(grid->ColWidth(2), 111);
    QCOMPARE(grid->CellRect(3, 0).left(), nextLeft + 40);
    QCOMPARE(resized.count(), 1);
    QCOMPARE(resized.first(), (QList<QVariant>{2, 111}));
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(1, 1)); // no cell was clicked
    // never narrower than a few pixels: a width of 0 would hide the column
    DragOnPort(*grid, HeaderEdge(*grid, 4), HeaderEdge(*grid, 4) - QPoint(200, 0));
    // Column 4 is 96 px; a 200 px drag to the left would make it negative, so the width stops at
    // 8.
    QCOMPARE(grid->ColWidth(4), 8);
    // the fixed column and the hidden key keep their widths
    DragOnPort(*grid, HeaderEdge(*grid, 0), HeaderEdge(*grid, 0) + QPoint(30, 0));
    QCOMPARE(grid->ColWidth(0), 30);
    QCOMPARE(grid->ColWidth(1), 0);
    QCOMPARE(resized.count(), 2);
    // a double-click on an edge opens nothing
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, HeaderEdge(*grid, 3));
    QCOMPARE(doubleClicked.count(), 0);
}

// The grid is first scrolled so that row 100 is near the middle.
void TestCellGrid::selectAllKeepsCurrentCellAndView() {
    auto grid = MakeGrid(200);
    grid->GoToCell(3, 100);
    const int top = grid->verticalScrollBar()->value();
    grid->SelectAll();
    // Selecting all covers columns 1 to 4 and rows 1 to 199, leaving out the header row and the
    // row numbers but including the hidden column 1.
    QCOMPARE(grid->Selection(), QRect(QPoint(1, 1), QPoint(4, 199)));
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(3, 100));
    QCOMPARE(grid->verticalScrollBar()->value(), top);
    const QImage image = Shot(*grid);
    const QRect other = grid->CellRect(4, 99);
    QCOMPARE(Pixel(image, other.left() + 1, other.top()), CellGrid::SelectionColor());
    // Moving down collapses the selection to the single cell (3, 101); here the QRect is written
    // as x, y, width, height.
    QTest::keyClick(grid.get(), Qt::Key_Down);
    // A rect of width 1 and height 1 at the new current cell.
    QCOMPARE(grid->Selection(), QRect(3, 101, 1, 1));
}

// Typing moves to the first row from the current one on whose name holds the
// text, ignoring case; Enter to the next, from the top again after the last.
void TestCellGrid::findFieldMovesToMatchingRows() {
    // Column 2 holds "Reel-1" to "Reel-199". The search looks only in column 2, from the current
    // row down.
    auto grid = MakeGrid(200);
    for (int row = 1; row < 200; ++row)
        grid->SetCell(2, row, QStringLiteral("Reel-%1").arg(row));
    // This cell matches the search but lies in column 3, so row 5 is never visited.
    grid->SetCell(3, 5, QStringLiteral("el-19 in another column"));
    CellFindField find(*grid, 2);
    find.Open();
    QVERIFY(find.isVisible());
    // "EL-19" matches "Reel-19" regardless of case, and row 19 is the first such row from row 1
    // on. No row from 100 to 189 holds "el-19", because those names read "el-1" followed by two
    // more digits.
    QTest::keyClicks(&find, QStringLiteral("EL-19"));
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(2, 19));
    QList<int> rows;
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(&find, Qt::Key_Return);
        rows << grid->Row();
    }
    // After row 19 come rows 190 to 199; the eleventh Enter wraps round to row 19.
    QCOMPARE(rows, (QList<int>{190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 19}));
    QTest::keyClick(&find, Qt::Key_Return);
    // Another Enter moves on to row 190 and scrolls it into view.
    QCOMPARE(grid->Row(), 190);
    QVERIFY(grid->viewport()->rect().contains(grid->CellRect(2, 190)));
}

// The grid has 20 rows, with row 7 current.
void TestCellGrid::findFieldNotFoundAndClosed() {
    auto grid = MakeGrid(20);
    for (int row = 1; row < 20; ++row)
        grid->SetCell(2, row, QStringLiteral("Reel-%1").arg(row));
    grid->SetCurrentCell(2, 7);
    CellFindField find(*grid, 2);
    // With click-only focus, Tab never lands in the find field.
    QCOMPARE(find.focusPolicy(), Qt::ClickFocus); // no tab stop
    find.Open();
    const QColor plain = find.palette().color(QPalette::Base);
    // "zz" matches nothing, so the current row stays at 7 and the field's background changes to
    // show the miss.
    QTest::keyClicks(&find, QStringLiteral("zz"));
    QCOMPARE(grid->Row(), 7);
    QVERIFY(find.palette().color(QPalette::Base) != plain);
    find.clear();
    // No row from 7 to 19 contains "reel-3", so the search wraps round to row 3, and a match
    // brings back the plain background.
    QTest::keyClicks(&find, QStringLiteral("reel-3"));
    QCOMPARE(grid->Row(), 3);
    QCOMPARE(find.palette().color(QPalette::Base), plain);
    QTest::keyClick(&find, Qt::Key_Escape);
    QVERIFY(!find.isVisible());
    // Escape hides the field. Focus goes back to the grid, or nowhere if the application has no
    // focused widget at all.
    QVERIFY(grid->hasFocus() || !QApplication::focusWidget());
}

QTEST_MAIN(TestCellGrid)
#include "tst_cellgrid.moc"
