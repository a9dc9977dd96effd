#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <initializer_list>

// Everything the catalogue keeps of a reel: one row per column of the table
// t_ravlen. Both places a catalogue is kept make their column lists, and the
// statements that name columns, from this one table.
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
    Count
};

constexpr std::size_t kReelFieldCount = static_cast<std::size_t>(ReelField::Count);

// How a column holds its values.
enum class ColumnKind { Key, Text, Number };

// Who writes a column: the store (the key, on insert), the editor (the
// values the user keeps), the editor with a fixed text, or the calculation.
enum class WrittenBy { Store, Editor, Fixed, Calculation };

struct ReelColumn {
    ReelField field;
    const char* name;
    ColumnKind kind;
    WrittenBy writer;
    const char* fixedValue = nullptr; // what a Fixed column is always written as
    // A column that catalogues made before it came may lack: a catalogue
    // file gets it when it is opened, where it may be written.
    bool addedLater = false;
};

// In the table's order; a column's place here is its ReelField.
inline constexpr ReelColumn kReelColumns[] = {
    {ReelField::Key, "FItemID", ColumnKind::Key, WrittenBy::Store},
    {ReelField::Name, "FName", ColumnKind::Text, WrittenBy::Editor},
    {ReelField::Flange, "FWJ", ColumnKind::Number, WrittenBy::Editor},
    {ReelField::Barrel, "FNJ", ColumnKind::Number, WrittenBy::Editor},
    {ReelField::Width, "FKD", ColumnKind::Number, WrittenBy::Editor},
    {ReelField::Margin, "FYL", ColumnKind::Number, WrittenBy::Editor},
    {ReelField::Coefficient, "FXS", ColumnKind::Number, WrittenBy::Editor},
    {ReelField::Model, "FModelID", ColumnKind::Text, WrittenBy::Fixed, "0"},
    {ReelField::Layers, "FCS", ColumnKind::Number, WrittenBy::Calculation},
    {ReelField::Turns, "FQS", ColumnKind::Number, WrittenBy::Calculation},
    {ReelField::LengthConservative, "FQtyBS", ColumnKind::Number, WrittenBy::Calculation},
    {ReelField::LengthNested, "FQtyQR", ColumnKind::Number, WrittenBy::Calculation},
    {ReelField::Tare, "FPZ", ColumnKind::Number, WrittenBy::Editor, nullptr, true},
    {ReelField::RatedLoad, "FZZ", ColumnKind::Number, WrittenBy::Editor, nullptr, true},
};
static_assert(std::size(kReelColumns) == kReelFieldCount);

constexpr const ReelColumn& Column(ReelField field) {
    return kReelColumns[static_cast<std::size_t>(field)];
}

constexpr const char* ColumnName(ReelField field) {
    return Column(field).name;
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
    constexpr ReelFieldSet Without(ReelFieldSet other) const {
        ReelFieldSet set = *this;
        set.m_bits &= ~other.m_bits;
        return set;
    }
    constexpr bool operator==(const ReelFieldSet&) const = default;

    // Every field of the table.
    static constexpr ReelFieldSet All() {
        ReelFieldSet set;
        for (const ReelColumn& column : kReelColumns)
            set.m_bits |= Bit(column.field);
        return set;
    }
    // The fields whose columns came later (ReelColumn::addedLater).
    static constexpr ReelFieldSet AddedLater() {
        ReelFieldSet set;
        for (const ReelColumn& column : kReelColumns) {
            if (column.addedLater)
                set.m_bits |= Bit(column.field);
        }
        return set;
    }

    // Every field whose column the given writer writes.
    static constexpr ReelFieldSet Written(WrittenBy writer) {
        ReelFieldSet set;
        for (const ReelColumn& column : kReelColumns) {
            if (column.writer == writer)
                set.m_bits |= Bit(column.field);
        }
        return set;
    }

private:
    static constexpr unsigned Bit(ReelField field) { return 1u << static_cast<unsigned>(field); }
    unsigned m_bits = 0;
};

// What the grid lists of every reel: its key and the values the user keeps.
inline constexpr ReelFieldSet kListedFields{ReelField::Key,         ReelField::Name,  ReelField::Flange,
                                            ReelField::Barrel,      ReelField::Width, ReelField::Margin,
                                            ReelField::Coefficient, ReelField::Tare,  ReelField::RatedLoad};
// The values a reel's winding is worked out from.
inline constexpr ReelFieldSet kWindingFields{ReelField::Flange, ReelField::Barrel, ReelField::Width, ReelField::Margin,
                                             ReelField::Coefficient};
// What a calculation run reads of a reel: what it winds it from, and its
// weights, which a selection may go by.
inline constexpr ReelFieldSet kRunFields = kWindingFields.With(ReelField::Tare).With(ReelField::RatedLoad);
// The values the user keeps, written by the editor.
inline constexpr ReelFieldSet kEditorFields = ReelFieldSet::Written(WrittenBy::Editor);
// The figures a calculation run stores.
inline constexpr ReelFieldSet kFigureFields = ReelFieldSet::Written(WrittenBy::Calculation);

// A field's place among the fields of a set, in the table's order; for
// ReelField::Count, how many fields the set has.
constexpr std::size_t PlaceIn(ReelFieldSet fields, ReelField field) {
    std::size_t place = 0;
    for (const ReelColumn& column : kReelColumns) {
        if (column.field == field)
            break;
        place += fields.Contains(column.field) ? 1 : 0;
    }
    return place;
}

// The columns of a set, in the table's order, joined by commas, each written
// by `write` (by default its name).
template <typename Write> QByteArray JoinColumns(ReelFieldSet fields, Write write, const char* separator = ",") {
    QByteArray text;
    for (const ReelColumn& column : kReelColumns) {
        if (!fields.Contains(column.field))
            continue;
        if (!text.isEmpty())
            text += separator;
        text += write(column);
    }
    return text;
}

inline QByteArray JoinColumns(ReelFieldSet fields) {
    return JoinColumns(fields, [](const ReelColumn& column) { return QByteArray(column.name); });
}
