#pragma once

#include "CableFields.h"

#include <QList>
#include <QStringList>

#include <vector>

// The cable list for a CSV file, written as the reel grid's export writes
// it: a header naming each column with its unit (电缆外径[mm]), then every
// cable in the order given; numbers as numbers with a point, an unknown
// value as an empty field, a text a spreadsheet would run as a formula with
// an apostrophe before it. The import reads such a file back as it is.
QList<QStringList> CableCsvRecords(const std::vector<CableRecord>& cables);
