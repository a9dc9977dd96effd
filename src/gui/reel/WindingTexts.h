#pragma once

#include "BendingRule.h"
#include "ReelFields.h"

#include <QString>

// A weight as the program shows it: in whole kilograms with halves rounded
// up ("745kg"), or in the general number format beyond that.
QString Kilograms(long double kg, QChar separator);

// The winding's name as the user chose it: "【保守】" or "【嵌入】".
QString WindingCaption(WindingKind winding);

// What the bending-radius rule says of a barrel, e.g.
// "内胆直径600mm不大于电缆直径的20倍(800mm)": the barrel and the least one the
// rule allows, both as shown, and whether it passes ("大于") or not ("不大于").
QString BarrelRuleText(const QString& barrel, bool passes, CableKind kind, const QString& minimum);

// What the mark on a printed barrel means, e.g.
// "* 内胆直径不大于电缆直径的20倍(800mm)：弯曲半径不合格"; `minimum` as shown.
QString BendingMarkLegend(QChar mark, CableKind kind, const QString& minimum);
