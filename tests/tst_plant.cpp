// What a plant's DBA sets up, seen through the window: engineers logging in
// with roles of their own, who can do all their work and no more, and the
// history their changes leave; an encrypted connection, said in the status
// bar; a catalogue of another version refused at start-up.

#include "CatalogueFixture.h"
#include "EditorDriver.h"
#include "MainWindowHarness.h"
#include "ModalDriver.h"
#include "OwnServer.h"
#include "ServerSchema.h"
#include "StatusPanels.h"
#include "TestCleanup.h"

#include <libpq-fe.h>

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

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

// A login of an engineer's own on the test server, granted ravlen_engineer;
// dropped again when it goes.
class EngineerLogin {
public:
    EngineerLogin(ServerSchema& admin, const QString& name) : m_admin(admin), m_name(name) {
        m_admin.Exec(QStringLiteral("create role %1 login in role ravlen_engineer").arg(name));
    }
    ~EngineerLogin() { m_admin.Exec(QStringLiteral("drop role %1").arg(m_name)); }
    const QString& Name() const { return m_name; }

private:
    ServerSchema& m_admin;
    QString m_name;
};

// What the server says to a statement of a session of its own; empty when
// it ran.
QString Refusal(const QString& connection, const QString& sql) {
    PGconn* conn = PQconnectdb(connection.toUtf8().constData());
    PGresult* result = PQexec(conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    const QString said = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK
                             ? QString()
                             : QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    PQclear(result);
    PQfinish(conn);
    return said;
}

StatusPanels& Bar(TfrmRavlen& window) {
    return *window.findChild<StatusPanels*>(QStringLiteral("SB"));
}

// The tooltip the status bar shows with the pointer resting on a panel, the
// tip closed again after.
QString ToolTipOf(StatusPanels& bar, int panel) {
    const QPoint at = bar.PanelRect(panel).center();
    QHelpEvent help(QEvent::ToolTip, at, bar.mapToGlobal(at));
    QApplication::sendEvent(&bar, &help);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), "QTipLabel") == 0)
            widget->close();
    }
    return text;
}

} // namespace

class TestPlant : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { NOTHING_LEFT_OVER(); }
    void initTestCase();
    void engineersWorkAndLeaveHistory();
    void encryptedConnection();
    void startUpRefusesAnotherVersion();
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
        window.findChild<QLineEdit*>(QStringLiteral("edWJ"))->setText(QStringLiteral("40"));
        window.findChild<QLineEdit*>(QStringLiteral("edCD"))->setText(QStringLiteral("300"));
        window.btnCALCClick();
        window.btnCDSELECTClick();
        ModalDriver add([](QDialog& dialog) {
            EditorDriver::PasteAndSave(dialog, {"φ1600", "1600", "800", "900", "60", "0.95"});
        });
        window.btnnewpanClick();
        QVERIFY(add.Ran());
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
        QCOMPARE(Refusal(asAlice, sql), refusal);
    QCOMPARE(fixture.ReelCount(), 3);
}

// Over TLS with the server's certificate checked (verify-full): the status
// bar says the connection is encrypted and how; a certificate for another
// name is refused at start-up; over the server's socket it is not encrypted.
void TestPlant::encryptedConnection() {
    OwnServer server(OwnServer::Kind::Tls);
    if (!server.Running())
        QSKIP(qPrintable(QStringLiteral("a server with TLS could not be started: ") + server.Log()));
    ServerSchema schema(server.ConnectionString());
    schema.Exec(ReadText(CatalogueFixture::ServerSchemaPath()));
    schema.Exec(QStringLiteral("insert into t_ravlen(FName,FWJ,FNJ,FKD,FYL,FXS,FModelID) "
                               "values('φ1200',1200,600,700,50,0.95,'0')"));
    const QString tls = QStringLiteral("host=%1 port=%2 user=ravlen dbname=ravlen sslmode=verify-full sslrootcert=%3 "
                                       "options='-c search_path=%4'")
                            .arg(QStringLiteral("localhost"))
                            .arg(server.Port())
                            .arg(server.RootCertificate(), schema.Schema());
    RecordingNotices notices;
    {
        const ServerFolder folder(tls);
        RavlenProgram program(folder.Path());
        QVERIFY(program.Start());
        StatusPanels& bar = Bar(program.frmRavlen);
        QCOMPARE(bar.Panels()[2].text, QStringLiteral("服务器·已加密"));
        const QString tip = ToolTipOf(bar, 2);
        QVERIFY2(tip.startsWith(QStringLiteral("线盘目录在数据库服务器上，连接已加密（TLSv1.3 ")) &&
                     tip.endsWith(QStringLiteral("）。")),
                 qPrintable(tip));
        QCOMPARE(ToolTipOf(bar, 0), QString());
        QCOMPARE(program.frmRavlen.findChild<CellGrid*>(QStringLiteral("AdvGrid"))->Cell(2, 1),
                 QStringLiteral("φ1200"));
    }
    {
        QString otherName = tls;
        otherName.replace(QStringLiteral("host=localhost"), QStringLiteral("host=127.0.0.1"));
        const ServerFolder folder(otherName);
        RavlenProgram program(folder.Path());
        QVERIFY(!program.Start());
        const QStringList said = notices.Notices();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().startsWith(QStringLiteral("数据库打开失败！\r")) &&
                     said.first().contains(QStringLiteral("does not match host name \"127.0.0.1\"")),
                 qPrintable(said.first()));
    }
    {
        const ServerFolder folder(schema.ConnectionString());
        RavlenProgram program(folder.Path());
        QVERIFY(program.Start());
        StatusPanels& bar = Bar(program.frmRavlen);
        QCOMPARE(bar.Panels()[2].text, QStringLiteral("服务器·未加密"));
        QCOMPARE(ToolTipOf(bar, 2), QStringLiteral("线盘目录在数据库服务器上，连接未加密。"));
    }
}

// A catalogue of the first version: the program says what to run, and ends.
void TestPlant::startUpRefusesAnotherVersion() {
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    fixture.Exec(QStringLiteral("drop table t_ravlen_version"));
    MainWindowHarness h(fixture);
    QVERIFY(!h.Start());
    QCOMPARE(h.notices.Notices(),
             QStringList{QStringLiteral("数据库打开失败！\r线盘目录的结构版本为 1，本程序需要版本 3：请先依次运行 "
                                        "upgrade-postgresql-2.sql、upgrade-postgresql-3.sql。")});
}

QTEST_MAIN(TestPlant)
#include "tst_plant.moc"
