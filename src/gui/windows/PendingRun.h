#pragma once

// A calculation run of the main window while it is under way.

#include "CellGrid.h"
#include "PlainInteger.h"
#include "ReelGridColumns.h"
#include "uniravlen.h"

#include <optional>
#include <vector>

// The figures of a run, shown once the store has taken them: the grid never
// shows figures the catalogue does not hold. A reel's figures are collected
// as they are worked out, so a run that stops part-way through a reel still
// shows what that reel stored before the failure.
class PendingFigures {
public:
    explicit PendingFigures(CellGrid& grid, int rows)
        : m_grid(grid), m_metres(ReelGridColumns::Unit(ReelGridColumns::LengthNested)) {
        m_cells.reserve(static_cast<size_t>(rows) * 4);
    }

    void Add(int col, int row, QString figure) { m_cells.push_back({col, row, std::move(figure)}); }

    void Show() {
        using namespace ReelGridColumns;
        for (Cell& cell : m_cells) {
            const bool length = cell.col == LengthConservative || cell.col == LengthNested;
            const QString& unit = length ? m_metres : m_none;
            // a plain integer figure is kept as a number (it reads back as the
            // same text); "-0" and the very large ones stay text
            const auto integer = PlainInteger(cell.figure);
            if (integer && !(*integer == 0 && cell.figure.startsWith(u'-')))
                m_grid.SetIntegerCell(cell.col, cell.row, *integer, unit);
            else
                m_grid.SetCell(cell.col, cell.row, cell.figure, unit);
            m_grid.SetCellLook(cell.col, cell.row, FigureFill(), length); // the lengths in bold
        }
        m_cells.clear();
    }

private:
    struct Cell {
        int col;
        int row;
        QString figure;
    };
    CellGrid& m_grid;
    const QString m_metres;
    const QString m_none;
    std::vector<Cell> m_cells;
};

// A calculation run under way: the figures it has worked out, shown once the
// store keeps them, and the reels it wound, by grid row.
struct TfrmRavlen::PendingRun {
    explicit PendingRun(CellGrid& grid) : figures(grid, grid.RowCount()), wound(static_cast<size_t>(grid.RowCount())) {}
    PendingFigures figures;
    std::vector<std::optional<ReelDimensions>> wound;
    bool began = false; // whether the store took part (there were reels to wind)
};
