// A file of the report sub-library that reaches for the catalogue, which
// only the windows may reach. It must not build.
#include "ReelGridExport.h"
#include "uniData.h"

int ReportStoreProbe() {
    return 0;
}
