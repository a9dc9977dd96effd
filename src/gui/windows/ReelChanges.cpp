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

ReelChanges CompareReels(const ReelTable& listed, const std::vector<ReelRecord>& now) {
    QHash<QString, const ReelRecord*> before;
    for (int row = 1; row <= listed.Count(); ++row)
        before.insert(KeyText(listed.Row(row).record), &listed.Row(row).record);
    ReelChanges changes;
    for (const ReelRecord& reel : now) {
        const auto found = before.constFind(KeyText(reel));
        if (found == before.constEnd()) {
            changes.added << NameOf(reel);
            continue;
        }
        if (!(**found == reel))
            changes.changed << NameOf(reel);
        before.erase(found);
    }
    // those left were deleted; in the grid's order
    for (int row = 1; row <= listed.Count(); ++row) {
        if (before.contains(KeyText(listed.Row(row).record)))
            changes.deleted << NameOf(listed.Row(row).record);
    }
    return changes;
}

QString ColleaguesNote(const ReelChanges& changes) {
    const qsizetype count = changes.added.size() + changes.changed.size() + changes.deleted.size();
    if (count == 1) {
        if (!changes.added.isEmpty())
            return QStringLiteral("同事新增了线盘 ") + changes.added.first();
        if (!changes.changed.isEmpty())
            return QStringLiteral("同事修改了线盘 ") + changes.changed.first();
        return QStringLiteral("同事删除了线盘 ") + changes.deleted.first();
    }
    QStringList parts;
    if (!changes.added.isEmpty())
        parts << QStringLiteral("新增 ") + Names(changes.added);
    if (!changes.changed.isEmpty())
        parts << QStringLiteral("修改 ") + Names(changes.changed);
    if (!changes.deleted.isEmpty())
        parts << QStringLiteral("删除 ") + Names(changes.deleted);
    return QStringLiteral("同事修改了 %1 个线盘：").arg(count) + parts.join(QStringLiteral("，"));
}
