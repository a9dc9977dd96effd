#pragma once

#include "ReelRecord.h"

#include <optional>

// A reel's values as the editor stores them: the name as text, the
// dimensions, the coefficient, the weights and the stock as numbers; a
// weight or stock not given is unknown.
inline ReelRecord KeptValues(const QString& name, double flange, double barrel, double width, double margin,
                             double coefficient, std::optional<double> tare = {}, std::optional<double> ratedLoad = {},
                             std::optional<double> stock = {}) {
    ReelRecord reel;
    reel[ReelField::Name] = name;
    reel[ReelField::Flange] = flange;
    reel[ReelField::Barrel] = barrel;
    reel[ReelField::Width] = width;
    reel[ReelField::Margin] = margin;
    reel[ReelField::Coefficient] = coefficient;
    if (tare)
        reel[ReelField::Tare] = *tare;
    if (ratedLoad)
        reel[ReelField::RatedLoad] = *ratedLoad;
    if (stock)
        reel[ReelField::Stock] = *stock;
    return reel;
}
