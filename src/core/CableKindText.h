#pragma once

#include "BendingRule.h"

#include <QString>
#include <QStringView>

#include <optional>

// The kinds of cable in the order the user is offered them, the strictest
// rule first.
inline constexpr CableKind kCableKinds[] = {
    CableKind::SingleCoreArmoured,
    CableKind::SingleCoreUnarmoured,
    CableKind::MultiCoreArmoured,
    CableKind::MultiCoreUnarmoured,
};

// A kind of cable by its name, as the catalogue keeps it with a cable
// (t_ravlen_cable.FLX) and as the plant's spreadsheets write it: "单芯铠装",
// "单芯非铠装", "多芯铠装", "多芯非铠装".
QString CableKindName(CableKind kind);

// The kind a text names: its name, or the name followed by the multiple as
// the window offers it ("单芯铠装 (20倍)"); blanks anywhere do not count.
// None for any other text.
std::optional<CableKind> CableKindNamed(QStringView text);
