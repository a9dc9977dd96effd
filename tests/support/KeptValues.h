#pragma once

#include "ReelRecord.h"

// A reel's values as the editor stores them: the name as text, the
// dimensions and coefficient as numbers.
inline ReelRecord KeptValues(const QString& name, double flange, double barrel, double width, double margin,
                             double coefficient) {
    ReelRecord reel;
    reel[ReelField::Name] = name;
    reel[ReelField::Flange] = flange;
    reel[ReelField::Barrel] = barrel;
    reel[ReelField::Width] = width;
    reel[ReelField::Margin] = margin;
    reel[ReelField::Coefficient] = coefficient;
    return reel;
}
