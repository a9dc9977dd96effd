#include "CatalogueFixture.h"

#include "ServerSchema.h"
#include "ServerSettings.h"
#include "SqlScript.h"
#include "uniData.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString NextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("fixture-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString TestServer() {
    return qEnvironmentVariable("RAVLEN_TEST_SERVER");
}

QString ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture: cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

} // namespace

bool CatalogueFixture::OnServer() {
    return qEnvironmentVariable("RAVLEN_TEST_BACKEND") == QLatin1String("server");
}

QString CatalogueFixture::ServerUnavailable() {
    return OnServer() ? ServerSchema::Unavailable(TestServer()) : QString();
}

QString CatalogueFixture::WhyNoServer() {
    if (!OnServer())
        return QStringLiteral("a run against a catalogue server (RAVLEN_TEST_BACKEND=server)");
    return ServerUnavailable();
}

CatalogueFixture::CatalogueFixture(bool withSchema) : m_connection(NextConnectionName()) {
    if (!withSchema)
        return;
    if (OnServer()) {
        m_server = std::make_unique<ServerSchema>(TestServer());
        m_server->Exec(ReadFile(ServerSchemaPath()));
        WriteServerFile(ServerConnectionString());
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(DbPath());
    if (!db.open())
        qFatal("fixture: cannot create %s", qPrintable(DbPath()));
    QString error;
    if (!RunSqlScriptFile(db, SchemaPath(), &error))
        qFatal("fixture: %s", qPrintable(error));
}

CatalogueFixture::~CatalogueFixture() {
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

QString CatalogueFixture::SchemaPath() {
    return QStringLiteral(RAVLEN_DATA_DIR "/schema.sql");
}

void CatalogueFixture::Open(TfrmData& data) const {
    if (m_server)
        data.OpenServer(ServerSettings::FromText(ServerConnectionString()));
    else
        data.OpenCatalogue(TfrmData::ConnectionTextFor(DbPath()));
}

QString CatalogueFixture::ServerSchemaPath() {
    return QStringLiteral(RAVLEN_DATA_DIR "/schema-postgresql.sql");
}

QString CatalogueFixture::SampleReelsPath() {
    return QStringLiteral(RAVLEN_DATA_DIR "/sample_reels.sql");
}

void CatalogueFixture::UseTableWithoutWeights() {
    Exec(QStringLiteral("drop table t_ravlen"));
    Exec(QStringLiteral("CREATE TABLE t_ravlen (FItemID INTEGER PRIMARY KEY AUTOINCREMENT CHECK (FItemID <> 0), "
                        "FName TEXT, FWJ REAL, FNJ REAL, FKD REAL, FYL REAL, FXS REAL, FModelID TEXT, "
                        "FCS REAL, FQS REAL, FQtyBS REAL, FQtyQR REAL)"));
}

void CatalogueFixture::UseTableWithoutStock() {
    Exec(QStringLiteral("drop table t_ravlen"));
    Exec(QStringLiteral("CREATE TABLE t_ravlen (FItemID INTEGER PRIMARY KEY AUTOINCREMENT CHECK (FItemID <> 0), "
                        "FName TEXT, FWJ REAL, FNJ REAL, FKD REAL, FYL REAL, FXS REAL, FModelID TEXT, "
                        "FCS REAL, FQS REAL, FQtyBS REAL, FQtyQR REAL, FPZ REAL, FZZ REAL)"));
}

QStringList CatalogueFixture::Columns() {
    QSqlQuery query(Db());
    QStringList columns;
    if (!query.exec(QStringLiteral("select name from pragma_table_info('t_ravlen')")))
        qFatal("fixture: %s", qPrintable(query.lastError().text()));
    while (query.next())
        columns << query.value(0).toString().toLower();
    return columns;
}

QString CatalogueFixture::DbPath() const {
    return QDir(m_dir.path()).filePath(QStringLiteral("coil.mdb"));
}

QString CatalogueFixture::UserSettingsDir() const {
    return QDir(m_dir.path()).filePath(QStringLiteral("user-settings"));
}

QString CatalogueFixture::ServerConnectionString(const QString& settings) const {
    return m_server ? m_server->ConnectionString(settings) : QString();
}

QString CatalogueFixture::ServerSchemaName() const {
    return m_server ? m_server->Schema() : QString();
}

void CatalogueFixture::WriteServerFile(const QString& text) {
    QFile server(QDir(m_dir.path()).filePath(QStringLiteral("coil.server")));
    if (!server.open(QIODevice::WriteOnly | QIODevice::Truncate) || server.write(text.toUtf8() + '\n') < 0)
        qFatal("fixture: cannot write coil.server");
}

QString CatalogueFixture::MissingTableText() const {
    return OnServer() ? QStringLiteral("relation \"t_ravlen\" does not exist")
                      : QStringLiteral("no such table: t_ravlen");
}

QSqlDatabase CatalogueFixture::Db() {
    if (!QSqlDatabase::contains(m_connection)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(DbPath());
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.isOpen())
        qFatal("fixture: cannot open %s", qPrintable(DbPath()));
    return db;
}

namespace {

QVariant VariantOf(const FieldValue& value) {
    switch (value.type()) {
    case FieldValue::Type::Null:
        return {};
    case FieldValue::Type::Integer:
        return value.integer();
    case FieldValue::Type::Float:
        return value.number();
    case FieldValue::Type::Text:
        break;
    }
    return value.text();
}

} // namespace

qint64 CatalogueFixture::InsertRow(const QString& table, const QList<std::pair<const char*, FieldValue>>& values,
                                   QStringList columns, QStringList markers) {
    QVariantList bound;
    for (const auto& [column, value] : values) {
        if (value.isNull())
            continue; // null, as the table gives a new row
        columns << QString::fromLatin1(column);
        bound << VariantOf(value);
        markers << (m_server ? QStringLiteral("$%1").arg(bound.size()) : QStringLiteral("?"));
    }
    const QString insert =
        QStringLiteral("insert into %1(%2) values(%3)").arg(table, columns.join(u','), markers.join(u','));
    if (m_server)
        return m_server->Query(insert + QStringLiteral(" returning FItemID"), bound)
            .values.first()
            .first()
            .toLongLong();
    QSqlQuery query(Db());
    query.prepare(insert);
    for (const QVariant& value : bound)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("fixture: insert failed: %s", qPrintable(query.lastError().text()));
    return query.lastInsertId().toLongLong();
}

qint64 CatalogueFixture::AddReel(const ReelRecord& reel) {
    QList<std::pair<const char*, FieldValue>> values;
    kEditorFields.ForEach([&](ReelField field) { values.append({FieldName(field), reel[field]}); });
    return InsertRow(QStringLiteral("t_ravlen"), values, {QStringLiteral("FModelID")}, {QStringLiteral("'0'")});
}

qint64 CatalogueFixture::AddCable(const CableRecord& cable) {
    QList<std::pair<const char*, FieldValue>> values;
    for (const CableField field : kCableValueFields)
        values.append({FieldName(field), cable[field]});
    return InsertRow(QStringLiteral("t_ravlen_cable"), values);
}

QList<QVariantMap> CatalogueFixture::CableRows() {
    return Rows(QStringLiteral("select * from t_ravlen_cable order by FItemID"));
}

QList<QVariantMap> CatalogueFixture::Rows(const QString& sql) {
    QList<QVariantMap> rows;
    if (m_server) {
        const ServerSchema::Rows found = m_server->Query(sql);
        for (const QVariantList& values : found.values) {
            QVariantMap row;
            for (qsizetype i = 0; i < found.columns.size(); ++i)
                row.insert(found.columns[i], values[i]);
            rows << row;
        }
        return rows;
    }
    QSqlQuery query(Db());
    if (!query.exec(sql))
        qFatal("fixture: %s", qPrintable(query.lastError().text()));
    while (query.next()) {
        const QSqlRecord record = query.record();
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), query.value(i));
        rows << row;
    }
    return rows;
}

qint64 CatalogueFixture::AddReel(const Reel& reel) {
    ReelRecord record;
    const std::pair<ReelField, QVariant> values[] = {{ReelField::Name, reel.name}, {ReelField::Flange, reel.wj},
                                                     {ReelField::Barrel, reel.nj}, {ReelField::Width, reel.kd},
                                                     {ReelField::Margin, reel.yl}, {ReelField::Coefficient, reel.xs}};
    for (const auto& [field, value] : values) {
        if (value.isNull())
            continue;
        if (value.typeId() == QMetaType::QString)
            record[field] = value.toString();
        else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
            record[field] = value.toLongLong();
        else
            record[field] = value.toDouble();
    }
    return AddReel(record);
}

qint64 CatalogueFixture::AddReel(const QString& name, double wj, double nj, double kd, double yl, double xs) {
    return AddReel(Reel{name, wj, nj, kd, yl, xs});
}

void CatalogueFixture::AddReels(const QList<Reel>& reels) {
    Exec(QStringLiteral("BEGIN"));
    for (const Reel& reel : reels)
        AddReel(reel);
    Exec(QStringLiteral("COMMIT"));
}

void CatalogueFixture::Exec(const QString& sql) {
    if (m_server) {
        m_server->Exec(sql);
        return;
    }
    QSqlQuery query(Db());
    if (!query.exec(sql))
        qFatal("fixture: %s failed: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

QVariantMap CatalogueFixture::ReadReel(qint64 key) {
    QVariantMap row;
    if (m_server) {
        const ServerSchema::Rows rows =
            m_server->Query(QStringLiteral("select * from t_ravlen where FItemID=$1"), {key});
        if (!rows.values.isEmpty()) {
            for (qsizetype i = 0; i < rows.columns.size(); ++i)
                row.insert(rows.columns[i], rows.values.first()[i]);
        }
        return row;
    }
    QSqlQuery query(Db());
    query.prepare(QStringLiteral("select * from t_ravlen where FItemID=?"));
    query.addBindValue(key);
    if (query.exec() && query.next()) {
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), query.value(i));
    }
    return row;
}

QList<qint64> CatalogueFixture::Keys() {
    QList<qint64> keys;
    if (m_server) {
        for (const QVariantList& row :
             m_server->Query(QStringLiteral("select FItemID from t_ravlen order by FItemID")).values)
            keys << row.first().toLongLong();
        return keys;
    }
    QSqlQuery query(Db());
    if (!query.exec(QStringLiteral("select FItemID from t_ravlen")))
        qFatal("fixture: %s", qPrintable(query.lastError().text()));
    while (query.next())
        keys << query.value(0).toLongLong();
    return keys;
}

int CatalogueFixture::ReelCount() {
    return static_cast<int>(Keys().size());
}

void CatalogueFixture::WriteRawFile(const QByteArray& bytes) {
    QFile file(DbPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("fixture: cannot write %s", qPrintable(DbPath()));
}
