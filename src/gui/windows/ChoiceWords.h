#pragma once

#include "ReelTable.h"
#include "StatusPanels.h"

#include <QString>

#include <vector>

class CellGrid;

// The room to spare a choice was made with, e.g. "余量5%".
QString SpareText(double percent);

// With no reel chosen, how the length could go on several reels instead,
// e.g. "可分2盘装载: φ2500 ×2（每盘1154.5m）", in parts for a panel too
// narrow for them all; nothing when the choice names no split.
std::vector<StatusPanels::Part> SplitNoteParts(const ReelTable& table, const CellGrid& grid);

// A candidate's texts as the candidates' window lists them: its name, the
// length it holds, how full the length typed makes it, its flange and its
// gross weight with the cable on it.
QStringList CandidateTexts(const ReelTable::Candidate& candidate, const QString& name);
