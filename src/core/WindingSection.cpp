#include "WindingSection.h"

#include <cmath>
#include <limits>

namespace {

// A figure as a count of whole layers or turns; none below one, and no more
// than any picture could hold.
int Count(long double figure) {
    if (!(figure >= 1))
        return 0;
    return figure > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(figure);
}

} // namespace

QPointF WindingSection::Centre(int layer, int turn) const {
    const double shift = Shifted(layer) ? cableDiameter / 2 : 0;
    return {firstCentreX + shift + turn * cableDiameter, firstCentreY + layer * layerPitch};
}

WindingSection MakeWindingSection(double D, double B, double W, double m, double d, long double layers,
                                  long double turns, bool nested) {
    WindingSection section;
    section.flangeRadius = D / 2;
    section.barrelRadius = B / 2;
    section.width = W;
    section.marginRadius = D / 2 - m;
    section.cableDiameter = d;
    section.nested = nested;
    if (!(d > 0))
        return section; // nothing to wind
    section.layers = Count(layers);
    section.turnsPerLayer = Count(turns);
    // nested layers lie in the grooves: their centres are sqrt(3)/2 of a
    // diameter apart instead of a whole one
    section.layerPitch = nested ? d * std::sqrt(3.0) / 2 : d;
    const double wound = section.turnsPerLayer * d + (nested && section.layers > 1 ? d / 2 : 0);
    section.firstCentreX = (W - wound) / 2 + d / 2;
    section.firstCentreY = B / 2 + d / 2;
    return section;
}
