// A file of the report sub-library with the headers it may use: its own and
// those of the sub-libraries it builds on. It builds.
#include "CellStore.h"
#include "ReelGridColumns.h"
#include "ReelGridExport.h"
#include "WindowFont.h"

int ReportAboveProbe() {
    return ReelGridColumns::kRowHeight;
}
