#include "ServerStatements.h"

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
    const QByteArray assignments = JoinColumns(kFigureFields, [](const ReelColumn& column) {
        return QByteArray(column.name) + "=coalesce(v." + column.name + ",t." + column.name + ')';
    });
    int number = 1;
    const QByteArray arrays = JoinColumns(
        kFigureFields, [&](const ReelColumn&) { return '$' + QByteArray::number(++number) + "::float8[]"; });
    return "update t_ravlen as t set " + assignments + " from unnest($1::bigint[]," + arrays + ") as v(id," +
           JoinColumns(kFigureFields) + ") where t.FItemID=v.id";
}

} // namespace

const QByteArray kListReels = "select " + kListed + " from t_ravlen order by FItemID";
const QByteArray kReadReel = "select " + kListed + " from t_ravlen where FItemID=$1";
const QByteArray kLockRunReels =
    "select " + kListed + " from t_ravlen where FItemID=any($1::bigint[]) order by FItemID for update";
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
