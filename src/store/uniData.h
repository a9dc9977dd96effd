#pragma once

#include "CatalogueConnection.h"
#include "CatalogueQuery.h"
#include "ReelRecord.h"

#include <QString>

#include <functional>

// The data container: the connection to the catalogue and the one statement
// object, both alive for the whole run, and the catalogue's operations. Every
// statement the program sends is one of these operations, run through Q1.
// Values come back as the store holds them; reading them as text or numbers
// in the user's settings is left to the windows.
class TfrmData {
public:
    TfrmData();
    ~TfrmData();
    TfrmData(const TfrmData&) = delete;
    TfrmData& operator=(const TfrmData&) = delete;

    CatalogueConnection CONN;
    CatalogueQuery Q1;

    // The connection text for the catalogue file at `path`.
    static QString ConnectionTextFor(const QString& path);
    // Closes the connection, gives it the text and opens it; raises ActionError
    // when the file cannot be opened as a catalogue.
    void OpenCatalogue(const QString& connectionText);

    // Every reel, in the store's own order.
    void ListReels(const std::function<void(const ReelRecord& reel)>& each);
    // One reel by its key text; every field null when no reel has the key.
    ReelRecord ReadReel(const QString& key);
    // One figure of a calculation run for the reel with the key.
    void StoreFigure(ReelFigure figure, const FieldValue& value, const QString& key);
    // Walks the reels by the stored length of the winding, shortest first, and
    // returns the key of the first that `takes` (given the reel's key and
    // stored length) accepts; 0 when none.
    using ReelTaker = std::function<bool(const FieldValue& key, const FieldValue& length)>;
    qint64 SelectByLength(WindingKind winding, const ReelTaker& takes);

    // A new reel; the store gives it its key.
    void InsertReel(const ReelValues& reel);
    // Stores the reel's values; false when no reel has the key any more
    // (deleted by other means), and nothing changed.
    bool UpdateReel(const QString& key, const ReelValues& reel);
    void DeleteReel(const QString& key);

    // The one write transaction of a calculation run (see CatalogueConnection).
    void BeginRun();
    // False when the store had already rolled the run back itself.
    bool CommitRun();
    bool InRun() const;

private:
    // The statement protocol: close Q1, clear it, give it the statement.
    void Use(const QString& statement);
    void BindReel(const ReelValues& reel);
};
