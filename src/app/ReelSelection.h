#pragma once

#include "BendingRule.h"
#include "CalculationRun.h"

#include <QString>

#include <optional>
#include <vector>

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

// How many further reels a choice names beside the one chosen.
inline constexpr std::size_t kNextCandidates = 5;

// A length no reel takes whole, cut into `parts` equal pieces of
// `partLength` metres each (the length divided by the parts, rounded up to
// a tenth of a metre, so that the pieces together are never short), each on
// a reel like `key`: the first reel in the selection's order that holds
// such a piece and passes the checks.
struct LengthSplit {
    int parts = 0;
    double partLength = 0; // m
    qint64 key = 0;

    bool operator==(const LengthSplit&) const = default;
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
    // Of a reel chosen: the next reels that also hold the length and pass
    // the checks, in the order the selection walked them (at most
    // kNextCandidates).
    std::vector<qint64> next;
    // Of none chosen: how the length could go on several reels instead.
    std::optional<LengthSplit> split;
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
    // Room to spare: a reel must hold the length and `percent` per cent
    // more, and the load check weighs that much cable (an overrun of the
    // cable's length must still fit and be carried). 0: the length alone.
    void KeepSpare(double percent);

    // The length a reel must hold for a cable of x metres: x and the spare.
    double Needed(double x) const;

    // The reel whose stored length is the smallest that is not less than x
    // metres, or why there is none. A reel that cannot take one whole layer
    // of the cable holds nothing, whatever length it stored. With the reel
    // chosen, the next ones that would do as well (ReelChoice::next).
    ReelChoice SelectReelForLength(double x);

    // The fewest equal pieces x metres can be cut into so that a reel of the
    // run takes each piece under the same checks (and spare); none when no
    // reel of the run passes them for any piece (nor for pieces as short as
    // x / kMostParts), or for x not above 0. The run's figures only: nothing
    // is read from the catalogue.
    std::optional<LengthSplit> SplitLength(double x);
    static constexpr int kMostParts = 10000;

    // The choice for the length typed (a decimal number in the run's
    // separator, already checked), then the run finished: what was chosen,
    // or nothing when the store had undone the run itself. When the choice
    // fails (a length beyond the double range, a failing statement), the
    // run is finished first, so its figures stay, and the failure raised.
    // With no reel chosen, the choice carries how the length could be split.
    std::optional<ReelChoice> ChooseAndFinish(const QString& length);

private:
    // The checks a reel of the run fails for x metres.
    ReelChecks Failed(const WoundReel& reel, double x, double minimumBarrel) const;
    // The least barrel the bending rule allows the run's cable; 0 unchecked.
    double LeastBarrel();

    CatalogueStore& m_store;
    CalculationRun& m_run;
    WindingKind m_winding;
    std::optional<CableKind> m_bending;
    std::optional<double> m_cableKgPerKm;
    bool m_stock = false;
    double m_sparePercent = 0;
};
