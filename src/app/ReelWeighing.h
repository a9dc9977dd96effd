#pragma once

#include "CalculationRun.h"

#include <optional>

// What a full reel of a run weighs, wound as the user checked: the cable's
// weight for the length the run stored for that winding, and with the
// reel's own weight where it is known.
struct ReelWeighing {
    long double cable = 0; // kg
    long double gross = 0; // kg: the cable's weight alone where the tare is unknown
    bool tareKnown = false;
    std::optional<double> ratedLoad; // kg
    // The cable weighs more than the reel is rated to carry.
    bool overloaded = false;
};

ReelWeighing WeighReel(const WoundReel& reel, WindingKind winding, double cableKgPerKm);
