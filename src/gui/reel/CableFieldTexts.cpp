#include "CableFieldTexts.h"

#include "CableKindText.h"
#include "GeneralFormat.h"

#include <QStringList>

QString CableRefusalText(CableField field, CableRefusal refusal) {
    switch (refusal) {
    case CableRefusal::None:
        break;
    case CableRefusal::Empty:
        return QStringLiteral("不能为空");
    case CableRefusal::NotANumber:
        return QStringLiteral("须为数字");
    case CableRefusal::NotPositive:
        return QStringLiteral("须大于0");
    case CableRefusal::Negative:
        return QStringLiteral("不能小于0");
    case CableRefusal::TooLarge: {
        const double largest = field == CableField::Diameter ? kMaxCableDiameter : kMaxCableWeight;
        return QStringLiteral("不能大于") + FormatGeneral(largest, u'.') + Unit(field);
    }
    case CableRefusal::UnknownKind: {
        QStringList names;
        for (const CableKind kind : kCableKinds)
            names << CableKindName(kind);
        return QStringLiteral("须为%1之一，或留空").arg(names.join(u'、'));
    }
    }
    return {};
}

QString CableValueNotice(CableField field, CableRefusal refusal) {
    const CableFieldTexts& texts = TextsOf(field);
    if (refusal == CableRefusal::Empty && texts.emptyNotice)
        return QString::fromUtf16(texts.emptyNotice);
    return QString::fromUtf16(texts.wrongNotice) + u'\r' + Caption(field) + CableRefusalText(field, refusal);
}

QString CableNameTakenNotice(const QString& name) {
    return QStringLiteral("型号规格【%1】已在电缆库中！").arg(name);
}
