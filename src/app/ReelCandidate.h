#pragma once

#include "CalculationRun.h"
#include "ReelWeighing.h"

#include <optional>

// A reel that would take the cable, as the user compares it with the one
// chosen: how much it holds in the winding checked, how full the length
// typed makes it, its flange, and what it weighs with the cable on it.
struct ReelCandidate {
    qint64 key = 0;
    double length = 0;                    // m the reel holds, by the run's figures
    double fill = 0;                      // per cent of that length the cable takes
    double flange = 0;                    // mm
    std::optional<ReelWeighing> weighing; // with the cable's weight only
};

// The reel of a run with `metres` of a cable of `cableKgPerKm` (none: not
// known) on it, wound as `winding`. A reel that holds nothing is 0 % full.
ReelCandidate DescribeCandidate(const WoundReel& reel, WindingKind winding, double metres,
                                std::optional<double> cableKgPerKm);
