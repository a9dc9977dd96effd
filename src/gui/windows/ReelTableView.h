#pragma once

#include "ReelLook.h"

#include <optional>
#include <vector>

class CellGrid;
class ReelTable;

// Shows the reel table in the grid: the figures and full reel's weight of
// each row whose figures or weighing changed, and the look of each row whose
// meaning changed since it was painted, thousands of rows at a time.
class ReelTableView {
public:
    explicit ReelTableView(CellGrid& grid);

    // The grid's rows were emptied: nothing of the table is shown on them.
    void Forget();
    // Brings what changed in the table into the grid.
    void Show(ReelTable& table);

private:
    CellGrid& m_grid;
    std::vector<std::optional<RowMeaning>> m_painted; // by grid row: the meaning its cells look as
};
