// What a plant's DBA sets up, seen through the window: engineers logging in
// with roles of their own, who can do all their work and no more, and the
// history their changes leave; how the connection is protected, said in the
// status bar; a client key's passphrase asked for, a password file libpq
// passes over named; the catalogue behind a connection pooler, where the
// windows still see each other's changes; a catalogue the program may only
// read (a hot standby, a login that may only read); a catalogue of another
// version refused at start-up.

#include "CatalogueFixture.h"
#include "CatalogueWatch.h"
#include "EditorDriver.h"
#include "EngineerLogin.h"
#include "MainWindowHarness.h"
#include "ModalDriver.h"
#include "OwnPooler.h"
#include "OwnServer.h"
#include "ServerSchema.h"
#include "StatusPanels.h"
#include "TestCleanup.h"

#include <libpq-fe.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <sys/stat.h>

#include <memory>
#include <vector>

namespace {

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

// A folder with coil.server saying `text`, for a program of its own.
class ServerFolder {
public:
    explicit ServerFolder(const QString& text) {
        QFile coil(m_dir.filePath(QStringLiteral("coil.server")));
        if (!coil.open(QIODevice::WriteOnly) || coil.write(text.toUtf8()) < 0)
            qFatal("cannot write coil.server");
    }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// An engineer's work in brief: a calculation for a 40 mm cable, the choice of
// a reel for 300 m, and φ1600 added in the editor; whether the editor came.
bool CalculateSelectAndAdd(TfrmRavlen& window) {
    window.findChild<QLineEdit*>(QStringLiteral("edWJ"))->setText(QStringLiteral("40"));
    window.findChild<QLineEdit*>(QStringLiteral("edCD"))->setText(QStringLiteral("300"));
    window.btnCALCClick();
    window.btnCDSELECTClick();
    ModalDriver add([](QDialog& dialog) {
        EditorDriver::PasteAndSave(dialog, {"φ1600", "1600", "800", "900", "60", "0.95"});
    });
    window.btnnewpanClick();
    return add.Ran();
}

StatusPanels& Bar(TfrmRavlen& window) {
    return *window.findChild<StatusPanels*>(QStringLiteral("SB"));
}

// The tooltip the status bar shows with the pointer resting on a panel, the
// tip closed again after, as the words it says.
QString ToolTipOf(StatusPanels& bar, int panel) {
    const QPoint at = bar.PanelRect(panel).center();
    QHelpEvent help(QEvent::ToolTip, at, bar.mapToGlobal(at));
    QApplication::sendEvent(&bar, &help);
    QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), "QTipLabel") == 0)
            widget->close();
    }
    // a long tooltip comes in lines, as markup: its words, without the breaks
    if (Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText().remove(u'\n').remove(QChar::LineSeparator);
    return text;
}

} // namespace

class TestPlant : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { NOTHING_LEFT_OVER(); }
    void initTestCase();
    void cleanupTestCase();
    void engineersWorkAndLeaveHistory();
    void connectionProtection_data();
    void connectionProtection();
    void anotherNameRefusedWithVerifyFull();
    void encryptedClientKey_data();
    void encryptedClientKey();
    void passwordFile_data();
    void passwordFile();
    void behindAPooler();
    void readOnlyCatalogue_data();
    void readOnlyCatalogue();
    void startUpRefusesAnotherVersion();

private:
    // The server with TLS of this test run, started when first needed, with
    // a catalogue of one reel; null when it could not be started (`why`).
    OwnServer* Tls(QString& why);
    // coil.server's text for the TLS server's catalogue: `settings` after the
    // schema's search path.
    QString TlsCatalogue(const QString& settings) const;

    std::unique_ptr<OwnServer> m_tls;
    std::unique_ptr<ServerSchema> m_tlsCatalogue;
};

void TestPlant::initTestCase() {
    if (const QString why = CatalogueFixture::WhyNoServer(); !why.isEmpty())
        QSKIP(qPrintable(why));
}

// With the roles in place, one engineer calculates, selects, adds and edits
// and another deletes, each as a login of their own, without a word from the
// program; each change is in the history with its login, the calculations
// are not. An engineer keeps the program's time limits, and may not drop or
// change the table nor touch the history or the version.
void TestPlant::engineersWorkAndLeaveHistory() {
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95);
    const qint64 edited = fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    const qint64 deleted = fixture.AddReel(QStringLiteral("φ1400"), 1400, 710, 750, 60, 0.95);
    fixture.Exec(ReadText(QStringLiteral(RAVLEN_DATA_DIR "/roles-postgresql.sql")));
    fixture.Exec(QStringLiteral("delete from t_ravlen_history"));
    ServerSchema admin(qEnvironmentVariable("RAVLEN_TEST_SERVER"));
    const qint64 pid = QCoreApplication::applicationPid();
    const EngineerLogin alice(admin, QStringLiteral("ravlen_alice_%1").arg(pid));
    const EngineerLogin bob(admin, QStringLiteral("ravlen_bob_%1").arg(pid));
    const QString asAlice = fixture.ServerConnectionString() + QStringLiteral(" user=") + alice.Name();
    const QString asBob = fixture.ServerConnectionString() + QStringLiteral(" user=") + bob.Name();

    RecordingNotices notices;
    {
        const ServerFolder folder(asAlice);
        RavlenProgram program(folder.Path());
        QVERIFY(program.Start());
        TfrmRavlen& window = program.frmRavlen;
        QVERIFY(CalculateSelectAndAdd(window));
        auto* grid = window.findChild<CellGrid*>(QStringLiteral("AdvGrid"));
        grid->SetCurrentCell(3, 2);
        ModalDriver edit([](QDialog& dialog) {
            EditorDriver::PasteAndSave(dialog, {"φ1200 宽", "1200", "600", "750", "50", "0.95"});
        });
        window.AdvGridDblClick();
        QVERIFY(edit.Ran());
        QVERIFY2(notices.All().isEmpty(), qPrintable(notices.All().value(0).text));
        const ServerResult limits = program.frmData.Server().Exec(
            "select session_user,current_setting('lock_timeout'),current_setting('statement_timeout')");
        QCOMPARE((QStringList{limits.Field(0, 0).text(), limits.Field(0, 1).text(), limits.Field(0, 2).text()}),
                 (QStringList{alice.Name(), "5s", "1min"}));
    }
    {
        const ServerFolder folder(asBob);
        RavlenProgram program(folder.Path());
        QVERIFY(program.Start());
        auto* grid = program.frmRavlen.findChild<CellGrid*>(QStringLiteral("AdvGrid"));
        grid->SetCurrentCell(3, 3);
        notices.SetNextAnswer(true);
        program.frmRavlen.btndelpanClick();
        QCOMPARE(notices.Questions(), QStringList{QStringLiteral("确实要删除线缆【φ1400】吗？")});
    }
    QCOMPARE(fixture.ReadReel(edited).value("FKD"), QVariant(750.0));
    QVERIFY(fixture.ReadReel(deleted).isEmpty());
    QCOMPARE(fixture.ReadReel(edited).value("FQtyQR"), QVariant(307.0)); // the run's figures are there

    const QList<QVariantList> history =
        admin
            .Query(QStringLiteral("select FAction,FLogin,FBefore->>'fname',FAfter->>'fname',FAfter->>'fkd' from "
                                  "%1.t_ravlen_history order by FWhen")
                       .arg(fixture.ServerSchemaName()))
            .values;
    QCOMPARE(history, (QList<QVariantList>{
                          {"insert", alice.Name(), QVariant(), "φ1600", "900"},
                          {"update", alice.Name(), "φ1200", "φ1200 宽", "750"},
                          {"delete", bob.Name(), "φ1400", QVariant(), QVariant()},
                      }));

    const QString schemaName = fixture.ServerSchemaName();
    const QList<std::pair<QString, QString>> forbidden{
        {"drop table t_ravlen", "must be owner of table t_ravlen"},
        {"alter table t_ravlen add column FNote text", "must be owner of table t_ravlen"},
        {"truncate t_ravlen", "permission denied for table t_ravlen"},
        {"delete from t_ravlen_history", "permission denied for table t_ravlen_history"},
        {"insert into t_ravlen_history(FLogin,FAction) values('x','insert')",
         "permission denied for table t_ravlen_history"},
        {"update t_ravlen_version set FVersion=3", "permission denied for table t_ravlen_version"},
        {"drop function t_ravlen_keep_history() cascade", "must be owner of function t_ravlen_keep_history"},
        {"create table t_ravlen_mine(x int)", "permission denied for schema " + schemaName},
    };
    for (const auto& [sql, refusal] : forbidden)
        QCOMPARE(ServerRefusal(asAlice, sql), refusal);
    QCOMPARE(fixture.ReelCount(), 3);
}

void TestPlant::cleanupTestCase() {
    m_tlsCatalogue.reset();
    m_tls.reset();
}

OwnServer* TestPlant::Tls(QString& why) {
    if (!m_tls) {
        m_tls = std::make_unique<OwnServer>(OwnServer::Kind::Tls);
        if (m_tls->Running()) {
            m_tlsCatalogue = std::make_unique<ServerSchema>(m_tls->ConnectionString());
            m_tlsCatalogue->Exec(ReadText(CatalogueFixture::ServerSchemaPath()));
            m_tlsCatalogue->Exec(QStringLiteral("insert into t_ravlen(FName,FWJ,FNJ,FKD,FYL,FXS,FModelID) "
                                                "values('φ1200',1200,600,700,50,0.95,'0')"));
            m_tlsCatalogue->Exec(ReadText(QStringLiteral(RAVLEN_DATA_DIR "/roles-postgresql.sql")));
            m_tlsCatalogue->Exec(QStringLiteral("create role %1 login password 'spool-pw' in role ravlen_engineer")
                                     .arg(QLatin1String(OwnServer::kPasswordUser)));
        }
    }
    if (m_tls->Running())
        return m_tls.get();
    why = QStringLiteral("a server with TLS could not be started: ") + m_tls->Log();
    return nullptr;
}

QString TestPlant::TlsCatalogue(const QString& settings) const {
    return QStringLiteral("port=%1 dbname=ravlen %2 options='-c search_path=%3'")
        .arg(m_tls->Port())
        .arg(settings, m_tlsCatalogue->Schema());
}

// The last panel of the status bar says how far the connection is
// protected, and the tooltip how: verified only where libpq checked that the
// server's certificate names the host asked for (verify-full). Where it did
// not (require, verify-ca, libpq's default prefer), a certificate for
// another host passes: the panel says the link is only encrypted, and the
// tooltip what to set; the same for a connection over the network without
// TLS. The server's own socket never leaves the machine.
void TestPlant::connectionProtection_data() {
    QTest::addColumn<QString>("settings"); // {root}: the root certificate
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("tipStart");
    QTest::addColumn<QString>("tipEnd");
    const QString toSet = QStringLiteral("请在 coil.server 中设置 sslmode=verify-full，并以 sslrootcert= "
                                         "指明签发服务器证书的根证书。");
    QTest::newRow("verify-full") << "host=localhost user=ravlen sslmode=verify-full sslrootcert={root}"
                                 << "服务器·已验证"
                                 << "线盘目录在数据库服务器上，连接已加密（TLSv1.3 "
                                 << "），服务器的身份已经验证（sslmode=verify-full）。";
    QTest::newRow("require, a certificate for another host")
        << "host=127.0.0.1 user=ravlen sslmode=require"
        << "服务器·仅加密"
        << "线盘目录在数据库服务器上，连接已加密（TLSv1.3 "
        << "），但没有验证服务器的身份（sslmode=require），冒充服务器的主机也能得到这个连接。" + toSet;
    QTest::newRow("verify-ca, a certificate for another host")
        << "host=127.0.0.1 user=ravlen sslmode=verify-ca sslrootcert={root}"
        << "服务器·仅加密"
        << "线盘目录在数据库服务器上，连接已加密（TLSv1.3 "
        << "），但没有验证服务器的身份（sslmode=verify-ca），冒充服务器的主机也能得到这个连接。" + toSet;
    QTest::newRow("libpq's default, a certificate for another host")
        << "host=127.0.0.1 user=ravlen"
        << "服务器·仅加密"
        << "线盘目录在数据库服务器上，连接已加密（TLSv1.3 "
        << "），但没有验证服务器的身份（sslmode=prefer），冒充服务器的主机也能得到这个连接。" + toSet;
    QTest::newRow("over the network without TLS")
        << "host=localhost user=ravlen sslmode=disable"
        << "服务器·未加密"
        << "线盘目录在数据库服务器上，连接未加密，网络上的他人可以读取和篡改传送的数据。" + toSet << "";
    QTest::newRow("the server's socket") << "socket"
                                         << "服务器·未加密"
                                         << "线盘目录在本机的数据库服务器上，经本机的套接字连接，不经过网络。"
                                         << "";
}

void TestPlant::connectionProtection() {
    QFETCH(QString, settings);
    QFETCH(QString, panel);
    QFETCH(QString, tipStart);
    QFETCH(QString, tipEnd);
    QString why;
    OwnServer* server = Tls(why);
    if (!server)
        QSKIP(qPrintable(why));
    const QString text = settings == QLatin1String("socket")
                             ? m_tlsCatalogue->ConnectionString()
                             : TlsCatalogue(settings.replace(QStringLiteral("{root}"), server->RootCertificate()));
    RecordingNotices notices;
    const ServerFolder folder(text);
    RavlenProgram program(folder.Path());
    QVERIFY(program.Start());
    StatusPanels& bar = Bar(program.frmRavlen);
    QCOMPARE(bar.Panels()[2].text, panel);
    const QString tip = ToolTipOf(bar, 2);
    QVERIFY2(tip.startsWith(tipStart) && tip.endsWith(tipEnd) && tip.size() > tipStart.size() + tipEnd.size() - 1,
             qPrintable(tip));
    QCOMPARE(ToolTipOf(bar, 0), QString());
    QCOMPARE(program.frmRavlen.findChild<CellGrid*>(QStringLiteral("AdvGrid"))->Cell(2, 1), QStringLiteral("φ1200"));
}

// With verify-full, a server whose certificate names another host is
// refused at start-up, with libpq's words.
void TestPlant::anotherNameRefusedWithVerifyFull() {
    QString why;
    OwnServer* server = Tls(why);
    if (!server)
        QSKIP(qPrintable(why));
    RecordingNotices notices;
    const ServerFolder folder(TlsCatalogue(
        QStringLiteral("host=127.0.0.1 user=ravlen sslmode=verify-full sslrootcert=") + server->RootCertificate()));
    RavlenProgram program(folder.Path());
    QVERIFY(!program.Start());
    const QStringList said = notices.Notices();
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().startsWith(QStringLiteral("数据库打开失败！\r")) &&
                 said.first().contains(QStringLiteral("does not match host name \"127.0.0.1\"")),
             qPrintable(said.first()));
}

// A client certificate whose key is encrypted: the program asks for the
// key's passphrase in a dialog of its own, naming the key, again after a
// wrong one (three tries), and connects with it. It keeps the passphrase
// nowhere: connecting again after the server restarted, it asks again. A
// declined question, or three wrong passphrases, end the start with a
// notice saying so.
void TestPlant::encryptedClientKey_data() {
    QTest::addColumn<QStringList>("answers"); // each dialog's passphrase; "-": cancelled
    QTest::addColumn<QString>("refusal");     // {key}: the key's file; empty: the program starts
    QTest::newRow("the passphrase") << QStringList{OwnServer::kClientKeyPassphrase} << "";
    QTest::newRow("a wrong one, then the passphrase") << QStringList{"spool", OwnServer::kClientKeyPassphrase} << "";
    QTest::newRow("cancelled") << QStringList{"-"} << "客户端密钥 {key} 已加密，没有输入它的口令，无法连接。";
    QTest::newRow("wrong three times") << QStringList{"spool", "reel", "drum"} << "客户端密钥 {key} 的口令不正确。";
}

void TestPlant::encryptedClientKey() {
    QFETCH(QStringList, answers);
    QFETCH(QString, refusal);
    QString why;
    OwnServer* server = Tls(why);
    if (!server)
        QSKIP(qPrintable(why));
    refusal.replace(QStringLiteral("{key}"), server->ClientKey());
    RecordingNotices notices;
    const ServerFolder folder(TlsCatalogue(
        QStringLiteral("host=localhost user=ravlen sslmode=verify-full sslrootcert=%1 sslcert=%2 sslkey=%3")
            .arg(server->RootCertificate(), server->ClientCertificate(), server->ClientKey())));
    QStringList questions;
    auto answer = [&](const QString& given) {
        return [&questions, given](QDialog& dialog) {
            questions << dialog.findChild<QLabel*>()->text();
            if (given == QLatin1String("-"))
                return dialog.reject();
            dialog.findChild<QLineEdit*>(QStringLiteral("edPassphrase"))->setText(given);
            dialog.accept();
        };
    };
    std::vector<std::unique_ptr<ModalDriver>> dialogs;
    for (const QString& given : answers)
        dialogs.push_back(std::make_unique<ModalDriver>(answer(given)));
    RavlenProgram program(folder.Path());
    const bool started = program.Start();
    dialogs.clear();
    const QString first = QStringLiteral("连接线盘目录的数据库服务器所用的客户端密钥【%1】已加密，请输入它的口令：")
                              .arg(server->ClientKey());
    const QString again = QStringLiteral("口令不正确。请再次输入客户端密钥【%1】的口令：").arg(server->ClientKey());
    QStringList asked{first};
    while (asked.size() < answers.size())
        asked << again;
    QCOMPARE(questions, asked);
    if (!refusal.isEmpty()) {
        QVERIFY(!started);
        const QStringList said = notices.Notices();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().startsWith(QStringLiteral("数据库打开失败！\r") + refusal + QStringLiteral("（")),
                 qPrintable(said.first()));
        return;
    }
    QVERIFY(started);
    QVERIFY2(notices.All().isEmpty(), qPrintable(notices.All().value(0).text));
    QCOMPARE(Bar(program.frmRavlen).Panels()[2].text, QStringLiteral("服务器·已验证"));
    if (answers.size() > 1)
        return;
    // asked again for the next connection: the server restarted meanwhile
    server->Restart();
    questions.clear();
    {
        ModalDriver dialog(answer(QString::fromLatin1(OwnServer::kClientKeyPassphrase)));
        program.frmRavlen.findChild<QLineEdit*>(QStringLiteral("edWJ"))->setText(QStringLiteral("40"));
        program.frmRavlen.btnCALCClick();
        QVERIFY(dialog.Ran());
    }
    QCOMPARE(questions, QStringList{first});
    QVERIFY2(notices.All().isEmpty(), qPrintable(notices.All().value(0).text));
    QCOMPARE(program.frmRavlen.findChild<CellGrid*>(QStringLiteral("AdvGrid"))->Cell(11, 1), QStringLiteral("307m"));
}

// The password in the user's password file: libpq passes over a file others
// may read, saying so only on a terminal; the program names the file, its
// rights and what to run, before libpq's own words. The same for a file that
// is not there. A file only its user may read is used.
void TestPlant::passwordFile_data() {
    QTest::addColumn<int>("mode"); // -1: no file
    QTest::addColumn<QString>("refusal");
    QTest::newRow("readable by others") << 0644
                                        << "服务器要求密码，但密码文件 {file} 的权限为 0644，其他用户也能读取，libpq "
                                           "因此不使用它：请执行 chmod 600 {file}。";
    QTest::newRow("readable by the group")
        << 0640
        << "服务器要求密码，但密码文件 {file} 的权限为 0640，其他用户也能读取，libpq "
           "因此不使用它：请执行 chmod 600 {file}。";
    QTest::newRow("not there")
        << -1
        << "服务器要求密码，但没有密码文件 {file}：请在其中写下一行“主机:端口:数据库:用户名:密码”，"
           "并执行 chmod 600 {file}。";
    QTest::newRow("its user's alone") << 0600 << "";
}

void TestPlant::passwordFile() {
    QFETCH(int, mode);
    QFETCH(QString, refusal);
    QString why;
    OwnServer* server = Tls(why);
    if (!server)
        QSKIP(qPrintable(why));
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("pgpass"));
    if (mode >= 0) {
        QFile pgpass(file);
        QVERIFY(pgpass.open(QIODevice::WriteOnly));
        pgpass.write(QStringLiteral("localhost:%1:ravlen:%2:spool-pw\n")
                         .arg(server->Port())
                         .arg(QLatin1String(OwnServer::kPasswordUser))
                         .toUtf8());
        pgpass.close();
        QCOMPARE(chmod(QFile::encodeName(file).constData(), static_cast<mode_t>(mode)), 0);
    }
    refusal.replace(QStringLiteral("{file}"), file);
    RecordingNotices notices;
    const ServerFolder folder(
        TlsCatalogue(QStringLiteral("host=localhost user=%1 sslmode=verify-full sslrootcert=%2 passfile=%3")
                         .arg(QLatin1String(OwnServer::kPasswordUser), server->RootCertificate(), file)));
    RavlenProgram program(folder.Path());
    const bool started = program.Start();
    if (refusal.isEmpty()) {
        QVERIFY(started);
        QVERIFY2(notices.All().isEmpty(), qPrintable(notices.All().value(0).text));
        return;
    }
    QVERIFY(!started);
    const QStringList said = notices.Notices();
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().startsWith(QStringLiteral("数据库打开失败！\r") + refusal + QStringLiteral("（")) &&
                 said.first().endsWith(QStringLiteral("fe_sendauth: no password supplied）")),
             qPrintable(said.first()));
}

// Behind a connection pooler in transaction mode (Debian's pgbouncer, one
// server session shared by the pool's clients): the program works, a reel
// locked elsewhere is given up at its own lock limit with the notice, and
// another client of the pool, on the same server session, finds the
// server's own settings: the program's limits held for its transactions
// alone.
void TestPlant::behindAPooler() {
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95);
    const qint64 held = fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    fixture.Exec(ReadText(QStringLiteral(RAVLEN_DATA_DIR "/roles-postgresql.sql")));
    ServerSchema admin(qEnvironmentVariable("RAVLEN_TEST_SERVER"));
    const EngineerLogin engineer(admin, QStringLiteral("ravlen_pooled_%1").arg(QCoreApplication::applicationPid()));
    // a pooler takes no options: the catalogue's schema comes with the login
    admin.Exec(QStringLiteral("alter role %1 set search_path=%2").arg(engineer.Name(), fixture.ServerSchemaName()));
    const OwnPooler pooler(qEnvironmentVariable("RAVLEN_TEST_SERVER"), {engineer.Name()});
    if (pooler.Missing())
        QSKIP(qPrintable(pooler.Log()));
    QVERIFY2(pooler.Running(), qPrintable(pooler.Log()));
    auto serverSettings = [&] {
        PGconn* conn = PQconnectdb(pooler.ConnectionString(engineer.Name()).toUtf8().constData());
        PGresult* row = PQexec(conn, "select current_setting('lock_timeout'),current_setting('statement_timeout'),"
                                     "current_setting('idle_in_transaction_session_timeout')");
        QStringList values;
        for (int col = 0; col < PQnfields(row); ++col)
            values << QString::fromUtf8(PQgetvalue(row, 0, col));
        PQclear(row);
        PQfinish(conn);
        return values;
    };
    const QStringList defaults{"0", "0", "0"};

    RecordingNotices notices;
    const ServerFolder folder(pooler.ConnectionString(engineer.Name()));
    RavlenProgram program(folder.Path());
    QVERIFY(program.Start());
    TfrmRavlen& window = program.frmRavlen;
    QVERIFY(CalculateSelectAndAdd(window));
    QVERIFY2(notices.All().isEmpty(), qPrintable(notices.All().value(0).text));
    auto* grid = window.findChild<CellGrid*>(QStringLiteral("AdvGrid"));
    grid->SetCurrentCell(3, 3);
    notices.SetNextAnswer(true);
    window.btndelpanClick();
    QCOMPARE(notices.All().size(), 1);
    QCOMPARE(notices.Questions(), QStringList{QStringLiteral("确实要删除线缆【φ1600】吗？")});
    notices.Clear();
    QCOMPARE(grid->RowCount(), 3);
    QCOMPARE(fixture.ReadReel(held).value("FQtyQR"), QVariant(307.0));
    QCOMPARE(serverSettings(), defaults);

    // another session holds a reel; the run waits the program's own 5 s
    PGconn* other = PQconnectdb(fixture.ServerConnectionString().toUtf8().constData());
    PQclear(PQexec(other, "begin"));
    PQclear(PQexec(
        other,
        QStringLiteral("select FItemID from t_ravlen where FItemID=%1 for update").arg(held).toUtf8().constData()));
    window.findChild<QLineEdit*>(QStringLiteral("edWJ"))->setText(QStringLiteral("30"));
    QElapsedTimer clock;
    clock.start();
    window.btnCALCClick();
    const qint64 waited = clock.elapsed();
    PQclear(PQexec(other, "commit"));
    PQfinish(other);
    QVERIFY2(waited >= 4900 && waited < 7000, qPrintable(QString::number(waited)));
    QCOMPARE(notices.Notices(), QStringList{QStringLiteral(
                                    "其他用户正在修改线盘，请稍后再试。\rcanceling statement due to lock timeout")});
    QCOMPARE(serverSettings(), defaults);

    notices.Clear();
    window.btnCALCClick();
    QVERIFY2(notices.All().isEmpty(), qPrintable(notices.All().value(0).text));
    QCOMPARE(fixture.ReadReel(held).value("FCS"), QVariant(8.0));

    // No LISTEN holds behind the pooler: the window looks at the history
    // every second instead, and sees another engineer's change so.
    QTRY_COMPARE_WITH_TIMEOUT(window.Watch()->Mode(), CatalogueWatch::How::Looking, 5000);
    QElapsedTimer seen;
    seen.start();
    fixture.Exec(QStringLiteral("update t_ravlen set FName='φ1200 宽' where FItemID=%1").arg(held));
    QTRY_COMPARE_WITH_TIMEOUT(grid->Cell(2, 2), QStringLiteral("φ1200 宽"), CatalogueWatch::kLookMs + 1500);
    qInfo("behind the pooler, a change shown after %lld ms", seen.elapsed());
    QCOMPARE(Bar(window).ShownText(1), QStringLiteral("同事修改了线盘 φ1200 宽"));
    QCOMPARE(serverSettings(), defaults);
}

// A catalogue the program may not write: on a hot standby of the plant's
// server (made with pg_basebackup), for a login that may only read, or for
// one whose sessions the server makes read-only. The reels are listed; a
// calculation and a selection work in memory with the same figures, shown
// the same way, as a program that stores them; nothing is stored. The
// status bar says the catalogue is read-only and why; the buttons that would
// change it, and the editor's save, are disabled, saying why. On the
// standby, a change made on the server shows once it has come over.
void TestPlant::readOnlyCatalogue_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("why"); // {login}: the login
    const QString inMemory =
        QStringLiteral("可以查看线盘、计算装盘长度和选择电缆盘，计算的结果只在本程序中显示，不保存。");
    QTest::newRow("a hot standby") << "standby"
                                   << "只读·备用服务器"
                                   << "线盘目录所在的数据库服务器是只读的备用服务器（hot standby）。" + inMemory +
                                          "新增、编辑和删除线盘请在连接主服务器的程序中进行。";
    QTest::newRow("a login that may only read")
        << "reader"
        << "只读·没有写入权限"
        << "登录名 {login} 只能读取线盘目录，没有写入的权限。" + inMemory +
               "需要修改线盘时，请数据库管理员把这个登录名加入线盘目录的工程师角色。";
    QTest::newRow("read-only sessions")
        << "read-only sessions"
        << "只读·只读会话"
        << "数据库服务器把登录名 {login} 的会话设为只读（default_transaction_read_only）。" + inMemory;
}

void TestPlant::readOnlyCatalogue() {
    QFETCH(QString, where);
    QFETCH(QString, panel);
    QFETCH(QString, why);
    const bool onStandby = where == QLatin1String("standby");
    std::unique_ptr<OwnServer> primary;
    std::unique_ptr<OwnServer> standby;
    std::unique_ptr<ServerSchema> catalogue;
    std::unique_ptr<CatalogueFixture> fixture;
    std::unique_ptr<ServerSchema> admin;
    QString writable; // coil.server of a program that may write
    QString readOnly; // and of one that may not
    const QString login = QStringLiteral("ravlen_ro_%1").arg(QCoreApplication::applicationPid());
    const QString reels = QStringLiteral("insert into t_ravlen(FName,FWJ,FNJ,FKD,FYL,FXS,FModelID) values"
                                         "('φ1000',1000,500,600,50,0.95,'0'),('φ1200',1200,600,700,50,0.95,'0'),"
                                         "('φ1600',1600,800,900,60,0.95,'0');"
                                         "insert into t_ravlen_cable(FName,FWJ) values('YJV 3×240',52)");
    if (onStandby) {
        primary = std::make_unique<OwnServer>();
        if (!primary->Running())
            QSKIP(qPrintable(QStringLiteral("a server of the test's own could not be started: ") + primary->Log()));
        catalogue = std::make_unique<ServerSchema>(primary->ConnectionString());
        catalogue->Exec(ReadText(CatalogueFixture::ServerSchemaPath()));
        catalogue->Exec(reels);
        standby = std::make_unique<OwnServer>(OwnServer::StandbyOf{*primary});
        QVERIFY2(standby->Running(), qPrintable(standby->Log()));
        writable = catalogue->ConnectionString();
        readOnly = QStringLiteral("host=%1 port=5441 user=ravlen dbname=ravlen options='-c search_path=%2'")
                       .arg(standby->Folder(), catalogue->Schema());
    } else {
        fixture = std::make_unique<CatalogueFixture>();
        fixture->Exec(reels);
        fixture->Exec(ReadText(QStringLiteral(RAVLEN_DATA_DIR "/roles-postgresql.sql")));
        admin = std::make_unique<ServerSchema>(qEnvironmentVariable("RAVLEN_TEST_SERVER"));
        if (where == QLatin1String("reader")) {
            admin->Exec(QStringLiteral(
                            "create role %1 login; grant connect on database ravlen to %1; grant usage on "
                            "schema %2 to %1; grant select on %2.t_ravlen,%2.t_ravlen_version,%2.t_ravlen_cable to %1")
                            .arg(login, fixture->ServerSchemaName()));
        } else {
            admin->Exec(QStringLiteral("create role %1 login in role ravlen_engineer; alter role %1 set "
                                       "default_transaction_read_only=on")
                            .arg(login));
        }
        writable = fixture->ServerConnectionString();
        readOnly = writable + QStringLiteral(" user=") + login;
    }
    why.replace(QStringLiteral("{login}"), login);
    auto versions = [&] {
        return (onStandby ? *catalogue : *admin)
            .Query(QStringLiteral("select FItemID,xmin::text from %1.t_ravlen order by FItemID")
                       .arg(onStandby ? catalogue->Schema() : fixture->ServerSchemaName()))
            .values;
    };
    const QList<QVariantList> before = versions();

    RecordingNotices notices;
    QStringList shown; // the rows' figures, and the reel chosen
    {
        const ServerFolder folder(readOnly);
        RavlenProgram program(folder.Path());
        QVERIFY(program.Start());
        TfrmRavlen& window = program.frmRavlen;
        QVERIFY2(notices.All().isEmpty(), qPrintable(notices.All().value(0).text));
        auto* grid = window.findChild<CellGrid*>(QStringLiteral("AdvGrid"));
        QCOMPARE(grid->RowCount(), 4);
        QCOMPARE(Bar(window).ShownText(1), panel);
        QCOMPARE(ToolTipOf(Bar(window), 1), why);
        for (const char* name : {"btnnewpan", "btndelpan"}) {
            const auto* button = window.findChild<QToolButton*>(QString::fromLatin1(name));
            QVERIFY(!button->isEnabled());
            QCOMPARE(button->toolTip(), why);
            // and looks it, on the top bar's shading
            QVERIFY(button->palette().color(QPalette::Disabled, QPalette::ButtonText) !=
                    button->palette().color(QPalette::Active, QPalette::ButtonText));
        }
        window.findChild<QLineEdit*>(QStringLiteral("edWJ"))->setText(QStringLiteral("40"));
        window.findChild<QLineEdit*>(QStringLiteral("edCD"))->setText(QStringLiteral("300"));
        window.btnCDSELECTClick();
        QVERIFY2(notices.All().isEmpty(), qPrintable(notices.All().value(0).text));
        for (int row = 1; row <= 3; ++row)
            shown << QStringList{grid->Cell(8, row), grid->Cell(9, row), grid->Cell(10, row), grid->Cell(11, row)};
        shown << QString::number(HighlightedRows(window).value(0));
        QCOMPARE(versions(), before);

        grid->SetCurrentCell(2, 2);
        ModalDriver look([&](QDialog& dialog) {
            QVERIFY(!EditorDriver::ButtonOf(dialog, "Button1").isEnabled());
            QCOMPARE(EditorDriver::ButtonOf(dialog, "Button1").toolTip(), why);
            EditorDriver::ButtonOf(dialog, "Button2").click();
        });
        window.AdvGridDblClick();
        QVERIFY(look.Ran());
        // the cables are listed and offered, and nothing changes them
        ModalDriver cables([&](QDialog& dialog) {
            QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbCount"))->text(), QStringLiteral("共 1 种电缆"));
            for (const char* name : {"btnNew", "btnEdit", "btnDelete", "btnImport"}) {
                const auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
                QVERIFY2(!button->isEnabled(), name);
                QCOMPARE(button->toolTip(), why);
            }
            QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("btnExport"))->isEnabled());
            // nor the keys that would: an editor they opened is closed, and told
            bool opened = false;
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    editor && editor != &dialog) {
                    opened = true;
                    editor->reject();
                }
            });
            closer.start(20);
            for (const Qt::Key key : {Qt::Key_Insert, Qt::Key_Return, Qt::Key_Delete})
                QTest::keyClick(dialog.findChild<QWidget*>(QStringLiteral("lvCables")), key);
            QVERIFY(!opened);
            dialog.reject();
        });
        window.ShowCableList();
        QVERIFY(cables.Ran());
        QVERIFY2(notices.All().isEmpty(), qPrintable(notices.All().value(0).text));
        QVERIFY(!window.findChild<QAction*>(QStringLiteral("actImportReels"))->isEnabled());

        if (onStandby) {
            // a change on the server comes over; no LISTEN holds on a standby
            QTRY_COMPARE_WITH_TIMEOUT(window.Watch()->Mode(), CatalogueWatch::How::Looking, 5000);
            catalogue->Exec(QStringLiteral("update t_ravlen set FName='φ1200 宽' where FName='φ1200'"));
            QTRY_COMPARE_WITH_TIMEOUT(grid->Cell(2, 2), QStringLiteral("φ1200 宽"), 5000);
            QCOMPARE(Bar(window).ShownText(1), QStringLiteral("同事修改了线盘 φ1200 宽"));
            catalogue->Exec(QStringLiteral("update t_ravlen set FName='φ1200' where FName='φ1200 宽'"));
        }
    }
    // the same on a catalogue the program may write, where it is stored
    {
        const ServerFolder folder(writable);
        RavlenProgram program(folder.Path());
        QVERIFY(program.Start());
        TfrmRavlen& window = program.frmRavlen;
        window.findChild<QLineEdit*>(QStringLiteral("edWJ"))->setText(QStringLiteral("40"));
        window.findChild<QLineEdit*>(QStringLiteral("edCD"))->setText(QStringLiteral("300"));
        window.btnCDSELECTClick();
        QVERIFY2(notices.All().isEmpty(), qPrintable(notices.All().value(0).text));
        auto* grid = window.findChild<CellGrid*>(QStringLiteral("AdvGrid"));
        QStringList stored;
        for (int row = 1; row <= 3; ++row)
            stored << QStringList{grid->Cell(8, row), grid->Cell(9, row), grid->Cell(10, row), grid->Cell(11, row)};
        stored << QString::number(HighlightedRows(window).value(0));
        QCOMPARE(shown, stored);
        QCOMPARE(stored.mid(4, 4), (QStringList{"6", "16", "277m", "307m"}));
        QVERIFY(versions() != before);
    }
    if (admin)
        admin->Exec(QStringLiteral("drop owned by %1; drop role %1").arg(login));
}

// A catalogue of the first version: the program says what to run, and ends.
void TestPlant::startUpRefusesAnotherVersion() {
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    fixture.Exec(QStringLiteral("drop table t_ravlen_version"));
    MainWindowHarness h(fixture);
    QVERIFY(!h.Start());
    QCOMPARE(h.notices.Notices(),
             QStringList{QStringLiteral("数据库打开失败！\r线盘目录的结构版本为 1，本程序需要版本 6：请先依次运行 "
                                        "upgrade-postgresql-2.sql、upgrade-postgresql-3.sql、upgrade-postgresql-4.sql、"
                                        "upgrade-postgresql-5.sql、upgrade-postgresql-6.sql。")});
}

QTEST_MAIN(TestPlant)
#include "tst_plant.moc"
