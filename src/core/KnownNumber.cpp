/*
 * Reads a catalogue field as a number where one is known.
 */
#include "KnownNumber.h"

#include "ActionError.h"

std::optional<double> KnownNumber(const FieldValue& value, QChar separator) {
    // Null is checked first because FieldFloat reads it as 0.
    if (value.isNull())
        return std::nullopt;
    try {
        return FieldFloat(value, separator);
    } catch (const ActionError&) {
        return std::nullopt;
    }
}
