#include "ReelSelection.h"

#include "ActionError.h"
#include "CheckedFloat.h"
#include "DecimalNumber.h"
#include "ReelWeighing.h"

#include "SelectionOrder.h"

#include <algorithm>
#include <cmath>
#include <map>

ReelSelection::ReelSelection(CatalogueStore& store, CalculationRun& run, WindingKind winding)
    : m_store(store), m_run(run), m_winding(winding) {}

void ReelSelection::KeepToBendingRule(CableKind kind) {
    m_bending = kind;
}

void ReelSelection::KeepToRatedLoad(double kgPerKm) {
    m_cableKgPerKm = kgPerKm;
}

void ReelSelection::KeepToStock() {
    m_stock = true;
}

void ReelSelection::KeepSpare(double percent) {
    m_sparePercent = percent;
}

double ReelSelection::Needed(double x) const {
    // no spare: the length itself, so that the choice is the one made without
    return m_sparePercent == 0 ? x : x * (1 + m_sparePercent / 100);
}

double ReelSelection::LeastBarrel() {
    return m_bending ? MinimumBarrel(*m_bending, m_run.CableDiameter()) : 0;
}

ReelChecks ReelSelection::Failed(const WoundReel& reel, double x, double minimumBarrel) const {
    ReelChecks failed;
    if (m_bending && !PassesBendingRule(reel.reel.barrel, minimumBarrel))
        failed |= ReelCheck::BendingRule;
    if (m_cableKgPerKm && !reel.ratedLoad)
        failed |= ReelCheck::RatingKnown;
    else if (m_cableKgPerKm && WeighReel(reel, x, *m_cableKgPerKm).overloaded)
        failed |= ReelCheck::RatedLoad;
    if (m_stock && !(reel.stock && *reel.stock > 0))
        failed |= ReelCheck::InStock;
    return failed;
}

ReelChoice ReelSelection::SelectReelForLength(double x) {
    const double minimum = LeastBarrel();
    const double needed = Needed(x);
    // the reels of the run that take a whole layer, and the checks each fails
    std::map<qint64, ReelChecks> wound;
    for (const WoundReel& reel : m_run.Wound()) {
        if (reel.layers >= 1)
            wound.emplace(reel.key, Failed(reel, needed, minimum));
    }

    bool anyHolds = false;
    ReelChecks failedByAny;
    ReelChecks failedByAll = ReelChecks::All();
    const QChar separator = m_run.Separator();
    // the reels that would do, in the order walked: the first is the choice
    std::vector<qint64> taken;
    m_store.SelectByLength(m_winding, [&](const FieldValue& key, const FieldValue& length) {
        if (FieldFloat(length, separator) < needed)
            return false;
        const auto found = wound.find(FieldInteger(key));
        if (found == wound.end())
            return false;
        if (found->second.IsEmpty()) {
            taken.push_back(found->first);
            return taken.size() > kNextCandidates;
        }
        anyHolds = true;
        failedByAny |= found->second;
        failedByAll &= found->second;
        return false;
    });
    ReelChoice choice;
    if (!taken.empty()) {
        choice.key = taken.front();
        choice.next.assign(taken.begin() + 1, taken.end());
        choice.refusal = ReelChoice::Refusal::None;
        return choice;
    }
    choice.failed = failedByAny;
    if (!anyHolds)
        choice.refusal = ReelChoice::Refusal::NothingHolds;
    else if (failedByAll == ReelChecks(ReelCheck::BendingRule))
        choice.refusal = ReelChoice::Refusal::BendingRule;
    else if (failedByAll == ReelChecks(ReelCheck::RatedLoad))
        choice.refusal = ReelChoice::Refusal::RatedLoad;
    else if (failedByAll == ReelChecks(ReelCheck::RatingKnown))
        choice.refusal = ReelChoice::Refusal::RatingUnknown;
    else if (failedByAll == ReelChecks(ReelCheck::InStock))
        choice.refusal = ReelChoice::Refusal::NoStock;
    else
        choice.refusal = ReelChoice::Refusal::Several;
    return choice;
}

namespace {

// A piece's length: x metres in `parts`, rounded up to a tenth of a metre
// (a quotient a hair above a tenth, from the division alone, stays on it).
double PartLength(double x, int parts) {
    return std::ceil(x / parts * 10 - 1e-9) / 10;
}

} // namespace

std::optional<LengthSplit> ReelSelection::SplitLength(double x) {
    if (!(x > 0) || !std::isfinite(x))
        return std::nullopt;
    const double minimum = LeastBarrel();
    // the reels that take a whole layer, in the order a selection walks them
    std::vector<const WoundReel*> reels;
    for (const WoundReel& reel : m_run.Wound()) {
        if (reel.layers >= 1)
            reels.push_back(&reel);
    }
    std::stable_sort(reels.begin(), reels.end(), [this](const WoundReel* a, const WoundReel* b) {
        return ComesFirst({a->key, a->Length(m_winding)}, {b->key, b->Length(m_winding)});
    });
    auto takes = [&](const WoundReel& reel, double piece) {
        const double needed = Needed(piece);
        return reel.Length(m_winding) >= needed && Failed(reel, needed, minimum).IsEmpty();
    };

    // Each reel's fewest pieces: from the longest piece its length and its
    // rating allow, then on while the rounding still leaves it too long.
    int fewest = kMostParts + 1;
    for (const WoundReel* reel : reels) {
        if (!Failed(*reel, 0, minimum).IsEmpty())
            continue; // turned away whatever the piece: the bending rule, the stock, a rating unknown
        double longest = reel->Length(m_winding) / (1 + m_sparePercent / 100);
        if (m_cableKgPerKm && *m_cableKgPerKm > 0 && reel->ratedLoad)
            longest = std::min(longest, *reel->ratedLoad * 1000 / *m_cableKgPerKm / (1 + m_sparePercent / 100));
        // pieces are whole tenths of a metre: the longest such piece
        longest = std::floor(longest * 10 + 1e-9) / 10;
        if (!(longest > 0))
            continue;
        const double least = std::max(2.0, std::ceil(x / longest));
        if (!(least < fewest))
            continue;
        // the division's last bit may still leave the first count a tenth over
        const int first = static_cast<int>(least);
        for (int parts = first; parts < fewest && parts <= first + 2; ++parts) {
            if (takes(*reel, PartLength(x, parts))) {
                fewest = parts;
                break;
            }
        }
    }
    if (fewest > kMostParts)
        return std::nullopt;
    const double piece = PartLength(x, fewest);
    for (const WoundReel* reel : reels) {
        if (takes(*reel, piece))
            return LengthSplit{fewest, piece, reel->key};
    }
    return std::nullopt; // not reached: the reel that gave the fewest takes the piece
}

std::optional<ReelChoice> ReelSelection::ChooseAndFinish(const QString& length) {
    ReelChoice choice;
    try {
        choice = SelectReelForLength(CheckedFloat::ToDouble(ParseDecimalOrThrow(length, m_run.Separator())));
    } catch (const ActionError&) {
        m_run.Finish(); // the calculation stays, as a run of its own
        throw;
    }
    if (!m_run.Finish())
        return std::nullopt;
    if (choice.key == 0)
        choice.split = SplitLength(CheckedFloat::ToDouble(ParseDecimalOrThrow(length, m_run.Separator())));
    return choice;
}
