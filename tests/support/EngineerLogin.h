#pragma once

#include <QString>

class ServerSchema;

// A login of an engineer's own on the test server, granted the engineers'
// role of the database ravlen (ravlen_engineer, which the roles script
// makes); dropped again when it goes.
class EngineerLogin {
public:
    EngineerLogin(ServerSchema& admin, const QString& name);
    ~EngineerLogin();
    EngineerLogin(const EngineerLogin&) = delete;
    EngineerLogin& operator=(const EngineerLogin&) = delete;

    const QString& Name() const { return m_name; }

private:
    ServerSchema& m_admin;
    QString m_name;
};

// What the server says to statements sent in a session of their own: empty
// when they ran, the first words of its refusal when they did not, and what
// libpq says when the session could not even begin.
QString ServerRefusal(const QString& connection, const QString& sql);
