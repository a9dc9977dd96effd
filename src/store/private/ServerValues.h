#pragma once

#include "FieldValue.h"

#include <QByteArray>

#include <charconv>
#include <optional>

// Values as a statement on a catalogue server takes them in text form.
namespace ServerValues {

// A number as the server reads it (the shortest text that reads back as the
// same double).
template <typename T> QByteArray Number(T value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

// A field's value as a parameter: none for null.
inline std::optional<QByteArray> Parameter(const FieldValue& value) {
    switch (value.type()) {
    case FieldValue::Type::Null:
        return std::nullopt;
    case FieldValue::Type::Integer:
        return Number(value.integer());
    case FieldValue::Type::Float:
        return Number(value.number());
    case FieldValue::Type::Text:
        break;
    }
    return value.text().toUtf8();
}

} // namespace ServerValues
