#pragma once

#include "ReelRecord.h"

#include <QString>
#include <QStringList>

#include <QList>

#include <functional>
#include <utility>

// What this program may write to the catalogue, and what keeps it from the
// rest. A catalogue it may not store figures in still lists its reels, and
// its runs and selections work in memory, stored nowhere.
struct CatalogueAccess {
    enum class Limit {
        None,
        ReadOnlyFile,     // a catalogue file this user may only read
        Standby,          // a server that only reads (a hot standby replica)
        ReadOnlySessions, // the server makes the login's sessions read-only
        Rights,           // the login lacks rights on the catalogue
    };
    Limit limit = Limit::None;
    bool storesFigures = true;
    bool addsReels = true;
    bool changesReels = true;
    bool deletesReels = true;
    bool keepsCables = true; // adds, changes and deletes cables
    // the catalogue file's path, or the login on the server
    QString who;
    // the store's own words for what keeps it from writing, where it has
    // them: for a file, what the user may do about it
    QString reason;

    bool WritesAll() const { return storesFigures && addsReels && changesReels && deletesReels && keepsCables; }
    bool ReadOnly() const { return !storesFigures && !addsReels && !changesReels && !deletesReels && !keepsCables; }
};

// Decides, for a reel's key and its stored length, whether a selection takes it.
using ReelTaker = std::function<bool(const FieldValue& key, const FieldValue& length)>;

// The catalogue's operations, as the catalogue file and a catalogue server
// each carry them out. Values come back as the store holds them. A failing
// operation raises ActionError with the store's own words.
class CatalogueStore {
public:
    virtual ~CatalogueStore() = default;

    // Every reel with the fields the grid lists, in the store's own order.
    virtual void ListReels(const std::function<void(const ReelRecord& reel)>& each) = 0;
    // One reel by its key text, with the fields asked for; every field null
    // when no reel has the key.
    virtual ReelRecord ReadReel(const QString& key, ReelFieldSet fields = kListedFields) = 0;
    // One figure of a calculation run (a field of kFigureFields) for the reel
    // with the key.
    virtual void StoreFigure(ReelField figure, const FieldValue& value, const QString& key) = 0;
    // Walks the reels by the stored length of the winding, shortest first (a
    // reel without one first, of equal lengths the smallest key first), and
    // returns the key of the first that `takes` accepts; 0 when none. Inside
    // a run, the lengths are the run's own: on a server only the run's reels
    // are walked, by the figures the run holds, without a statement.
    virtual qint64 SelectByLength(WindingKind winding, const ReelTaker& takes) = 0;

    // A new reel, or a changed one, with the values the user keeps
    // (kEditorFields of the record).
    virtual void InsertReel(const ReelRecord& reel) = 0;
    // False when no reel has the key any more: nothing changed.
    virtual bool UpdateReel(const QString& key, const ReelRecord& reel) = 0;
    virtual void DeleteReel(const QString& key) = 0;
    // Reels added, and reels changed by key, in one transaction: every one
    // of them, or, when one fails, none. Returns how many of the changed
    // reels were there to change (another user may have deleted some).
    using ChangedReel = std::pair<QString, ReelRecord>;
    virtual int StoreReels(const QList<ReelRecord>& added, const QList<ChangedReel>& changed) = 0;

    // A calculation run (or a selection, with the run it makes): one
    // transaction over the reels with the given keys, the grid's. Reading a
    // reel, storing a figure and selecting by length take part in it.
    virtual void BeginRun(const QStringList& keys) = 0;
    // Makes the run's figures stay. False when there was nothing left to
    // keep, because the store had already undone the run itself.
    virtual bool CommitRun() = 0;
    virtual bool InRun() const = 0;

    // Called with every statement before it is sent, a transaction's begin
    // and commit among them; for tests and diagnostics.
    using Trace = std::function<void(const QString& statement)>;
    virtual void SetTrace(Trace trace) = 0;

    // The fields this catalogue keeps: all of them but where a catalogue
    // file made before some columns came cannot be given them.
    virtual ReelFieldSet Fields() const = 0;

    // What the program may write, as found when the catalogue was opened.
    virtual CatalogueAccess Access() const { return {}; }
};
