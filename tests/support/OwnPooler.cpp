#include "OwnPooler.h"

#include "TestScript.h"

#include <QFile>
#include <QRegularExpression>

namespace {

QString Run(const QStringList& arguments, int* exitCode = nullptr) {
    return RunTestScript(QStringLiteral(RAVLEN_TEST_POOLER_SCRIPT), arguments, exitCode);
}

QString Keyword(const QString& connection, const QString& keyword) {
    return QRegularExpression(QStringLiteral("(?:^|\\s)%1=(\\S+)").arg(keyword)).match(connection).captured(1);
}

} // namespace

OwnPooler::OwnPooler(const QString& server, const QStringList& users)
    : m_dir(QStringLiteral("/tmp/ravlen-pool-XXXXXX")) {
    // the pooler's own user must get through to its folder
    QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeOther | QFile::ExeGroup);
    m_folder = m_dir.path() + QStringLiteral("/pool");
    int code = 0;
    m_log = Run(QStringList{QStringLiteral("start"), m_folder, QString::number(m_port),
                            Keyword(server, QStringLiteral("host")), Keyword(server, QStringLiteral("port"))} +
                    users,
                &code);
    m_running = code == 0;
    m_missing = code == 77;
}

OwnPooler::~OwnPooler() {
    Run({QStringLiteral("stop"), m_folder});
}

QString OwnPooler::ConnectionString(const QString& user, const QString& database) const {
    return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(m_folder).arg(m_port).arg(user, database);
}
