#pragma once

#include "DrumSchedule.h"
#include "ReelReport.h"

#include <QChar>
#include <QList>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

// The two results of a drum schedule as tables, the same for the window,
// the clipboard, a CSV file and the printer: the schedule (a row for each
// reel, the cable's line under its reels with the least number of reels any
// arrangement could use, then the pieces left off with why) and the drum
// list (for each cable and reel type the count, length and weight, then the
// reels of each type over the whole plan). A reel that fails a check the
// user did not ask for carries a sign after the cell it concerns, which the
// legend explains.
namespace PlanSheets {

struct Sheet {
    QStringList header;
    QList<bool> alignRight;
    QList<QStringList> rows;
    std::map<std::pair<int, int>, QString> marked; // (row, column): the signs after its text
    QList<int> totals;                             // rows that sum up (a cable's line, the plan's)
    QStringList legend;
};

// `separator` is the decimal separator numbers are shown with ('.' for a
// CSV file).
Sheet ScheduleSheet(const DrumSchedule& schedule, const std::vector<PlanReel>& reels, QChar separator);
Sheet DrumListSheet(const DrumSchedule& schedule, const std::vector<PlanReel>& reels, QChar separator);

// The cable as the sheets name it: its name, or its figures typed.
QString CableText(const PlanCable& cable, QChar separator);

// The sheet for the printer, under a title and the plan's details.
ReelReport Report(const Sheet& sheet, const QString& title, const QStringList& details);

} // namespace PlanSheets
