#pragma once

#include <QString>
#include <QStringList>

// The statements the program sends to its catalogue, written out once as
// literal text: the tests compare what the program sends with these, never
// with the program's own constants, so that a changed statement shows.
namespace Pinned {

// The catalogue file's statements.
inline const QString kSelectAll = QStringLiteral("select * from t_ravlen");
inline const QString kSelectReel = QStringLiteral("select * from t_ravlen where FItemID=:key");
inline const QString kInsertReel =
    QStringLiteral("insert into t_ravlen(FName,FWJ,FNJ,FKD,FYL,FXS,FModelID,FPZ,FZZ,FKC)values(:FName,:FWJ,:FNJ,:FKD,:"
                   "FYL,:FXS,'0',:FPZ,:FZZ,:FKC)");
inline const QString kUpdateReel = QStringLiteral("Update t_ravlen set "
                                                  "FName=:FName,FWJ=:FWJ,FNJ=:FNJ,FKD=:FKD,FYL=:FYL,FXS=:FXS,FModelID='"
                                                  "0',FPZ=:FPZ,FZZ=:FZZ,FKC=:FKC where FItemID=:key");
// The same for a catalogue file made before the weights and the stock came, which may not be written.
inline const QString kInsertReelWithoutWeights = QStringLiteral(
    "insert into t_ravlen(FName,FWJ,FNJ,FKD,FYL,FXS,FModelID)values(:FName,:FWJ,:FNJ,:FKD,:FYL,:FXS,'0')");
inline const QString kUpdateReelWithoutWeights = QStringLiteral(
    "Update t_ravlen set FName=:FName,FWJ=:FWJ,FNJ=:FNJ,FKD=:FKD,FYL=:FYL,FXS=:FXS,FModelID='0' where FItemID=:key");
// The same for one made after the weights, before the stock came.
inline const QString kInsertReelWithoutStock =
    QStringLiteral("insert into t_ravlen(FName,FWJ,FNJ,FKD,FYL,FXS,FModelID,FPZ,FZZ)values(:FName,:FWJ,:FNJ,:FKD,:FYL,:"
                   "FXS,'0',:FPZ,:FZZ)");
inline const QString kUpdateReelWithoutStock = QStringLiteral("Update t_ravlen set "
                                                              "FName=:FName,FWJ=:FWJ,FNJ=:FNJ,FKD=:FKD,FYL=:FYL,FXS=:"
                                                              "FXS,FModelID='0',FPZ=:FPZ,FZZ=:FZZ where FItemID=:key");
// The columns a catalogue file has, read when it is opened.
inline const QString kTableColumns = QStringLiteral("select name from pragma_table_info('t_ravlen')");
inline const QString kDeleteReel = QStringLiteral("delete from t_ravlen where FItemID=:key");
inline const QString kStoreLayers = QStringLiteral("update t_ravlen set FCS=:value where FItemID=:key");
inline const QString kStoreTurns = QStringLiteral("update t_ravlen set FQS=:value where FItemID=:key");
inline const QString kStoreConservative = QStringLiteral("update t_ravlen set FQtyBS=:value where FItemID=:key");
inline const QString kStoreNested = QStringLiteral("update t_ravlen set FQtyQR=:value where FItemID=:key");
// Of reels of equal length, the smallest key first (on the server too).
inline const QString kSelectByConservative =
    QStringLiteral("select FItemID,FQtyBS,FQtyQR from t_ravlen order by FQtyBS ASC,FItemID");
inline const QString kSelectByNested =
    QStringLiteral("select FItemID,FQtyBS,FQtyQR from t_ravlen order by FQtyQR ASC,FItemID");
// A run's transaction on the file.
inline const QString kFileBegin = QStringLiteral("begin");
inline const QString kFileCommit = QStringLiteral("commit");

// What one reel of a calculation run costs on the file, in order: layers,
// turns, conservative length, then the nested length, which stores the
// layers and the conservative length again first.
inline QStringList FileStatementsPerReel() {
    return {kSelectReel, kStoreLayers, kSelectReel, kStoreTurns,        kSelectReel, kStoreConservative,
            kSelectReel, kStoreLayers, kSelectReel, kStoreConservative, kStoreNested};
}

// A catalogue server's statements.
inline const QString kServerBegin = QStringLiteral("begin");
inline const QString kServerCommit = QStringLiteral("commit");
inline const QString kServerRollback = QStringLiteral("rollback");
inline const QString kServerListReels =
    QStringLiteral("select FItemID,FName,FWJ,FNJ,FKD,FYL,FXS,FPZ,FZZ,FKC from t_ravlen order by FItemID");
inline const QString kServerReadReel =
    QStringLiteral("select FItemID,FName,FWJ,FNJ,FKD,FYL,FXS,FPZ,FZZ,FKC from t_ravlen where FItemID=$1");
// A run's start reads its reels without a lock; its end locks, in key order,
// and writes the reels whose figures change and that still have the winding
// values it read.
inline const QString kServerReadRunReels =
    QStringLiteral("select FItemID,FName,FWJ,FNJ,FKD,FYL,FXS,FPZ,FZZ,FKC from t_ravlen where FItemID=any($1::bigint[]) "
                   "order by FItemID");
inline const QString kServerStoreRunFigures = QStringLiteral(
    "with v as(select * from unnest($1::bigint[],$2::float8[],$3::float8[],$4::float8[],$5::float8[],$6::float8[],"
    "$7::float8[],$8::float8[],$9::float8[],$10::float8[]) as v(id,FWJ,FNJ,FKD,FYL,FXS,FCS,FQS,FQtyBS,FQtyQR)),w "
    "as(select t.FItemID,v.FCS,v.FQS,v.FQtyBS,v.FQtyQR from t_ravlen as t join v on t.FItemID=v.id "
    "where(t.FWJ,t.FNJ,t.FKD,t.FYL,t.FXS)is not distinct from(v.FWJ,v.FNJ,v.FKD,v.FYL,v.FXS)and(t.FCS,t.FQS,t.FQtyBS,"
    "t.FQtyQR)is distinct from(coalesce(v.FCS,t.FCS),coalesce(v.FQS,t.FQS),coalesce(v.FQtyBS,t.FQtyBS),coalesce(v."
    "FQtyQR,t.FQtyQR)) order by t.FItemID for no key update of t)update t_ravlen as t set FCS=coalesce(v.FCS,t.FCS),"
    "FQS=coalesce(v.FQS,t.FQS),FQtyBS=coalesce(v.FQtyBS,t.FQtyBS),FQtyQR=coalesce(v.FQtyQR,t.FQtyQR) from w as v where "
    "t.FItemID=v.FItemID");
inline const QString kServerSelectByConservative =
    QStringLiteral("select FItemID,FQtyBS,FQtyQR from t_ravlen order by FQtyBS asc nulls first,FItemID");
inline const QString kServerSelectByNested =
    QStringLiteral("select FItemID,FQtyBS,FQtyQR from t_ravlen order by FQtyQR asc nulls first,FItemID");
inline const QString kServerInsertReel = QStringLiteral(
    "insert into t_ravlen(FName,FWJ,FNJ,FKD,FYL,FXS,FModelID,FPZ,FZZ,FKC)values($1,$2,$3,$4,$5,$6,'0',$7,$8,$9)");
inline const QString kServerUpdateReel = QStringLiteral(
    "update t_ravlen set FName=$1,FWJ=$2,FNJ=$3,FKD=$4,FYL=$5,FXS=$6,FModelID='0',FPZ=$7,FZZ=$8,FKC=$9 where "
    "FItemID=$10");
inline const QString kServerDeleteReel = QStringLiteral("select t_ravlen_delete_reel($1)");
// Sent with each of the three: the other programs hear of it on the
// catalogue's channel once it is committed.
inline const QString kServerNotifyChange =
    QStringLiteral("select pg_notify('ravlen_reels_'||'t_ravlen'::regclass::oid,$1)");
// The watch on others' changes: where it starts from, and its look at the history.
inline const QString kServerReadWatchState =
    QStringLiteral("select 'ravlen_reels_'||'t_ravlen'::regclass::oid,pg_is_in_recovery(),pg_backend_pid()");
inline const QString kServerCheckHistory = QStringLiteral(
    "select now()-interval '10 minutes',count(*) filter(where FWhen>=$1::timestamptz),count(*) filter(where "
    "FWhen>=now()-interval '10 minutes') from t_ravlen_history where FWhen>=least($1::timestamptz,now()-interval "
    "'10 minutes')");
// A transaction's time limits, where nothing else set them, with its first
// statement.
inline const QString kServerTransactionLimits = QStringLiteral(
    "select set_config(d.name,d.setting,true) from (values('lock_timeout','5s'),('statement_timeout','60s'),"
    "('idle_in_transaction_session_timeout','60s')) as d(name,setting) join pg_settings as s on s.name=d.name "
    "where s.source='default'");
// Start-up's check of the catalogue.
inline const QString kServerReadCatalogueState =
    QStringLiteral("select current_setting('server_encoding'),to_regclass('t_ravlen') is not "
                   "null,to_regclass('t_ravlen_version') is not null");
inline const QString kServerReadSchemaVersion = QStringLiteral("select max(FVersion) from t_ravlen_version");
// What the program may write: a standby, read-only sessions, the login, and
// its rights to store figures, add, change and delete reels, and keep cables.
inline const QString kServerReadAccess = QStringLiteral(
    "select pg_is_in_recovery(),current_setting('transaction_read_only')='on',session_user,"
    "has_column_privilege('t_ravlen','fcs','UPDATE') and has_column_privilege('t_ravlen','fqs','UPDATE') and "
    "has_column_privilege('t_ravlen','fqtybs','UPDATE') and has_column_privilege('t_ravlen','fqtyqr','UPDATE'),"
    "has_column_privilege('t_ravlen','fname','INSERT') and has_column_privilege('t_ravlen','fwj','INSERT') and "
    "has_column_privilege('t_ravlen','fnj','INSERT') and has_column_privilege('t_ravlen','fkd','INSERT') and "
    "has_column_privilege('t_ravlen','fyl','INSERT') and has_column_privilege('t_ravlen','fxs','INSERT') and "
    "has_column_privilege('t_ravlen','fmodelid','INSERT') and has_column_privilege('t_ravlen','fpz','INSERT') and "
    "has_column_privilege('t_ravlen','fzz','INSERT') and has_column_privilege('t_ravlen','fkc','INSERT'),"
    "has_column_privilege('t_ravlen','fname','UPDATE') and has_column_privilege('t_ravlen','fwj','UPDATE') and "
    "has_column_privilege('t_ravlen','fnj','UPDATE') and has_column_privilege('t_ravlen','fkd','UPDATE') and "
    "has_column_privilege('t_ravlen','fyl','UPDATE') and has_column_privilege('t_ravlen','fxs','UPDATE') and "
    "has_column_privilege('t_ravlen','fmodelid','UPDATE') and has_column_privilege('t_ravlen','fpz','UPDATE') and "
    "has_column_privilege('t_ravlen','fzz','UPDATE') and has_column_privilege('t_ravlen','fkc','UPDATE'),"
    "has_function_privilege('t_ravlen_delete_reel(bigint)','EXECUTE'),"
    "has_column_privilege('t_ravlen_cable','fname','INSERT') and "
    "has_column_privilege('t_ravlen_cable','fname','UPDATE') "
    "and has_column_privilege('t_ravlen_cable','fwj','INSERT') and "
    "has_column_privilege('t_ravlen_cable','fwj','UPDATE') "
    "and has_column_privilege('t_ravlen_cable','fdz','INSERT') and "
    "has_column_privilege('t_ravlen_cable','fdz','UPDATE') "
    "and has_column_privilege('t_ravlen_cable','flx','INSERT') and "
    "has_column_privilege('t_ravlen_cable','flx','UPDATE') "
    "and has_column_privilege('t_ravlen_cable','fbz','INSERT') and "
    "has_column_privilege('t_ravlen_cable','fbz','UPDATE') "
    "and has_function_privilege('t_ravlen_delete_cable(bigint)','EXECUTE')");
// A catalogue file moved onto a server.
inline const QString kServerCountReels = QStringLiteral("select count(*) from t_ravlen");
inline const QString kServerTakenKeys =
    QStringLiteral("select FItemID from t_ravlen where FItemID=any($1::bigint[]) order by FItemID");
inline const QString kServerCopyReels =
    QStringLiteral("copy t_ravlen(FItemID,FName,FWJ,FNJ,FKD,FYL,FXS,FModelID,FCS,FQS,FQtyBS,FQtyQR,FPZ,FZZ,FKC)from "
                   "stdin");
// The next key after the largest copied, never back to one given before.
inline const QString kServerFollowLargestKey = QStringLiteral(
    "select setval(s.seq,k.largest) from (select pg_get_serial_sequence('t_ravlen','fitemid')::regclass as seq) as "
    "s,(select max(FItemID) as largest from t_ravlen) as k where k.largest>coalesce(pg_sequence_last_value(s.seq),0)");

} // namespace Pinned
