/*
 * Maps each cable kind to the name the catalogue keeps, and reads a text back to a kind, taking
 * either the bare name or the name with its bending multiple in brackets.
 */
#include "CableKindText.h"

QString CableKindName(CableKind kind) {
    switch (kind) {
    case CableKind::SingleCoreArmoured:
        return QStringLiteral("单芯铠装");
    case CableKind::SingleCoreUnarmoured:
        return QStringLiteral("单芯非铠装");
    case CableKind::MultiCoreArmoured:
        return QStringLiteral("多芯铠装");
    case CableKind::MultiCoreUnarmoured:
        // This case falls through to the last return, so a value outside the four kinds also gets
        // this name.
        break;
    }
    return QStringLiteral("多芯非铠装");
}

std::optional<CableKind> CableKindNamed(QStringView text) {
    // Every blank is dropped first, so "单芯铠装 (20倍)" is compared as if written with no space.
    QString bare;
    for (const QChar c : text) {
        if (!c.isSpace())
            bare += c;
    }
    // The kinds are tried in offering order, and the first name that matches wins.
    for (const CableKind kind : kCableKinds) {
        const QString name = CableKindName(kind);
        if (bare == name)
            return kind;
        // the window's caption: the multiple in brackets, half or full width
        const QString factor = QString::number(BendingFactor(kind)) + QStringLiteral("倍");
        if (bare == name + u'(' + factor + u')' || bare == name + u'（' + factor + u'）')
            return kind;
    }
    return std::nullopt;
}
