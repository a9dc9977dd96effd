/*
 * Holds the grid's cells in one row-major vector, at index row * cols + col, and their hints in a
 * map keyed by (row, col), so each row's hints form one contiguous range. Numbers are kept as
 * values and turned into text only on the first Text read. The text is cached in the cell with a
 * written flag, which SetNumberFormatter and RefreshNumbers clear. Suffixes are stored once in a
 * table, and each cell holds a one-byte index into it, 0 for none. Setters ignore cells outside
 * the grid, and getters return empty values for them.
 */
#include "CellStore.h"

#include <algorithm>

void CellStore::Resize(int cols, int rows) {
    const size_t size = static_cast<size_t>(cols) * static_cast<size_t>(rows);
    // With the same column count a cell keeps its index, so a resize only adds default cells at
    // the end or cuts rows off.
    if (cols == m_cols) {
        // the common case, rows added or cut: the cells stay where they are
        m_cells.resize(size);
    } else {
        // A new column count changes every index, so the overlapping block is moved cell by cell.
        // From 3 columns to 2, cell (1, 2) moves from index 7 to 5. At still reads with the old
        // m_cols and m_rows here.
        std::vector<Cell> cells(size);
        for (int r = 0; r < std::min(rows, m_rows); ++r) {
            for (int c = 0; c < std::min(cols, m_cols); ++c)
                cells[static_cast<size_t>(r * cols + c)] = std::move(*At(c, r));
        }
        m_cells = std::move(cells);
    }
    // Hints are cleared when the column count changes. Otherwise only those on rows at or past the
    // new count go, and with keys ordered (row, col), lower_bound({rows, 0}) is the first of them.
    if (cols != m_cols)
        m_hints.clear();
    else
        m_hints.erase(m_hints.lower_bound({rows, 0}), m_hints.end());
    // These are updated only at the end because At, used in the copy above, needs the old layout.
    m_cols = cols;
    m_rows = rows;
}

CellStore::Cell* CellStore::At(int col, int row) {
    // The index is computed in size_t, so large grids do not overflow int.
    return Contains(col, row)
               ? &m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_cols) + static_cast<size_t>(col)]
               : nullptr;
}

const CellStore::Cell* CellStore::At(int col, int row) const {
    // The const overload reuses the other one; the non-const At itself changes nothing.
    return const_cast<CellStore*>(this)->At(col, row);
}

// Units are few ("mm", "m"); each gets a number once.
quint8 CellStore::SuffixIndex(const QString& suffix) {
    // An empty suffix is index 0. The search starts at 1, so slot 0 never matches. Comparing the
    // shared data pointer first skips a string comparison for a suffix passed in again. A 256th
    // distinct suffix would not fit in a quint8, so it stops the program.
    if (suffix.isEmpty())
        return 0;
    for (size_t i = 1; i < m_suffixes.size(); ++i) {
        if (m_suffixes[i].constData() == suffix.constData() || m_suffixes[i] == suffix)
            return static_cast<quint8>(i);
    }
    if (m_suffixes.size() > 255)
        qFatal("CellStore: too many different suffixes");
    m_suffixes.push_back(suffix);
    return static_cast<quint8>(m_suffixes.size() - 1);
}

QString CellStore::Text(int col, int row) const {
    const Cell* cell = At(col, row);
    if (!cell)
        return {};
    // Integers are written with QString::number. Doubles use the formatter if one is set, or 15
    // significant digits otherwise, so 0.1 shows as "0.1". Either way, the cache is assigned
    // inside a const method.
    if (cell->content != Content::Text && !cell->written) {
        if (cell->content == Content::Integer)
            cell->text = QString::number(cell->integer);
        else
            cell->text = m_formatter ? m_formatter(cell->number) : QString::number(cell->number, 'g', 15);
        cell->written = true;
    }
    // The suffix is appended on every read and is never part of the cached text.
    return cell->suffix == 0 ? cell->text : cell->text + m_suffixes[cell->suffix];
}

// Numbers come back as numbers with no suffix, text cells as their text, and a cell outside the
// grid as an empty string.
FieldValue CellStore::Value(int col, int row) const {
    const Cell* cell = At(col, row);
    if (!cell)
        return QString();
    switch (cell->content) {
    case Content::Number:
        return cell->number;
    case Content::Integer:
        return cell->integer;
    case Content::Text:
        break;
    }
    return cell->text;
}

void CellStore::SetText(int col, int row, const QString& text, const QString& suffix) {
    if (Cell* cell = At(col, row)) {
        cell->text = text;
        cell->suffix = SuffixIndex(suffix);
        cell->content = Content::Text;
    }
}

void CellStore::SetNumber(int col, int row, double value, const QString& suffix) {
    if (Cell* cell = At(col, row)) {
        cell->text.clear();
        cell->suffix = SuffixIndex(suffix);
        cell->number = value;
        cell->content = Content::Number;
        cell->written = false;
    }
}

void CellStore::SetInteger(int col, int row, qint64 value, const QString& suffix) {
    if (Cell* cell = At(col, row)) {
        if (!cell->text.isNull()) // a run sets thousands: most were numbers before
            cell->text.clear();
        cell->suffix = SuffixIndex(suffix);
        cell->integer = value;
        cell->content = Content::Integer;
        cell->written = false;
    }
}

void CellStore::SetNumberFormatter(NumberFormatter formatter) {
    m_formatter = std::move(formatter);
    RefreshNumbers();
}

void CellStore::RefreshNumbers() {
    // Text cells are marked too, but Text only checks the flag for numbers.
    for (const Cell& cell : m_cells)
        cell.written = false;
}

QColor CellStore::Color(int col, int row) const {
    const Cell* cell = At(col, row);
    // The colour is kept as a QRgb plus a flag, and an invalid QColor clears the flag.
    return cell && cell->hasColor ? QColor(cell->color) : QColor();
}

void CellStore::SetColor(int col, int row, const QColor& color) {
    if (Cell* cell = At(col, row)) {
        cell->hasColor = color.isValid();
        cell->color = color.rgb();
    }
}

QColor CellStore::ColorTo(int col, int row) const {
    const Cell* cell = At(col, row);
    return cell && cell->hasColorTo ? QColor(cell->colorTo) : QColor();
}

void CellStore::SetColorTo(int col, int row, const QColor& color) {
    if (Cell* cell = At(col, row)) {
        cell->hasColorTo = color.isValid();
        cell->colorTo = color.rgb();
    }
}

bool CellStore::Bold(int col, int row) const {
    const Cell* cell = At(col, row);
    return cell && cell->bold;
}

void CellStore::SetBold(int col, int row, bool bold) {
    if (Cell* cell = At(col, row))
        cell->bold = bold;
}

void CellStore::SetLook(int col, int row, const QColor& color, bool bold) {
    if (Cell* cell = At(col, row)) {
        cell->hasColor = color.isValid();
        cell->color = color.rgb();
        cell->bold = bold;
    }
}

void CellStore::SetLook(int col, int row, std::optional<QRgb> color, std::optional<QRgb> colorTo, bool bold) {
    if (Cell* cell = At(col, row)) {
        cell->hasColor = color.has_value();
        // The 0 stored when there is no colour is never read, because the getters check the flags
        // first.
        cell->color = color.value_or(0);
        cell->hasColorTo = colorTo.has_value();
        cell->colorTo = colorTo.value_or(0);
        cell->bold = bold;
    }
}

QString CellStore::Hint(int col, int row) const {
    const auto found = m_hints.find({row, col});
    return found == m_hints.end() ? QString() : found->second;
}

void CellStore::SetHint(int col, int row, const QString& hint) {
    if (!Contains(col, row))
        return;
    // An empty hint removes the entry, so the map never holds empty hints.
    if (hint.isEmpty()) {
        m_hints.erase({row, col});
        return;
    }
    // marked again with the same words, as after every run: kept as it is
    const auto [found, added] = m_hints.try_emplace({row, col}, hint);
    if (!added && found->second != hint)
        found->second = hint;
}

void CellStore::ClearRows(int firstRow, int count) {
    // The range is clamped to the grid, and a negative count clears nothing. Example: firstRow 5
    // and count 3 in 6 rows give first 5 and last 6, so one row is cleared.
    const int first = std::clamp(firstRow, 0, m_rows);
    const int last = std::clamp(firstRow + count, first, m_rows);
    m_hints.erase(m_hints.lower_bound({first, 0}), m_hints.lower_bound({last, 0}));
    // A default Cell resets text, value, suffix, colours and bold at once.
    std::fill(m_cells.begin() + static_cast<ptrdiff_t>(first) * m_cols,
              m_cells.begin() + static_cast<ptrdiff_t>(last) * m_cols, Cell{});
}
