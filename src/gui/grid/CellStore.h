#pragma once

#include "FieldValue.h"

#include <QColor>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// The cells of a grid, numbered (col, row) from the top left: each holds a
// text, or a number turned into text only when it is read (filling thousands
// of rows then costs no formatting), followed by a suffix such as a unit
// ("mm"); and each may carry a background colour, a gradient end colour and
// bold text. Cells outside the grid read as empty and ignore changes.
class CellStore {
public:
    void Resize(int cols, int rows); // keeps the cells that still fit
    int ColCount() const { return m_cols; }
    int RowCount() const { return m_rows; }
    bool Contains(int col, int row) const { return col >= 0 && col < m_cols && row >= 0 && row < m_rows; }

    QString Text(int col, int row) const;
    // What the cell holds, without its suffix: a text, a number or an integer
    // (an empty text for an empty cell).
    FieldValue Value(int col, int row) const;
    void SetText(int col, int row, const QString& text, const QString& suffix);
    void SetNumber(int col, int row, double value, const QString& suffix);
    void SetInteger(int col, int row, qint64 value, const QString& suffix);
    using NumberFormatter = std::function<QString(double value)>;
    void SetNumberFormatter(NumberFormatter formatter);
    // Numbers are written anew, e.g. after the decimal separator changed.
    void RefreshNumbers();

    // An invalid colour means the cell has none of its own.
    QColor Color(int col, int row) const;
    void SetColor(int col, int row, const QColor& color);
    QColor ColorTo(int col, int row) const;
    void SetColorTo(int col, int row, const QColor& color);
    bool Bold(int col, int row) const;
    void SetBold(int col, int row, bool bold);
    // Background colour and bold at once, for cells filled by the thousand;
    // the same with the gradient end colour.
    void SetLook(int col, int row, const QColor& color, bool bold);
    // Colours given as RGB values (none: the cell has none of its own), for
    // cells painted by the thousand with a handful of looks.
    void SetLook(int col, int row, std::optional<QRgb> color, std::optional<QRgb> colorTo, bool bold);

    // A hint the cell shows when the pointer rests on it; empty for none.
    // Few cells have one, so they are kept apart from the cells.
    QString Hint(int col, int row) const;
    void SetHint(int col, int row, const QString& hint);

    // Empties `count` rows from `firstRow` on: texts and every property.
    void ClearRows(int firstRow, int count);

private:
    enum class Content : quint8 { Text, Number, Integer };
    // Kept small: a reel grid holds twelve of these per reel.
    struct Cell {
        // for a number or integer, the text it was last shown as
        mutable QString text;
        union {
            double number = 0;
            qint64 integer;
        };
        QRgb color = 0;
        QRgb colorTo = 0;
        Content content = Content::Text;
        quint8 suffix = 0; // index into m_suffixes; 0 is none
        mutable bool written = false;
        bool hasColor : 1 = false;
        bool hasColorTo : 1 = false;
        bool bold : 1 = false;
    };

    Cell* At(int col, int row);
    const Cell* At(int col, int row) const;
    quint8 SuffixIndex(const QString& suffix);

    int m_cols = 0;
    int m_rows = 0;
    std::vector<Cell> m_cells;                      // row-major
    std::map<std::pair<int, int>, QString> m_hints; // by (row, col)
    NumberFormatter m_formatter;
    std::vector<QString> m_suffixes{QString()};
};
