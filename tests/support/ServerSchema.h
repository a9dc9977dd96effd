#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

struct pg_conn;

// A schema of its own on the test server, holding a catalogue table, for
// one test fixture; dropped again when it goes. Statements run through a
// connection of its own.
class ServerSchema {
public:
    // `server`: a libpq connection string of the test server.
    explicit ServerSchema(const QString& server);
    ~ServerSchema();
    ServerSchema(const ServerSchema&) = delete;
    ServerSchema& operator=(const ServerSchema&) = delete;

    // What the program's coil.server says to use this schema; `settings`
    // are more of the server's settings for the session, as "-c name=value"
    // options (a short lock_timeout, say).
    QString ConnectionString(const QString& settings = {}) const;
    // The schema's name, and the test server's connection string.
    const QString& Schema() const { return m_schema; }
    const QString& Server() const { return m_server; }

    // Runs statements (a script, or one); aborts the test run on error.
    void Exec(const QString& sql);
    // Runs statements that may fail: the server's words, empty when they ran.
    QString TryExec(const QString& sql);
    // Runs a query with parameters (null QVariant: NULL); the rows, each
    // with its column names (as the table names them) and values.
    struct Rows {
        QStringList columns;
        QList<QVariantList> values;
    };
    Rows Query(const QString& sql, const QVariantList& parameters = {});

    // Whether a test server can be reached, and if not, why.
    static QString Unavailable(const QString& server);

private:
    void Reconnect();

    pg_conn* m_conn = nullptr;
    QString m_server;
    QString m_schema;
};
