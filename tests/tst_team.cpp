// A team catalogue on a database server: its engineers at work on it at
// once while another session holds its reels, a lock held elsewhere seen
// through the window, the server going away in the middle of a run or
// restarted between two actions.

#include "CatalogueFixture.h"
#include "MainWindowHarness.h"
#include "OwnServer.h"
#include "ServerSchema.h"
#include "ServerStatements.h"
#include "TestCleanup.h"

#include <libpq-fe.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <thread>

namespace {

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

// Another engineer's session, with a connection of its own.
class OtherSession {
public:
    explicit OtherSession(const QString& connection) : m_conn(PQconnectdb(connection.toUtf8().constData())) {
        if (PQstatus(m_conn) != CONNECTION_OK)
            qFatal("other session: %s", PQerrorMessage(m_conn));
    }
    ~OtherSession() { PQfinish(m_conn); }
    OtherSession(const OtherSession&) = delete;
    OtherSession& operator=(const OtherSession&) = delete;

    bool Exec(const QString& sql) {
        PGresult* result = PQexec(m_conn, sql.toUtf8().constData());
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        PQclear(result);
        return ok;
    }

private:
    PGconn* m_conn;
};

// A catalogue of 40 reels on a server of the test's own, and coil.server
// naming it in a folder of its own.
struct OwnCatalogue {
    explicit OwnCatalogue(const OwnServer& server) : schema(server.ConnectionString()) {
        schema.Exec(ReadText(CatalogueFixture::ServerSchemaPath()));
        for (int i = 0; i < 40; ++i)
            keys << schema
                        .Query(QStringLiteral("insert into t_ravlen(FName,FWJ,FNJ,FKD,FYL,FXS,FModelID) "
                                              "values($1,$2,600,700,50,0.95,'0') returning FItemID"),
                               {QStringLiteral("r%1").arg(i), 1200 + 10 * i})
                        .values.first()
                        .first()
                        .toLongLong();
        QFile coil(folder.filePath(QStringLiteral("coil.server")));
        if (!coil.open(QIODevice::WriteOnly) || coil.write(schema.ConnectionString().toUtf8()) < 0)
            qFatal("cannot write coil.server");
    }
    QList<QVariantList> Figures() {
        return schema.Query(QStringLiteral("select FCS,FQS,FQtyBS,FQtyQR from t_ravlen order by FItemID")).values;
    }

    ServerSchema schema;
    QTemporaryDir folder;
    QList<qint64> keys;
};

} // namespace

class TestTeam : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { NOTHING_LEFT_OVER(); }
    void initTestCase();
    void severalEngineersAtOnce();
    void lockHeldElsewhere();
    void serverStoppedDuringARun();
    void firstActionAfterARestart_data();
    void firstActionAfterARestart();
    void deadlockIsRunAgainUnseen();
};

void TestTeam::initTestCase() {
    if (const QString why = CatalogueFixture::WhyNoServer(); !why.isEmpty())
        QSKIP(qPrintable(why));
}

// Eight engineers work the one catalogue at once: calculations, selections,
// adds, edits and deletes; in the middle, a ninth session holds every reel
// for ten seconds. Nothing is lost, every selection follows its own run's
// figures, no action waits out the hold (the lock limit is 3 s here), the
// engineers are told to try again while the reels are held, their runs work
// again after, and no error report appears.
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
    constexpr int kLockLimitMs = 3000;
    fixture.WriteServerFile(fixture.ServerConnectionString(QStringLiteral("-c lock_timeout=%1").arg(kLockLimitMs)));

    const int seconds = qEnvironmentVariableIntValue("RAVLEN_TEAM_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("RAVLEN_TEAM_SECONDS")
                            : 30;
    const QString driver = QStringLiteral(RAVLEN_TEAM_DRIVER);
    std::vector<std::unique_ptr<QProcess>> engineers;
    QElapsedTimer clock;
    clock.start();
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
    // the ninth: from a third of the time on, every reel there is held for 10 s
    const qint64 holdFrom = seconds * 1000 / 3;
    qint64 holdUntil = 0;
    bool held = false;
    std::thread ninth([&] {
        OtherSession session(fixture.ServerConnectionString());
        std::this_thread::sleep_for(std::chrono::milliseconds(holdFrom));
        // in key order, as the engineers' runs lock them: no deadlock with them
        held = session.Exec(QStringLiteral("begin")) &&
               session.Exec(QStringLiteral("select FItemID from t_ravlen order by FItemID for update"));
        std::this_thread::sleep_for(std::chrono::seconds(10));
        held = session.Exec(QStringLiteral("commit")) && held;
        holdUntil = clock.elapsed();
    });
    QSet<QString> added;
    QSet<QString> deleted;
    int actions = 0;
    int chosen = 0;
    int busy = 0;
    qint64 lastChoice = 0;
    qint64 longest = 0;
    QString longestWas;
    const QStringList allowedNotices{
        QStringLiteral("该线盘已不存在！"), // an edit of a reel another engineer deleted
        QStringLiteral("没有找到合适的电缆盘装载此电缆！ 请更新线盘参数或者增加新的线盘。"),
    };
    const QString busyNotice = QStringLiteral("notice 其他用户正在修改线盘，请稍后再试。 ");
    for (auto& process : engineers) {
        QVERIFY(process->waitForFinished((seconds + 90) * 1000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        const QString output = QString::fromUtf8(process->readAllStandardOutput());
        for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1String("added "))) {
                added << line.mid(6);
            } else if (line.startsWith(QLatin1String("deleted "))) {
                deleted << line.mid(8);
            } else if (line == QLatin1String("chose none")) {
            } else if (line.startsWith(QLatin1String("chose "))) {
                ++chosen;
                lastChoice = std::max(lastChoice, line.section(u'@', -1).toLongLong());
            } else if (line.startsWith(QLatin1String("longest "))) {
                const qint64 took = line.section(u' ', 1, 1).toLongLong();
                if (took > longest) {
                    longest = took;
                    longestWas = line.section(u' ', 2);
                }
            } else if (line.startsWith(QLatin1String("done "))) {
                actions += line.mid(5).toInt();
            } else if (line.startsWith(busyNotice)) {
                QCOMPARE(line.mid(busyNotice.size()), QStringLiteral("canceling statement due to lock timeout"));
                ++busy;
            } else if (line.startsWith(QLatin1String("notice "))) {
                QVERIFY2(allowedNotices.contains(line.mid(7)), qPrintable(line));
            } else {
                QFAIL(qPrintable(line)); // an error report, or a wrong choice
            }
        }
    }
    ninth.join();
    qInfo("%d actions, %d reels chosen, %lld added, %lld deleted, %d held up; the longest %lld ms, a %s; the reels "
          "held from %lld to %lld ms",
          actions, chosen, added.size(), deleted.size(), busy, longest, qPrintable(longestWas), holdFrom, holdUntil);
    QVERIFY(held);
    QVERIFY(chosen > 0);
    QVERIFY(!added.isEmpty());
    QVERIFY(!deleted.isEmpty());
    QVERIFY(busy > 0);
    // The server's lock limit holds for each lock a statement waits for: a
    // run that waited for another engineer's run and then, for the same
    // reel, for the ninth session waits twice. Nobody waits out the hold.
    QVERIFY2(longest < 2 * kLockLimitMs + 1500, qPrintable(QString::number(longest)));
    // a selection got through after the reels were free again (an engineer's
    // clock starts after the test's)
    QVERIFY2(lastChoice > holdUntil, qPrintable(QStringLiteral("%1 %2").arg(lastChoice).arg(holdUntil)));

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

// Another user holds a reel of the grid: the calculation gives up at the
// lock limit with the notice, the busy cursor on while it waited, and
// nothing of it shown or stored; the same works once the other is through.
// A selection held up the same way chooses nothing.
void TestTeam::lockHeldElsewhere() {
    CatalogueFixture fixture;
    const qint64 a = fixture.AddReel(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95);
    const qint64 b = fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    fixture.WriteServerFile(fixture.ServerConnectionString(QStringLiteral("-c lock_timeout=1s")));
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    ServerConnection& server = h.data.Server();
    const ServerConnection::WaitSignal busyCursor = server.GetWaitSignal();
    QVERIFY(busyCursor);
    QList<int> cursors; // the override cursor's shape after each signal; -1: none
    server.SetWaitSignal([&](bool waiting) {
        busyCursor(waiting);
        cursors << (QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1);
    });
    const QString notice =
        QStringLiteral("其他用户正在修改线盘，请稍后再试。\rcanceling statement due to lock timeout");

    OtherSession other(fixture.ServerConnectionString());
    QVERIFY(other.Exec(QStringLiteral("begin")));
    QVERIFY(other.Exec(QStringLiteral("select FItemID from t_ravlen where FItemID=%1 for update").arg(b)));
    h.Field("edWJ").setText(QStringLiteral("40"));
    QElapsedTimer clock;
    clock.start();
    h.window->btnCALCClick();
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(h.notices.Notices(), QStringList{notice});
    QCOMPARE(cursors, (QList<int>{int(Qt::WaitCursor), -1}));
    for (int row : {1, 2})
        QCOMPARE(h.RowTexts(row).mid(8, 4), QStringList(4, QString()));
    QVERIFY(fixture.ReadReel(a).value("FCS").isNull());

    h.notices.Clear();
    h.Field("edCD").setText(QStringLiteral("150"));
    h.window->btnCDSELECTClick();
    QCOMPARE(h.notices.Notices(), QStringList{notice});
    QVERIFY(!h.Grid().CellColorTo(2, 1).isValid() || h.Grid().CellColorTo(2, 1) != h.Grid().CellColorTo(11, 1));

    QVERIFY(other.Exec(QStringLiteral("commit")));
    h.notices.Clear();
    cursors.clear();
    h.window->btnCALCClick();
    QVERIFY2(h.notices.All().isEmpty(), qPrintable(h.notices.All().value(0).text));
    QCOMPARE(cursors, QList<int>());
    QCOMPARE(h.RowTexts(1).mid(8, 4), (QStringList{"5", "14", "156m", "172m"}));
    QCOMPARE(h.RowTexts(2).mid(8, 4), (QStringList{"6", "16", "277m", "307m"}));
    QCOMPARE(fixture.ReadReel(b).value("FQtyQR"), QVariant(307.0));
}

// The server stops while a run writes its figures: the report gives the
// server's words, nothing of the run is written, and once the server is
// back the next action connects again and works.
void TestTeam::serverStoppedDuringARun() {
    OwnServer server;
    if (!server.Running())
        QSKIP(qPrintable(QStringLiteral("a server of the test's own could not be started: ") + server.Log()));
    {
        OwnCatalogue catalogue(server);
        ServerSchema& schema = catalogue.schema;
        const QList<qint64>& keys = catalogue.keys;
        RecordingNotices notices;
        RavlenProgram program(catalogue.folder.path());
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

// After the server was restarted (fast, or stopped at once and started
// again), the first action connects again, unseen, and works.
void TestTeam::firstActionAfterARestart_data() {
    QTest::addColumn<bool>("fast");
    QTest::newRow("a fast restart") << true;
    QTest::newRow("stopped at once, started again") << false;
}

void TestTeam::firstActionAfterARestart() {
    QFETCH(bool, fast);
    OwnServer server;
    if (!server.Running())
        QSKIP(qPrintable(QStringLiteral("a server of the test's own could not be started: ") + server.Log()));
    OwnCatalogue catalogue(server);
    RecordingNotices notices;
    RavlenProgram program(catalogue.folder.path());
    QVERIFY(program.Start());
    TfrmRavlen& window = program.frmRavlen;
    auto* grid = window.findChild<CellGrid*>(QStringLiteral("AdvGrid"));
    window.findChild<QLineEdit*>(QStringLiteral("edWJ"))->setText(QStringLiteral("30"));
    window.btnCALCClick();
    QVERIFY(notices.All().isEmpty());
    QCOMPARE(grid->Cell(8, 1), QStringLiteral("8"));

    if (fast) {
        server.Restart();
    } else {
        server.Halt();
        server.Resume();
    }
    window.findChild<QLineEdit*>(QStringLiteral("edWJ"))->setText(QStringLiteral("40"));
    window.btnCALCClick();
    QVERIFY2(notices.All().isEmpty(), qPrintable(notices.All().value(0).text));
    QCOMPARE(program.frmData.Server().Reconnects(), 1);
    QCOMPARE(grid->Cell(8, 1), QStringLiteral("6"));
    QCOMPARE(catalogue.Figures().first(), (QVariantList{6.0, 16.0, 277.0, 307.0}));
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
    QCOMPARE(h.RowTexts(1).mid(8, 4), (QStringList{"4", "14", "151m", "166m"}));
    QCOMPARE(h.RowTexts(2).mid(8, 4), (QStringList{"6", "16", "277m", "307m"}));
    QCOMPARE(fixture.ReadReel(a).value("FQtyQR"), QVariant(166.0));
}

QTEST_MAIN(TestTeam)
#include "tst_team.moc"
