#include "ReelGridColumns.h"

#include "CellStore.h"

namespace ReelGridColumns {

int RowOfKey(const CellStore& cells, const QString& key) {
    for (int row = 1; row < cells.RowCount(); ++row) {
        if (cells.Text(Key, row) == key)
            return row;
    }
    return 0;
}

} // namespace ReelGridColumns
