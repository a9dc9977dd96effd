#include "ServerSchema.h"

#include "CableFields.h"
#include "ReelFields.h"
#include "ServerTypes.h"

#include <QAtomicInt>
#include <QCoreApplication>

#include <libpq-fe.h>

namespace {

// The catalogue's columns as the program names them; the server folds names
// to lower case.
QString Named(const char* column) {
    const QString name = QString::fromUtf8(column);
    for (const ReelFieldInfo& known : kReelFields) {
        if (name.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(known.name);
    }
    for (const CableFieldInfo& known : kCableFields) {
        if (name.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(known.name);
    }
    return name;
}

QVariant Value(PGresult* result, int row, int col) {
    if (PQgetisnull(result, row, col))
        return {};
    const QString text = QString::fromUtf8(PQgetvalue(result, row, col));
    switch (PQftype(result, col)) {
    case ServerTypes::kInt8:
    case ServerTypes::kInt2:
    case ServerTypes::kInt4:
        return text.toLongLong();
    case ServerTypes::kFloat4:
    case ServerTypes::kFloat8:
        if (text == QLatin1String("Infinity"))
            return qInf();
        if (text == QLatin1String("-Infinity"))
            return -qInf();
        return text.toDouble();
    default:
        return text;
    }
}

} // namespace

QString ServerSchema::Unavailable(const QString& server) {
    if (server.isEmpty())
        return QStringLiteral("no test server (RAVLEN_TEST_SERVER is not set)");
    PGconn* conn = PQconnectdb(server.toUtf8().constData());
    QString why;
    if (PQstatus(conn) != CONNECTION_OK)
        why = QStringLiteral("the test server cannot be reached: ") + QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    PQfinish(conn);
    return why;
}

ServerSchema::ServerSchema(const QString& server) : m_server(server) {
    static QAtomicInt counter;
    m_schema =
        QStringLiteral("fixture_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    m_conn = PQconnectdb(ConnectionString().toUtf8().constData());
    if (PQstatus(m_conn) != CONNECTION_OK)
        qFatal("test server: %s", PQerrorMessage(m_conn));
    PQsetClientEncoding(m_conn, "UTF8");
    Exec(QStringLiteral("set client_min_messages=warning; create schema %1").arg(m_schema));
}

ServerSchema::~ServerSchema() {
    Exec(QStringLiteral("drop schema %1 cascade").arg(m_schema));
    PQfinish(m_conn);
}

// A test may stop the server and start it again; the fixture carries on.
void ServerSchema::Reconnect() {
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK)
        qFatal("test server: %s", PQerrorMessage(m_conn));
    PQsetClientEncoding(m_conn, "UTF8");
}

QString ServerSchema::ConnectionString(const QString& settings) const {
    QString options = QStringLiteral("-c search_path=%1").arg(m_schema);
    if (!settings.isEmpty())
        options += u' ' + settings;
    return m_server + QStringLiteral(" options='%1'").arg(options);
}

void ServerSchema::Exec(const QString& sql) {
    Query(sql);
}

QString ServerSchema::TryExec(const QString& sql) {
    PGresult* result = PQexec(m_conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    const QString error = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK
                              ? QString()
                              : QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    PQclear(result);
    return error;
}

ServerSchema::Rows ServerSchema::Query(const QString& sql, const QVariantList& parameters) {
    QList<QByteArray> texts;
    std::vector<const char*> values;
    for (const QVariant& parameter : parameters) {
        if (parameter.isNull()) {
            values.push_back(nullptr);
            continue;
        }
        texts << (parameter.typeId() == QMetaType::Double ? QByteArray::number(parameter.toDouble(), 'g', 17)
                                                          : parameter.toString().toUtf8());
        values.push_back(texts.last().constData());
    }
    const QByteArray text = sql.toUtf8();
    auto run = [&] {
        // a script (no parameters) may hold several statements
        return values.empty() ? PQexec(m_conn, text.constData())
                              : PQexecParams(m_conn, text.constData(), static_cast<int>(values.size()), nullptr,
                                             values.data(), nullptr, nullptr, 0);
    };
    PGresult* result = run();
    const ExecStatusType first = PQresultStatus(result);
    const bool failed = first != PGRES_COMMAND_OK && first != PGRES_TUPLES_OK;
    // no SQLSTATE: the failure was the connection's, not the statement's
    if (failed && (PQstatus(m_conn) != CONNECTION_OK || !PQresultErrorField(result, PG_DIAG_SQLSTATE))) {
        PQclear(result);
        Reconnect();
        result = run();
    }
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        qFatal("test server: %s failed: %s", qPrintable(sql), PQerrorMessage(m_conn));
    Rows rows;
    for (int col = 0; col < PQnfields(result); ++col)
        rows.columns << Named(PQfname(result, col));
    for (int row = 0; row < PQntuples(result); ++row) {
        QVariantList values;
        for (int col = 0; col < PQnfields(result); ++col)
            values << Value(result, row, col);
        rows.values << values;
    }
    PQclear(result);
    return rows;
}
