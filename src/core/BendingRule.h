#pragma once

#include <QString>

// The bending-radius rule of a cable drum: its barrel diameter must be above
// a multiple of the cable's outer diameter, the multiple set by the kind of
// cable.
enum class CableKind {
    SingleCoreArmoured,   // 20 times
    SingleCoreUnarmoured, // 15 times
    MultiCoreArmoured,    // 15 times
    MultiCoreUnarmoured,  // 12 times
};

int BendingFactor(CableKind kind);

// The least barrel diameter the rule allows for a cable of diameter d (mm):
// factor × d, rounded to 15 significant digits as the program writes numbers,
// so that the rule and the figure shown to the user agree ("大于": a barrel
// of exactly that size fails).
double MinimumBarrel(CableKind kind, double d);

inline bool PassesBendingRule(double barrel, double minimum) {
    return barrel > minimum;
}
