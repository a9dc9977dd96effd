#pragma once

#include "ReelFields.h"

#include <QString>
#include <QStringList>

// Every statement the program sends to the catalogue file, S1 to S11. Keys
// and values are bound to the named placeholders: a value the user kept goes
// to the placeholder named after its column (":FName", ":FWJ" ...).
namespace ReelSql {

// S1: every reel, in the store's own order.
inline const QString S1 = QStringLiteral("select * from t_ravlen");
// S2: one reel by key (:key).
inline const QString S2 = QStringLiteral("select * from t_ravlen where FItemID=:key");
// S3: a new reel with the values the user keeps; the store assigns its key.
extern const QString S3;
// S4: a changed reel (:key).
extern const QString S4;
// The same for a catalogue that keeps only the given fields (one made
// before some columns came, which cannot be given them).
QString InsertStatement(ReelFieldSet kept);
QString UpdateStatement(ReelFieldSet kept);
// S5: a reel deleted (:key).
inline const QString S5 = QStringLiteral("delete from t_ravlen where FItemID=:key");

// S6 to S9: the figures of a calculation run for one reel (:value, :key).
inline const QString S6 = QStringLiteral("update t_ravlen set FCS=:value where FItemID=:key");
inline const QString S7 = QStringLiteral("update t_ravlen set FQS=:value where FItemID=:key");
inline const QString S8 = QStringLiteral("update t_ravlen set FQtyBS=:value where FItemID=:key");
inline const QString S9 = QStringLiteral("update t_ravlen set FQtyQR=:value where FItemID=:key");

// The columns the table has; for the columns added later.
inline const QString kTableColumns = QStringLiteral("select name from pragma_table_info('t_ravlen')");
// The fields a table with these columns keeps (names in any case): every
// field but those whose columns came later and are missing. A table whose
// columns cannot be told (none given) keeps all.
ReelFieldSet FieldsKeptIn(const QStringList& columns);
// A column added to the table (its name, then its SQL type).
QByteArray AddColumnStatement(ReelField field);

// S10, S11: every reel with its stored lengths in the selection's order
// (SelectionOrder.h): without a length first, then shortest first, of reels
// of equal length the one with the smallest key first.
inline const QString S10 = QStringLiteral("select FItemID,FQtyBS,FQtyQR from t_ravlen order by FQtyBS ASC,FItemID");
inline const QString S11 = QStringLiteral("select FItemID,FQtyBS,FQtyQR from t_ravlen order by FQtyQR ASC,FItemID");

// The statement that stores a figure (S6 to S9), and the one that walks the
// reels by a winding's length (S10, S11).
const QString& StoreFigureStatement(ReelField figure);
const QString& SelectByLengthStatement(WindingKind winding);

// The placeholder a value the user keeps is bound to.
const char* Placeholder(ReelField field);

} // namespace ReelSql
