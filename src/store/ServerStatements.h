#pragma once

// Every statement the program sends to a catalogue server (PostgreSQL).
// Values go as the numbered parameters $1, $2 ...
namespace ServerSql {

// The reels, in key order (the order a catalogue file lists them in).
inline constexpr const char* kListReels = "select FItemID,FName,FWJ,FNJ,FKD,FYL,FXS from t_ravlen order by FItemID";
// One reel by key ($1).
inline constexpr const char* kReadReel = "select FItemID,FName,FWJ,FNJ,FKD,FYL,FXS from t_ravlen where FItemID=$1";

// The start of a run: the reels of the grid ($1, an array of keys) read at
// once and locked until the run ends, always in key order, so that two runs
// never wait for each other in a circle.
inline constexpr const char* kLockRunReels = "select FItemID,FName,FWJ,FNJ,FKD,FYL,FXS from t_ravlen "
                                             "where FItemID=any($1::bigint[]) order by FItemID for update";
// The figures of a run in one statement: keys ($1) and the four figures
// ($2 to $5) as arrays; a figure a reel did not get is null and stays as it was.
inline constexpr const char* kStoreRunFigures =
    "update t_ravlen as t set FCS=coalesce(v.cs,t.FCS),FQS=coalesce(v.qs,t.FQS),"
    "FQtyBS=coalesce(v.bs,t.FQtyBS),FQtyQR=coalesce(v.qr,t.FQtyQR) "
    "from unnest($1::bigint[],$2::float8[],$3::float8[],$4::float8[],$5::float8[]) as v(id,cs,qs,bs,qr) "
    "where t.FItemID=v.id";

// Every reel with its stored lengths, shortest first; a reel without one
// first, as a catalogue file puts it.
inline constexpr const char* kSelectByLengthConservative =
    "select FItemID,FQtyBS,FQtyQR from t_ravlen order by FQtyBS asc nulls first";
inline constexpr const char* kSelectByLengthNested =
    "select FItemID,FQtyBS,FQtyQR from t_ravlen order by FQtyQR asc nulls first";

// A new reel ($1 name, $2 to $6 the values); the server gives it its key.
inline constexpr const char* kInsertReel =
    "insert into t_ravlen(FName,FWJ,FNJ,FKD,FYL,FXS,FModelID)values($1,$2,$3,$4,$5,$6,'0')";
// A changed reel ($1 to $6 as above, $7 its key).
inline constexpr const char* kUpdateReel =
    "update t_ravlen set FName=$1,FWJ=$2,FNJ=$3,FKD=$4,FYL=$5,FXS=$6,FModelID='0' where FItemID=$7";
inline constexpr const char* kDeleteReel = "delete from t_ravlen where FItemID=$1";

inline constexpr const char* kBegin = "begin";
inline constexpr const char* kCommit = "commit";
inline constexpr const char* kRollback = "rollback";

} // namespace ServerSql
