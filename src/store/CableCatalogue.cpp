/*
 * Carries out the catalogue's cable writes through `Transact`: each write reads every cable,
 * decides its changes from them, and turns what `Transact` returns into a result. Names are
 * matched through a hash from `CableNameKey` to position, built inside each transaction so it
 * reflects the rows just read. The decide lambdas report their verdicts through locals captured by
 * reference.
 */
#include "CableCatalogue.h"

#include "CableValues.h"

#include <QHash>

#include <iterator>

namespace {

// The cables' places among `cables` by the key their names are compared by.
QHash<QString, std::size_t> ByName(const std::vector<CableRecord>& cables) {
    QHash<QString, std::size_t> byName;
    byName.reserve(static_cast<qsizetype>(cables.size()));
    // `QHash::insert` replaces an existing entry, so when two cables give one key the later
    // position is kept.
    for (std::size_t i = 0; i < cables.size(); ++i)
        byName.insert(CableNameKey(cables[i][CableField::Name].text()), i);
    return byName;
}

qint64 KeyOf(const CableRecord& cable) {
    return FieldInteger(cable[CableField::Key]);
}

QString NameOf(const CableRecord& cable) {
    return cable[CableField::Name].text();
}

} // namespace

CableCatalogue::Saved CableCatalogue::InsertCable(const CableRecord& cable) {
    bool taken = false;
    Transact([&](const std::vector<CableRecord>& cables) -> std::vector<CableChange> {
        taken = ByName(cables).contains(CableNameKey(NameOf(cable)));
        if (taken)
            return {};
        // Key 0 makes the change an addition, with the store choosing the new key.
        return {{0, cable}};
    });
    return taken ? Saved::NameTaken : Saved::Done;
}

CableCatalogue::Saved CableCatalogue::UpdateCable(qint64 key, const CableRecord& cable) {
    Saved saved = Saved::Done;
    const std::vector<bool> found = Transact([&](const std::vector<CableRecord>& cables) -> std::vector<CableChange> {
        // Reset on every call of `decide`, so the verdict is always the one from the last read.
        saved = Saved::Done;
        const QHash<QString, std::size_t> byName = ByName(cables);
        const auto named = byName.constFind(CableNameKey(NameOf(cable)));
        // A match under the same key is this cable keeping its own name, so it is allowed.
        if (named != byName.cend() && KeyOf(cables[*named]) != key) {
            saved = Saved::NameTaken;
            return {};
        }
        return {{key, cable}};
    });
    // On `NameTaken` no change was returned, and the check stops before `front()` reads an empty
    // vector.
    if (saved == Saved::Done && !found.front())
        saved = Saved::Gone;
    return saved;
}

bool CableCatalogue::DeleteCable(qint64 key) {
    const std::vector<bool> found = Transact([&](const std::vector<CableRecord>&) -> std::vector<CableChange> {
        return {{key, std::nullopt}};
    });
    return found.front();
}

QList<CableField> CableCatalogue::AllValueFields() {
    return QList<CableField>(std::begin(kCableValueFields), std::end(kCableValueFields));
}

CableCatalogue::Imported CableCatalogue::ImportCables(const std::vector<CableRecord>& cables, bool updateTaken,
                                                      const QList<CableField>& given) {
    Imported imported;
    Transact([&](const std::vector<CableRecord>& there) {
        // Cleared here so the counts describe only the read that produced the returned changes.
        imported = {};
        const QHash<QString, std::size_t> byName = ByName(there);
        std::vector<CableChange> changes;
        changes.reserve(cables.size());
        for (const CableRecord& cable : cables) {
            const auto taken = byName.constFind(CableNameKey(NameOf(cable)));
            if (taken == byName.cend()) {
                changes.push_back({0, cable});
                ++imported.added;
            } else if (updateTaken) {
                // the values the file gives; those it has no column for stay
                CableRecord updated = there[*taken];
                for (const CableField field : given)
                    updated[field] = cable[field];
                changes.push_back({KeyOf(updated), updated});
                ++imported.updated;
            } else {
                ++imported.skipped;
            }
        }
        return changes;
    });
    return imported;
}
