#pragma once

#include "FieldValue.h"
#include "ServerSettings.h"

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
    // The same for a column's fields in bulk: the column's type, looked up
    // once, and a field of it (row and column in range).
    unsigned ColumnType(int column) const;
    FieldValue FieldOfType(int row, int column, unsigned type) const;
    // How many rows an update, insert or delete changed.
    int Changed() const;

private:
    std::shared_ptr<pg_result> m_result;
};

// A statement's parameters, in the form its ParameterForm says; an empty one
// is null.
using ServerParameters = std::vector<std::optional<QByteArray>>;

// How a statement's parameters are written: as text, or each in the
// server's binary form of its type (ServerBinaryArray).
enum class ParameterForm { Text, Binary };

// A statement with its parameters, for statements sent together.
struct ServerStatement {
    const char* sql;
    ServerParameters parameters;
    ParameterForm form = ParameterForm::Text;
};

// The connection to a catalogue on a PostgreSQL server, through libpq. A
// statement that fails raises ActionError with the server's own words; a
// serialization failure or a deadlock raises RetryableError; a statement
// that waited longer than a time limit for another user's lock raises
// BusyError, and one the server cut off at the statement limit
// StatementTimeoutError.
//
// The program's time limits go with the first round trip of every
// transaction and hold for that transaction alone (ServerSql::
// kTransactionLimits): a statement sent on its own outside a transaction
// goes together with them, and so does a transaction's begin. Nothing is
// left on the server's session between transactions, so a connection pooler
// in transaction mode may hand each transaction to another session.
//
// A connection the server closed while it stood idle (a restart) is found
// before the next statement is sent, and made again at once, unseen; so is
// one whose statement could not be sent at all. A connection lost while a
// statement ran is reported, and the next statement outside a transaction
// connects again first.
//
// Statements sent together go in one round trip (libpq's pipeline mode):
// over a site link it is the round trips, not the server's work, that
// decide how long an action takes.
class ServerConnection {
public:
    ServerConnection();
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Connects; raises ActionError with the server's reason, and where libpq
    // passed over the user's password file for its rights, or the passphrase
    // of an encrypted client key was not given, with that first.
    void Open(const ServerSettings& settings);
    void Close();
    bool IsOpen() const;

    ServerResult Exec(const char* sql, const ServerParameters& parameters = {});
    // Statements sent together, in one round trip, and run in order: their
    // results, one for each. The first that fails raises its failure as
    // Exec does, with the server's words, and those after it do not run.
    std::vector<ServerResult> ExecTogether(const std::vector<ServerStatement>& statements);
    // A script of several statements, without parameters.
    void ExecScript(const QByteArray& sql);
    // COPY ... FROM STDIN with the rows in its text format.
    void CopyIn(const char* sql, const QByteArray& rows);

    // Transactions: whether one is open on the server.
    bool InTransaction() const;

    // Round trips to the server so far: one for each statement sent alone,
    // one for statements sent together.
    long long RoundTrips() const { return m_roundTrips; }
    // How often the connection was made again.
    int Reconnects() const { return m_reconnects; }

    // Called with every statement before it is sent; for tests and diagnostics.
    using Trace = std::function<void(const QString& statement)>;
    void SetTrace(Trace trace) { m_trace = std::move(trace); }

    // Called with true once a statement has waited kWaitSignalMs for the
    // server's answer, and with false when the answer came; the window shows
    // a busy cursor meanwhile.
    using WaitSignal = std::function<void(bool waiting)>;
    void SetWaitSignal(WaitSignal signal) { m_waitSignal = std::move(signal); }
    const WaitSignal& GetWaitSignal() const { return m_waitSignal; }
    static constexpr int kWaitSignalMs = 250;

    // How far the connection is protected: whether it goes over the
    // network at all, whether it is encrypted and how ("TLSv1.3
    // TLS_AES_256_GCM_SHA384", "GSSAPI"), and whether the server's identity
    // was verified (TLS with sslmode=verify-full, or Kerberos), or only the
    // link encrypted (sslmode as it was: require, verify-ca, prefer).
    struct Protection {
        enum class Level { LocalSocket, None, Encrypted, Verified };
        Level level = Level::None;
        QString encryption;
        QString sslMode;
    };
    Protection ConnectionProtection() const;

    // Asks the user for the passphrase of an encrypted TLS client key (the
    // file libpq reads it from; `again` after a wrong one): the passphrase,
    // or none when the user declined. Installed once by the window, for
    // every connection of the process; the passphrase goes straight to
    // libpq and is kept nowhere. Without it libpq leaves the question to
    // OpenSSL, which asks on the terminal, if there is one.
    using PassphraseAsk = std::function<std::optional<QByteArray>(const QString& keyFile, bool again)>;
    static void SetKeyPassphraseAsk(PassphraseAsk ask);
    // How often a wrong passphrase is asked again before connecting fails.
    static constexpr int kPassphraseAttempts = 3;

private:
    // Before an action's statement: connects again where the server closed
    // the connection while it stood idle, or it was lost after the last
    // action (outside a transaction only). Whether it connected again.
    bool ConnectIfLost(bool inTransaction);
    // Sends the statement; false when nothing could be sent.
    bool Send(const char* sql, const ServerParameters& parameters, ParameterForm form = ParameterForm::Text);
    bool SendTogether(const std::vector<ServerStatement>& statements);
    // Sends with the connection made again once, where nothing reached the
    // server outside a transaction.
    template <typename SendIt> void SendOrConnectAgain(SendIt send);
    // Waits until an answer can be read without waiting; tells the wait
    // signal once `signalled` when that is slow.
    void WaitForAnswer(bool& signalled);
    // Waits for the answer, telling the wait signal when it is slow.
    pg_result* Await();
    // The answers to statements sent together, up to the end of them.
    std::vector<ServerResult> AwaitTogether(std::size_t statements);
    // Whether the server closed the connection while it stood idle.
    bool ClosedWhileIdle();
    void Reconnect();
    // Whether the statements about to be sent start a transaction, and so
    // take the time limits with them.
    bool StartsTransaction() const;
    // The statements with the time limits put in after a leading begin, or
    // before the first; where they are.
    static std::vector<ServerStatement> WithLimits(const std::vector<ServerStatement>& statements,
                                                   std::size_t& limitsAt);
    [[noreturn]] void Fail(pg_result* result);
    // Raises the failure of a statement that returned `result`, if it failed.
    ServerResult Checked(pg_result* result);

    pg_conn* m_conn = nullptr;
    // a statement failed for the connection's sake, or the connection was
    // left in a state it cannot be trusted in: the next action connects again
    bool m_lost = false;
    long long m_roundTrips = 0;
    int m_reconnects = 0;
    Trace m_trace;
    WaitSignal m_waitSignal;
};
