#pragma once

#include "FieldValue.h"
#include "ReelFields.h"

#include <array>
#include <cstddef>

// Everything the catalogue keeps of a cable the plant makes, as the whole
// program names it: the store keeps each field in the column of the same
// name (table t_ravlen_cable), the cable list, its editor, the import and the
// export show it under its caption.
enum class CableField {
    Key,      // FItemID, the cable's key the store assigns
    Name,     // FName, the type and size as the plant writes it ("YJV22-0.6/1kV 3×240+1×120")
    Diameter, // FWJ, the outer diameter, mm
    Weight,   // FDZ, the weight per km, kg/km; may be unknown
    Kind,     // FLX, the kind the bending rule goes by (CableKindText.h); may be unknown
    Note,     // FBZ, what the plant notes of it; may be empty
    Count
};

constexpr std::size_t kCableFieldCount = static_cast<std::size_t>(CableField::Count);

// How the user's text for a field is checked before it is kept.
enum class CableCheck {
    Key,      // the store's own
    Name,     // required text, unique among the cables after trimming, whatever its letters' case
    Diameter, // required number, above zero, not absurdly large
    Weight,   // optional number, not below zero, not absurdly large
    Kind,     // optional, one of the kinds of the bending rule
    Note,     // optional text
};

struct CableFieldInfo {
    CableField field;
    const char* name; // the column that keeps it
    FieldKind kind;
    CableCheck check;
};

// In the table's order: a field's place here is its CableField.
inline constexpr CableFieldInfo kCableFields[] = {
    {CableField::Key, "FItemID", FieldKind::Key, CableCheck::Key},
    {CableField::Name, "FName", FieldKind::Text, CableCheck::Name},
    {CableField::Diameter, "FWJ", FieldKind::Number, CableCheck::Diameter},
    {CableField::Weight, "FDZ", FieldKind::Number, CableCheck::Weight},
    {CableField::Kind, "FLX", FieldKind::Text, CableCheck::Kind},
    {CableField::Note, "FBZ", FieldKind::Text, CableCheck::Note},
};

static_assert(EachRowAtItsField(kCableFields));

constexpr const CableFieldInfo& FieldInfo(CableField field) {
    return kCableFields[static_cast<std::size_t>(field)];
}

constexpr const char* FieldName(CableField field) {
    return FieldInfo(field).name;
}

// The fields the user keeps: every one but the key, in the table's order.
inline constexpr CableField kCableValueFields[] = {CableField::Name, CableField::Diameter, CableField::Weight,
                                                   CableField::Kind, CableField::Note};

// A cable's row as the store holds it, field by field; a key that matches no
// row reads as a record whose every field is null.
class CableRecord {
public:
    const FieldValue& operator[](CableField field) const { return m_values[static_cast<std::size_t>(field)]; }
    FieldValue& operator[](CableField field) { return m_values[static_cast<std::size_t>(field)]; }

    bool operator==(const CableRecord&) const = default;

private:
    std::array<FieldValue, kCableFieldCount> m_values;
};
