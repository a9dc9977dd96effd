#pragma once

#include <QLineEdit>

class CellGrid;

// A find field over a grid's top right corner, hidden until Open(). What the
// user types moves the current cell to the first row, from the current one
// on, whose cell in the searched column contains the text, ignoring case;
// Enter moves on to the next such row; both go on from the top after the
// last row. Escape closes the field and gives the focus back to the grid.
// The field is no tab stop: Tab never lands in it.
class CellFindField : public QLineEdit {
    Q_OBJECT

public:
    CellFindField(CellGrid& grid, int column);

    // Shows the field with its text selected, and gives it the focus.
    void Open();
    // Finds the next row at or after (`fromCurrent`) or after the current
    // one; false when no row holds the text (the field then turns pink).
    bool FindNext(bool fromCurrent);
    // Puts the field in the grid's top right corner, over the header row.
    void Place();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFound(bool found);

    CellGrid& m_grid;
    int m_column;
};
