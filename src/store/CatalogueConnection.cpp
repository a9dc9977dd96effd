#include "CatalogueConnection.h"

#include "ActionError.h"
#include "SharedFolderVfs.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

QString StoreText(const QSqlError& error) {
    const QString own = error.databaseText();
    return own.isEmpty() ? error.text() : own;
}

// Whether this process counts as a member of the group: a user added to it
// after logging in is not, until the next login.
bool InGroup(gid_t group) {
    if (getegid() == group)
        return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<size_t>(i)] == group)
            return true;
    }
    return false;
}

// What a user is told who may read the catalogue file but not change it.
// Where the file's group may write it, the user only has to join that group;
// otherwise an administrator has to give the write permission back.
QString ReadOnlyText(const QString& path) {
    const QFileInfo file(path);
    QString text = QStringLiteral("数据库文件【%1】对当前用户只读，无法保存修改。\r").arg(path);
    const uint group = file.groupId();
    if (file.permission(QFileDevice::WriteGroup) && group != uint(-2) && !InGroup(gid_t(group))) {
        const passwd* user = getpwuid(geteuid());
        const QString userName = user ? QString::fromLocal8Bit(user->pw_name) : QStringLiteral("用户名");
        const QString groupName = file.group().isEmpty() ? QString::number(group) : file.group();
        text += QStringLiteral("请管理员把您加入用户组 %1，然后您重新登录即可 (sudo adduser %2 %1)")
                    .arg(groupName, userName);
    } else {
        text += QStringLiteral("请管理员为您开通该文件的写入权限 (见 man ravlen)");
    }
    return text;
}

} // namespace

QString CatalogueConnection::ErrorText(sqlite3* handle) {
    if (!handle)
        return QStringLiteral("The catalogue is not open");
    // Only a file opened read-only for want of permission; a file deleted or
    // moved while open (SQLITE_READONLY_DBMOVED) and the like keep SQLite's words.
    if (sqlite3_extended_errcode(handle) == SQLITE_READONLY && sqlite3_db_readonly(handle, "main") == 1) {
        const char* path = sqlite3_db_filename(handle, "main");
        if (path && *path)
            return ReadOnlyText(QString::fromUtf8(path));
    }
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

bool CatalogueConnection::MayWrite() const {
    return m_handle && sqlite3_db_readonly(m_handle, "main") == 0;
}

CatalogueAccess CatalogueConnection::ReadOnlyAccess() const {
    CatalogueAccess access;
    access.limit = CatalogueAccess::Limit::ReadOnlyFile;
    access.storesFigures = access.addsReels = access.changesReels = access.deletesReels = false;
    const char* path = m_handle ? sqlite3_db_filename(m_handle, "main") : nullptr;
    access.who = path ? QString::fromUtf8(path) : QString();
    access.reason = ReadOnlyText(access.who);
    return access;
}

CatalogueConnection::CatalogueConnection(QString connectionName) : m_name(std::move(connectionName)) {}

CatalogueConnection::~CatalogueConnection() {
    Close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

QString CatalogueConnection::ConnectionTextFor(const QString& databasePath) {
    QUrl url = QUrl::fromLocalFile(databasePath);
    url.setQuery(QStringLiteral("mode=rw&vfs=") + QLatin1String(SharedFolderVfs::Name()));
    return url.toString(QUrl::FullyEncoded);
}

void CatalogueConnection::Close() {
    if (m_onClose)
        m_onClose();
    m_handle = nullptr;
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        db.close();
    m_inTransaction = false;
}

void CatalogueConnection::SetConnectionText(const QString& text) {
    m_text = text;
}

void CatalogueConnection::Open() {
    Close();
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    if (!db.isValid())
        throw ActionError(StoreText(db.lastError()));
    db.setDatabaseName(m_text);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open())
        throw ActionError(StoreText(db.lastError()));
    // SQLite opens any file lazily; reading the schema proves it is a database.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("select count(*) from sqlite_master")) || !probe.next()) {
        const QString text = StoreText(probe.lastError());
        probe.finish();
        db.close();
        throw ActionError(text);
    }
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0 || !*static_cast<sqlite3* const*>(handle.constData())) {
        db.close();
        throw ActionError(QStringLiteral("The catalogue driver gives no SQLite handle"));
    }
    m_handle = *static_cast<sqlite3* const*>(handle.constData());
}

bool CatalogueConnection::IsOpen() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

void CatalogueConnection::Execute(const char* sql) {
    if (!m_handle)
        throw ActionError(QStringLiteral("The catalogue is not open"));
    if (sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw ActionError(ErrorText(m_handle));
}

void CatalogueConnection::BeginReadTransaction() {
    if (m_trace)
        m_trace(QStringLiteral("begin"));
    Execute("BEGIN");
    m_inTransaction = true;
}

void CatalogueConnection::BeginTransaction() {
    if (m_trace)
        m_trace(QStringLiteral("begin"));
    Execute("BEGIN IMMEDIATE");
    m_inTransaction = true;
}

bool CatalogueConnection::ExecuteTogether(const QList<QByteArray>& statements) {
    if (!m_handle || sqlite3_exec(m_handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    for (const QByteArray& statement : statements) {
        if (sqlite3_exec(m_handle, statement.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(m_handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (!sqlite3_get_autocommit(m_handle))
            sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

bool CatalogueConnection::Commit() {
    m_inTransaction = false;
    if (m_handle && sqlite3_get_autocommit(m_handle))
        return false;
    if (m_trace)
        m_trace(QStringLiteral("commit"));
    try {
        Execute("COMMIT");
    } catch (const ActionError&) {
        if (m_handle && !sqlite3_get_autocommit(m_handle))
            sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return true;
}
