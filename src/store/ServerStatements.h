#pragma once

#include <QByteArray>

// Every statement the program sends to a catalogue server (PostgreSQL).
// Values go as the numbered parameters $1, $2 ... Those that name a reel's
// columns are made from the table of its fields (ReelFields.h).
namespace ServerSql {

// The reels with the fields the grid lists, in key order (the order a
// catalogue file lists them in).
extern const QByteArray kListReels;
// One reel by key ($1).
extern const QByteArray kReadReel;

// The start of a run: the reels of the grid ($1, an array of keys) read at
// once, in key order, without a lock: runs never wait for one another, nor
// for an edit, while they work out their figures.
extern const QByteArray kReadRunReels;
// The figures of a run in one statement, sent with its commit: the keys
// ($1), the winding values the run read ($2 to $6) and each figure ($7 on)
// as arrays; a figure a reel did not get is null and stays as it was. Only a
// reel whose figures change is written (and locked, in key order, for as
// long as the statement and the commit take), and only while it still has
// the winding values its figures were worked out from: a reel another user
// changed since the run read it keeps that user's values and the figures it
// had, never figures that belong to other values.
extern const QByteArray kStoreRunFigures;

// Every reel with its stored lengths in the selection's order
// (SelectionOrder.h): a reel without one first, as a catalogue file puts it,
// then shortest first; of reels of equal length the smallest key first.
inline constexpr const char* kSelectByLengthConservative =
    "select FItemID,FQtyBS,FQtyQR from t_ravlen order by FQtyBS asc nulls first,FItemID";
inline constexpr const char* kSelectByLengthNested =
    "select FItemID,FQtyBS,FQtyQR from t_ravlen order by FQtyQR asc nulls first,FItemID";

// A new reel (the values the user keeps as $1, $2 ...); the server gives it
// its key.
extern const QByteArray kInsertReel;
// A changed reel (its values as for a new one, then its key).
extern const QByteArray kUpdateReel;
// A reel deleted; through the schema's function, since an engineer may not
// delete from the table itself (that right would let them lock it whole).
inline constexpr const char* kDeleteReel = "select t_ravlen_delete_reel($1)";

// Telling the other programs that reels or cables were added, changed or
// deleted: sent with every add, change and delete, and heard on the
// catalogue's own channel (one for each catalogue table of the database,
// named after it) once the change is committed. $1 is ChangeNotice's: the
// table changed, and the program that sent it, which does not need to hear
// of its own.
inline constexpr const char* kNotifyChange = "select pg_notify('ravlen_reels_'||'t_ravlen'::regclass::oid,$1)";
inline QByteArray ChangeNotice(const char* table, const QByteArray& token) {
    return QByteArray(table) + ' ' + token;
}
// What the watch on other programs' changes starts from: the catalogue's
// channel, whether the server only reads (a standby, which takes no LISTEN),
// and its session's process, which a connection pooler does not pass on as
// the connection's own.
inline constexpr const char* kReadWatchState =
    "select 'ravlen_reels_'||'t_ravlen'::regclass::oid,pg_is_in_recovery(),pg_backend_pid()";
// Whether reels or cables were added, changed or deleted since the last
// look, by anyone: the history keeps every such change (and no run's
// figures). The
// history's entries from $1 on (where the look before began to count; null
// at the first look), and those of the last ten minutes, where the next
// look begins to count: a change committed after a look, up to ten minutes
// after it was made, is counted by the next.
inline constexpr const char* kCheckHistory =
    "select now()-interval '10 minutes',count(*) filter(where FWhen>=$1::timestamptz),count(*) filter(where "
    "FWhen>=now()-interval '10 minutes') from t_ravlen_history where FWhen>=least($1::timestamptz,now()-interval "
    "'10 minutes')";

inline constexpr const char* kBegin = "begin";
inline constexpr const char* kCommit = "commit";
inline constexpr const char* kRollback = "rollback";

// The time limits of a transaction, sent with its first statement, each set
// only where nothing else set it (coil.server's options, the role or the
// database, the server's configuration): how long a statement waits for a
// lock another user holds, how long a statement may run, and how long the
// transaction may stand idle before the server ends the session (a program
// stopped in the middle of a run then no longer holds up the others). They
// hold for that transaction alone: behind a connection pooler the next
// transaction may run on another of the server's sessions, and this one may
// serve another program next.
inline constexpr const char* kTransactionLimits =
    "select set_config(d.name,d.setting,true) from (values('lock_timeout','5s'),('statement_timeout','60s'),"
    "('idle_in_transaction_session_timeout','60s')) as d(name,setting) join pg_settings as s on s.name=d.name "
    "where s.source='default'";

// What start-up checks: the database's encoding, and whether the catalogue's
// table and its schema's version are there; then that version.
inline constexpr const char* kReadCatalogueState = "select current_setting('server_encoding'),to_regclass('t_ravlen') "
                                                   "is not null,to_regclass('t_ravlen_version') is not null";
inline constexpr const char* kReadSchemaVersion = "select max(FVersion) from t_ravlen_version";
// What the program may write, read once the catalogue is found good: whether
// the server only reads (a hot standby), whether it makes this login's
// sessions read-only, the login, and whether it may store a run's figures,
// add a reel, change one, delete one, and keep the cables (add, change and
// delete them).
extern const QByteArray kReadAccess;

// Moving a catalogue file onto a server: how many reels are there already,
// which of the keys given ($1, an array) are taken, every column of the
// reels loaded at once, and the key a new reel gets set after the largest,
// unless the server would give a larger one already (keys other reels had,
// since deleted, are never given again) or there is no positive key at all.
inline constexpr const char* kCountReels = "select count(*) from t_ravlen";
inline constexpr const char* kTakenKeys =
    "select FItemID from t_ravlen where FItemID=any($1::bigint[]) order by FItemID";
extern const QByteArray kCopyReels;
inline constexpr const char* kFollowLargestKey =
    "select setval(s.seq,k.largest) from (select pg_get_serial_sequence('t_ravlen','fitemid')::regclass as seq) as "
    "s,(select max(FItemID) as largest from t_ravlen) as k where k.largest>coalesce(pg_sequence_last_value(s.seq),0)";

} // namespace ServerSql
