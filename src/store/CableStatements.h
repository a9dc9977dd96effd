#pragma once

#include "CableFields.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Every statement the program sends to the catalogue file about its cables
// (table t_ravlen_cable). Keys and values are bound to named placeholders: a
// value goes to the placeholder named after its column (":FName", ":FWJ" ...).
namespace CableSql {

// Every cable with every field; one by key (:key).
extern const QString kList;
extern const QString kRead;
// A new cable with the values the user keeps; the store assigns its key.
extern const QString kInsert;
// A cable's values changed (:key), a cable deleted (:key).
extern const QString kUpdate;
inline const QString kDelete = QStringLiteral("delete from t_ravlen_cable where FItemID=:key");

// Whether the file has the table (a catalogue file made before the cables came has not).
inline const QString kTableThere =
    QStringLiteral("select count(*) as n from sqlite_master where type='table' and name='t_ravlen_cable'");
// The table, and its index of names, made in a file made before they came,
// as data/schema.sql makes them in a new one.
extern const QList<QByteArray> kCreateTable;

// The placeholder a value the user keeps is bound to.
const char* Placeholder(CableField field);

} // namespace CableSql

// The same on a catalogue server, whose values go as the numbered parameters
// $1, $2 ...: the values the user keeps in the table's order, then a key.
namespace CableServerSql {

extern const QByteArray kList;
extern const QByteArray kRead; // $1: the key
// Every cable's key and name, which a merge of a file's cables checks the
// names against.
extern const QByteArray kNames;
extern const QByteArray kInsert; // $1 ... the values
extern const QByteArray kUpdate; // the values, then the key
// A cable deleted through the function that deletes one by its key ($1),
// the engineers' only way to delete: its answer is how many went.
extern const QByteArray kDelete;
// Held by a write of cables until its transaction ends, so that no other
// write of cables runs between its names read and its cables written.
inline constexpr const char* kLock = "select pg_advisory_xact_lock('t_ravlen_cable'::regclass::oid::bigint)";

// Moving a catalogue file's cables onto a server: how many cables are there
// already; every cable loaded at once with its key, or, into a catalogue
// that has cables, without (the server gives the keys); and the key a new
// cable gets set after the largest, never moved back.
inline constexpr const char* kCountCables = "select count(*) from t_ravlen_cable";
extern const QByteArray kCopyCables;
extern const QByteArray kCopyNewCables;
inline constexpr const char* kFollowLargestKey =
    "select setval(s.seq,k.largest) from (select pg_get_serial_sequence('t_ravlen_cable','fitemid')::regclass as seq) "
    "as s,(select max(FItemID) as largest from t_ravlen_cable) as k where "
    "k.largest>coalesce(pg_sequence_last_value(s.seq),0)";

} // namespace CableServerSql
