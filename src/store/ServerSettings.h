#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// How a connection to a catalogue server is made: the libpq connection
// string a plant keeps in coil.server (key=value pairs or a URI, as libpq
// reads them), with the program's own settings as separate keywords around
// it. Those before it are defaults the plant's text overrides; the one after
// it is what the program cannot work without.
class ServerSettings {
public:
    using Keyword = std::pair<QByteArray, QByteArray>;

    // Raises ActionError for a text libpq cannot read, and for one that holds
    // a password or the password of a TLS key, in any form: a file beside the
    // program, or a command line, is no place for one.
    static ServerSettings FromText(const QString& text, const QByteArray& program = "ravlen");

    // For PQconnectdbParams with expand_dbname: the program's defaults, the
    // plant's text as dbname, then the client encoding.
    const std::vector<Keyword>& Keywords() const { return m_keywords; }
    // The same for another part of the program, known to the server by its
    // own name ("ravlen-watch:alice"), unless the plant names it.
    ServerSettings WithProgram(const QByteArray& program) const;
    // The value a keyword of Keywords() has, empty when it has none.
    QByteArray Value(const QByteArray& keyword) const;

    // Who the server sees in pg_stat_activity: the program and the user's
    // login name, e.g. "ravlen:alice".
    static QByteArray ApplicationName(const QByteArray& program);

    // How long connecting may take, and how quickly a connection whose peer
    // went away unseen (a cable pulled, a host switched off) is found dead.
    static constexpr const char* kConnectTimeoutSeconds = "10";
    static constexpr const char* kKeepaliveIdleSeconds = "30";
    static constexpr const char* kKeepaliveIntervalSeconds = "10";
    static constexpr const char* kKeepaliveCount = "3";

private:
    std::vector<Keyword> m_keywords;
};
