#pragma once

#include "BendingRule.h"
#include "ReelFields.h"
#include "ReelMarks.h"

#include <QString>

#include <optional>

// A weight as the program shows it: in whole kilograms with halves rounded
// up ("745kg"), or in the general number format beyond that. A grid cell
// keeps the whole kilograms as a number.
struct WeightCell {
    std::optional<qint64> wholeKilograms;
    QString text; // the general format, where there are no whole kilograms to show
};
WeightCell WeightCellOf(long double kg, QChar separator);
QString Kilograms(long double kg, QChar separator);

// Said of a reel whose own weight is not known; of one whose rated load is not.
QString UnknownTareText();
QString RatingUnknownText();

// The winding's name as the user chose it: "【保守】" or "【嵌入】".
QString WindingCaption(WindingKind winding);

// A kind of cable as the user chooses it, with the multiple of its
// diameter the bending rule asks of a barrel, e.g. "单芯铠装 (20倍)".
QString CableKindCaption(CableKind kind);

// A barrel diameter as the window writes it, with its unit, e.g. "600mm".
QString BarrelText(double mm, QChar separator);

// What the bending-radius rule says of a barrel, e.g.
// "内胆直径600mm不大于电缆直径的20倍(800mm)": the barrel and the least one the
// rule allows, both as shown, and whether it passes ("大于") or not ("不大于").
QString BarrelRuleText(const QString& barrel, bool passes, CableKind kind, const QString& minimum);

// What a mark's sign on the printed sheet means: for a barrel too small,
// e.g. "* 内胆直径不大于电缆直径的20倍(800mm)：弯曲半径不合格" (`minimum` as
// shown); for an overloaded reel "! 满盘重量超过额定载重".
QString MarkLegend(const CellMark& mark, CableKind kind, const QString& minimum);
