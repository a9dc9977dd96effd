#include "uniData.h"

#include "ActionError.h"
#include "CatalogueFiles.h"
#include "ServerCables.h"
#include "ServerCatalogue.h"
#include "ServerCatalogueCheck.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Each container gets a connection name of its own, so tests can open
// several catalogues one after another in one process.
QString NewConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("ravlen-catalogue-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

TfrmData::TfrmData() : CONN(NewConnectionName()), Q1(CONN), m_file(CONN, Q1), m_fileCables(CONN, Q1) {}

TfrmData::~TfrmData() {
    Q1.Reset();
    CONN.Close();
}

CatalogueOpening TfrmData::OpenIn(const QString& folder) {
    const QDir dir(folder);
    m_dbPath = QDir::toNativeSeparators(dir.filePath(CatalogueFiles::kCatalogue));
    const QString serverPath = dir.filePath(CatalogueFiles::kServer);
    if (QFileInfo(serverPath).isFile()) {
        // the plant's catalogue on its server; the file is not looked at
        try {
            OpenServer(ReadServerFile(serverPath));
        } catch (const ActionError& error) {
            return {CatalogueOpening::Outcome::ServerFailed, error.text()};
        }
        return {};
    }
    if (!QFileInfo(m_dbPath).isFile()) // a folder of that name is no catalogue either
        return {CatalogueOpening::Outcome::FileMissing, {}};
    m_connText = ConnectionTextFor(m_dbPath);
    try {
        OpenCatalogue(m_connText);
    } catch (const ActionError& error) {
        return {CatalogueOpening::Outcome::FileFailed, error.text()};
    }
    return {};
}

QString TfrmData::ConnectionTextFor(const QString& path) {
    return CatalogueConnection::ConnectionTextFor(path);
}

void TfrmData::OpenCatalogue(const QString& connectionText) {
    CONN.Close();
    CONN.SetConnectionText(connectionText);
    CONN.Open();
    m_file.Adopt();
}

ServerSettings TfrmData::ReadServerFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ActionError(path + QStringLiteral(": ") + file.errorString());
    // one connection string; lines starting with # say what it is for
    QString text;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.trimmed().startsWith('#'))
            text += QString::fromUtf8(line) + u' ';
    }
    return ServerSettings::FromText(text);
}

void TfrmData::OpenServer(const ServerSettings& settings) {
    m_serverConnection.Open(settings);
    CatalogueAccess access;
    try {
        CheckServerCatalogue(m_serverConnection);
        access = ReadServerAccess(m_serverConnection);
    } catch (const ActionError&) {
        m_serverConnection.Close();
        throw;
    }
    m_server = std::make_unique<ServerCatalogue>(m_serverConnection);
    m_server->SetAccess(access);
    m_serverCables = std::make_unique<ServerCables>(m_serverConnection, m_server->Token());
    m_store = m_server.get();
    m_serverSettings = settings;
}

std::unique_ptr<CatalogueWatch> TfrmData::WatchServer(CatalogueWatch::Changed changed) const {
    if (!m_server || !m_serverSettings || m_serverConnection.AskedPassphrase())
        return nullptr;
    return std::make_unique<CatalogueWatch>(m_serverSettings->WithProgram("ravlen-watch"), m_server->Token(),
                                            std::move(changed));
}

CableCatalogue* TfrmData::Cables() {
    if (m_server)
        return m_serverCables.get();
    return m_file.KeepsCables() ? &m_fileCables : nullptr;
}
