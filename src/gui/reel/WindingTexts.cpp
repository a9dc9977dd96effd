#include "WindingTexts.h"

#include "CableKindText.h"
#include "GeneralFormat.h"
#include "ReelFieldTexts.h"
#include "ReelWeight.h"

WeightCell WeightCellOf(long double kg, QChar separator) {
    if (const auto whole = ReelWeight::WholeKilograms(kg))
        return {whole, QString()};
    return {std::nullopt, FormatGeneral(double(kg), separator)};
}

QString Kilograms(long double kg, QChar separator) {
    const WeightCell cell = WeightCellOf(kg, separator);
    return (cell.wholeKilograms ? QString::number(*cell.wholeKilograms) : cell.text) + Unit(ReelField::Tare);
}

QString UnknownTareText() {
    return QStringLiteral("皮重未知");
}

QString RatingUnknownText() {
    return Caption(ReelField::RatedLoad) + QStringLiteral("未知");
}

QString WindingCaption(WindingKind winding) {
    return winding == WindingKind::Conservative ? QStringLiteral("【保守】") : QStringLiteral("【嵌入】");
}

QString CableKindCaption(CableKind kind) {
    return CableKindName(kind) + QStringLiteral(" (%1倍)").arg(BendingFactor(kind));
}

QString BarrelText(double mm, QChar separator) {
    return FormatGeneral(mm, separator) + Unit(ReelField::Barrel);
}

QString BarrelRuleText(const QString& barrel, bool passes, CableKind kind, const QString& minimum) {
    return Caption(ReelField::Barrel) + barrel + (passes ? QStringLiteral("大于") : QStringLiteral("不大于")) +
           QStringLiteral("电缆直径的%1倍(").arg(BendingFactor(kind)) + minimum + u')';
}

QString MarkLegend(const CellMark& mark, CableKind kind, const QString& minimum) {
    QString words;
    switch (mark.mark) {
    case ReelMark::TooSmallBarrel:
        words = Caption(ReelField::Barrel) + QStringLiteral("不大于电缆直径的%1倍(").arg(BendingFactor(kind)) +
                minimum + QStringLiteral(")：弯曲半径不合格");
        break;
    case ReelMark::Overloaded:
        words = ReelGridColumns::Header(ReelGridColumns::GrossWeight) + QStringLiteral("超过") +
                Caption(ReelField::RatedLoad);
        break;
    case ReelMark::RatingUnknown:
        words = RatingUnknownText();
        break;
    case ReelMark::Chosen:
        break;
    }
    return mark.sign + u' ' + words;
}
