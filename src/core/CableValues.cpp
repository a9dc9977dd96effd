/*
 * Checks the text of one cable field. The text is trimmed, an empty required field is refused,
 * diameter and weight are read as bounded decimal numbers, a kind is stored under its kept name,
 * and any other text is kept trimmed. CableNameKey gives the form in which two names are compared.
 */
#include "CableValues.h"

#include "CableKindText.h"
#include "DecimalNumber.h"
#include "TrimmedText.h"

namespace {

// A refusal carries a null value.
CheckedCableValue Refused(CableRefusal refusal) {
    return {FieldValue(), refusal};
}

CheckedCableValue Number(const QString& text, QChar separator, bool zeroAllowed, double largest) {
    const auto value = ParseDecimal(text, separator);
    if (!value)
        return Refused(CableRefusal::NotANumber);
    // zeroAllowed chooses the weight rule, where 0 is kept. Under the diameter rule, 0 is refused
    // as NotPositive.
    if (zeroAllowed ? *value < 0 : *value <= 0)
        return Refused(zeroAllowed ? CableRefusal::Negative : CableRefusal::NotPositive);
    if (*value > largest)
        return Refused(CableRefusal::TooLarge);
    // ParseDecimal yields a long double, but the value is kept as a double.
    return {FieldValue(static_cast<double>(*value))};
}

} // namespace

CheckedCableValue CheckCableValue(CableField field, QStringView text, QChar separator) {
    const QString trimmed = TrimmedText(text);
    const CableCheck check = FieldInfo(field).check;
    if (trimmed.isEmpty()) {
        // An empty Name or Diameter is refused. An empty Weight, Kind or Note gives the default
        // result: a null value with no refusal.
        const bool required = check == CableCheck::Name || check == CableCheck::Diameter;
        return required ? Refused(CableRefusal::Empty) : CheckedCableValue{};
    }
    switch (check) {
    case CableCheck::Key:
    case CableCheck::Name:
    case CableCheck::Note:
        break;
    case CableCheck::Diameter:
        return Number(trimmed, separator, false, kMaxCableDiameter);
    case CableCheck::Weight:
        return Number(trimmed, separator, true, kMaxCableWeight);
    case CableCheck::Kind:
        // Any accepted spelling is stored as the bare name. For example, "多芯铠装 (…)" is kept as the
        // kind's name alone.
        if (const auto kind = CableKindNamed(trimmed))
            return {FieldValue(CableKindName(*kind))};
        return Refused(CableRefusal::UnknownKind);
    }
    // Name and Note reach this point and are kept as trimmed text; this function does not check
    // uniqueness.
    return {FieldValue(trimmed)};
}

QString CableNameKey(QStringView name) {
    return TrimmedText(name).toCaseFolded();
}
