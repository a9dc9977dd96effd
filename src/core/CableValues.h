#pragma once

#include "CableFields.h"

#include <QChar>
#include <QString>
#include <QStringView>

// The checks of what the user typed, or a spreadsheet holds, for a cable's
// values, the same for the cable list's editor and for an import: a value is
// kept as checked (trimmed; a number as the number it reads as) or refused
// for one reason, which the window turns into its words.

// What a cable's diameter and weight may be at most: a value beyond is a
// slip of the keyboard (a submarine power cable is some 300 mm across and
// weighs some 150,000 kg/km).
inline constexpr double kMaxCableDiameter = 1000;  // mm
inline constexpr double kMaxCableWeight = 1000000; // kg/km

enum class CableRefusal {
    None,
    Empty,       // a value the cable needs is missing
    NotANumber,  // letters, or no number by the decimal-number rule
    NotPositive, // a diameter of zero or below
    Negative,    // a weight below zero
    TooLarge,    // a number beyond the field's largest
    UnknownKind, // no kind of cable the bending rule knows
};

struct CheckedCableValue {
    FieldValue value; // null: left empty, where the field may be
    CableRefusal refusal = CableRefusal::None;

    bool Refused() const { return refusal != CableRefusal::None; }
};

// The value of one field (not the key) from its text; numbers are read with
// the decimal separator given. A kind is kept by its name (CableKindText.h).
CheckedCableValue CheckCableValue(CableField field, QStringView text, QChar separator);

// What two cables' names are compared by: the name trimmed, its letters'
// case folded, so that "yjv22 3×240" and " YJV22 3×240" are one cable.
QString CableNameKey(QStringView name);
