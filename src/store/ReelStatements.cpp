#include "ReelStatements.h"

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

QByteArray ValueOf(const ReelColumn& column) {
    if (column.writer == WrittenBy::Fixed)
        return QByteArray("'") + column.fixedValue + '\'';
    return QByteArray(Placeholder(column.field));
}

QString InsertText() {
    return QString::fromLatin1("insert into t_ravlen(" + JoinColumns(kWritten) + ")values(" +
                               JoinColumns(kWritten, ValueOf) + ")");
}

QString UpdateText() {
    const QByteArray assignments =
        JoinColumns(kWritten, [](const ReelColumn& column) { return column.name + ('=' + ValueOf(column)); });
    return QString::fromLatin1("Update t_ravlen set " + assignments + " where FItemID=:key");
}

} // namespace

const QString S3 = InsertText();
const QString S4 = UpdateText();

const QString& StoreFigureStatement(ReelField figure) {
    switch (figure) {
    case ReelField::Layers:
        return S6;
    case ReelField::Turns:
        return S7;
    case ReelField::LengthConservative:
        return S8;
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
