/*
 * Builds the insert and update statements for t_ravlen from the column table, and tells which
 * later columns a catalogue file keeps and how to add one. Written narrows the editor's columns to
 * those a catalogue keeps. ValueOf gives each column its value text. JoinColumns lists names and
 * values in the table's order, so they always line up.
 */
#include "ReelStatements.h"

#include "ReelColumns.h"

#include <array>

namespace ReelSql {

namespace {

// The values the user keeps, and the columns the editor always writes the same.
constexpr ReelFieldSet kWritten = [] {
    ReelFieldSet set = kEditorFields;
    for (const ReelColumn& column : kReelColumns) {
        if (column.writer == WrittenBy::Fixed)
            set = set.With(column.field);
    }
    return set;
}();

// Drops every field outside kept from kWritten, which never holds the key or the calculation's
// columns; e.g. a table without FZZ writes FName through FModelID, then FPZ.
ReelFieldSet Written(ReelFieldSet kept) {
    return kWritten.Without(ReelFieldSet::All().Without(kept));
}

// A Fixed column goes in as a quoted literal, so FModelID is written '0' and binds no value.
QByteArray ValueOf(const ReelColumn& column) {
    if (column.writer == WrittenBy::Fixed)
        return QByteArray("'") + column.fixedValue + '\'';
    return QByteArray(Placeholder(column.field));
}

} // namespace

QString InsertStatement(ReelFieldSet kept) {
    const ReelFieldSet written = Written(kept);
    return QString::fromLatin1("insert into t_ravlen(" + JoinColumns(written) + ")values(" +
                               JoinColumns(written, ValueOf) + ")");
}

QString UpdateStatement(ReelFieldSet kept) {
    const QByteArray assignments =
        JoinColumns(Written(kept), [](const ReelColumn& column) { return column.name + ('=' + ValueOf(column)); });
    return QString::fromLatin1("Update t_ravlen set " + assignments + " where FItemID=:key");
}

ReelFieldSet FieldsKeptIn(const QStringList& columns) {
    ReelFieldSet kept = ReelFieldSet::All();
    if (columns.isEmpty())
        return kept;
    for (const ReelColumn& column : kReelColumns) {
        if (column.addedLater && !columns.contains(QString::fromLatin1(column.name), Qt::CaseInsensitive))
            kept = kept.Without({column.field});
    }
    return kept;
}

QByteArray AddColumnStatement(ReelField field) {
    const ReelColumn& column = Column(field);
    // Only Text columns get TEXT; Number and Key columns get REAL.
    const char* type = column.kind == ColumnKind::Text ? " TEXT" : " REAL";
    return QByteArray("alter table t_ravlen add column ") + column.name + type;
}

// Placeholder's table is a function-local static, built on its first call, so these constants can
// use it while being initialised.
const QString S3 = InsertStatement(ReelFieldSet::All());
const QString S4 = UpdateStatement(ReelFieldSet::All());

const QString& StoreFigureStatement(ReelField figure) {
    switch (figure) {
    case ReelField::Layers:
        return S6;
    case ReelField::Turns:
        return S7;
    case ReelField::LengthConservative:
        return S8;
    // Every other field gets S9, the FQtyQR statement.
    default:
        return S9;
    }
}

const QString& SelectByLengthStatement(WindingKind winding) {
    return winding == WindingKind::Conservative ? S10 : S11;
}

const char* Placeholder(ReelField field) {
    // the query finds a placeholder again by its address: one lasting text per field
    static const std::array<QByteArray, kReelFieldCount> placeholders = [] {
        std::array<QByteArray, kReelFieldCount> texts;
        for (const ReelColumn& column : kReelColumns)
            texts[static_cast<std::size_t>(column.field)] = QByteArray(":") + column.name;
        return texts;
    }();
    return placeholders[static_cast<std::size_t>(field)].constData();
}

} // namespace ReelSql
