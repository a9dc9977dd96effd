#pragma once

#include "CableCatalogue.h"
#include "CatalogueConnection.h"
#include "CatalogueQuery.h"
#include "CatalogueStore.h"
#include "CatalogueWatch.h"
#include "FileCables.h"
#include "FileCatalogue.h"
#include "ServerConnection.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ServerCables;
class ServerCatalogue;

// How opening the catalogue went.
struct CatalogueOpening {
    enum class Outcome {
        Opened,
        FileMissing,  // no catalogue file, and no server named
        FileFailed,   // the file is no catalogue the store can open
        ServerFailed, // the server named cannot be used; `reason` says why
    };
    Outcome outcome = Outcome::Opened;
    QString reason; // the store's or the server's own words
};

// The data container: the connection to the catalogue file and the one
// statement object, both alive for the whole run, and the catalogue they
// serve. The catalogue is the file beside the program or, where the plant
// keeps it on a server, that server; either way the program reaches it
// through Store(). Values come back as the store holds them; reading them as
// text or numbers in the user's settings is left to the windows.
class TfrmData {
public:
    TfrmData();
    ~TfrmData();
    TfrmData(const TfrmData&) = delete;
    TfrmData& operator=(const TfrmData&) = delete;

    CatalogueConnection CONN;
    CatalogueQuery Q1;

    // Finds the catalogue in `folder` (the program's own) and opens it: the
    // server its file coil.server names, where that file is there; otherwise
    // the catalogue file coil.mdb, which is never created.
    CatalogueOpening OpenIn(const QString& folder);

    // The catalogue file: the connection text for the file at `path`, and
    // opening it (closed first). Raises ActionError when the file cannot be
    // opened as a catalogue.
    static QString ConnectionTextFor(const QString& path);
    void OpenCatalogue(const QString& connectionText);

    // A catalogue server: the settings of the libpq connection string kept
    // in the text file at `path` (raises ActionError when it cannot be read
    // or holds a password), and connecting to the server, whose catalogue
    // must be one this program works with (raises ActionError with the
    // server's reason, or with what is wrong with the catalogue). From then
    // on the catalogue is on the server.
    static ServerSettings ReadServerFile(const QString& path);
    void OpenServer(const ServerSettings& settings);
    bool OnServer() const { return m_server != nullptr; }
    // The connection to the server: for the window (its busy cursor, its
    // encryption), tests and measurements.
    ServerConnection& Server() { return m_serverConnection; }
    // Told when a statement waits long for another user, on either store
    // (the window's busy cursor).
    void SetWaitSignal(const std::function<void(bool waiting)>& signal) {
        CONN.SetWaitSignal(signal);
        m_serverConnection.SetWaitSignal(signal);
    }

    // On a server: a watch for reels other programs (or anyone) add, change
    // or delete, which calls `changed` on a thread of its own. None where
    // connecting asked for a client key's passphrase: a second connection
    // would have to ask the user again.
    std::unique_ptr<CatalogueWatch> WatchServer(CatalogueWatch::Changed changed) const;

    // The catalogue file looked for by OpenIn, and its connection text.
    const QString& DbPath() const { return m_dbPath; }
    const QString& ConnText() const { return m_connText; }

    CatalogueStore& Store() { return *m_store; }
    // The catalogue's cables; none where a catalogue file made before they
    // came may not be written.
    CableCatalogue* Cables();

private:
    FileCatalogue m_file;
    FileCables m_fileCables;
    ServerConnection m_serverConnection;
    std::unique_ptr<ServerCatalogue> m_server;
    std::unique_ptr<ServerCables> m_serverCables;
    CatalogueStore* m_store = &m_file;
    std::optional<ServerSettings> m_serverSettings;
    QString m_dbPath;
    QString m_connText;
};
