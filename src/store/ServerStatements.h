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
// once and locked until the run ends, always in key order, so that two runs
// never wait for each other in a circle.
extern const QByteArray kLockRunReels;
// The figures of a run in one statement: the keys ($1) and each figure ($2
// on) as arrays; a figure a reel did not get is null and stays as it was.
extern const QByteArray kStoreRunFigures;

// Every reel with its stored lengths, shortest first; a reel without one
// first, as a catalogue file puts it.
inline constexpr const char* kSelectByLengthConservative =
    "select FItemID,FQtyBS,FQtyQR from t_ravlen order by FQtyBS asc nulls first";
inline constexpr const char* kSelectByLengthNested =
    "select FItemID,FQtyBS,FQtyQR from t_ravlen order by FQtyQR asc nulls first";

// A new reel (the values the user keeps as $1, $2 ...); the server gives it
// its key.
extern const QByteArray kInsertReel;
// A changed reel (its values as for a new one, then its key).
extern const QByteArray kUpdateReel;
inline constexpr const char* kDeleteReel = "delete from t_ravlen where FItemID=$1";

inline constexpr const char* kBegin = "begin";
inline constexpr const char* kCommit = "commit";
inline constexpr const char* kRollback = "rollback";

} // namespace ServerSql
