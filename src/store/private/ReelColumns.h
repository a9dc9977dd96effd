#pragma once

#include "ReelFields.h"

#include <QByteArray>

#include <array>

// The catalogue's table t_ravlen: a column for each field of a reel, named
// after it, with what the table keeps beyond the field's own name, kind and
// writer: the text a column the editor always writes the same is written as,
// and whether catalogues made before the column came may lack it (a catalogue
// file then gets it when it is opened, where it may be written). Both places
// a catalogue is kept make their column lists, and the statements that name
// columns, from this table.
using ColumnKind = FieldKind;

struct ReelColumn {
    ReelField field;
    const char* name;
    ColumnKind kind;
    WrittenBy writer;
    const char* fixedValue; // what a WrittenBy::Fixed column is always written as
    bool addedLater;
};

namespace ReelColumnsDetail {

struct Extra {
    ReelField field;
    const char* fixedValue = nullptr;
    bool addedLater = false;
};

// The columns that are more than their field: in the table's order.
inline constexpr Extra kExtras[] = {
    {ReelField::Model, "0"},
    {ReelField::Tare, nullptr, true},
    {ReelField::RatedLoad, nullptr, true},
    {ReelField::Stock, nullptr, true},
};

constexpr std::array<ReelColumn, kReelFieldCount> Columns() {
    std::array<ReelColumn, kReelFieldCount> columns{};
    for (std::size_t i = 0; i < kReelFieldCount; ++i) {
        const ReelFieldInfo& info = kReelFields[i];
        columns[i] = {info.field, info.name, info.kind, info.writer, nullptr, false};
        for (const Extra& extra : kExtras) {
            if (extra.field == info.field) {
                columns[i].fixedValue = extra.fixedValue;
                columns[i].addedLater = extra.addedLater;
            }
        }
    }
    return columns;
}

} // namespace ReelColumnsDetail

// In the table's order; a column's place here is its ReelField.
inline constexpr std::array<ReelColumn, kReelFieldCount> kReelColumns = ReelColumnsDetail::Columns();

constexpr const ReelColumn& Column(ReelField field) {
    return kReelColumns[static_cast<std::size_t>(field)];
}

constexpr const char* ColumnName(ReelField field) {
    return Column(field).name;
}

// The fields whose columns came later.
constexpr ReelFieldSet AddedLaterFields() {
    ReelFieldSet set;
    for (const ReelColumn& column : kReelColumns) {
        if (column.addedLater)
            set = set.With(column.field);
    }
    return set;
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
