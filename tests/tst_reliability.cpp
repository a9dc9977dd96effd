// What the program does when the catalogue file misbehaves or the input is
// hostile: it says so plainly, carries on, and never loses or damages a reel.

#include "CatalogueFixture.h"
#include "EditorDriver.h"
#include "FileSnapshot.h"
#include "MainWindowHarness.h"
#include "ModalDriver.h"
#include "ReadOnlyFile.h"
#include "RecordingSystemLog.h"
#include "StatusPanels.h"
#include "TestCleanup.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <limits>
#include <random>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using EditorDriver::ButtonOf;
using EditorDriver::FieldOf;
using EditorDriver::PasteAndSave;

void AddThreeReels(CatalogueFixture& fixture) {
    fixture.AddReel(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95);
    fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    fixture.AddReel(QStringLiteral("φ1600"), 1600, 800, 900, 60, 0.95);
}

// The store's own words for a write it refused, with the report's full stop.
const QStringList kRefusedWrite{QStringLiteral("disk I/O error."),
                                QStringLiteral("attempt to write a readonly database."),
                                QStringLiteral("unable to open database file.")};

// A folder in which files can be made but not deleted, for as long as it
// lives (the append-only attribute; only root may set it), as a sticky folder
// is to a user for another user's files.
class NoDeletionFolder {
public:
    explicit NoDeletionFolder(const QString& path) : m_path(QFile::encodeName(path)) { m_works = Set(true); }
    ~NoDeletionFolder() {
        if (m_works)
            Set(false);
    }
    NoDeletionFolder(const NoDeletionFolder&) = delete;
    NoDeletionFolder& operator=(const NoDeletionFolder&) = delete;
    bool Works() const { return m_works; }

private:
    bool Set(bool on) {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_APPEND_FL) : (flags & ~FS_APPEND_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    QByteArray m_path;
    bool m_works = false;
};

// Another program (sqlite3) killed in the middle of a large write to the
// catalogue: the file holds pages of the half-done write, and its journal the
// pages they replaced. Empty when it worked, else why not.
QString KilledWrite(const QString& path) {
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty())
        return QStringLiteral("sqlite3 is missing; scripts/test.sh installs it as root");
    const qint64 size = QFileInfo(path).size();
    QProcess process;
    process.start(sqlite, {path});
    process.write("PRAGMA cache_size=10;\n"
                  "BEGIN IMMEDIATE;\n"
                  "INSERT INTO t_ravlen (FName) SELECT 'half written' FROM (WITH RECURSIVE n(i) AS "
                  "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) SELECT i FROM n);\n"
                  ".shell kill -9 $PPID\n");
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::CrashExit)
        return QStringLiteral("sqlite3 was not killed: ") + QString::fromUtf8(process.readAllStandardError());
    if (QFileInfo(path + QStringLiteral("-journal")).size() == 0)
        return QStringLiteral("the killed write left no journal");
    if (QFileInfo(path).size() <= size)
        return QStringLiteral("the killed write left nothing half done in the file");
    return {};
}

// Gives the catalogue file to a group this process is not in (only root may),
// writable by that group, as a shared catalogue is to a user outside its
// group. The group's name; empty when the file cannot be given to it.
QString GiveToAnotherGroup(const QString& path) {
    const group* other = getgrgid(65534);
    if (!other || getegid() == 65534 || chown(QFile::encodeName(path).constData(), uid_t(-1), 65534) != 0 ||
        !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                         QFile::ReadOther))
        return {};
    return QString::fromLocal8Bit(other->gr_name);
}

// Another program (sqlite3) holding the catalogue file with `lock` (a write
// transaction, or the whole file) for `seconds`, then letting it go. Empty
// when it holds it now, else why not.
QString HoldLock(QProcess& holder, const QString& path, const QString& lock, int seconds) {
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty())
        return QStringLiteral("sqlite3 is missing; scripts/test.sh installs it as root");
    holder.start(sqlite, {path});
    holder.write(QStringLiteral("%1;\n"
                                "INSERT INTO t_ravlen (FName) VALUES ('held');\n"
                                ".shell echo held\n"
                                ".shell sleep %2\n"
                                "ROLLBACK;\n")
                     .arg(lock)
                     .arg(seconds)
                     .toUtf8());
    holder.closeWriteChannel();
    QElapsedTimer waiting;
    waiting.start();
    while (!holder.readAllStandardOutput().contains("held")) {
        if (waiting.elapsed() > 10000 || holder.state() == QProcess::NotRunning)
            return QStringLiteral("sqlite3 did not take the lock: ") + QString::fromUtf8(holder.readAllStandardError());
        holder.waitForReadyRead(100);
    }
    return {};
}

} // namespace

class TestReliability : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { NOTHING_LEFT_OVER(); }
    void readOnlyAfterStartUp();
    void readOnlyForThisUser_data();
    void readOnlyForThisUser();
    void journalThatCannotBeDeleted();
    void unfinishedWriteForNonMember_data();
    void unfinishedWriteForNonMember();
    void lockedByAnotherProgram_data();
    void lockedByAnotherProgram();
    void damagedBeforeStartUp_data();
    void damagedBeforeStartUp();
    void tableDroppedWhileRunning();
    void fileDeletedWhileRunning();
    void hostileNames_data();
    void hostileNames();
    void reelValuesAtTheEdges_data();
    void reelValuesAtTheEdges();
    void diameterAtTheEdges_data();
    void diameterAtTheEdges();
};

void TestReliability::readOnlyAfterStartUp() {
    CatalogueFixture fixture;
    AddThreeReels(fixture);
    const FileSnapshot before = FileSnapshot::Read(fixture.DbPath());
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    {
        ReadOnlyFile readOnly(fixture.DbPath());
        if (!readOnly.Works())
            QSKIP("this file system lets us write to the catalogue whatever we do");

        h.Field("edWJ").setText(QStringLiteral("40"));
        h.window->btnCALCClick();
        QCOMPARE(h.notices.Errors().size(), 1);
        QVERIFY2(kRefusedWrite.contains(h.notices.Errors().first()), qPrintable(h.notices.Errors().first()));
        for (int row = 1; row <= 3; ++row)
            QVERIFY(h.Grid().Cell(8, row).isEmpty());

        h.notices.Clear();
        h.notices.SetNextAnswer(true);
        h.Grid().SetRow(2);
        h.window->btndelpanClick();
        QCOMPARE(h.notices.Questions(), QStringList{QStringLiteral("确实要删除线缆【φ1200】吗？")});
        QCOMPARE(h.notices.Errors().size(), 1);
        QVERIFY2(kRefusedWrite.contains(h.notices.Errors().first()), qPrintable(h.notices.Errors().first()));
        QCOMPARE(h.Grid().Cell(2, 2), QStringLiteral("φ1200"));

        h.notices.Clear();
        bool stayedOpen = false;
        ModalDriver save([&](QDialog& dialog) {
            stayedOpen = PasteAndSave(dialog, {"φ2000", "2000", "1000", "1120", "80", "0.92"});
        });
        h.window->btnnewpanClick();
        QVERIFY(save.Ran());
        QVERIFY(stayedOpen);
        // the save is refused; the reload after the dialog may be refused too,
        // as the store cannot tidy up a file it may not write
        QVERIFY(!h.notices.Errors().isEmpty());
        for (const QString& error : h.notices.Errors())
            QVERIFY2(kRefusedWrite.contains(error), qPrintable(error));
    }
    // writable again: the file is as it was, and the program carries on
    const FileSnapshot after = FileSnapshot::Read(fixture.DbPath());
    QCOMPARE(after.integrity, QStringLiteral("ok"));
    QCOMPARE(after, before);
    h.notices.Clear();
    h.window->LoadReelGrid();
    QCOMPARE(h.Grid().RowCount(), 4);
    h.window->btnCALCClick();
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(h.Grid().Cell(11, 2), QStringLiteral("307m"));
}

void TestReliability::readOnlyForThisUser_data() {
    QTest::addColumn<bool>("groupMayWrite");
    QTest::newRow("the file's group may write it") << true;
    QTest::newRow("only its owner may write it") << false;
}

// A catalogue this user may read but not write from the start (a user not in
// the catalogue's group): once, at start-up, a notice says what to do; the
// reels are listed, the status bar says the catalogue is read-only and why,
// and the buttons that would change it are disabled, saying why. A
// calculation and a selection work in memory: the figures of a stored run,
// shown the same way, and the file stays as it was.
void TestReliability::readOnlyForThisUser() {
    QFETCH(bool, groupMayWrite);
    CatalogueFixture fixture;
    AddThreeReels(fixture);
    const QString path = fixture.DbPath();
    QString expected =
        QStringLiteral("数据库文件【%1】对当前用户只读，无法保存修改。\r").arg(QFileInfo(path).canonicalFilePath());
    if (groupMayWrite) {
        const QString other = GiveToAnotherGroup(path);
        if (other.isEmpty())
            QSKIP("the catalogue cannot be given to a group this process is not in");
        const passwd* user = getpwuid(geteuid());
        QVERIFY(user);
        expected += QStringLiteral("请管理员把您加入用户组 %1，然后您重新登录即可 (sudo adduser %2 %1)")
                        .arg(other, QString::fromLocal8Bit(user->pw_name));
    } else {
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        expected += QStringLiteral("请管理员为您开通该文件的写入权限 (见 man ravlen)");
    }
    const FileSnapshot before = FileSnapshot::Read(path);
    ReadOnlyFile readOnly(path);
    if (!readOnly.Works())
        QSKIP("this file system lets us write to the catalogue whatever we do");
    if (groupMayWrite && readOnly.How() != QLatin1String("immutable attribute"))
        QSKIP("the catalogue is made read-only by its mode here, so its group may not write it either");

    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QCOMPARE(h.notices.Notices(), QStringList{expected});
    h.notices.Clear();
    QCOMPARE(h.Grid().RowCount(), 4);
    QCOMPARE(h.Grid().Cell(2, 2), QStringLiteral("φ1200"));
    const StatusPanels& bar = *h.window->findChild<StatusPanels*>(QStringLiteral("SB"));
    QCOMPARE(bar.ShownText(1), QStringLiteral("只读·线盘文件"));
    const QString why =
        QString(expected).replace(u'\r', u'\n') +
        QStringLiteral("\n可以查看线盘、计算装盘长度和选择电缆盘，计算的结果只在本程序中显示，不保存。");
    QCOMPARE(bar.PanelToolTip(1), why);
    for (const char* name : {"btnnewpan", "btndelpan"}) {
        const auto* button = h.window->findChild<QToolButton*>(QString::fromLatin1(name));
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->toolTip(), why);
    }

    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(h.RowTexts(2).mid(8, 4), (QStringList{"6", "16", "277m", "307m"}));
    h.Field("edCD").setText(QStringLiteral("300"));
    h.window->btnCDSELECTClick();
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(HighlightedRows(*h.window), QList<int>{2});
    QCOMPARE(h.RowTexts(2).mid(8, 4), (QStringList{"6", "16", "277m", "307m"}));

    // the editor shows the reel, and may not save it
    h.Grid().SetCurrentCell(2, 2);
    ModalDriver look([&](QDialog& dialog) {
        QCOMPARE(EditorDriver::FieldTexts(dialog).first(), QStringLiteral("φ1200"));
        QVERIFY(!ButtonOf(dialog, "Button1").isEnabled());
        QCOMPARE(ButtonOf(dialog, "Button1").toolTip(), why);
        ButtonOf(dialog, "Button2").click();
    });
    h.window->AdvGridDblClick();
    QVERIFY(look.Ran());
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(FileSnapshot::Read(path), before);
}

// In a folder where this user may make files but not delete them (a shared
// catalogue's sticky folder, where the journal is another user's): the
// journal a killed program left is played back at start-up, and writes
// finish, each leaving the journal empty where it cannot delete it.
void TestReliability::journalThatCannotBeDeleted() {
    CatalogueFixture fixture;
    AddThreeReels(fixture);
    const QString path = fixture.DbPath();
    const QString journal = path + QStringLiteral("-journal");
    const QString killed = KilledWrite(path);
    if (!killed.isEmpty())
        QSKIP(qPrintable(killed));
    NoDeletionFolder folder(fixture.Dir());
    if (!folder.Works())
        QSKIP("files here cannot be kept from deletion (the append-only attribute needs root)");
    QVERIFY(!QFile::remove(journal));

    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(h.Grid().RowCount(), 4);
    QCOMPARE(QFileInfo(journal).size(), 0);

    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(h.Grid().Cell(11, 2), QStringLiteral("307m"));
    QVERIFY(QFileInfo::exists(journal));
    QCOMPARE(QFileInfo(journal).size(), 0);

    const FileSnapshot after = FileSnapshot::Read(path);
    QCOMPARE(after.integrity, QStringLiteral("ok"));
    QCOMPARE(after.reels.size(), 3);
    QCOMPARE(after.figures.size(), 3);
    for (const QVariantList& figures : after.figures) {
        for (const QVariant& figure : figures)
            QVERIFY(!figure.isNull());
    }
}

// A write another user's program left unfinished when it was killed, and
// this user may not write the file (not in its group): SQLite must play the
// journal back before the file can be read, which only a user who may write
// it can. The start-up says so and who can, and the system log keeps it;
// once such a user has started the program, it opens.
void TestReliability::unfinishedWriteForNonMember_data() {
    readOnlyForThisUser_data();
}

void TestReliability::unfinishedWriteForNonMember() {
    QFETCH(bool, groupMayWrite);
    CatalogueFixture fixture;
    AddThreeReels(fixture);
    const QString path = fixture.DbPath();
    QString who = QStringLiteral("请有该文件写入权限的用户启动本程序，以完成这次写入，然后您再启动本程序即可");
    if (groupMayWrite) {
        const QString other = GiveToAnotherGroup(path);
        if (other.isEmpty())
            QSKIP("the catalogue cannot be given to a group this process is not in");
        who = QStringLiteral("请用户组 %1 的成员启动本程序，以完成这次写入，然后您再启动本程序即可").arg(other);
    }
    const QString killed = KilledWrite(path);
    if (!killed.isEmpty())
        QSKIP(qPrintable(killed));
    RecordingSystemLog log;
    {
        ReadOnlyFile readOnly(path);
        if (!readOnly.Works())
            QSKIP("this file system lets us write to the catalogue whatever we do");
        MainWindowHarness h(fixture);
        QVERIFY(!h.Start());
        const QString reason =
            QStringLiteral("数据库打开失败！\r数据库文件【%1】中有一次未完成的写入（写入时程序被中断），"
                           "在它完成之前无法读取线盘目录。\r")
                .arg(path) +
            who;
        QCOMPARE(h.notices.Notices(), QStringList{reason});
        QCOMPARE(log.Lines().size(), 1);
        QVERIFY2(log.Lines().first().startsWith(
                     QStringLiteral("err 启动失败：数据库打开失败！ / 数据库文件【%1】中有一次未完成的写入").arg(path)),
                 qPrintable(log.Lines().first()));
        QVERIFY2(log.Lines().first().endsWith(
                     QStringLiteral("；线盘目录 数据库文件 %1]").arg(QFileInfo(path).canonicalFilePath())),
                 qPrintable(log.Lines().first()));
    }
    // a user who may write it plays the journal back, and everyone reads again
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(h.Grid().RowCount(), 4);
    const FileSnapshot after = FileSnapshot::Read(path);
    QCOMPARE(after.integrity, QStringLiteral("ok"));
    QCOMPARE(after.reels.size(), 3);
}

// Another program holds the catalogue file far longer than the program waits
// (10 s against 1.5): the action is undone, and the user is told in Chinese,
// as on a server, to try again later; the pointer is busy while the program
// waits, and the system log keeps what was undone. Once the other program
// is through, the next run works.
void TestReliability::lockedByAnotherProgram_data() {
    QTest::addColumn<QString>("lock");
    QTest::newRow("another program writing") << "BEGIN IMMEDIATE";
    QTest::newRow("another program holding the file") << "BEGIN EXCLUSIVE";
}

void TestReliability::lockedByAnotherProgram() {
    QFETCH(QString, lock);
    CatalogueFixture fixture;
    AddThreeReels(fixture);
    const FileSnapshot before = FileSnapshot::Read(fixture.DbPath());
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QList<int> cursors;
    const CatalogueConnection::WaitSignal busyCursor = h.data.CONN.GetWaitSignal();
    QVERIFY(busyCursor);
    h.data.SetWaitSignal([&](bool waiting) {
        busyCursor(waiting);
        cursors << (QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1);
    });
    RecordingSystemLog log;
    QProcess holder;
    QElapsedTimer held;
    held.start();
    const QString holding = HoldLock(holder, fixture.DbPath(), lock, 10);
    if (!holding.isEmpty())
        QSKIP(qPrintable(holding));

    h.Field("edWJ").setText(QStringLiteral("40"));
    QElapsedTimer clock;
    clock.start();
    h.window->btnCALCClick();
    const qint64 waited = clock.elapsed();
    const QString notice =
        QStringLiteral("其他用户正在修改线盘，请稍后再试。\r数据库文件【%1】正被其他程序使用，等待 1.5 秒后仍未释放")
            .arg(fixture.DbPath());
    QCOMPARE(h.notices.Notices(), QStringList{notice});
    QVERIFY(h.notices.Errors().isEmpty());
    // it waited for the other program before giving up, with the busy cursor
    // from a quarter of a second on
    QVERIFY2(waited >= CatalogueConnection::kBusyTimeoutMs - 100, qPrintable(QString::number(waited)));
    QCOMPARE(cursors, (QList<int>{int(Qt::WaitCursor), -1}));
    QVERIFY(!QGuiApplication::overrideCursor());
    for (int row = 1; row <= 3; ++row)
        QVERIFY(h.Grid().Cell(8, row).isEmpty());
    QCOMPARE(log.Lines().size(), 1);
    QVERIFY2(log.Lines().first().startsWith(
                 QStringLiteral("warning 操作已撤销：其他用户正在修改线盘，请稍后再试。 / 数据库文件【")),
             qPrintable(log.Lines().first()));
    QVERIFY(held.elapsed() < 9000); // all of this while the other program held the file

    QVERIFY2(holder.waitForFinished(20000), "the other program did not let go");
    QCOMPARE(FileSnapshot::Read(fixture.DbPath()), before); // nothing half-written
    h.notices.Clear();
    h.window->btnCALCClick();
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(h.Grid().Cell(11, 2), QStringLiteral("307m"));
    QCOMPARE(log.Lines().size(), 1);
}

void TestReliability::damagedBeforeStartUp_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("random bytes") << "random";
    QTest::newRow("valid header, schema page overwritten") << "schema";
    QTest::newRow("empty header page") << "zeros";
}

void TestReliability::damagedBeforeStartUp() {
    QFETCH(QString, damage);
    CatalogueFixture fixture;
    AddThreeReels(fixture);
    QFile file(fixture.DbPath());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    std::mt19937 random(7);
    if (damage == QLatin1String("random")) {
        for (char& byte : bytes)
            byte = static_cast<char>(random());
    } else if (damage == QLatin1String("schema")) {
        for (qsizetype i = 100; i < 4096 && i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(random());
    } else {
        bytes.fill('\0', std::min<qsizetype>(bytes.size(), 4096));
    }
    file.seek(0);
    file.write(bytes);
    file.close();

    MainWindowHarness h(fixture);
    QVERIFY(!h.Start());
    QCOMPARE(h.notices.Notices(),
             QStringList{
                 QStringLiteral("数据库打开失败！\r数据库文件【%1】已损坏，或不是线盘数据库").arg(fixture.DbPath())});
}

void TestReliability::tableDroppedWhileRunning() {
    CatalogueFixture fixture;
    AddThreeReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    fixture.Exec(QStringLiteral("drop table t_ravlen"));
    ModalDriver leave([](QDialog& dialog) { QTest::mouseClick(&ButtonOf(dialog, "Button2"), Qt::LeftButton); });
    h.window->btnnewpanClick(); // the reload after the dialog finds no table
    QVERIFY(leave.Ran());
    QCOMPARE(h.notices.Errors(), QStringList{QStringLiteral("no such table: t_ravlen.")});
    QCOMPARE(h.Grid().RowCount(), 2);
    QCOMPARE(h.RowTexts(1), QStringList(14, QString()));
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick(); // nothing listed, nothing to do
    QCOMPARE(h.notices.All().size(), 1);
}

void TestReliability::fileDeletedWhileRunning() {
    CatalogueFixture fixture;
    AddThreeReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QVERIFY(QFile::remove(fixture.DbPath()));

    const QString gone =
        QStringLiteral("数据库文件【%1】已被删除或移走，无法保存修改。\r请关闭本程序，待管理员恢复线盘目录后再启动.")
            .arg(fixture.DbPath());
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    QCOMPARE(h.notices.Errors(), QStringList{gone});
    h.notices.Clear();
    h.notices.SetNextAnswer(true);
    h.window->btndelpanClick();
    QCOMPARE(h.notices.Questions(), QStringList{QStringLiteral("确实要删除线缆【φ1000】吗？")});
    QCOMPARE(h.notices.Errors(), QStringList{gone});
    QVERIFY(!QFile::exists(fixture.DbPath())); // nothing made in its place

    // the next start says the catalogue is missing
    TfrmData data;
    RecordingNotices notices;
    TfrmRavlen again(data, fixture.Dir());
    QVERIFY(!again.FormShow());
    QCOMPARE(notices.Notices(), QStringList{QStringLiteral("数据库文件丢失【coil.mdb】！")});
}

void TestReliability::hostileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("single quote") << QStringLiteral("'");
    QTest::newRow("quotes") << QStringLiteral("O'Brien's \"drum\"");
    QTest::newRow("backslashes") << QStringLiteral("C:\\reels\\new\\");
    QTest::newRow("like wildcards") << QStringLiteral("100%_reel");
    QTest::newRow("comment") << QStringLiteral("x';--");
    QTest::newRow("statement") << QStringLiteral("a'); delete from t_ravlen;--");
    QTest::newRow("control characters inside") << QString::fromUtf16(u"a\u0001b\u001fc\u007fd");
    QTest::newRow("CJK") << QStringLiteral("钢制线盘（加强型）");
    QTest::newRow("emoji") << QStringLiteral("🧵 reel 🎯");
    QTest::newRow("right-to-left and combining") << QString::fromUtf16(u"\u05d0\u05d1 e\u0301");
    QTest::newRow("10,000 characters") << QStringLiteral("φ") + QString(9999, QChar(u'盘'));
}

// Saved, listed, edited and deleted through the dialog, checked in the file.
void TestReliability::hostileNames() {
    QFETCH(QString, name);
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ800"), 800, 400, 500, 40, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());

    ModalDriver add([&](QDialog& dialog) { PasteAndSave(dialog, {name, "1200", "600", "700", "50", "0.95"}); });
    h.window->btnnewpanClick();
    QVERIFY(add.Ran());
    QVERIFY(h.notices.All().isEmpty());
    const qint64 key = fixture.Keys().last();
    QCOMPARE(fixture.ReadReel(key).value("FName").toString(), name);
    QCOMPARE(h.Grid().Cell(2, 2), name);

    const QString renamed = name + QStringLiteral("'2");
    QString shown;
    h.Grid().SetRow(2);
    ModalDriver edit([&](QDialog& dialog) {
        shown = FieldOf(dialog, "edName").text();
        PasteAndSave(dialog, {renamed, "1200", "600", "750", "50", "0.95"});
    });
    h.window->AdvGridDblClick();
    QVERIFY(edit.Ran());
    QCOMPARE(shown, name);
    QCOMPARE(fixture.ReadReel(key).value("FName").toString(), renamed);
    QCOMPARE(fixture.ReadReel(key).value("FKD").toDouble(), 750.0);
    QCOMPARE(fixture.ReelCount(), 2);

    h.Grid().SetRow(2);
    h.notices.SetNextAnswer(true);
    h.window->btndelpanClick();
    QCOMPARE(h.notices.Questions(),
             QStringList{QStringLiteral("确实要删除线缆【") + renamed + QStringLiteral("】吗？")});
    QCOMPARE(fixture.Keys(), QList<qint64>{fixture.Keys().first()});
    QCOMPARE(fixture.ReadReel(fixture.Keys().first()).value("FName").toString(), QStringLiteral("φ800"));
}

void TestReliability::reelValuesAtTheEdges_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("stored");
    QTest::newRow("beyond the double range") << "1e500" << false << 0.0;
    QTest::newRow("top of the extended range") << "1e4932" << false << 0.0;
    QTest::newRow("beyond the extended range") << "1.2e4932" << false << 0.0;
    QTest::newRow("largest double") << "1.7976931348623157e308" << true << std::numeric_limits<double>::max();
    QTest::newRow("smallest denormal") << "4.9e-324" << true << std::numeric_limits<double>::denorm_min();
    QTest::newRow("underflows to zero") << "1e-400" << true << 0.0;
    // the store keeps no sign on a zero: -0 comes back as plain 0
    QTest::newRow("negative zero") << "-0" << true << 0.0;
    QTest::newRow("lone separator") << "." << true << 0.0;
    QTest::newRow("empty exponent") << "1e" << true << 1.0;
    QTest::newRow("sign, separator, exponent") << "+.e1" << true << 0.0;
    QTest::newRow("exponent digit after 500") << "1e5000" << false << 0.0;
}

void TestReliability::reelValuesAtTheEdges() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, stored);
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    // in the tare, which takes any number from zero up
    ModalDriver add([&](QDialog& dialog) {
        EditorDriver::Paste(dialog, {"edge", "1200", "600", "700", "50", "0.95"});
        FieldOf(dialog, "edPZ").setText(text);
        QTest::mouseClick(&ButtonOf(dialog, "Button1"), Qt::LeftButton);
        if (dialog.isVisible())
            QTest::mouseClick(&ButtonOf(dialog, "Button2"), Qt::LeftButton);
    });
    h.window->btnnewpanClick();
    QVERIFY(add.Ran());
    if (!accepted) {
        QCOMPARE(h.notices.Notices(), QStringList{QStringLiteral("线盘皮重录入错误！")});
        QCOMPARE(fixture.ReelCount(), 0);
        return;
    }
    QVERIFY(h.notices.All().isEmpty());
    const double read = fixture.ReadReel(fixture.Keys().first()).value("FPZ").toDouble();
    QCOMPARE(read, stored);
    QCOMPARE(std::signbit(read), std::signbit(stored)); // QCOMPARE takes -0 for 0
}

void TestReliability::diameterAtTheEdges_data() {
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("layers");
    QTest::newRow("top of the extended range") << "1e4932"
                                               << "Floating point overflow."
                                               << "";
    QTest::newRow("negative zero") << "-0"
                                   << "Floating point division by zero."
                                   << "";
    QTest::newRow("lone separator") << "."
                                    << "Floating point division by zero."
                                    << "";
    QTest::newRow("sign, separator, exponent") << "+.e1"
                                               << "Floating point division by zero."
                                               << "";
    QTest::newRow("empty exponent is 1 mm") << "1e"
                                            << ""
                                            << "250";
    QTest::newRow("smallest denormal") << "4.9e-324"
                                       << "Floating point overflow."
                                       << "";
}

void TestReliability::diameterAtTheEdges() {
    QFETCH(QString, diameter);
    QFETCH(QString, report);
    QFETCH(QString, layers);
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.Field("edWJ").setText(diameter);
    h.window->btnCALCClick();
    QCOMPARE(h.notices.Errors(), report.isEmpty() ? QStringList() : QStringList{report});
    QCOMPARE(h.Grid().Cell(8, 1), layers);
}

QTEST_MAIN(TestReliability)
#include "tst_reliability.moc"
