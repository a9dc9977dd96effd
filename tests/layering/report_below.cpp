// A file of the report sub-library that reaches down into the windows, which
// are built on it. It must not build.
#include "ReelGridExport.h"
#include "uniravlen.h"

int ReportBelowProbe() {
    return 0;
}
