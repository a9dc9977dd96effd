#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>

// Everything the catalogue keeps of a reel, as the whole program names it:
// the store keeps each field in the column of the same name, the grid, the
// editor, the sheet and the picture show it under its caption.
enum class ReelField {
    Key,                // FItemID, the reel key the store assigns
    Name,               // FName, the reel's specification
    Flange,             // FWJ, flange diameter, mm
    Barrel,             // FNJ, barrel diameter, mm
    Width,              // FKD, barrel width, mm
    Margin,             // FYL, winding margin below the flange rim, mm
    Coefficient,        // FXS, share of the barrel width usable for turns
    Model,              // FModelID, the linked material, always '0'
    Layers,             // FCS, layers of the last calculation run
    Turns,              // FQS, turns per layer of the last run
    LengthConservative, // FQtyBS, m, layers stacked plainly
    LengthNested,       // FQtyQR, m, each layer in the grooves of the one below
    Tare,               // FPZ, the reel's own weight, kg; may be unknown
    RatedLoad,          // FZZ, the load the reel is rated to carry, kg; may be unknown
    Stock,              // FKC, how many reels of this type the plant has; may be unknown (not counted)
    Count
};

constexpr std::size_t kReelFieldCount = static_cast<std::size_t>(ReelField::Count);

// What a field holds.
enum class FieldKind { Key, Text, Number };

// Who writes a field: the store (the key, on insert), the user in the editor,
// the editor always with the same text, or a calculation run.
enum class WrittenBy { Store, Editor, Fixed, Calculation };

struct ReelFieldInfo {
    ReelField field;
    const char* name; // the column that keeps it, and its name wherever the program keeps settings of it
    FieldKind kind;
    WrittenBy writer;
};

// In the table's order: a field's place here is its ReelField.
inline constexpr ReelFieldInfo kReelFields[] = {
    {ReelField::Key, "FItemID", FieldKind::Key, WrittenBy::Store},
    {ReelField::Name, "FName", FieldKind::Text, WrittenBy::Editor},
    {ReelField::Flange, "FWJ", FieldKind::Number, WrittenBy::Editor},
    {ReelField::Barrel, "FNJ", FieldKind::Number, WrittenBy::Editor},
    {ReelField::Width, "FKD", FieldKind::Number, WrittenBy::Editor},
    {ReelField::Margin, "FYL", FieldKind::Number, WrittenBy::Editor},
    {ReelField::Coefficient, "FXS", FieldKind::Number, WrittenBy::Editor},
    {ReelField::Model, "FModelID", FieldKind::Text, WrittenBy::Fixed},
    {ReelField::Layers, "FCS", FieldKind::Number, WrittenBy::Calculation},
    {ReelField::Turns, "FQS", FieldKind::Number, WrittenBy::Calculation},
    {ReelField::LengthConservative, "FQtyBS", FieldKind::Number, WrittenBy::Calculation},
    {ReelField::LengthNested, "FQtyQR", FieldKind::Number, WrittenBy::Calculation},
    {ReelField::Tare, "FPZ", FieldKind::Number, WrittenBy::Editor},
    {ReelField::RatedLoad, "FZZ", FieldKind::Number, WrittenBy::Editor},
    {ReelField::Stock, "FKC", FieldKind::Number, WrittenBy::Editor},
};

// Whether every row of a table indexed by a field (ReelField, or another
// kind of field with its Count) names the field of its place.
template <typename Row, std::size_t N> constexpr bool EachRowAtItsField(const Row (&rows)[N]) {
    using Field = decltype(Row::field);
    if (N != static_cast<std::size_t>(Field::Count))
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].field != static_cast<Field>(i))
            return false;
    }
    return true;
}
static_assert(EachRowAtItsField(kReelFields));

constexpr const ReelFieldInfo& FieldInfo(ReelField field) {
    return kReelFields[static_cast<std::size_t>(field)];
}

constexpr const char* FieldName(ReelField field) {
    return FieldInfo(field).name;
}

constexpr bool IsNumberField(ReelField field) {
    return FieldInfo(field).kind == FieldKind::Number;
}

// The two ways of winding a reel, each with its own stored length.
enum class WindingKind { Conservative, Nested };

constexpr ReelField LengthField(WindingKind winding) {
    return winding == WindingKind::Conservative ? ReelField::LengthConservative : ReelField::LengthNested;
}

// A set of fields, e.g. those an operation reads.
class ReelFieldSet {
public:
    constexpr ReelFieldSet() = default;
    constexpr ReelFieldSet(std::initializer_list<ReelField> fields) {
        for (ReelField field : fields)
            m_bits |= Bit(field);
    }
    constexpr bool Contains(ReelField field) const { return (m_bits & Bit(field)) != 0; }
    constexpr ReelFieldSet With(ReelField field) const {
        ReelFieldSet set = *this;
        set.m_bits |= Bit(field);
        return set;
    }
    constexpr ReelFieldSet With(ReelFieldSet other) const {
        ReelFieldSet set = *this;
        set.m_bits |= other.m_bits;
        return set;
    }
    constexpr ReelFieldSet Without(ReelFieldSet other) const {
        ReelFieldSet set = *this;
        set.m_bits &= ~other.m_bits;
        return set;
    }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    constexpr bool operator==(const ReelFieldSet&) const = default;

    // Every field of a reel.
    static constexpr ReelFieldSet All() {
        ReelFieldSet set;
        for (const ReelFieldInfo& info : kReelFields)
            set.m_bits |= Bit(info.field);
        return set;
    }
    // Every field the given writer writes.
    static constexpr ReelFieldSet Written(WrittenBy writer) {
        ReelFieldSet set;
        for (const ReelFieldInfo& info : kReelFields) {
            if (info.writer == writer)
                set.m_bits |= Bit(info.field);
        }
        return set;
    }

    // Calls `each` with every field of the set, in the table's order.
    template <typename Each> constexpr void ForEach(Each each) const {
        for (const ReelFieldInfo& info : kReelFields) {
            if (Contains(info.field))
                each(info.field);
        }
    }

private:
    static constexpr unsigned Bit(ReelField field) { return 1u << static_cast<unsigned>(field); }
    unsigned m_bits = 0;
};

// The values the user keeps, written by the editor.
inline constexpr ReelFieldSet kEditorFields = ReelFieldSet::Written(WrittenBy::Editor);
// The figures a calculation run stores.
inline constexpr ReelFieldSet kFigureFields = ReelFieldSet::Written(WrittenBy::Calculation);
// What the grid lists of every reel: its key and the values the user keeps.
inline constexpr ReelFieldSet kListedFields = kEditorFields.With(ReelField::Key);
// The values a reel's winding is worked out from.
inline constexpr ReelFieldSet kWindingFields{ReelField::Flange, ReelField::Barrel, ReelField::Width, ReelField::Margin,
                                             ReelField::Coefficient};
// The reel's weights, either of which may be unknown.
inline constexpr ReelFieldSet kWeightFields{ReelField::Tare, ReelField::RatedLoad};
// What a calculation run reads of a reel: what it winds it from, and its
// weights and stock, which a selection may go by.
inline constexpr ReelFieldSet kRunFields = kWindingFields.With(kWeightFields).With(ReelField::Stock);

// A field's place among the fields of a set, in the table's order; for
// ReelField::Count, how many fields the set has.
constexpr std::size_t PlaceIn(ReelFieldSet fields, ReelField field) {
    std::size_t place = 0;
    for (const ReelFieldInfo& info : kReelFields) {
        if (info.field == field)
            break;
        place += fields.Contains(info.field) ? 1 : 0;
    }
    return place;
}
