#pragma once

#include "CableFields.h"
#include "ReelRecord.h"

#include <QString>
#include <QStringList>

#include <vector>

class ReelTable;

// What others changed between the reels the grid lists (or the cables the
// top bar offers) and those the catalogue now holds, by key: the names of
// those added, changed (any value kept) and deleted. A run's figures are no
// change.
struct ColleagueChanges {
    QStringList added;
    QStringList changed;
    QStringList deleted;

    bool IsEmpty() const { return added.isEmpty() && changed.isEmpty() && deleted.isEmpty(); }
};

ColleagueChanges CompareReels(const ReelTable& listed, const std::vector<ReelRecord>& now);
ColleagueChanges CompareCables(const std::vector<CableRecord>& listed, const std::vector<CableRecord>& now);

// The status bar's words for them, of `what` (线盘, or 电缆 counted in 种):
// "同事修改了线盘 φ1200", or for several "同事修改了 3 个线盘：新增 φ2000，修改
// φ1200，删除 φ900".
QString ColleaguesNote(const ColleagueChanges& changes, const QString& what = QStringLiteral("线盘"),
                       const QString& counter = QStringLiteral("个"));
