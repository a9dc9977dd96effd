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

#include <atomic>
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
    void severalEngineersAtOnce_data();
    void severalEngineersAtOnce();
    void lockHeldElsewhere_data();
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

// Engineers work the one catalogue at once: calculations, selections,
// adds, edits and deletes; in the middle, another session holds every reel
// for ten seconds. Nothing is lost, every selection follows its own run's
// figures, no action waits out the hold (the lock limit is 3 s here), the
// engineers are told to try again while the reels are held, their runs work
// again after, and no error report appears. The history holds each add,
// delete and real edit once, no run, and ends in each reel as it is. While
// they work, the sessions waiting for a lock are watched: how many ever
// waited, how many at once, and how long a wait lasted after the hold.
void TestTeam::severalEngineersAtOnce_data() {
    QTest::addColumn<int>("engineerCount");
    QTest::newRow("8 engineers") << 8;
    QTest::newRow("20 engineers") << 20;
}

void TestTeam::severalEngineersAtOnce() {
    QFETCH(int, engineerCount);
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
    // the team's sessions by a name of their own: other tests use the server meanwhile
    const QString team = QStringLiteral("ravlen-team-%1").arg(QCoreApplication::applicationPid());
    const QString connection = fixture.ServerConnectionString(QStringLiteral("-c lock_timeout=%1").arg(kLockLimitMs)) +
                               QStringLiteral(" application_name=") + team;
    fixture.WriteServerFile(connection);

    const int seconds = qEnvironmentVariableIntValue("RAVLEN_TEAM_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("RAVLEN_TEAM_SECONDS")
                            : 30;
    const QString driver = QStringLiteral(RAVLEN_TEAM_DRIVER);
    std::vector<std::unique_ptr<QProcess>> engineers;
    QElapsedTimer clock;
    clock.start();
    for (int number = 1; number <= engineerCount; ++number) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(environment);
        process->start(
            driver, {fixture.Dir(), QString::number(seconds), QString::number(number), QString::number(1000 + number)});
        QVERIFY(process->waitForStarted());
        engineers.push_back(std::move(process));
    }
    // the hold: from a third of the time on, every reel there is held for 10 s
    const qint64 holdFrom = seconds * 1000 / 3;
    std::atomic<qint64> holdUntil{0};
    std::atomic<bool> holding{false};
    bool held = false;
    std::thread holder([&] {
        OtherSession session(connection);
        std::this_thread::sleep_for(std::chrono::milliseconds(holdFrom));
        holding = true;
        // in key order, as the engineers' runs lock them: no deadlock with them
        held = session.Exec(QStringLiteral("begin")) &&
               session.Exec(QStringLiteral("select FItemID from t_ravlen order by FItemID for update"));
        std::this_thread::sleep_for(std::chrono::seconds(10));
        held = session.Exec(QStringLiteral("commit")) && held;
        holdUntil = clock.elapsed();
        holding = false;
    });
    // The sessions waiting for a lock, looked at every 50 ms: which ever
    // waited; outside the hold, for one another, which waited a second or
    // more, and how many waited at a look on average; the longest wait seen
    // after the hold (how long the statement had waited by then).
    std::atomic<bool> working{true};
    QSet<int> waited;
    QSet<int> waitedLong;
    int mostAtOnce = 0;
    qint64 looksOutsideHold = 0;
    qint64 waitingOutsideHold = 0;
    double longestWaitAfterHold = 0;
    std::thread watcher([&] {
        PGconn* watch = PQconnectdb(fixture.ServerConnectionString().toUtf8().constData());
        const QByteArray name = team.toUtf8();
        const char* parameters[] = {name.constData()};
        while (working) {
            PGresult* waiting = PQexecParams(watch,
                                             "select pid,extract(epoch from clock_timestamp()-query_start)*1000 from "
                                             "pg_stat_activity where wait_event_type='Lock' and application_name=$1",
                                             1, nullptr, parameters, nullptr, nullptr, 0);
            const bool afterHold = holdUntil > 0;
            const bool duringHold = holding;
            mostAtOnce = std::max(mostAtOnce, PQntuples(waiting));
            if (!duringHold) {
                ++looksOutsideHold;
                waitingOutsideHold += PQntuples(waiting);
            }
            for (int row = 0; row < PQntuples(waiting); ++row) {
                const int pid = QByteArray(PQgetvalue(waiting, row, 0)).toInt();
                const double waitedMs = QByteArray(PQgetvalue(waiting, row, 1)).toDouble();
                waited << pid;
                if (!duringHold && waitedMs >= 1000)
                    waitedLong << pid;
                if (afterHold)
                    longestWaitAfterHold = std::max(longestWaitAfterHold, waitedMs);
            }
            PQclear(waiting);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        PQfinish(watch);
    });
    QSet<QString> added;
    QSet<QString> deleted;
    int edits = 0;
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
            } else if (line.startsWith(QLatin1String("edited "))) {
                ++edits;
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
    holder.join();
    working = false;
    watcher.join();
    qInfo("%d engineers: %d actions, %d reels chosen, %lld added, %lld deleted, %d edited, %d held up; the longest "
          "%lld ms, a %s; the reels held from %lld to %lld ms; %lld of %d sessions waited for a lock, at most %d at "
          "once; outside the hold %lld waited 1 s or more, %.2f waiting at a look; the longest wait after the hold "
          "%.0f ms",
          engineerCount, actions, chosen, added.size(), deleted.size(), edits, busy, longest, qPrintable(longestWas),
          holdFrom, qint64(holdUntil), waited.size(), engineerCount + 1, mostAtOnce, waitedLong.size(),
          looksOutsideHold ? double(waitingOutsideHold) / double(looksOutsideHold) : 0.0, longestWaitAfterHold);
    QVERIFY(held);
    QVERIFY(chosen > 0);
    QVERIFY(!added.isEmpty());
    QVERIFY(!deleted.isEmpty());
    QVERIFY(busy > 0);
    // The server's lock limit holds for each lock a statement waits for: a
    // run that waited for another engineer's run and then, for the same
    // reel, for the holding session waits twice. Nobody waits out the hold.
    QVERIFY2(longest < 2 * kLockLimitMs + 1500, qPrintable(QString::number(longest)));
    // a selection got through after the reels were free again (an engineer's
    // clock starts after the test's)
    QVERIFY2(lastChoice > holdUntil, qPrintable(QStringLiteral("%1 %2").arg(lastChoice).arg(qint64(holdUntil))));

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

    // the history: each engineer's add and delete once; an update only for
    // an edit that changed the width, and none for a run's figures; the
    // last entry of each reel is the reel as it is
    ServerSchema admin(qEnvironmentVariable("RAVLEN_TEST_SERVER"));
    const QString history = fixture.ServerSchemaName() + QStringLiteral(".t_ravlen_history");
    const QString reels = fixture.ServerSchemaName() + QStringLiteral(".t_ravlen");
    auto names = [&](const QString& action, const char* side) {
        QSet<QString> found;
        for (const QVariantList& row :
             admin
                 .Query(QStringLiteral("select %1->>'fname' from %2 where FAction=$1 and %1->>'fname' like 'e%'")
                            .arg(QLatin1String(side), history),
                        {action})
                 .values)
            found << row.first().toString();
        return found;
    };
    QCOMPARE(names(QStringLiteral("insert"), "FAfter"), added);
    QCOMPARE(names(QStringLiteral("delete"), "FBefore"), deleted);
    const QString figures = QStringLiteral("-'fcs'-'fqs'-'fqtybs'-'fqtyqr'");
    const QList<QVariantList> updates =
        admin
            .Query(QStringLiteral("select count(*),count(*) filter (where FBefore%1=FAfter%1),count(*) filter (where "
                                  "FBefore%1-'fkd'<>FAfter%1-'fkd') from %2 where FAction='update'")
                       .arg(figures, history))
            .values;
    const qint64 updated = updates.first().value(0).toLongLong();
    QCOMPARE(updates.first().mid(1), (QVariantList{0LL, 0LL})); // no entry without a change, none but the width
    QVERIFY2(updated <= edits, qPrintable(QStringLiteral("%1 updates kept for %2 edits").arg(updated).arg(edits)));
    const QList<QVariantList> unlike =
        admin
            .Query(QStringLiteral("select t.FName from %1 as t left join lateral (select FAfter from %2 where "
                                  "coalesce(FAfter,FBefore)->>'fitemid'=t.FItemID::text order by FWhen desc limit 1) "
                                  "as h on true where h.FAfter is null or to_jsonb(t)%3<>h.FAfter%3")
                       .arg(reels, history, figures))
            .values;
    QCOMPARE(unlike, QList<QVariantList>());
}

// Another user holds a reel of the grid: the calculation gives up at the
// lock limit with the notice, the busy cursor on while it waited, and
// nothing of it shown or stored; the same works once the other is through.
// A selection held up the same way chooses nothing. Where the plant has the
// server cut off a statement instead (its statement limit), the notice says
// that.
void TestTeam::lockHeldElsewhere_data() {
    QTest::addColumn<QString>("limits");
    QTest::addColumn<QString>("notice");
    QTest::newRow("the lock limit") << "-c lock_timeout=1s"
                                    << "其他用户正在修改线盘，请稍后再试。\rcanceling statement due to lock timeout";
    QTest::newRow("the statement limit") << "-c lock_timeout=0 -c statement_timeout=1s"
                                         << "服务器上的操作超过了语句时间限制（statement_"
                                            "timeout），已被中止，所做的修改已全部撤销。请稍后再试；如果经常如此，"
                                            "请告知数据库管理员。\rcanceling statement due to statement timeout";
}

void TestTeam::lockHeldElsewhere() {
    QFETCH(QString, limits);
    QFETCH(QString, notice);
    CatalogueFixture fixture;
    const qint64 a = fixture.AddReel(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95);
    const qint64 b = fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    fixture.WriteServerFile(fixture.ServerConnectionString(limits));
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

// Another engineer's transaction holds one reel of the run, and then wants
// another that the run, writing its figures, holds: the server finds the
// deadlock and undoes the run, which starts again, unseen by the user, once
// the other one is through (having renamed the reel, which leaves its
// figures to the run).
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
        // once the run, writing its figures, holds the first reel and waits
        // for the second
        PGconn* watch = PQconnectdb(fixture.ServerConnectionString().toUtf8().constData());
        for (int wait = 0; wait < 600; ++wait) {
            PGresult* waiting =
                PQexec(watch, "select count(*) from pg_stat_activity where wait_event_type='Lock' "
                              "and application_name like 'ravlen:%' and query ilike '%update t_ravlen as t set%'");
            const bool runWaits = PQntuples(waiting) == 1 && QByteArray(PQgetvalue(waiting, 0, 0)).toInt() > 0;
            PQclear(waiting);
            if (runWaits)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        PQfinish(watch);
        otherGotThrough = exec(QStringLiteral("select FItemID from t_ravlen where FItemID=%1 for update").arg(a)) &&
                          exec(QStringLiteral("update t_ravlen set FName='φ1000 宽' where FItemID=%1").arg(a)) &&
                          exec(QStringLiteral("commit"));
    });
    const QStringList& trace = h.TraceStatements();
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    later.join();
    PQfinish(other);

    QVERIFY2(h.notices.All().isEmpty(), qPrintable(h.notices.All().value(0).text));
    QVERIFY(otherGotThrough);
    QVERIFY2(trace.count(QLatin1String(ServerSql::kReadRunReels)) >= 2, qPrintable(trace.join(u'\n')));
    // the run that got through stored its figures beside the other's name
    QCOMPARE(h.RowTexts(1).mid(8, 4), (QStringList{"5", "14", "156m", "172m"}));
    QCOMPARE(h.RowTexts(2).mid(8, 4), (QStringList{"6", "16", "277m", "307m"}));
    QCOMPARE(fixture.ReadReel(a).value("FQtyQR"), QVariant(172.0));
    QCOMPARE(fixture.ReadReel(a).value("FName"), QVariant(QStringLiteral("φ1000 宽")));
}

QTEST_MAIN(TestTeam)
#include "tst_team.moc"
