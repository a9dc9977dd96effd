#pragma once

#include "FieldValue.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct pg_conn;
struct pg_result;

// The rows a statement on the server returned.
class ServerResult {
public:
    ServerResult() = default;
    explicit ServerResult(pg_result* result);

    int Rows() const;
    // A column by name (not case-sensitive); -1 when the statement has none.
    int Column(const char* name) const;
    // A field as the server holds it: an integer, a number or a text, or null.
    FieldValue Field(int row, int column) const;
    // How many rows an update, insert or delete changed.
    int Changed() const;

private:
    std::shared_ptr<pg_result> m_result;
};

// A statement's parameters, sent as text; an empty one is null.
using ServerParameters = std::vector<std::optional<QByteArray>>;

// The connection to a catalogue on a PostgreSQL server, through libpq. A
// statement that fails raises ActionError with the server's own words; a
// serialization failure or a deadlock raises RetryableError. After the
// connection was lost, the next statement outside a transaction connects
// again first.
class ServerConnection {
public:
    ServerConnection();
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // The libpq connection string for a catalogue server as the user wrote
    // it, with a connection timeout and the program's name added where it
    // says none. Raises ActionError for a string libpq cannot read, and for
    // one that holds a password: passwords belong in libpq's password file.
    static QString CompleteConnectionText(const QString& text);

    // Connects; raises ActionError with the server's reason.
    void Open(const QString& connectionText);
    void Close();
    bool IsOpen() const;

    ServerResult Exec(const char* sql, const ServerParameters& parameters = {});

    // Transactions: whether one is open on the server.
    bool InTransaction() const;

    // Statements sent so far; each is one round trip to the server.
    long long RoundTrips() const { return m_roundTrips; }

    // Called with every statement before it is sent; for tests and diagnostics.
    using Trace = std::function<void(const QString& statement)>;
    void SetTrace(Trace trace) { m_trace = std::move(trace); }

private:
    void Reconnect();
    [[noreturn]] void Fail(pg_result* result);

    pg_conn* m_conn = nullptr;
    bool m_lost = false; // a statement failed for the connection's sake
    long long m_roundTrips = 0;
    Trace m_trace;
};
