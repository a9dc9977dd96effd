#pragma once

#include "FieldValue.h"
#include "ReelFields.h"

#include <array>

// A reel's row as the store holds it, field by field: what a store read (a
// field it did not read is null), or what the editor stores. A key that
// matches no row reads as a record whose every field is null.
class ReelRecord {
public:
    const FieldValue& operator[](ReelField field) const { return m_values[static_cast<std::size_t>(field)]; }
    FieldValue& operator[](ReelField field) { return m_values[static_cast<std::size_t>(field)]; }

    bool operator==(const ReelRecord&) const = default;

private:
    std::array<FieldValue, kReelFieldCount> m_values;
};
