#include "ServerConnection.h"

#include "ActionError.h"
#include "ServerStatements.h"
#include "ServerTypes.h"

#include <libpq-fe.h>

#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

using namespace ServerTypes;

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

// The value libpq took for a connection keyword, with its defaults filled in
// (the password file's path, the TLS mode); empty when it has none.
QByteArray ConnectionValue(PGconn* conn, const char* keyword) {
    QByteArray value;
    PQconninfoOption* options = PQconninfo(conn);
    for (PQconninfoOption* option = options; option && option->keyword; ++option) {
        if (std::strcmp(option->keyword, keyword) == 0 && option->val)
            value = option->val;
    }
    PQconninfoFree(options);
    return value;
}

// Why libpq had no password to give when the server asked for one, where the
// user's password file says why: libpq passes over a file others may read,
// with a warning on a terminal the program does not have.
QString PasswordFileReason(PGconn* conn) {
    if (!PQconnectionNeedsPassword(conn))
        return {};
    const QByteArray path = ConnectionValue(conn, "passfile");
    if (path.isEmpty())
        return {};
    const QString shown = QString::fromLocal8Bit(path);
    struct stat info {};
    if (stat(path.constData(), &info) != 0)
        return QStringLiteral("服务器要求密码，但没有密码文件 %1：请在其中写下一行“主机:端口:数据库:用户名:密码”，"
                              "并执行 chmod 600 %1。")
            .arg(shown);
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("服务器要求密码，但密码文件 %1 不是普通文件，libpq 不读取它。").arg(shown);
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("服务器要求密码，但密码文件 %1 的权限为 %2，其他用户也能读取，libpq 因此不使用它：请执行 "
                              "chmod 600 %1。")
            .arg(shown, QStringLiteral("%1").arg(info.st_mode & 0777, 4, 8, QLatin1Char('0')));
    return {};
}

// The passphrase of an encrypted client key, asked for while libpq loads the
// key: the one question for the whole process, as libpq's hook is.
struct KeyPassphrase {
    ServerConnection::PassphraseAsk ask;
    bool again = false;    // a wrong one was given before, for this connection
    bool asked = false;    // since the connection began
    bool declined = false; // the user gave none
    QString keyFile;
};

KeyPassphrase& Passphrase() {
    static KeyPassphrase passphrase;
    return passphrase;
}

int GiveKeyPassphrase(char* buffer, int size, PGconn* conn) {
    KeyPassphrase& state = Passphrase();
    state.asked = true;
    state.keyFile = QString::fromLocal8Bit(ConnectionValue(conn, "sslkey"));
    if (state.keyFile.isEmpty())
        state.keyFile = QStringLiteral("~/.postgresql/postgresql.key"); // libpq's own default
    std::optional<QByteArray> given = state.ask ? state.ask(state.keyFile, state.again) : std::nullopt;
    if (!given || size <= 0) {
        state.declined = true;
        if (size > 0)
            buffer[0] = '\0';
        return 0;
    }
    const int length = std::min(static_cast<int>(given->size()), size - 1);
    std::memcpy(buffer, given->constData(), static_cast<std::size_t>(length));
    buffer[length] = '\0';
    given->fill('\0'); // kept nowhere
    return length;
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
    if (!result || row < 0 || row >= PQntuples(result) || column < 0 || column >= PQnfields(result))
        return {};
    return FieldOfType(row, column, PQftype(result, column));
}

unsigned ServerResult::ColumnType(int column) const {
    return m_result && column >= 0 && column < PQnfields(m_result.get()) ? PQftype(m_result.get(), column) : 0;
}

FieldValue ServerResult::FieldOfType(int row, int column, unsigned type) const {
    PGresult* result = m_result.get();
    if (column < 0 || PQgetisnull(result, row, column))
        return {};
    const char* text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (type) {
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
    KeyPassphrase& passphrase = Passphrase();
    for (int attempt = 1;; ++attempt) {
        passphrase.asked = false;
        passphrase.declined = false;
        passphrase.again = attempt > 1;
        m_conn = PQconnectdbParams(keywords.data(), values.data(), 1);
        if (!m_conn)
            throw ActionError(QStringLiteral("out of memory"));
        if (PQstatus(m_conn) == CONNECTION_OK)
            break;
        const QString said = ServerText(PQerrorMessage(m_conn));
        QString reason = PasswordFileReason(m_conn);
        if (passphrase.asked) {
            // libpq names the key it could not load, in any language
            const bool wrong = !passphrase.declined && said.contains(passphrase.keyFile);
            if (wrong && attempt < kPassphraseAttempts) {
                Close();
                continue;
            }
            if (passphrase.declined)
                reason = QStringLiteral("客户端密钥 %1 已加密，没有输入它的口令，无法连接。").arg(passphrase.keyFile);
            else if (wrong)
                reason = QStringLiteral("客户端密钥 %1 的口令不正确。").arg(passphrase.keyFile);
        }
        Close();
        throw ActionError(reason.isEmpty() ? said : reason + QStringLiteral("（") + said + QStringLiteral("）"));
    }
    // the server's warnings and its last words before it closes a connection
    // are no concern of the user's: libpq would print them on the terminal
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
}

void ServerConnection::SetKeyPassphraseAsk(PassphraseAsk ask) {
    const bool asking = static_cast<bool>(ask);
    Passphrase().ask = std::move(ask);
    PQsetSSLKeyPassHook_OpenSSL(asking ? GiveKeyPassphrase : nullptr);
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
    // a connection not to be trusted is made again before the next
    // statement, and the server undoes its transaction when it goes
    if (!m_conn || m_lost)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

ServerConnection::Protection ServerConnection::ConnectionProtection() const {
    Protection protection;
    if (!IsOpen())
        return protection;
    if (PQsslInUse(m_conn)) {
        protection.encryption = QString::fromUtf8(PQsslAttribute(m_conn, "protocol")) + u' ' +
                                QString::fromUtf8(PQsslAttribute(m_conn, "cipher"));
        protection.sslMode = QString::fromUtf8(ConnectionValue(m_conn, "sslmode"));
        // only verify-full checks that the certificate names the host asked for
        protection.level = protection.sslMode == QLatin1String("verify-full") ? Protection::Level::Verified
                                                                              : Protection::Level::Encrypted;
        return protection;
    }
    if (PQgssEncInUse(m_conn)) {
        // Kerberos has the server prove who it is before anything is sent
        protection.encryption = QStringLiteral("GSSAPI");
        protection.level = Protection::Level::Verified;
        return protection;
    }
    const char* host = PQhost(m_conn);
    protection.level =
        host && (host[0] == '/' || host[0] == '@') ? Protection::Level::LocalSocket : Protection::Level::None;
    return protection;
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
}

void ServerConnection::Fail(pg_result* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString text = primary ? ServerText(primary) : ServerText(PQerrorMessage(m_conn));
    auto is = [state](const char* code) { return state && std::strcmp(state, code) == 0; };
    // a deadlock or a serialization failure: the transaction may simply run again
    const bool retry = is("40001") || is("40P01");
    // a lock not granted within lock_timeout; a statement cut off by
    // statement_timeout (or cancelled by an administrator)
    const bool busy = is("55P03");
    const bool cutOff = is("57014");
    // no state at all: the connection failed, not the statement
    m_lost = m_lost || !state;
    PQclear(result);
    if (retry)
        throw RetryableError(text);
    if (busy)
        throw BusyError(text);
    if (cutOff)
        throw StatementTimeoutError(text);
    throw ActionError(text);
}

ServerResult ServerConnection::Checked(pg_result* result) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        Fail(result);
    return ServerResult(result);
}

bool ServerConnection::ConnectIfLost(bool inTransaction) {
    if (inTransaction || !(m_lost || !IsOpen() || ClosedWhileIdle()))
        return false;
    Reconnect(); // the server closed the connection, or lost it after the last action
    return true;
}

bool ServerConnection::Send(const char* sql, const ServerParameters& parameters, ParameterForm form) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    values.reserve(parameters.size());
    for (const auto& parameter : parameters) {
        values.push_back(parameter ? parameter->constData() : nullptr);
        lengths.push_back(parameter ? static_cast<int>(parameter->size()) : 0);
    }
    // text is read up to its end; binary forms go by their lengths
    const std::vector<int> formats(parameters.size(), form == ParameterForm::Binary ? 1 : 0);
    return PQsendQueryParams(m_conn, sql, static_cast<int>(values.size()), nullptr, values.data(), lengths.data(),
                             formats.data(), 0) == 1;
}

bool ServerConnection::SendTogether(const std::vector<ServerStatement>& statements) {
    if (PQenterPipelineMode(m_conn) != 1)
        return false;
    for (const ServerStatement& statement : statements) {
        if (!Send(statement.sql, statement.parameters, statement.form))
            return false;
    }
    // the end of the statements, which also sends them on their way
    return PQpipelineSync(m_conn) == 1;
}

template <typename SendIt> void ServerConnection::SendOrConnectAgain(SendIt send) {
    // whether a transaction is open is read before sending: a connection
    // that fails while sending no longer knows
    const bool inTransaction = InTransaction();
    const bool fresh = ConnectIfLost(inTransaction);
    ++m_roundTrips;
    if (send())
        return;
    // nothing reached the server: outside a transaction, the statements may
    // go on a new connection once; inside one they would run without it
    if (fresh || inTransaction)
        Fail(nullptr);
    Reconnect();
    if (!send())
        Fail(nullptr);
}

void ServerConnection::WaitForAnswer(bool& signalled) {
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
}

pg_result* ServerConnection::Await() {
    bool signalled = false;
    WaitForAnswer(signalled);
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

std::vector<ServerResult> ServerConnection::AwaitTogether(std::size_t statements) {
    // Each statement's answer ends with a null result; after the last comes
    // the end of the statements sent together. Once one fails, those after
    // it answer that they did not run.
    std::vector<ServerResult> results;
    results.reserve(statements);
    PGresult* failure = nullptr;
    PGresult* last = nullptr;
    bool signalled = false;
    for (;;) {
        WaitForAnswer(signalled);
        PGresult* result = PQgetResult(m_conn);
        if (!result) {
            if (PQstatus(m_conn) != CONNECTION_OK || results.size() == statements)
                break; // the connection went: nothing more comes
            results.emplace_back(last);
            last = nullptr;
            continue;
        }
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            break;
        }
        if (status == PGRES_FATAL_ERROR && !failure) {
            failure = result;
            continue;
        }
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            PQclear(result); // those that did not run, a later failure
            continue;
        }
        PQclear(last);
        last = result;
    }
    PQclear(last);
    if (signalled)
        m_waitSignal(false);
    if (PQexitPipelineMode(m_conn) != 1)
        m_lost = true; // answers left unread: the connection is made again
    if (failure)
        Fail(failure);
    if (results.size() != statements) {
        m_lost = true;
        Fail(nullptr);
    }
    return results;
}

bool ServerConnection::StartsTransaction() const {
    return !InTransaction();
}

std::vector<ServerStatement> ServerConnection::WithLimits(const std::vector<ServerStatement>& statements,
                                                          std::size_t& limitsAt) {
    // after a begin the limits hold for the transaction it opens; otherwise
    // the statements sent together are a transaction of their own, ended
    // with them
    limitsAt = !statements.empty() && std::strcmp(statements.front().sql, ServerSql::kBegin) == 0 ? 1 : 0;
    std::vector<ServerStatement> limited;
    limited.reserve(statements.size() + 1);
    limited.insert(limited.end(), statements.begin(), statements.begin() + static_cast<std::ptrdiff_t>(limitsAt));
    limited.push_back({ServerSql::kTransactionLimits, {}});
    limited.insert(limited.end(), statements.begin() + static_cast<std::ptrdiff_t>(limitsAt), statements.end());
    return limited;
}

ServerResult ServerConnection::Exec(const char* sql, const ServerParameters& parameters) {
    if (StartsTransaction())
        return ExecTogether({{sql, parameters}}).front();
    if (m_trace)
        m_trace(QString::fromUtf8(sql));
    SendOrConnectAgain([&] { return Send(sql, parameters); });
    return Checked(Await());
}

std::vector<ServerResult> ServerConnection::ExecTogether(const std::vector<ServerStatement>& statements) {
    std::size_t limitsAt = 0;
    const bool limited = StartsTransaction();
    const std::vector<ServerStatement> sent = limited ? WithLimits(statements, limitsAt) : statements;
    if (m_trace) {
        for (const ServerStatement& statement : sent)
            m_trace(QString::fromUtf8(statement.sql));
    }
    SendOrConnectAgain([&] { return SendTogether(sent); });
    std::vector<ServerResult> results = AwaitTogether(sent.size());
    if (limited)
        results.erase(results.begin() + static_cast<std::ptrdiff_t>(limitsAt));
    return results;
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
