#pragma once

class CellGrid;
class ReelTable;

// Brings what changed in the reel table into the grid: each changed row's
// figures and full reel's weight, and the look of its cells for what it means.
void ShowTableRows(CellGrid& grid, ReelTable& table);
