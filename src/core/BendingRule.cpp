/*
 * Gives each cable kind's bending factor and the least barrel diameter it allows.
 */
#include "BendingRule.h"

#include "DecimalNumber.h"
#include "GeneralFormat.h"

#include <cmath>

int BendingFactor(CableKind kind) {
    switch (kind) {
    case CableKind::SingleCoreArmoured:
        return 20;
    case CableKind::SingleCoreUnarmoured:
    case CableKind::MultiCoreArmoured:
        return 15;
    case CableKind::MultiCoreUnarmoured:
        break;
    }
    // Multi-core unarmoured cable breaks out of the switch to this factor.
    return 12;
}

double MinimumBarrel(CableKind kind, double d) {
    const long double product = static_cast<long double>(BendingFactor(kind)) * d;
    // An infinite or NaN product cannot go through text, so it is returned as it is.
    if (!std::isfinite(product))
        return static_cast<double>(product);
    // A product such as 15 × 2.1, a hair above 31.5 in binary, goes through 15-digit text and back
    // as 31.5; should parsing fail, the raw product is used.
    const auto shown = ParseDecimal(FormatGeneral(product, u'.'), u'.');
    return shown ? static_cast<double>(*shown) : static_cast<double>(product);
}
