#include "ReelTicket.h"

#include "ReelWeight.h"

double ReelTicket::TotalMetres() const {
    double total = 0;
    for (const Piece& piece : pieces)
        total += piece.metres;
    return total;
}

std::optional<long double> ReelTicket::CableKg() const {
    if (!cableKgPerKm)
        return std::nullopt;
    return ReelWeight::Cable(TotalMetres(), *cableKgPerKm);
}

std::optional<long double> ReelTicket::GrossKg() const {
    const std::optional<long double> cableKg = CableKg();
    if (!cableKg)
        return std::nullopt;
    return *cableKg + (tare ? *tare : 0.0L);
}

ReelTicket::Load ReelTicket::LoadOutcome() const {
    const std::optional<long double> cableKg = CableKg();
    if (!cableKg)
        return Load::Unweighed;
    if (!ratedLoad)
        return Load::RatingUnknown;
    // the rating is what the reel carries of cable, as the grid and the selection weigh it
    return *cableKg > *ratedLoad ? Load::Overloaded : Load::Carried;
}

std::optional<double> ReelTicket::MinimumBarrel() const {
    if (!kind)
        return std::nullopt;
    return ::MinimumBarrel(*kind, cableDiameter);
}

std::optional<bool> ReelTicket::PassesBendingRule() const {
    const std::optional<double> minimum = MinimumBarrel();
    if (!minimum)
        return std::nullopt;
    return ::PassesBendingRule(dimensions.barrel, *minimum);
}

double ReelTicket::FillPercent() const {
    return capacity > 0 ? TotalMetres() / capacity * 100 : 0;
}

bool ReelTicket::OverCapacity() const {
    return TotalMetres() > capacity;
}
