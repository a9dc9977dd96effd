#pragma once

#include "ReelSelection.h"

#include <QString>

// What the user is told when a selection chose no reel, by why it chose none.
QString NoReelNotice(const ReelChoice& choice);
