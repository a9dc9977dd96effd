#pragma once

#include "CableFields.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The cables of the catalogue (table t_ravlen_cable), as the catalogue file
// and a catalogue server each keep them beside the reels. Values come back
// as the store holds them. No two cables have one name: names are compared
// as CableNameKey compares them, inside the transaction that writes, so two
// engineers adding the same cable at once get it once and the other is told.
// A failing statement raises ActionError with the store's own words, and
// nothing of the write stays.
class CableCatalogue {
public:
    virtual ~CableCatalogue() = default;

    // Every cable with every field, in the store's own order.
    virtual std::vector<CableRecord> ListCables() = 0;
    // One cable; every field null when no cable has the key.
    virtual CableRecord ReadCable(qint64 key) = 0;

    // How a write of one cable went.
    enum class Saved {
        Done,
        NameTaken, // another cable has the name: nothing was written
        Gone,      // no cable has the key any more (another user deleted it)
    };
    // A new cable with the values of the record (its key is the store's).
    Saved InsertCable(const CableRecord& cable);
    // A cable's values changed.
    Saved UpdateCable(qint64 key, const CableRecord& cable);
    // False when no cable had the key.
    bool DeleteCable(qint64 key);

    // The cables of a file, all of them in one transaction: a name the
    // catalogue does not have is added; one it has is updated with the
    // file's values of the fields `given` (those the file has columns for;
    // its others stay as they were), or, without `updateTaken`, left as it
    // is. The names must differ among themselves.
    struct Imported {
        int added = 0;
        int updated = 0;
        int skipped = 0;
    };
    Imported ImportCables(const std::vector<CableRecord>& cables, bool updateTaken,
                          const QList<CableField>& given = AllValueFields());
    static QList<CableField> AllValueFields();

protected:
    // A write: key 0 with values adds a cable; a key with values changes
    // that cable, a key without values deletes it.
    struct CableChange {
        qint64 key = 0;
        std::optional<CableRecord> values;
    };
    using Decide = std::function<std::vector<CableChange>(const std::vector<CableRecord>& cables)>;
    // One transaction, which no other write of cables runs beside: every
    // cable read, then the changes `decide` makes of them written. For each
    // change, whether it found its cable (an addition always does).
    virtual std::vector<bool> Transact(const Decide& decide) = 0;
};
