#pragma once

#include "CableFields.h"

#include <QByteArray>

// The columns of the cables' table t_ravlen_cable, one for each field of a
// cable, named after it (CableFields.h); both places a catalogue is kept make
// their statements' column lists from them.

// The columns of the values the user keeps, in the table's order, each
// written by `write` and joined by commas.
template <typename Write> QByteArray JoinCableValueColumns(Write write) {
    QByteArray text;
    for (const CableField field : kCableValueFields) {
        if (!text.isEmpty())
            text += ',';
        text += write(FieldInfo(field));
    }
    return text;
}

// Every column, the key first, joined by commas.
inline QByteArray AllCableColumns() {
    return QByteArray(FieldName(CableField::Key)) + ',' +
           JoinCableValueColumns([](const CableFieldInfo& info) { return QByteArray(info.name); });
}
