#include "CableStatements.h"

#include "CableColumns.h"

#include <array>

namespace CableSql {

namespace {

QByteArray PlaceholderOf(const CableFieldInfo& info) {
    return Placeholder(info.field);
}

} // namespace

const QString kList = QString::fromLatin1("select " + AllCableColumns() + " from t_ravlen_cable");
const QString kRead = kList + QStringLiteral(" where FItemID=:key");
const QString kInsert =
    QString::fromLatin1("insert into t_ravlen_cable(" +
                        JoinCableValueColumns([](const CableFieldInfo& info) { return QByteArray(info.name); }) +
                        ")values(" + JoinCableValueColumns(PlaceholderOf) + ')');
const QString kUpdate = QString::fromLatin1(
    "update t_ravlen_cable set " +
    JoinCableValueColumns([](const CableFieldInfo& info) { return info.name + ('=' + PlaceholderOf(info)); }) +
    " where FItemID=:key");

// clang-format off
const QList<QByteArray> kCreateTable = {
    "CREATE TABLE t_ravlen_cable ("
    "FItemID INTEGER PRIMARY KEY AUTOINCREMENT CHECK (FItemID <> 0), "
    "FName TEXT NOT NULL CHECK (FName <> ''), "
    "FWJ REAL NOT NULL CHECK (FWJ > 0), "
    "FDZ REAL CHECK (FDZ >= 0), "
    "FLX TEXT CHECK (FLX IN ('单芯铠装', '单芯非铠装', '多芯铠装', '多芯非铠装')), "
    "FBZ TEXT)",
    "CREATE UNIQUE INDEX t_ravlen_cable_name ON t_ravlen_cable (lower(FName))",
};
// clang-format on

const char* Placeholder(CableField field) {
    // the query finds a placeholder again by its address: one lasting text per field
    static const std::array<QByteArray, kCableFieldCount> placeholders = [] {
        std::array<QByteArray, kCableFieldCount> texts;
        for (const CableFieldInfo& info : kCableFields)
            texts[static_cast<std::size_t>(info.field)] = QByteArray(":") + info.name;
        return texts;
    }();
    return placeholders[static_cast<std::size_t>(field)].constData();
}

} // namespace CableSql

namespace CableServerSql {

namespace {

// The values the user keeps as $1, $2 ..., each written by `write`.
template <typename Write> QByteArray Numbered(Write write) {
    int number = 0;
    return JoinCableValueColumns(
        [&](const CableFieldInfo& info) { return write(info, '$' + QByteArray::number(++number)); });
}

const QByteArray kKeyAfterValues = '$' + QByteArray::number(qsizetype(std::size(kCableValueFields)) + 1);

} // namespace

const QByteArray kList = "select " + AllCableColumns() + " from t_ravlen_cable order by FItemID";
const QByteArray kRead = "select " + AllCableColumns() + " from t_ravlen_cable where FItemID=$1";
const QByteArray kNames = "select FItemID,FName from t_ravlen_cable";
const QByteArray kInsert =
    "insert into t_ravlen_cable(" +
    Numbered([](const CableFieldInfo& info, const QByteArray&) { return QByteArray(info.name); }) + ")values(" +
    Numbered([](const CableFieldInfo&, const QByteArray& value) { return value; }) + ')';
const QByteArray kUpdate =
    "update t_ravlen_cable set " +
    Numbered([](const CableFieldInfo& info, const QByteArray& value) { return info.name + ('=' + value); }) +
    " where FItemID=" + kKeyAfterValues;
const QByteArray kDelete = "select t_ravlen_delete_cable($1)";
const QByteArray kCopyCables = "copy t_ravlen_cable(" + AllCableColumns() + ")from stdin";
const QByteArray kCopyNewCables =
    "copy t_ravlen_cable(" + JoinCableValueColumns([](const CableFieldInfo& info) { return QByteArray(info.name); }) +
    ")from stdin";

} // namespace CableServerSql
