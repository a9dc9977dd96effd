#pragma once

#include <QString>

// The statements the program sends about its cables, written out once as
// literal text (as PinnedStatements.h does for the reels).
namespace PinnedCables {

// The catalogue file's.
inline const QString kList = QStringLiteral("select FItemID,FName,FWJ,FDZ,FLX,FBZ from t_ravlen_cable");
inline const QString kRead =
    QStringLiteral("select FItemID,FName,FWJ,FDZ,FLX,FBZ from t_ravlen_cable where FItemID=:key");
inline const QString kInsert =
    QStringLiteral("insert into t_ravlen_cable(FName,FWJ,FDZ,FLX,FBZ)values(:FName,:FWJ,:FDZ,:FLX,:FBZ)");
inline const QString kUpdate =
    QStringLiteral("update t_ravlen_cable set FName=:FName,FWJ=:FWJ,FDZ=:FDZ,FLX=:FLX,FBZ=:FBZ where FItemID=:key");
inline const QString kDelete = QStringLiteral("delete from t_ravlen_cable where FItemID=:key");
inline const QString kTableThere =
    QStringLiteral("select count(*) as n from sqlite_master where type='table' and name='t_ravlen_cable'");

// A catalogue server's.
inline const QString kServerList =
    QStringLiteral("select FItemID,FName,FWJ,FDZ,FLX,FBZ from t_ravlen_cable order by FItemID");
inline const QString kServerRead =
    QStringLiteral("select FItemID,FName,FWJ,FDZ,FLX,FBZ from t_ravlen_cable where FItemID=$1");
inline const QString kServerNames = QStringLiteral("select FItemID,FName from t_ravlen_cable");
inline const QString kServerInsert =
    QStringLiteral("insert into t_ravlen_cable(FName,FWJ,FDZ,FLX,FBZ)values($1,$2,$3,$4,$5)");
inline const QString kServerUpdate =
    QStringLiteral("update t_ravlen_cable set FName=$1,FWJ=$2,FDZ=$3,FLX=$4,FBZ=$5 where FItemID=$6");
inline const QString kServerDelete = QStringLiteral("select t_ravlen_delete_cable($1)");
inline const QString kServerLock =
    QStringLiteral("select pg_advisory_xact_lock('t_ravlen_cable'::regclass::oid::bigint)");

// A catalogue file's cables moved onto a server.
inline const QString kServerCount = QStringLiteral("select count(*) from t_ravlen_cable");
inline const QString kServerCopy = QStringLiteral("copy t_ravlen_cable(FItemID,FName,FWJ,FDZ,FLX,FBZ)from stdin");
inline const QString kServerCopyWithoutKeys = QStringLiteral("copy t_ravlen_cable(FName,FWJ,FDZ,FLX,FBZ)from stdin");
inline const QString kServerFollowLargestKey = QStringLiteral(
    "select setval(s.seq,k.largest) from (select pg_get_serial_sequence('t_ravlen_cable','fitemid')::regclass as seq) "
    "as s,(select max(FItemID) as largest from t_ravlen_cable) as k where "
    "k.largest>coalesce(pg_sequence_last_value(s.seq),0)");

} // namespace PinnedCables
