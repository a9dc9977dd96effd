#pragma once

#include "ReelRecord.h"

#include <QString>
#include <QStringList>

#include <vector>

class ReelTable;

// What others changed between the reels the grid lists and the reels as the
// catalogue now holds them, by key: the names of the reels added, changed
// (any value the grid lists) and deleted. A run's figures are no change.
struct ReelChanges {
    QStringList added;
    QStringList changed;
    QStringList deleted;

    bool IsEmpty() const { return added.isEmpty() && changed.isEmpty() && deleted.isEmpty(); }
};

ReelChanges CompareReels(const ReelTable& listed, const std::vector<ReelRecord>& now);

// The status bar's words for them: "同事修改了线盘 φ1200", or for several
// "同事修改了 3 个线盘：新增 φ2000，修改 φ1200，删除 φ900".
QString ColleaguesNote(const ReelChanges& changes);
