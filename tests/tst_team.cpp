// A team catalogue on a database server: a catalogue file moved onto it, its
// engineers at work on it at once, and the server going away in the middle
// of a run.

#include "CatalogueFixture.h"
#include "FileSnapshot.h"
#include "MainWindowHarness.h"
#include "ServerSchema.h"
#include "ServerStatements.h"
#include "TestCleanup.h"

#include <QLineEdit>

#include <libpq-fe.h>

#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <chrono>
#include <thread>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString Run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        qFatal("%s did not end", qPrintable(program));
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}

// A server of the test's own, which it may stop and start: the shared test
// server is in use by other tests at the same time.
class OwnServer {
public:
    OwnServer() : m_dir(QStringLiteral("/tmp/ravlen-own-XXXXXX")) {
        // the server's own user must get through to its folder
        QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeOther | QFile::ExeGroup);
        m_folder = m_dir.path() + QStringLiteral("/pg");
        int code = 0;
        m_log = Run(QStringLiteral("sh"), {Script(), QStringLiteral("start"), m_folder, QStringLiteral("5441")}, &code);
        m_running = code == 0;
    }
    ~OwnServer() { Run(QStringLiteral("sh"), {Script(), QStringLiteral("stop"), m_folder}); }
    bool Running() const { return m_running; }
    const QString& Log() const { return m_log; }
    QString ConnectionString() const {
        return QStringLiteral("host=%1 port=5441 user=ravlen dbname=ravlen").arg(m_folder);
    }
    void Halt() { Run(QStringLiteral("sh"), {Script(), QStringLiteral("halt"), m_folder}); }
    void Resume() { Run(QStringLiteral("sh"), {Script(), QStringLiteral("resume"), m_folder}); }

private:
    static QString Script() { return QStringLiteral(RAVLEN_TEST_DIR "/server/pg-server.sh"); }
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_log;
    bool m_running = false;
};

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

// Null as null, whichever way a connection hands it over.
QList<QVariantList> Plain(QList<QVariantList> rows) {
    for (QVariantList& row : rows) {
        for (QVariant& value : row) {
            if (value.isNull())
                value = QVariant();
        }
    }
    return rows;
}

QList<QVariantList> ServerReels(ServerSchema& schema) {
    return schema.Query(QStringLiteral("select FItemID,FName,FWJ,FNJ,FKD,FYL,FXS from t_ravlen order by FItemID"))
        .values;
}

} // namespace

class TestTeam : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { NOTHING_LEFT_OVER(); }
    void initTestCase();
    void fileMovedOntoTheServer();
    void severalEngineersAtOnce();
    void serverStoppedDuringARun();
    void deadlockIsRunAgainUnseen();
};

void TestTeam::initTestCase() {
    if (!CatalogueFixture::OnServer())
        QSKIP("a run against a catalogue server (RAVLEN_TEST_BACKEND=server)");
    if (const QString why = CatalogueFixture::ServerUnavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
}

// The catalogue tool copies a file onto the server: every reel with its key
// and figures, and the server's new keys follow on.
void TestTeam::fileMovedOntoTheServer() {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("coil.mdb"));
    const QString tool = QStringLiteral(RAVLEN_MKCATALOGUE);
    int code = -1;
    QString said = Run(tool, {file, CatalogueFixture::SchemaPath(), CatalogueFixture::SampleReelsPath()}, &code);
    QVERIFY2(code == 0, qPrintable(said));
    // a gap in the keys, figures of a run, and an awkward name
    QVERIFY(QFile::exists(file));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("move"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("delete from t_ravlen where FItemID=3")));
        QVERIFY(
            query.exec(QStringLiteral("update t_ravlen set FCS=6, FQS=16, FQtyBS=277, FQtyQR=307 where FItemID=4")));
        QVERIFY(query.exec(QStringLiteral("update t_ravlen set FName='O''Brien, \"钢\"' where FItemID=5")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("move"));
    const FileSnapshot before = FileSnapshot::Read(file);

    ServerSchema schema(qEnvironmentVariable("RAVLEN_TEST_SERVER"));
    said = Run(tool,
               {QStringLiteral("--server"), schema.ConnectionString(), CatalogueFixture::ServerSchemaPath(),
                QStringLiteral("--copy"), file},
               &code);
    QVERIFY2(code == 0, qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("9 reels copied")), qPrintable(said));
    QCOMPARE(Plain(ServerReels(schema)), Plain(before.reels));
    const QList<QVariantList> figures =
        schema.Query(QStringLiteral("select FCS,FQS,FQtyBS,FQtyQR from t_ravlen order by FItemID")).values;
    QCOMPARE(Plain(figures), Plain(before.figures));
    const qint64 next = schema.Query(QStringLiteral("insert into t_ravlen(FName) values('new') returning FItemID"))
                            .values.first()
                            .first()
                            .toLongLong();
    QCOMPARE(next, 11);
    // a second copy would collide with the keys there: nothing of it lands
    said = Run(tool, {QStringLiteral("--server"), schema.ConnectionString(), QStringLiteral("--copy"), file}, &code);
    QVERIFY(code != 0);
    QCOMPARE(ServerReels(schema).size(), before.reels.size() + 1);
}

// Eight engineers work the one catalogue at once: calculations, selections,
// adds, edits and deletes. Nothing is lost, every selection follows its own
// run's figures, and no error report appears.
void TestTeam::severalEngineersAtOnce() {
    CatalogueFixture fixture;
    fixture.Exec(QStringLiteral("BEGIN"));
    QMap<QString, QVariantList> seeded; // name: flange, barrel, width, margin, coefficient
    for (int i = 0; i < 150; ++i) {
        const double flange = 800 + 20 * (i % 60);
        const QString name = QStringLiteral("base-%1").arg(i);
        seeded.insert(name, {flange, flange / 2, flange / 2 + 100, 50.0, 0.95});
        fixture.AddReel(name, flange, flange / 2, flange / 2 + 100, 50, 0.95);
    }
    fixture.Exec(QStringLiteral("COMMIT"));

    const int seconds = qEnvironmentVariableIntValue("RAVLEN_TEAM_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("RAVLEN_TEAM_SECONDS")
                            : 30;
    const QString driver = QStringLiteral(RAVLEN_TEAM_DRIVER);
    std::vector<std::unique_ptr<QProcess>> engineers;
    for (int number = 1; number <= 8; ++number) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(environment);
        process->start(
            driver, {fixture.Dir(), QString::number(seconds), QString::number(number), QString::number(1000 + number)});
        QVERIFY(process->waitForStarted());
        engineers.push_back(std::move(process));
    }
    QSet<QString> added;
    QSet<QString> deleted;
    int actions = 0;
    int chosen = 0;
    const QStringList allowedNotices{
        QStringLiteral("该线盘已不存在！"), // an edit of a reel another engineer deleted
        QStringLiteral("请录入线盘规格！"), // the editor opened on such a reel shows empty fields
        QStringLiteral("没有找到合适的电缆盘装载此电缆！ 请更新线盘参数或者增加新的线盘。"),
    };
    for (auto& process : engineers) {
        QVERIFY(process->waitForFinished((seconds + 90) * 1000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        const QString output = QString::fromUtf8(process->readAllStandardOutput());
        for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1String("added ")))
                added << line.mid(6);
            else if (line.startsWith(QLatin1String("deleted ")))
                deleted << line.mid(8);
            else if (line.startsWith(QLatin1String("chose ")))
                chosen += line != QLatin1String("chose none");
            else if (line.startsWith(QLatin1String("done ")))
                actions += line.mid(5).toInt();
            else if (line.startsWith(QLatin1String("notice ")))
                QVERIFY2(allowedNotices.contains(line.mid(7)), qPrintable(line));
            else
                QFAIL(qPrintable(line)); // an error report, or a wrong choice
        }
    }
    qInfo("%d actions, %d reels chosen, %lld added, %lld deleted", actions, chosen, added.size(), deleted.size());
    QVERIFY(chosen > 0);
    QVERIFY(!added.isEmpty());
    QVERIFY(!deleted.isEmpty());

    // nothing lost: every seeded reel, and every added one not deleted again;
    // an edit lands whole: a seeded reel keeps its values but for a width
    // an edit gave it
    QSet<QString> engineersReels;
    QSet<QString> seededFound;
    for (qint64 key : fixture.Keys()) {
        const QVariantMap reel = fixture.ReadReel(key);
        const QString name = reel.value("FName").toString();
        if (name.startsWith(u'e')) {
            engineersReels << name;
            continue;
        }
        QVERIFY2(seeded.contains(name), qPrintable(name));
        seededFound << name;
        const QVariantList& was = seeded[name];
        QCOMPARE((QVariantList{reel["FWJ"], reel["FNJ"], reel["FYL"], reel["FXS"]}),
                 (QVariantList{was[0], was[1], was[3], was[4]}));
        const double width = reel["FKD"].toDouble();
        QVERIFY2(width == was[2].toDouble() || (width >= 500 && width <= 900 && int(width) % 100 == 0),
                 qPrintable(QString::number(width)));
    }
    QCOMPARE(seededFound.size(), seeded.size());
    QCOMPARE(engineersReels, added - deleted);
}

// The server stops while a run writes its figures: the report gives the
// server's words, nothing of the run is written, and once the server is
// back the next action connects again and works.
void TestTeam::serverStoppedDuringARun() {
    OwnServer server;
    if (!server.Running())
        QSKIP(qPrintable(QStringLiteral("a server of the test's own could not be started: ") + server.Log()));
    QTemporaryDir folder;
    QString catalogue;
    QList<qint64> keys;
    {
        ServerSchema schema(server.ConnectionString());
        schema.Exec(ReadText(CatalogueFixture::ServerSchemaPath()));
        for (int i = 0; i < 40; ++i)
            keys << schema
                        .Query(QStringLiteral("insert into t_ravlen(FName,FWJ,FNJ,FKD,FYL,FXS,FModelID) "
                                              "values($1,$2,600,700,50,0.95,'0') returning FItemID"),
                               {QStringLiteral("r%1").arg(i), 1200 + 10 * i})
                        .values.first()
                        .first()
                        .toLongLong();
        catalogue = schema.ConnectionString();
        QFile coil(folder.filePath(QStringLiteral("coil.server")));
        QVERIFY(coil.open(QIODevice::WriteOnly));
        coil.write(catalogue.toUtf8());
        coil.close();

        RecordingNotices notices;
        RavlenProgram program(folder.path());
        QVERIFY(program.Start());
        TfrmRavlen& window = program.frmRavlen;
        window.findChild<QLineEdit*>(QStringLiteral("edWJ"))->setText(QStringLiteral("40"));
        window.btnCALCClick();
        QVERIFY(notices.All().isEmpty());
        const QList<QVariantList> firstRun =
            schema.Query(QStringLiteral("select FCS,FQS,FQtyBS,FQtyQR from t_ravlen order by FItemID")).values;
        auto* grid = window.findChild<CellGrid*>(QStringLiteral("AdvGrid"));
        const QString shown = grid->Cell(11, 1);
        QCOMPARE(shown, QStringLiteral("307m"));

        // the next run: the server stops just as the figures are about to go
        bool halted = false;
        program.frmData.Server().SetTrace([&](const QString& statement) {
            if (statement == QLatin1String(ServerSql::kStoreRunFigures) && !halted) {
                halted = true;
                server.Halt();
            }
        });
        window.findChild<QLineEdit*>(QStringLiteral("edWJ"))->setText(QStringLiteral("30"));
        window.btnCALCClick();
        QVERIFY(halted);
        QCOMPARE(notices.Errors().size(), 1);
        const QString report = notices.Errors().first();
        QVERIFY2(report.contains(QStringLiteral("server")) || report.contains(QStringLiteral("connection")),
                 qPrintable(report));
        QCOMPARE(grid->Cell(11, 1), shown); // the grid shows no figures the server does not hold

        // nothing of the run was written
        server.Resume();
        const QList<QVariantList> afterStop =
            schema.Query(QStringLiteral("select FCS,FQS,FQtyBS,FQtyQR from t_ravlen order by FItemID")).values;
        QCOMPARE(afterStop, firstRun);

        // the next action connects again
        notices.Clear();
        window.btnCALCClick();
        QVERIFY2(notices.All().isEmpty(), qPrintable(notices.All().value(0).text));
        QCOMPARE(grid->Cell(8, 1), QStringLiteral("8"));
        const QVariantMap reel = [&] {
            const auto rows = schema.Query(QStringLiteral("select FCS from t_ravlen where FItemID=$1"), {keys[0]});
            return QVariantMap{{"FCS", rows.values.first().first()}};
        }();
        QCOMPARE(reel.value("FCS"), QVariant(8.0));
    }
}

// Another engineer's transaction holds one reel of the run and then wants
// another the run holds: the server finds the deadlock and undoes the run,
// which starts again, unseen by the user, once the other one is through.
void TestTeam::deadlockIsRunAgainUnseen() {
    CatalogueFixture fixture;
    const qint64 a = fixture.AddReel(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95);
    const qint64 b = fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    PGconn* other = PQconnectdb(fixture.ServerConnectionString().toUtf8().constData());
    QCOMPARE(PQstatus(other), CONNECTION_OK);
    auto exec = [other](const QString& sql) {
        PGresult* result = PQexec(other, sql.toUtf8().constData());
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        PQclear(result);
        return ok;
    };
    QVERIFY(exec(QStringLiteral("begin")));
    QVERIFY(exec(QStringLiteral("select FItemID from t_ravlen where FItemID=%1 for update").arg(b)));
    bool otherGotThrough = false;
    std::thread later([&] {
        // once the run holds the first reel and waits for the second
        PGconn* watch = PQconnectdb(fixture.ServerConnectionString().toUtf8().constData());
        for (int wait = 0; wait < 600; ++wait) {
            PGresult* waiting = PQexec(watch, "select count(*) from pg_stat_activity where wait_event_type='Lock' "
                                              "and application_name like 'ravlen:%' and query ilike '%for update%'");
            const bool runWaits = PQntuples(waiting) == 1 && QByteArray(PQgetvalue(waiting, 0, 0)).toInt() > 0;
            PQclear(waiting);
            if (runWaits)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        PQfinish(watch);
        otherGotThrough = exec(QStringLiteral("select FItemID from t_ravlen where FItemID=%1 for update").arg(a)) &&
                          exec(QStringLiteral("update t_ravlen set FYL=55 where FItemID=%1").arg(a)) &&
                          exec(QStringLiteral("commit"));
    });
    const QStringList& trace = h.TraceStatements();
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    later.join();
    PQfinish(other);

    QVERIFY2(h.notices.All().isEmpty(), qPrintable(h.notices.All().value(0).text));
    QVERIFY(otherGotThrough);
    QVERIFY2(trace.count(QLatin1String(ServerSql::kLockRunReels)) >= 2, qPrintable(trace.join(u'\n')));
    // the run that got through used the other engineer's margin for φ1000
    QCOMPARE(h.RowTexts(1).mid(8), (QStringList{"4", "14", "151m", "166m"}));
    QCOMPARE(h.RowTexts(2).mid(8), (QStringList{"6", "16", "277m", "307m"}));
    QCOMPARE(fixture.ReadReel(a).value("FQtyQR"), QVariant(166.0));
}

QTEST_MAIN(TestTeam)
#include "tst_team.moc"
