#include "CableCatalogue.h"

#include "CableValues.h"

#include <QHash>

namespace {

using NamedCable = CableCatalogue::NamedCable;

// The cables by the key their names are compared by.
QHash<QString, qint64> ByName(const std::vector<NamedCable>& cables) {
    QHash<QString, qint64> byName;
    byName.reserve(static_cast<qsizetype>(cables.size()));
    for (const NamedCable& cable : cables)
        byName.insert(CableNameKey(cable.name), cable.key);
    return byName;
}

QString NameOf(const CableRecord& cable) {
    return cable[CableField::Name].text();
}

} // namespace

CableCatalogue::Saved CableCatalogue::InsertCable(const CableRecord& cable) {
    bool taken = false;
    Transact([&](const std::vector<NamedCable>& cables) -> std::vector<CableChange> {
        taken = ByName(cables).contains(CableNameKey(NameOf(cable)));
        if (taken)
            return {};
        return {{0, cable}};
    });
    return taken ? Saved::NameTaken : Saved::Done;
}

CableCatalogue::Saved CableCatalogue::UpdateCable(qint64 key, const CableRecord& cable) {
    Saved saved = Saved::Done;
    const std::vector<bool> found = Transact([&](const std::vector<NamedCable>& cables) -> std::vector<CableChange> {
        saved = Saved::Done;
        const qint64 named = ByName(cables).value(CableNameKey(NameOf(cable)), 0);
        if (named != 0 && named != key) {
            saved = Saved::NameTaken;
            return {};
        }
        return {{key, cable}};
    });
    if (saved == Saved::Done && !found.front())
        saved = Saved::Gone;
    return saved;
}

bool CableCatalogue::DeleteCable(qint64 key) {
    const std::vector<bool> found = Transact([&](const std::vector<NamedCable>&) -> std::vector<CableChange> {
        return {{key, std::nullopt}};
    });
    return found.front();
}

CableCatalogue::Imported CableCatalogue::ImportCables(const std::vector<CableRecord>& cables, bool updateTaken) {
    Imported imported;
    Transact([&](const std::vector<NamedCable>& there) {
        imported = {};
        const QHash<QString, qint64> byName = ByName(there);
        std::vector<CableChange> changes;
        changes.reserve(cables.size());
        for (const CableRecord& cable : cables) {
            const qint64 key = byName.value(CableNameKey(NameOf(cable)), 0);
            if (key == 0) {
                changes.push_back({0, cable});
                ++imported.added;
            } else if (updateTaken) {
                changes.push_back({key, cable});
                ++imported.updated;
            } else {
                ++imported.skipped;
            }
        }
        return changes;
    });
    return imported;
}
