#include "ReelWeight.h"

#include <cmath>

namespace ReelWeight {

long double Cable(long double length, long double kgPerKm) {
    return length * kgPerKm / 1000.0L;
}

std::optional<qint64> WholeKilograms(long double kg) {
    const long double rounded = std::floor(kg + 0.5L);
    // every whole number up to here is exact in extended precision and fits qint64
    constexpr long double kLargest = 1e18L;
    if (!std::isfinite(rounded) || std::fabs(rounded) > kLargest)
        return std::nullopt;
    return static_cast<qint64>(rounded);
}

} // namespace ReelWeight
