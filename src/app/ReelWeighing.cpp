#include "ReelWeighing.h"

#include "ReelWeight.h"

ReelWeighing WeighReel(const WoundReel& reel, WindingKind winding, double cableKgPerKm) {
    ReelWeighing weighing;
    const double length = winding == WindingKind::Conservative ? reel.conservative : reel.nested;
    weighing.cable = ReelWeight::Cable(length, cableKgPerKm);
    weighing.tareKnown = reel.tare.has_value();
    weighing.gross = weighing.cable + (reel.tare ? *reel.tare : 0.0L);
    weighing.ratedLoad = reel.ratedLoad;
    weighing.overloaded = reel.ratedLoad && weighing.cable > *reel.ratedLoad;
    return weighing;
}
