#include "ServerConnection.h"

#include "ActionError.h"
#include "ServerStatements.h"

#include <libpq-fe.h>

#include <poll.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>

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

void ServerConnection::Open(const ServerSettings& settings) {
    Close();
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const auto& [keyword, value] : settings.Keywords()) {
        keywords.push_back(keyword.constData());
        values.push_back(value.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    m_conn = PQconnectdbParams(keywords.data(), values.data(), 1);
    if (!m_conn)
        throw ActionError(QStringLiteral("out of memory"));
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString reason = ServerText(PQerrorMessage(m_conn));
        Close();
        throw ActionError(reason);
    }
    // the server's warnings and its last words before it closes a connection
    // are no concern of the user's: libpq would print them on the terminal
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
    try {
        ApplyTimeLimits();
    } catch (const ActionError&) {
        Close();
        throw;
    }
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

QString ServerConnection::Encryption() const {
    if (!IsOpen())
        return {};
    if (PQsslInUse(m_conn))
        return QString::fromUtf8(PQsslAttribute(m_conn, "protocol")) + u' ' +
               QString::fromUtf8(PQsslAttribute(m_conn, "cipher"));
    if (PQgssEncInUse(m_conn))
        return QStringLiteral("GSSAPI");
    return {};
}

void ServerConnection::ApplyTimeLimits() {
    Exec(ServerSql::kApplyTimeLimits);
}

bool ServerConnection::ClosedWhileIdle() {
    // A server that stops (a restart) says so to its idle connections and
    // closes them: its last words and the end of the connection are waiting
    // here unread, to be read one after the other.
    for (int read = 0; read < 16; ++read) {
        pollfd socket{PQsocket(m_conn), POLLIN, 0};
        if (socket.fd < 0 || poll(&socket, 1, 0) <= 0)
            return false;
        if (!PQconsumeInput(m_conn) || PQstatus(m_conn) != CONNECTION_OK)
            return true;
    }
    return false;
}

void ServerConnection::Reconnect() {
    if (!m_conn)
        throw ActionError(QStringLiteral("The catalogue is not open"));
    m_lost = false;
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw ActionError(ServerText(PQerrorMessage(m_conn)));
    ++m_reconnects;
    ApplyTimeLimits();
}

void ServerConnection::Fail(pg_result* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString text = primary ? ServerText(primary) : ServerText(PQerrorMessage(m_conn));
    auto is = [state](const char* code) { return state && std::strcmp(state, code) == 0; };
    // a deadlock or a serialization failure: the transaction may simply run again
    const bool retry = is("40001") || is("40P01");
    // a lock not granted within lock_timeout, a statement cut off by statement_timeout
    const bool busy = is("55P03") || is("57014");
    // no state at all: the connection failed, not the statement
    m_lost = m_lost || !state;
    PQclear(result);
    if (retry)
        throw RetryableError(text);
    if (busy)
        throw BusyError(text);
    throw ActionError(text);
}

ServerResult ServerConnection::Checked(pg_result* result) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        Fail(result);
    return ServerResult(result);
}

bool ServerConnection::Send(const char* sql, const ServerParameters& parameters) {
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const auto& parameter : parameters)
        values.push_back(parameter ? parameter->constData() : nullptr);
    ++m_roundTrips;
    return PQsendQueryParams(m_conn, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr,
                             0) == 1;
}

pg_result* ServerConnection::Await() {
    bool signalled = false;
    while (PQisBusy(m_conn)) {
        pollfd socket{PQsocket(m_conn), POLLIN, 0};
        if (socket.fd < 0)
            break;
        const int timeout = signalled || !m_waitSignal ? -1 : kWaitSignalMs;
        const int ready = poll(&socket, 1, timeout);
        if (ready == 0) {
            signalled = true;
            m_waitSignal(true);
            continue;
        }
        if (ready < 0 && errno == EINTR)
            continue;
        if (!PQconsumeInput(m_conn))
            break; // the connection went: PQgetResult says so
    }
    if (signalled)
        m_waitSignal(false);
    // one statement, one result; of a script's, the failure or the last
    PGresult* kept = nullptr;
    while (PGresult* result = PQgetResult(m_conn)) {
        const ExecStatusType status = PQresultStatus(result);
        if (kept && PQresultStatus(kept) == PGRES_FATAL_ERROR) {
            PQclear(result);
            continue;
        }
        PQclear(kept);
        kept = result;
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH)
            break; // not for this way of sending
    }
    return kept;
}

ServerResult ServerConnection::Exec(const char* sql, const ServerParameters& parameters) {
    if (m_trace)
        m_trace(QString::fromUtf8(sql));
    bool fresh = false;
    if (!InTransaction() && (m_lost || !IsOpen() || ClosedWhileIdle())) {
        Reconnect(); // the server closed the connection, or lost it after the last action
        fresh = true;
    }
    if (!Send(sql, parameters)) {
        // nothing reached the server: outside a transaction, the statement
        // may go on a new connection once
        if (fresh || InTransaction())
            Fail(nullptr);
        Reconnect();
        if (!Send(sql, parameters))
            Fail(nullptr);
    }
    return Checked(Await());
}

void ServerConnection::ExecScript(const QByteArray& sql) {
    if (m_trace)
        m_trace(QString::fromUtf8(sql));
    if (!IsOpen())
        Reconnect();
    ++m_roundTrips;
    if (!PQsendQuery(m_conn, sql.constData()))
        Fail(nullptr);
    Checked(Await());
}

void ServerConnection::CopyIn(const char* sql, const QByteArray& rows) {
    if (m_trace)
        m_trace(QString::fromUtf8(sql));
    ++m_roundTrips;
    PGresult* started = PQexec(m_conn, sql);
    if (PQresultStatus(started) != PGRES_COPY_IN)
        Fail(started);
    PQclear(started);
    if (PQputCopyData(m_conn, rows.constData(), static_cast<int>(rows.size())) != 1 ||
        PQputCopyEnd(m_conn, nullptr) != 1)
        Fail(nullptr);
    Checked(Await());
}
