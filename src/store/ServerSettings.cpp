#include "ServerSettings.h"

#include "ActionError.h"

#include <libpq-fe.h>

#include <pwd.h>
#include <unistd.h>

#include <cstring>

namespace {

// The user's login name; the environment only when the system knows none.
QByteArray LoginName() {
    char buffer[1024];
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QByteArray(found->pw_name);
    const QByteArray user = qgetenv("USER");
    return user.isEmpty() ? QByteArray("?") : user;
}

} // namespace

QByteArray ServerSettings::ApplicationName(const QByteArray& program) {
    return program + ':' + LoginName();
}

ServerSettings ServerSettings::FromText(const QString& text, const QByteArray& program) {
    const QByteArray utf8 = text.trimmed().toUtf8();
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(utf8.constData(), &error);
    if (!options) {
        const QString reason = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory");
        PQfreemem(error);
        throw ActionError(reason);
    }
    bool password = false;
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        if (option->val &&
            (std::strcmp(option->keyword, "password") == 0 || std::strcmp(option->keyword, "sslpassword") == 0))
            password = true;
    }
    PQconninfoFree(options);
    if (password)
        throw ActionError(
            QStringLiteral("连接字符串中不得写入密码（password、sslpassword）：数据库密码请放在 ~/.pgpass 中。"));

    ServerSettings settings;
    settings.m_keywords = {
        {"connect_timeout", kConnectTimeoutSeconds},
        // libpq's own way of a name the plant may override, in coil.server,
        // a service file or PGAPPNAME
        {"fallback_application_name", ApplicationName(program)},
        {"keepalives", "1"},
        {"keepalives_idle", kKeepaliveIdleSeconds},
        {"keepalives_interval", kKeepaliveIntervalSeconds},
        {"keepalives_count", kKeepaliveCount},
        {"dbname", utf8},
        {"client_encoding", "UTF8"},
    };
    return settings;
}

QByteArray ServerSettings::Value(const QByteArray& keyword) const {
    for (const auto& [key, value] : m_keywords) {
        if (key == keyword)
            return value;
    }
    return {};
}

ServerSettings ServerSettings::WithProgram(const QByteArray& program) const {
    ServerSettings settings = *this;
    for (auto& [keyword, value] : settings.m_keywords) {
        if (keyword == "fallback_application_name")
            value = ApplicationName(program);
    }
    return settings;
}
