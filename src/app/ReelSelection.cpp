#include "ReelSelection.h"

#include "ActionError.h"
#include "CheckedFloat.h"
#include "DecimalNumber.h"

#include <set>

ReelSelection::ReelSelection(CatalogueStore& store, CalculationRun& run, WindingKind winding)
    : m_store(store), m_run(run), m_winding(winding) {}

void ReelSelection::KeepToBendingRule(CableKind kind) {
    m_bending = kind;
}

qint64 ReelSelection::SelectReelForLength(double x) {
    const double minimum = m_bending ? MinimumBarrel(*m_bending, m_run.CableDiameter()) : 0;
    std::set<qint64> competing;
    for (const WoundReel& wound : m_run.Wound()) {
        if (m_bending && !PassesBendingRule(wound.reel.barrel, minimum))
            continue;
        competing.insert(wound.key);
    }
    const QChar separator = m_run.Separator();
    return m_store.SelectByLength(m_winding, [&](const FieldValue& key, const FieldValue& length) {
        return FieldFloat(length, separator) >= x && competing.count(FieldInteger(key)) > 0;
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
