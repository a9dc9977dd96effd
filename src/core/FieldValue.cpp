/*
 * Reads a catalogue field as text, as a floating-point number or as an integer, each by a switch
 * over the value's stored type. In the float and integer readings, a text that holds no number
 * raises ActionError.
 */
#include "FieldValue.h"

#include "ActionError.h"
#include "CheckedFloat.h"
#include "DecimalNumber.h"
#include "GeneralFormat.h"

#include <cmath>

QString FieldText(const FieldValue& value, QChar separator) {
    switch (value.type()) {
    case FieldValue::Type::Null:
        return {};
    case FieldValue::Type::Integer:
        return QString::number(value.integer());
    case FieldValue::Type::Float:
        return FormatGeneral(value.number(), separator);
    case FieldValue::Type::Text:
        return value.text();
    }
    // Reached only for a type outside the enum, since each of the four cases returns.
    return {};
}

double FieldFloat(const FieldValue& value, QChar separator) {
    switch (value.type()) {
    case FieldValue::Type::Null:
        return 0;
    case FieldValue::Type::Integer:
        return static_cast<double>(value.integer());
    case FieldValue::Type::Float:
        return value.number();
    case FieldValue::Type::Text:
        return CheckedFloat::ToDouble(ParseDecimalOrThrow(value.text(), separator));
    }
    return 0;
}

qint64 FieldInteger(const FieldValue& value) {
    switch (value.type()) {
    case FieldValue::Type::Null:
        return 0;
    case FieldValue::Type::Integer:
        return value.integer();
    case FieldValue::Type::Float:
        // Halves are rounded away from zero: 2.5 gives 3, -2.5 gives -3.
        return std::llround(value.number());
    case FieldValue::Type::Text: {
        bool ok = false;
        // Surrounding spaces are trimmed, but "4.0" or "1E3" fail, since only a plain whole number
        // is read.
        const qint64 integer = value.text().trimmed().toLongLong(&ok);
        if (!ok)
            throw ActionError(QStringLiteral("'%1' is not a valid integer value").arg(value.text()));
        return integer;
    }
    }
    return 0;
}
