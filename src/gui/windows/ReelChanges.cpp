#include "ReelChanges.h"

#include "ReelTable.h"

#include <QHash>

namespace {

QString KeyText(const ReelRecord& reel) {
    return FieldText(reel[ReelField::Key], u'.');
}

QString NameOf(const ReelRecord& reel) {
    const QString name = FieldText(reel[ReelField::Name], u'.').trimmed();
    return name.isEmpty() ? QStringLiteral("（编号 %1）").arg(KeyText(reel)) : name;
}

// A few names, and how many more there are.
QString Names(const QStringList& names) {
    constexpr int kShown = 3;
    QString text = names.mid(0, kShown).join(u'、');
    if (names.size() > kShown)
        text += QStringLiteral(" 等 %1 个").arg(names.size());
    return text;
}

} // namespace

namespace {

// What changed between the records listed and those now, by key: each
// named by `name`; the deleted in the order listed.
template <typename Record, typename Key, typename Name>
ColleagueChanges Compare(const std::vector<const Record*>& listed, const std::vector<Record>& now, Key key, Name name) {
    QHash<decltype(key(now.front())), const Record*> before;
    for (const Record* record : listed)
        before.insert(key(*record), record);
    ColleagueChanges changes;
    for (const Record& record : now) {
        const auto found = before.constFind(key(record));
        if (found == before.constEnd()) {
            changes.added << name(record);
            continue;
        }
        if (!(**found == record))
            changes.changed << name(record);
        before.erase(found);
    }
    for (const Record* record : listed) {
        if (before.contains(key(*record)))
            changes.deleted << name(*record);
    }
    return changes;
}

} // namespace

ColleagueChanges CompareReels(const ReelTable& listed, const std::vector<ReelRecord>& now) {
    std::vector<const ReelRecord*> rows;
    for (int row = 1; row <= listed.Count(); ++row)
        rows.push_back(&listed.Row(row).record);
    return Compare(rows, now, KeyText, NameOf);
}

ColleagueChanges CompareCables(const std::vector<CableRecord>& listed, const std::vector<CableRecord>& now) {
    std::vector<const CableRecord*> offered;
    for (const CableRecord& cable : listed)
        offered.push_back(&cable);
    return Compare(
        offered, now, [](const CableRecord& cable) { return FieldInteger(cable[CableField::Key]); },
        [](const CableRecord& cable) { return cable[CableField::Name].text(); });
}

QString ColleaguesNote(const ColleagueChanges& changes, const QString& what, const QString& counter) {
    const qsizetype count = changes.added.size() + changes.changed.size() + changes.deleted.size();
    if (count == 1) {
        if (!changes.added.isEmpty())
            return QStringLiteral("同事新增了%1 ").arg(what) + changes.added.first();
        if (!changes.changed.isEmpty())
            return QStringLiteral("同事修改了%1 ").arg(what) + changes.changed.first();
        return QStringLiteral("同事删除了%1 ").arg(what) + changes.deleted.first();
    }
    QStringList parts;
    if (!changes.added.isEmpty())
        parts << QStringLiteral("新增 ") + Names(changes.added);
    if (!changes.changed.isEmpty())
        parts << QStringLiteral("修改 ") + Names(changes.changed);
    if (!changes.deleted.isEmpty())
        parts << QStringLiteral("删除 ") + Names(changes.deleted);
    return QStringLiteral("同事修改了 %1 %2%3：").arg(count).arg(counter, what) + parts.join(QStringLiteral("，"));
}
