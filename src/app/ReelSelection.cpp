#include "ReelSelection.h"

#include "ActionError.h"
#include "CheckedFloat.h"
#include "DecimalNumber.h"
#include "ReelWeight.h"

#include <map>

ReelSelection::ReelSelection(CatalogueStore& store, CalculationRun& run, WindingKind winding)
    : m_store(store), m_run(run), m_winding(winding) {}

void ReelSelection::KeepToBendingRule(CableKind kind) {
    m_bending = kind;
}

void ReelSelection::KeepToRatedLoad(double kgPerKm) {
    m_cableKgPerKm = kgPerKm;
}

qint64 ReelSelection::SelectReelForLength(double x) {
    const double minimum = m_bending ? MinimumBarrel(*m_bending, m_run.CableDiameter()) : 0;
    const long double load = m_cableKgPerKm ? ReelWeight::Cable(x, *m_cableKgPerKm) : 0;
    // the reels of the run, and for each whether a filter turns it away
    std::map<qint64, Refusal> wound;
    for (const WoundReel& reel : m_run.Wound()) {
        if (m_bending && !PassesBendingRule(reel.reel.barrel, minimum))
            wound.emplace(reel.key, Refusal::BendingRule);
        else if (m_cableKgPerKm && reel.ratedLoad && *reel.ratedLoad < load)
            wound.emplace(reel.key, Refusal::RatedLoad);
        else
            wound.emplace(reel.key, Refusal::NothingHolds); // nothing turns it away
    }
    m_refusal = Refusal::NothingHolds;
    const QChar separator = m_run.Separator();
    return m_store.SelectByLength(m_winding, [&](const FieldValue& key, const FieldValue& length) {
        if (FieldFloat(length, separator) < x)
            return false;
        const auto found = wound.find(FieldInteger(key));
        if (found == wound.end())
            return false;
        if (found->second != Refusal::NothingHolds) {
            // the rated load only when the bending rule let some reel pass
            if (found->second == Refusal::RatedLoad || m_refusal == Refusal::NothingHolds)
                m_refusal = found->second;
            return false;
        }
        return true;
    });
}

std::optional<qint64> ReelSelection::ChooseAndFinish(const QString& length) {
    qint64 key = 0;
    try {
        key = SelectReelForLength(CheckedFloat::ToDouble(ParseDecimalOrThrow(length, m_run.Separator())));
    } catch (const ActionError&) {
        m_run.Finish(); // the calculation stays, as a run of its own
        throw;
    }
    if (!m_run.Finish())
        return std::nullopt;
    return key;
}
