#include "ReelSelection.h"

#include "ActionError.h"
#include "CheckedFloat.h"
#include "DecimalNumber.h"
#include "ReelWeighing.h"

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
    const double minimum = m_bending ? MinimumBarrel(*m_bending, m_run.CableDiameter()) : 0;
    // the reels of the run that take a whole layer, and the checks each fails
    std::map<qint64, ReelChecks> wound;
    for (const WoundReel& reel : m_run.Wound()) {
        if (reel.layers >= 1)
            wound.emplace(reel.key, Failed(reel, x, minimum));
    }

    bool anyHolds = false;
    ReelChecks failedByAny;
    ReelChecks failedByAll = ReelChecks::All();
    const QChar separator = m_run.Separator();
    ReelChoice choice;
    choice.key = m_store.SelectByLength(m_winding, [&](const FieldValue& key, const FieldValue& length) {
        if (FieldFloat(length, separator) < x)
            return false;
        const auto found = wound.find(FieldInteger(key));
        if (found == wound.end())
            return false;
        if (found->second.IsEmpty())
            return true;
        anyHolds = true;
        failedByAny |= found->second;
        failedByAll &= found->second;
        return false;
    });
    if (choice.key != 0) {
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
    return choice;
}
