/*
 * Weighs a run's reel with a length of cable on it: the cable's weight, a gross weight adding the
 * tare when known, and an overload flag.
 */
#include "ReelWeighing.h"

#include "ReelWeight.h"

ReelWeighing WeighReel(const WoundReel& reel, double metres, double cableKgPerKm) {
    ReelWeighing weighing;
    weighing.cable = ReelWeight::Cable(metres, cableKgPerKm);
    weighing.tareKnown = reel.tare.has_value();
    weighing.gross = weighing.cable + (reel.tare ? *reel.tare : 0.0L);
    weighing.ratedLoad = reel.ratedLoad;
    // Only the cable's weight is set against the rated load; an unknown rating never counts as
    // overloaded.
    weighing.overloaded = reel.ratedLoad && weighing.cable > *reel.ratedLoad;
    return weighing;
}

ReelWeighing WeighFullReel(const WoundReel& reel, WindingKind winding, double cableKgPerKm) {
    return WeighReel(reel, reel.Length(winding), cableKgPerKm);
}
