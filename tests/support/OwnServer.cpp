#include "OwnServer.h"

#include "TestScript.h"

#include <QFile>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString Run(const QStringList& arguments, int* exitCode = nullptr) {
    return RunTestScript(QStringLiteral(RAVLEN_TEST_SERVER_SCRIPT), arguments, exitCode);
}

// A TCP port on localhost nobody listens on now.
int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(probe);
    return port;
}

} // namespace

OwnServer::OwnServer(Kind kind) : m_dir(QStringLiteral("/tmp/ravlen-own-XXXXXX")) {
    // the server's own user must get through to its folder
    QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeOther | QFile::ExeGroup);
    m_folder = m_dir.path() + QStringLiteral("/pg");
    if (kind == Kind::Tls)
        m_port = FreePort();
    int code = 0;
    m_log = Run(
        {kind == Kind::Tls ? QStringLiteral("start-tls") : QStringLiteral("start"), m_folder, QString::number(m_port)},
        &code);
    m_running = code == 0;
}

OwnServer::~OwnServer() {
    Run({QStringLiteral("stop"), m_folder});
}

QString OwnServer::ConnectionString() const {
    return QStringLiteral("host=%1 port=%2 user=ravlen dbname=ravlen").arg(m_folder).arg(m_port);
}

QString OwnServer::RootCertificate() const {
    return m_folder + QStringLiteral("/tls/root.crt");
}

QString OwnServer::ClientCertificate() const {
    return m_folder + QStringLiteral("/tls/client.crt");
}

QString OwnServer::ClientKey() const {
    return m_folder + QStringLiteral("/tls/client.key");
}

void OwnServer::Halt() {
    Run({QStringLiteral("halt"), m_folder});
}

void OwnServer::Resume() {
    Run({QStringLiteral("resume"), m_folder});
}

void OwnServer::Restart() {
    Run({QStringLiteral("restart"), m_folder});
}
