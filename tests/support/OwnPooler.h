#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A connection pooler of a test's own (pgbouncer in transaction mode, made
// by tests/server/pooler.sh) in front of a test server, removed when it
// goes. Each database and user gets one server session, which all the
// pool's clients of that user share, one transaction after the other.
class OwnPooler {
public:
    // `server`: the test server's libpq connection string (its host, a
    // socket folder, and port); `users`: who may connect through it.
    OwnPooler(const QString& server, const QStringList& users);
    ~OwnPooler();
    OwnPooler(const OwnPooler&) = delete;
    OwnPooler& operator=(const OwnPooler&) = delete;

    bool Running() const { return m_running; }
    // What the script said, when the pooler did not start; whether it was
    // skipped for want of pgbouncer.
    const QString& Log() const { return m_log; }
    bool Missing() const { return m_missing; }
    // The database `database` as `user`, through the pooler.
    QString ConnectionString(const QString& user, const QString& database = QStringLiteral("ravlen")) const;

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_log;
    int m_port = 6439;
    bool m_running = false;
    bool m_missing = false;
};
