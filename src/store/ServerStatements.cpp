#include "ServerStatements.h"

#include "CableFields.h"
#include "ReelColumns.h"

namespace ServerSql {

namespace {

const QByteArray kListed = JoinColumns(kListedFields);

// The values the user keeps as $1, $2 ..., in the table's order, and the
// columns the editor always writes the same as their fixed texts.
template <typename Write> QByteArray EditorColumns(Write write) {
    int number = 0;
    QByteArray text;
    for (const ReelColumn& column : kReelColumns) {
        const bool fixed = column.writer == WrittenBy::Fixed;
        if (!fixed && column.writer != WrittenBy::Editor)
            continue;
        if (!text.isEmpty())
            text += ',';
        const QByteArray value =
            fixed ? QByteArray("'") + column.fixedValue + '\'' : '$' + QByteArray::number(++number);
        text += write(column, value);
    }
    return text;
}

int EditorValueCount() {
    int count = 0;
    for (const ReelColumn& column : kReelColumns)
        count += column.writer == WrittenBy::Editor;
    return count;
}

QByteArray StoreRunFigures() {
    auto qualified = [](const char* table) {
        return [table](const ReelColumn& column) { return QByteArray(table) + '.' + column.name; };
    };
    auto figure = [](const ReelColumn& column) {
        return "coalesce(v." + QByteArray(column.name) + ",t." + column.name + ')';
    };
    const QByteArray assignments =
        JoinColumns(kFigureFields, [&](const ReelColumn& column) { return column.name + ('=' + figure(column)); });
    int number = 1;
    auto array = [&](const ReelColumn&) { return '$' + QByteArray::number(++number) + "::float8[]"; };
    // numbered in turn: the winding values first, then the figures
    const QByteArray valueArrays = JoinColumns(kWindingFields, array);
    const QByteArray figureArrays = JoinColumns(kFigureFields, array);
    // The reels to write are locked first, in key order, whatever way the
    // server goes through the table to write them: two runs never wait for
    // each other in a circle. A reel changed meanwhile is looked at again,
    // as it is now, before it is locked.
    return "with v as(select * from unnest($1::bigint[]," + valueArrays + ',' + figureArrays + ") as v(id," +
           JoinColumns(kWindingFields) + ',' + JoinColumns(kFigureFields) + ")),w as(select t.FItemID," +
           JoinColumns(kFigureFields, qualified("v")) + " from t_ravlen as t join v on t.FItemID=v.id where(" +
           JoinColumns(kWindingFields, qualified("t")) + ")is not distinct from(" +
           JoinColumns(kWindingFields, qualified("v")) + ")and(" + JoinColumns(kFigureFields, qualified("t")) +
           ")is distinct from(" + JoinColumns(kFigureFields, figure) +
           ") order by t.FItemID for no key update of t)update t_ravlen as t set " + assignments +
           " from w as v where t.FItemID=v.FItemID";
}

// Whether the login has `right` on every column of the table a writer
// writes (the editor's insert and update also write the fixed columns).
QByteArray MayWrite(const char* right, bool editor) {
    QByteArray text;
    for (const ReelColumn& column : kReelColumns) {
        const bool written = editor ? column.writer == WrittenBy::Editor || column.writer == WrittenBy::Fixed
                                    : column.writer == WrittenBy::Calculation;
        if (!written)
            continue;
        if (!text.isEmpty())
            text += " and ";
        text += "has_column_privilege('t_ravlen','" + QByteArray(column.name).toLower() + "','" + right + "')";
    }
    return text;
}

// Whether the login may add, change and delete cables.
QByteArray MayKeepCables() {
    QByteArray text;
    for (const CableField field : kCableValueFields) {
        for (const char* right : {"INSERT", "UPDATE"})
            text += "has_column_privilege('t_ravlen_cable','" + QByteArray(FieldName(field)).toLower() + "','" + right +
                    "') and ";
    }
    return text + "has_function_privilege('t_ravlen_delete_cable(bigint)','EXECUTE')";
}

} // namespace

const QByteArray kReadAccess = "select pg_is_in_recovery(),current_setting('transaction_read_only')='on',"
                               "session_user," +
                               MayWrite("UPDATE", false) + ',' + MayWrite("INSERT", true) + ',' +
                               MayWrite("UPDATE", true) +
                               ",has_function_privilege('t_ravlen_delete_reel(bigint)','EXECUTE')," + MayKeepCables();
const QByteArray kListReels = "select " + kListed + " from t_ravlen order by FItemID";
const QByteArray kReadReel = "select " + kListed + " from t_ravlen where FItemID=$1";
const QByteArray kReadRunReels =
    "select " + kListed + " from t_ravlen where FItemID=any($1::bigint[]) order by FItemID";
const QByteArray kStoreRunFigures = StoreRunFigures();
const QByteArray kInsertReel =
    "insert into t_ravlen(" +
    EditorColumns([](const ReelColumn& column, const QByteArray&) { return QByteArray(column.name); }) + ")values(" +
    EditorColumns([](const ReelColumn&, const QByteArray& value) { return value; }) + ')';
const QByteArray kUpdateReel =
    "update t_ravlen set " +
    EditorColumns([](const ReelColumn& column, const QByteArray& value) { return column.name + ('=' + value); }) +
    " where FItemID=$" + QByteArray::number(EditorValueCount() + 1);
const QByteArray kCopyReels = "copy t_ravlen(" + JoinColumns(ReelFieldSet::All()) + ")from stdin";

} // namespace ServerSql
