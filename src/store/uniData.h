#pragma once

#include "CatalogueConnection.h"
#include "CatalogueQuery.h"
#include "CatalogueStore.h"
#include "FileCatalogue.h"
#include "ServerConnection.h"

#include <QString>

#include <memory>

class ServerCatalogue;

// The data container: the connection to the catalogue file and the one
// statement object, both alive for the whole run, and the catalogue's
// operations. They go to the catalogue file beside the program or, where the
// plant keeps its catalogue on a server, to that server. Values come back as
// the store holds them; reading them as text or numbers in the user's
// settings is left to the windows.
class TfrmData : public CatalogueStore {
public:
    TfrmData();
    ~TfrmData() override;
    TfrmData(const TfrmData&) = delete;
    TfrmData& operator=(const TfrmData&) = delete;

    CatalogueConnection CONN;
    CatalogueQuery Q1;

    // The catalogue file: the connection text for the file at `path`, and
    // opening it (closed first). Raises ActionError when the file cannot be
    // opened as a catalogue.
    static QString ConnectionTextFor(const QString& path);
    void OpenCatalogue(const QString& connectionText);

    // A catalogue server: the libpq connection string kept in the text file
    // at `path` (raises ActionError when it cannot be read or holds a
    // password), and connecting to the server (raises ActionError with the
    // server's reason). From then on every operation goes to the server.
    static QString ReadServerFile(const QString& path);
    void OpenServer(const QString& connectionString);
    bool OnServer() const { return m_server != nullptr; }
    // The connection to the server, for tests and measurements.
    ServerConnection& Server() { return m_serverConnection; }

    void ListReels(const std::function<void(const ReelRecord& reel)>& each) override;
    ReelRecord ReadReel(const QString& key) override;
    StoredDimensions ReadDimensions(const QString& key) override;
    void StoreFigure(ReelFigure figure, const FieldValue& value, const QString& key) override;
    qint64 SelectByLength(WindingKind winding, const ReelTaker& takes) override;
    void InsertReel(const ReelValues& reel) override;
    bool UpdateReel(const QString& key, const ReelValues& reel) override;
    void DeleteReel(const QString& key) override;
    void BeginRun(const QStringList& keys) override;
    bool CommitRun() override;
    bool InRun() const override;

private:
    FileCatalogue m_file;
    ServerConnection m_serverConnection;
    std::unique_ptr<ServerCatalogue> m_server;
    CatalogueStore* m_store = &m_file;
};
