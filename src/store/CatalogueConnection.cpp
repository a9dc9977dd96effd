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

#include <algorithm>
#include <iterator>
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

// What a user is told who may not write the catalogue file while a write
// that another user's killed program left unfinished is pending: SQLite
// must play the journal back before anyone reads the file, and only a user
// who may write it can.
QString UnfinishedWriteText(const QString& path) {
    const QFileInfo file(path);
    QString text = QStringLiteral("数据库文件【%1】中有一次未完成的写入（写入时程序被中断），"
                                  "在它完成之前无法读取线盘目录。\r")
                       .arg(path);
    if (file.permission(QFileDevice::WriteGroup) && !file.group().isEmpty())
        text +=
            QStringLiteral("请用户组 %1 的成员启动本程序，以完成这次写入，然后您再启动本程序即可").arg(file.group());
    else
        text += QStringLiteral("请有该文件写入权限的用户启动本程序，以完成这次写入，然后您再启动本程序即可");
    return text;
}

} // namespace

QString CatalogueConnection::ErrorText(sqlite3* handle) {
    if (!handle)
        return QStringLiteral("The catalogue is not open");
    const char* name = sqlite3_db_filename(handle, "main");
    const QString path = name ? QString::fromUtf8(name) : QString();
    if (!path.isEmpty()) {
        switch (sqlite3_extended_errcode(handle)) {
        case SQLITE_READONLY:
            // a file opened read-only for want of permission
            if (sqlite3_db_readonly(handle, "main") == 1)
                return ReadOnlyText(path);
            break;
        case SQLITE_READONLY_ROLLBACK:
            return UnfinishedWriteText(path);
        case SQLITE_READONLY_DBMOVED:
            return QStringLiteral(
                       "数据库文件【%1】已被删除或移走，无法保存修改。\r请关闭本程序，待管理员恢复线盘目录后再启动")
                .arg(path);
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return QStringLiteral("数据库文件【%1】已损坏，或不是线盘数据库").arg(path);
        default:
            if ((sqlite3_extended_errcode(handle) & 0xff) == SQLITE_BUSY)
                return QStringLiteral("数据库文件【%1】正被其他程序使用，等待 %2 秒后仍未释放")
                    .arg(path, QString::number(kBusyTimeoutMs / 1000.0));
            break;
        }
    }
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

bool CatalogueConnection::MayWrite() const {
    return m_handle && sqlite3_db_readonly(m_handle, "main") == 0;
}

CatalogueAccess CatalogueConnection::ReadOnlyAccess() const {
    CatalogueAccess access;
    access.limit = CatalogueAccess::Limit::ReadOnlyFile;
    access.storesFigures = access.addsReels = access.changesReels = access.deletesReels = access.keepsCables = false;
    const char* path = m_handle ? sqlite3_db_filename(m_handle, "main") : nullptr;
    access.who = path ? QString::fromUtf8(path) : QString();
    access.reason = ReadOnlyText(access.who);
    return access;
}

void CatalogueConnection::Fail() {
    EndWait();
    const QString text = ErrorText(m_handle);
    if (m_handle && (sqlite3_extended_errcode(m_handle) & 0xff) == SQLITE_BUSY) {
        // as on a server, an action that waited too long for another program
        // is undone as a whole, and may simply be tried again later
        if (!sqlite3_get_autocommit(m_handle))
            sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
        m_inTransaction = false;
        throw BusyError(text);
    }
    throw ActionError(text);
}

int CatalogueConnection::OnBusy(void* connection, int attempt) {
    // SQLite's own steps between tries, as its busy timeout takes them
    static constexpr int kDelaysMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    auto& self = *static_cast<CatalogueConnection*>(connection);
    if (attempt == 0)
        self.m_waitClock.start();
    const qint64 waited = self.m_waitClock.elapsed();
    if (waited >= kBusyTimeoutMs)
        return 0;
    if (!self.m_waiting && waited >= kWaitSignalMs && self.m_waitSignal) {
        self.m_waiting = true;
        self.m_waitSignal(true);
    }
    const int step = kDelaysMs[std::min<size_t>(size_t(attempt), std::size(kDelaysMs) - 1)];
    sqlite3_sleep(int(std::min<qint64>(step, kBusyTimeoutMs - waited)));
    return 1;
}

void CatalogueConnection::StopWaiting() {
    m_waiting = false;
    if (m_waitSignal)
        m_waitSignal(false);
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
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    if (!db.open())
        throw ActionError(StoreText(db.lastError()));
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0 || !*static_cast<sqlite3* const*>(handle.constData())) {
        db.close();
        throw ActionError(QStringLiteral("The catalogue driver gives no SQLite handle"));
    }
    sqlite3* opened = *static_cast<sqlite3* const*>(handle.constData());
    // waiting for another program's lock, with the busy cursor once it is long
    sqlite3_busy_handler(opened, &CatalogueConnection::OnBusy, this);
    // SQLite opens any file lazily; reading the schema proves it is a database.
    const int probed = sqlite3_exec(opened, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    EndWait();
    if (probed != SQLITE_OK) {
        const QString text = ErrorText(opened);
        db.close();
        throw ActionError(text);
    }
    m_handle = opened;
}

bool CatalogueConnection::IsOpen() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

void CatalogueConnection::Execute(const char* sql) {
    if (!m_handle)
        throw ActionError(QStringLiteral("The catalogue is not open"));
    if (sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail();
    EndWait();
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
    if (!m_handle)
        return false;
    const int began = sqlite3_exec(m_handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    EndWait();
    if (began != SQLITE_OK)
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

void CatalogueConnection::Rollback() {
    m_inTransaction = false;
    if (!m_handle || sqlite3_get_autocommit(m_handle))
        return;
    if (m_trace)
        m_trace(QStringLiteral("rollback"));
    sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
    EndWait();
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
