#pragma once

#include "BendingRule.h"
#include "CalculationRun.h"

#include <QString>

#include <optional>

// The choice of a reel for a cable length, inside the transaction of the
// calculation run just made: the reel with the smallest stored length that
// still holds the cable, for the winding the user chose. Only the reels the
// run wound compete, by that run's figures: a reel added elsewhere since the
// grid was loaded, or wound by someone else for another cable, never does.
// Filters may narrow them further.
class ReelSelection {
public:
    ReelSelection(CatalogueStore& store, CalculationRun& run, WindingKind winding);

    // Only reels whose barrel the run's cable may be bent around, by the
    // rule for this kind of cable.
    void KeepToBendingRule(CableKind kind);
    // Only reels rated to carry the cable's weight for the length asked for
    // (a cable of kgPerKm kilograms a kilometre), or whose rated load is
    // unknown.
    void KeepToRatedLoad(double kgPerKm);

    // Why no reel was chosen: none of the run's reels holds the length, or
    // each that does was turned away by the bending rule, or the last of
    // them by its rated load.
    enum class Refusal { NothingHolds, BendingRule, RatedLoad };
    Refusal WhyNone() const { return m_refusal; }

    // The key of the reel whose stored length is the smallest that is not
    // less than x metres; 0 when no competing reel holds x.
    qint64 SelectReelForLength(double x);

    // The choice for the length typed (a decimal number in the run's
    // separator, already checked), then the run finished: the key chosen (0
    // for none), or nothing when the store had undone the run itself. When
    // the choice fails (a length beyond the double range, a failing
    // statement), the run is finished first, so its figures stay, and the
    // failure raised.
    std::optional<qint64> ChooseAndFinish(const QString& length);

private:
    CatalogueStore& m_store;
    CalculationRun& m_run;
    WindingKind m_winding;
    std::optional<CableKind> m_bending;
    std::optional<double> m_cableKgPerKm;
    Refusal m_refusal = Refusal::NothingHolds;
};
