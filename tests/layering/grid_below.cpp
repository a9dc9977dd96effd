// A file of the grid sub-library that reaches down into what the user reads
// of a reel, which is built on the grid. It must not build.
#include "CellGrid.h"
#include "ReelGridColumns.h"

int GridBelowProbe() {
    return 0;
}
