#include "CalculationRun.h"

#include "ActionError.h"
#include "CheckedFloat.h"
#include "DecimalNumber.h"
#include "KnownNumber.h"
#include "PlainInteger.h"

namespace {

// The reel's values as the formulas take them; a missing reel reads as zeros.
ReelDimensions DimensionsOf(const ReelRecord& reel, QChar separator) {
    return {FieldFloat(reel[ReelField::Flange], separator), FieldFloat(reel[ReelField::Barrel], separator),
            FieldFloat(reel[ReelField::Width], separator), FieldFloat(reel[ReelField::Margin], separator),
            FieldFloat(reel[ReelField::Coefficient], separator)};
}

} // namespace

CalculationRun::CalculationRun(CatalogueStore& store, QString diameter, QChar separator)
    : m_store(store), m_diameterText(std::move(diameter)), m_separator(separator) {}

// Every routine reads the diameter by the decimal-number rule, and the same
// text always reads the same: it is read once, when first needed, so that a
// text that fails the rule fails at the first reel, after its row was read.
double CalculationRun::CableDiameter() {
    if (!m_diameter)
        m_diameter = ParseDecimalOrThrow(m_diameterText, m_separator);
    return CheckedFloat::ToDouble(*m_diameter);
}

std::optional<double> CalculationRun::Diameter() const {
    try {
        return CheckedFloat::ToDouble(m_diameter ? *m_diameter : ParseDecimalOrThrow(m_diameterText, m_separator));
    } catch (const ActionError&) {
        return std::nullopt;
    }
}

template <typename Work>
QString CalculationRun::Figure(ReelField field, const QString& key, ReelFieldSet read, Work work) {
    const ReelRecord reel = m_store.ReadReel(key, read);
    m_lastReel = DimensionsOf(reel, m_separator);
    m_lastTare = reel[ReelField::Tare];
    m_lastRatedLoad = reel[ReelField::RatedLoad];
    m_lastStock = reel[ReelField::Stock];
    return Store(field, work(m_lastReel, CableDiameter()), key);
}

QString CalculationRun::Store(ReelField field, const WindingFigure& figure, const QString& key) {
    const FieldValue value = StoredFigure(figure); // raises the failure met working it out
    m_store.StoreFigure(field, value, key);
    m_last[static_cast<std::size_t>(field)] = {figure, value};
    return figure.text;
}

QString CalculationRun::CalcLayers(const QString& key) {
    return Figure(ReelField::Layers, key, kWindingFields,
                  [this](const ReelDimensions& reel, double d) { return LayersFigure(reel, d, m_separator); });
}

QString CalculationRun::CalcTurns(const QString& key) {
    return Figure(ReelField::Turns, key, kWindingFields,
                  [this](const ReelDimensions& reel, double d) { return TurnsFigure(reel, d, m_separator); });
}

QString CalculationRun::CalcLengthConservative(const QString& key) {
    // the reel's weights and stock too: the nested length reads the reel
    // last through here, and the run keeps them for a selection
    return Figure(ReelField::LengthConservative, key, kRunFields,
                  [this](const ReelDimensions& reel, double d) { return ConservativeFigure(reel, d, m_separator); });
}

QString CalculationRun::CalcLengthNested(const QString& key) {
    CalcLayers(key);
    CalcLengthConservative(key);
    return Store(ReelField::LengthNested,
                 NestedFigure(Last(ReelField::Layers).figure, Last(ReelField::LengthConservative).figure, m_separator),
                 key);
}

void CalculationRun::Wind(const std::vector<ListedReel>& reels) {
    if (reels.empty())
        return; // nothing listed: no statement at all
    QStringList keys;
    for (const ListedReel& listed : reels)
        keys << listed.key;
    m_figures.reserve(reels.size() * 4);
    m_wound.reserve(reels.size());
    try {
        // One transaction for the whole run: the figures of every reel land
        // together, and far faster than statement by statement.
        m_store.BeginRun(keys);
        m_began = true;
        // each figure as its routine stored it
        auto kept = [this](int row, ReelField field, QString text) {
            m_figures.push_back({row, field, std::move(text), Last(field).value});
        };
        for (const ListedReel& listed : reels) {
            kept(listed.row, ReelField::Layers, CalcLayers(listed.key));
            kept(listed.row, ReelField::Turns, CalcTurns(listed.key));
            kept(listed.row, ReelField::LengthConservative, CalcLengthConservative(listed.key));
            kept(listed.row, ReelField::LengthNested, CalcLengthNested(listed.key));
            // the nested length read the reel last, with its weights and
            // stock, and stored the layers and conservative length again
            m_wound.push_back({listed.row, PlainInteger(listed.key).value_or(0), m_lastReel,
                               KnownNumber(m_lastTare, m_separator), KnownNumber(m_lastRatedLoad, m_separator),
                               double(Last(ReelField::LengthConservative).figure.number),
                               double(Last(ReelField::LengthNested).figure.number),
                               double(Last(ReelField::Layers).figure.number), KnownNumber(m_lastStock, m_separator)});
        }
    } catch (const ActionError& error) {
        KeepAfterFailure(error);
        throw;
    }
}

void CalculationRun::KeepAfterFailure(const ActionError& error) {
    m_wound.clear();
    if (!m_began || !m_store.InRun()) {
        m_figures.clear(); // the store undid the run itself: nothing of it is anywhere
        return;
    }
    bool kept = false;
    try {
        kept = m_store.CommitRun();
    } catch (const ActionError& failedToKeep) {
        m_figures.clear();
        throw TwofoldError(error.text(), failedToKeep.text());
    }
    if (!kept)
        m_figures.clear();
}

bool CalculationRun::Finish() {
    if (!m_began) {
        m_complete = true;
        return true;
    }
    bool kept = false;
    try {
        kept = m_store.InRun() && m_store.CommitRun();
    } catch (const ActionError&) {
        // the store undid the run as it failed to keep it: nothing of it is
        // anywhere, and nothing of it may be shown
        m_figures.clear();
        m_wound.clear();
        throw;
    }
    if (kept) {
        m_complete = true;
        return true;
    }
    m_figures.clear();
    m_wound.clear();
    return false;
}
