#include "uniData.h"

#include "ActionError.h"
#include "ServerCatalogue.h"

#include <QAtomicInt>
#include <QFile>

namespace {

// Each container gets a connection name of its own, so tests can open
// several catalogues one after another in one process.
QString NewConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("ravlen-catalogue-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

TfrmData::TfrmData() : CONN(NewConnectionName()), Q1(CONN), m_file(CONN, Q1) {}

TfrmData::~TfrmData() {
    Q1.Reset();
    CONN.Close();
}

QString TfrmData::ConnectionTextFor(const QString& path) {
    return CatalogueConnection::ConnectionTextFor(path);
}

void TfrmData::OpenCatalogue(const QString& connectionText) {
    CONN.Close();
    CONN.SetConnectionText(connectionText);
    CONN.Open();
}

QString TfrmData::ReadServerFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ActionError(path + QStringLiteral(": ") + file.errorString());
    // one connection string; lines starting with # say what it is for
    QString text;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.trimmed().startsWith('#'))
            text += QString::fromUtf8(line) + u' ';
    }
    return ServerConnection::CompleteConnectionText(text);
}

void TfrmData::OpenServer(const QString& connectionString) {
    m_serverConnection.Open(connectionString);
    m_server = std::make_unique<ServerCatalogue>(m_serverConnection);
    m_store = m_server.get();
}

void TfrmData::ListReels(const std::function<void(const ReelRecord& reel)>& each) {
    m_store->ListReels(each);
}

ReelRecord TfrmData::ReadReel(const QString& key) {
    return m_store->ReadReel(key);
}

StoredDimensions TfrmData::ReadDimensions(const QString& key) {
    return m_store->ReadDimensions(key);
}

void TfrmData::StoreFigure(ReelFigure figure, const FieldValue& value, const QString& key) {
    m_store->StoreFigure(figure, value, key);
}

qint64 TfrmData::SelectByLength(WindingKind winding, const ReelTaker& takes) {
    return m_store->SelectByLength(winding, takes);
}

void TfrmData::InsertReel(const ReelValues& reel) {
    m_store->InsertReel(reel);
}

bool TfrmData::UpdateReel(const QString& key, const ReelValues& reel) {
    return m_store->UpdateReel(key, reel);
}

void TfrmData::DeleteReel(const QString& key) {
    m_store->DeleteReel(key);
}

void TfrmData::BeginRun(const QStringList& keys) {
    m_store->BeginRun(keys);
}

bool TfrmData::CommitRun() {
    return m_store->CommitRun();
}

bool TfrmData::InRun() const {
    return m_store->InRun();
}
