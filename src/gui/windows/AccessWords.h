#pragma once

#include "CatalogueStore.h"

#include <QString>

// What the window says of a catalogue the program may not write all of:
// the words in the status bar, and why, which is also the tooltip of each
// control that is disabled for it.
struct AccessWords {
    QString panel;
    QString why;
};

// Empty words for a catalogue the program may write all of.
AccessWords DescribeAccess(const CatalogueAccess& access);
