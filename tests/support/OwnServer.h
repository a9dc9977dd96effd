#pragma once

#include <QString>
#include <QTemporaryDir>

// A PostgreSQL server of a test's own, which it may stop, start and restart
// (the shared test server is in use by other tests at the same time), made
// by tests/server/pg-server.sh and removed when it goes. It listens on a
// socket in a folder of its own; with TLS also on localhost, at a free port.
class OwnServer {
public:
    enum class Kind { Socket, Tls };

    explicit OwnServer(Kind kind = Kind::Socket);
    ~OwnServer();
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    bool Running() const { return m_running; }
    // What the script said, when the server did not start.
    const QString& Log() const { return m_log; }
    // Its database "ravlen" as its user "ravlen", over the socket.
    QString ConnectionString() const;
    // With TLS: its port on localhost, and the root certificate that signed
    // its certificate for the name localhost; a client certificate signed by
    // the same root, whose key is encrypted with the passphrase given; and
    // the user who must give a password there (the role is the test's to
    // make).
    int Port() const { return m_port; }
    QString RootCertificate() const;
    QString ClientCertificate() const;
    QString ClientKey() const;
    static constexpr const char* kClientKeyPassphrase = "reel-key-passphrase";
    static constexpr const char* kPasswordUser = "ravlen_pw";

    // Stopped at once, as by a power cut; started again; a fast restart.
    void Halt();
    void Resume();
    void Restart();

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_log;
    int m_port = 5441;
    bool m_running = false;
};
