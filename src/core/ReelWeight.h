#pragma once

#include <QtGlobal>

#include <optional>

// What a wound reel weighs. Weights in kg, lengths in m, a cable's weight in
// kg per km.
namespace ReelWeight {

// The weight of `length` metres of a cable that weighs `kgPerKm` kilograms
// a kilometre: length × kgPerKm / 1000, in extended precision.
long double Cable(long double length, long double kgPerKm);

// A weight in whole kilograms, halves rounded up (745.5 kg is 746 kg, -0.5
// kg is 0 kg); none for a weight that is no number or too large to write so.
std::optional<qint64> WholeKilograms(long double kg);

} // namespace ReelWeight
