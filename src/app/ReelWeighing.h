#pragma once

#include "CalculationRun.h"

#include <optional>

// What a reel of a run weighs with a length of cable on it: the cable's
// weight, and with the reel's own weight where it is known.
struct ReelWeighing {
    long double cable = 0; // kg
    long double gross = 0; // kg: the cable's weight alone where the tare is unknown
    bool tareKnown = false;
    std::optional<double> ratedLoad; // kg
    // The cable weighs more than the reel is rated to carry.
    bool overloaded = false;
};

// The reel with `metres` of a cable of kgPerKm kilograms a kilometre on it.
ReelWeighing WeighReel(const WoundReel& reel, double metres, double cableKgPerKm);
// The full reel, wound as the user checked: with the length the run stored
// for that winding.
ReelWeighing WeighFullReel(const WoundReel& reel, WindingKind winding, double cableKgPerKm);
