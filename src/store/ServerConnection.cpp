#include "ServerConnection.h"

#include "ActionError.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstring>

namespace {

// Type identifiers of the columns the catalogue uses (pg_type).
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kInt8 = 20;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kNumeric = 1700;

// The server's words, on one line each: libpq ends its messages with a line
// break and indents their second line.
QString ServerText(const char* message) {
    QString text = QString::fromUtf8(message).trimmed();
    text.replace(QStringLiteral("\n\t"), QStringLiteral(" "));
    return text;
}

double ReadDouble(const char* text, int length) {
    double value = 0;
    const auto [end, error] = std::from_chars(text, text + length, value);
    if (error == std::errc() && end == text + length)
        return value;
    // the server writes the special values in words
    if (std::strcmp(text, "Infinity") == 0)
        return std::numeric_limits<double>::infinity();
    if (std::strcmp(text, "-Infinity") == 0)
        return -std::numeric_limits<double>::infinity();
    if (std::strcmp(text, "NaN") == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return value; // out of range: from_chars gives the nearest
}

} // namespace

ServerResult::ServerResult(pg_result* result) : m_result(result, PQclear) {}

int ServerResult::Rows() const {
    return m_result ? PQntuples(m_result.get()) : 0;
}

int ServerResult::Column(const char* name) const {
    return m_result ? PQfnumber(m_result.get(), name) : -1;
}

FieldValue ServerResult::Field(int row, int column) const {
    PGresult* result = m_result.get();
    if (!result || row < 0 || row >= PQntuples(result) || column < 0 || PQgetisnull(result, row, column))
        return {};
    const char* text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (PQftype(result, column)) {
    case kInt2:
    case kInt4:
    case kInt8: {
        qint64 value = 0;
        std::from_chars(text, text + length, value);
        return value;
    }
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return ReadDouble(text, length);
    default:
        return QString::fromUtf8(text, length);
    }
}

int ServerResult::Changed() const {
    if (!m_result)
        return 0;
    const char* tuples = PQcmdTuples(m_result.get());
    return tuples && *tuples ? std::atoi(tuples) : 0;
}

ServerConnection::ServerConnection() = default;

ServerConnection::~ServerConnection() {
    Close();
}

QString ServerConnection::CompleteConnectionText(const QString& text) {
    const QByteArray utf8 = text.trimmed().toUtf8();
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(utf8.constData(), &error);
    if (!options) {
        const QString reason = error ? ServerText(error) : QStringLiteral("out of memory");
        PQfreemem(error);
        throw ActionError(reason);
    }
    bool password = false;
    bool timeout = false;
    bool name = false;
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        if (!option->val)
            continue;
        password = password || std::strcmp(option->keyword, "password") == 0;
        timeout = timeout || std::strcmp(option->keyword, "connect_timeout") == 0;
        name = name || std::strcmp(option->keyword, "application_name") == 0;
    }
    PQconninfoFree(options);
    if (password)
        throw ActionError(QStringLiteral("coil.server 中不得写入密码：请把密码放在 ~/.pgpass 或服务文件中。"));
    QString completed = QString::fromUtf8(utf8);
    if (!timeout)
        completed += QStringLiteral(" connect_timeout=10");
    if (!name)
        completed += QStringLiteral(" application_name=ravlen");
    return completed;
}

void ServerConnection::Open(const QString& connectionText) {
    Close();
    m_conn = PQconnectdb(connectionText.toUtf8().constData());
    if (!m_conn)
        throw ActionError(QStringLiteral("out of memory"));
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString reason = ServerText(PQerrorMessage(m_conn));
        Close();
        throw ActionError(reason);
    }
    PQsetClientEncoding(m_conn, "UTF8");
}

void ServerConnection::Close() {
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
}

bool ServerConnection::IsOpen() const {
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

bool ServerConnection::InTransaction() const {
    if (!m_conn)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void ServerConnection::Reconnect() {
    if (!m_conn)
        throw ActionError(QStringLiteral("The catalogue is not open"));
    m_lost = false;
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw ActionError(ServerText(PQerrorMessage(m_conn)));
    PQsetClientEncoding(m_conn, "UTF8");
}

void ServerConnection::Fail(pg_result* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString text = primary ? ServerText(primary) : ServerText(PQerrorMessage(m_conn));
    const bool retry = state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
    // no state at all: the connection failed, not the statement
    m_lost = m_lost || !state;
    PQclear(result);
    if (retry)
        throw RetryableError(text);
    throw ActionError(text);
}

ServerResult ServerConnection::Exec(const char* sql, const ServerParameters& parameters) {
    if (m_trace)
        m_trace(QString::fromUtf8(sql));
    if ((m_lost || !IsOpen()) && !InTransaction())
        Reconnect(); // the connection was lost after the last action
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const auto& parameter : parameters)
        values.push_back(parameter ? parameter->constData() : nullptr);
    ++m_roundTrips;
    PGresult* result =
        PQexecParams(m_conn, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        Fail(result);
    return ServerResult(result);
}
