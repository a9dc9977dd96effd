#include "WindingTexts.h"

#include "GeneralFormat.h"
#include "ReelFieldTexts.h"
#include "ReelWeight.h"

QString Kilograms(long double kg, QChar separator) {
    if (const auto whole = ReelWeight::WholeKilograms(kg))
        return QString::number(*whole) + QStringLiteral("kg");
    return FormatGeneral(double(kg), separator) + QStringLiteral("kg");
}

QString WindingCaption(WindingKind winding) {
    return winding == WindingKind::Conservative ? QStringLiteral("【保守】") : QStringLiteral("【嵌入】");
}

QString BarrelRuleText(const QString& barrel, bool passes, CableKind kind, const QString& minimum) {
    return Caption(ReelField::Barrel) + barrel + (passes ? QStringLiteral("大于") : QStringLiteral("不大于")) +
           QStringLiteral("电缆直径的%1倍(").arg(BendingFactor(kind)) + minimum + u')';
}

QString BendingMarkLegend(QChar mark, CableKind kind, const QString& minimum) {
    return mark + u' ' + Caption(ReelField::Barrel) + QStringLiteral("不大于电缆直径的%1倍(").arg(BendingFactor(kind)) +
           minimum + QStringLiteral(")：弯曲半径不合格");
}
