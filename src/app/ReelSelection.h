#pragma once

#include "BendingRule.h"
#include "CalculationRun.h"

#include <QString>

#include <optional>

// The checks a selection may make of a reel that holds the cable.
enum class ReelCheck : unsigned {
    BendingRule = 1u << 0, // the barrel may bend the cable
    RatedLoad = 1u << 1,   // the reel is rated to carry the cable's weight
    RatingKnown = 1u << 2, // the load check knows what the reel is rated for
    InStock = 1u << 3,     // the plant has reels of this type on hand
};

class ReelChecks {
public:
    constexpr ReelChecks() = default;
    constexpr ReelChecks(ReelCheck check) : m_bits(static_cast<unsigned>(check)) {}
    constexpr bool Contains(ReelCheck check) const { return (m_bits & static_cast<unsigned>(check)) != 0; }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    constexpr ReelChecks& operator|=(ReelChecks other) {
        m_bits |= other.m_bits;
        return *this;
    }
    constexpr ReelChecks& operator&=(ReelChecks other) {
        m_bits &= other.m_bits;
        return *this;
    }
    constexpr bool operator==(const ReelChecks&) const = default;
    static constexpr ReelChecks All() {
        ReelChecks all;
        all.m_bits = ~0u;
        return all;
    }

private:
    unsigned m_bits = 0;
};

// What a selection came to: the reel chosen, or why none was.
struct ReelChoice {
    enum class Refusal {
        None,         // a reel was chosen
        NothingHolds, // no reel the run wound holds the length
        // reels hold it, and every one of them fails this one check
        BendingRule,
        RatedLoad,
        RatingUnknown,
        NoStock,
        Several, // reels hold it, and each fails one check or more: not all the same one
    };

    qint64 key = 0; // 0: none
    Refusal refusal = Refusal::NothingHolds;
    // the checks that turned away the reels that hold the length
    ReelChecks failed;
};

// The choice of a reel for a cable length, inside the transaction of the
// calculation run just made: the reel with the smallest stored length that
// still holds the cable, for the winding the user chose. Only the reels the
// run wound compete, by that run's figures: a reel added elsewhere since the
// grid was loaded, or wound by someone else for another cable, never does.
// Checks may narrow them further.
class ReelSelection {
public:
    ReelSelection(CatalogueStore& store, CalculationRun& run, WindingKind winding);

    // Only reels whose barrel the run's cable may be bent around, by the
    // rule for this kind of cable.
    void KeepToBendingRule(CableKind kind);
    // Only reels rated to carry the cable's weight for the length asked for
    // (a cable of kgPerKm kilograms a kilometre); a reel whose rated load is
    // unknown cannot be checked, and is not chosen either.
    void KeepToRatedLoad(double kgPerKm);
    // Only reels the plant has on hand: a stock above zero. A reel whose
    // stock is unknown (not counted) is not chosen either.
    void KeepToStock();

    // The reel whose stored length is the smallest that is not less than x
    // metres, or why there is none. A reel that cannot take one whole layer
    // of the cable holds nothing, whatever length it stored.
    ReelChoice SelectReelForLength(double x);

    // The choice for the length typed (a decimal number in the run's
    // separator, already checked), then the run finished: what was chosen,
    // or nothing when the store had undone the run itself. When the choice
    // fails (a length beyond the double range, a failing statement), the
    // run is finished first, so its figures stay, and the failure raised.
    std::optional<ReelChoice> ChooseAndFinish(const QString& length);

private:
    // The checks a reel of the run fails for x metres.
    ReelChecks Failed(const WoundReel& reel, double x, double minimumBarrel) const;

    CatalogueStore& m_store;
    CalculationRun& m_run;
    WindingKind m_winding;
    std::optional<CableKind> m_bending;
    std::optional<double> m_cableKgPerKm;
    bool m_stock = false;
};
