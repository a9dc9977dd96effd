/*
 * Builds the comparison record for one reel of a run: held length, the fill the typed metres give,
 * flange, and a weighing when the cable's weight is known.
 */
#include "ReelCandidate.h"

ReelCandidate DescribeCandidate(const WoundReel& reel, WindingKind winding, double metres,
                                std::optional<double> cableKgPerKm) {
    ReelCandidate candidate;
    candidate.key = reel.key;
    candidate.length = reel.Length(winding);
    // Fill is metres over held length in per cent, e.g. 450 m on a 600 m reel gives 75.
    candidate.fill = candidate.length > 0 ? metres / candidate.length * 100 : 0;
    candidate.flange = reel.reel.flange;
    if (cableKgPerKm)
        candidate.weighing = WeighReel(reel, metres, *cableKgPerKm);
    return candidate;
}
