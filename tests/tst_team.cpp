// A team catalogue on a database server: its engineers at work on it at
// once while another session holds its reels, a lock held elsewhere seen
// through the window (which stays in use while it waits, and may give up
// waiting), the server going away in the middle of a run or restarted
// between two actions, and one engineer's changes seen in another's window.

#include "CableCatalogue.h"
#include "CatalogueFixture.h"
#include "CatalogueWatch.h"
#include "EditorDriver.h"
#include "MainWindowHarness.h"
#include "ModalDriver.h"
#include "OwnServer.h"
#include "PinnedStatements.h"
#include "ServerSchema.h"
#include "ServerStatements.h"
#include "StatusPanels.h"
#include "TestCleanup.h"

#include <libpq-fe.h>

#include <QApplication>
#include <QCompleter>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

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

const QString kBusy = QStringLiteral("其他用户正在修改线盘，请稍后再试。\rcanceling statement due to lock timeout");

// What a window went through: the events it was sent of one kind, counted.
class EventCount : public QObject {
public:
    EventCount(QWidget& window, QEvent::Type type) : m_window(window), m_type(type) { window.installEventFilter(this); }
    ~EventCount() override { m_window.removeEventFilter(this); }
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        m_count += event->type() == m_type;
        return false;
    }

private:
    QWidget& m_window;
    QEvent::Type m_type;
    int m_count = 0;
};

// φ1000 and φ1200 in a catalogue of the test's own, the program on it shown
// and active, and another engineer's session holding φ1200 in the middle of
// a transaction, until Release().
struct WindowAndHeldReel {
    WindowAndHeldReel()
        : a(fixture.AddReel(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95)),
          b(fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95)), h(fixture),
          other(fixture.ServerConnectionString()) {
        started = h.Start();
        if (started)
            h.ShowActive();
        held = other.Exec(QStringLiteral("begin")) &&
               other.Exec(QStringLiteral("select FItemID from t_ravlen where FItemID=%1 for update").arg(b));
    }
    bool Release() { return other.Exec(QStringLiteral("commit")); }

    CatalogueFixture fixture;
    const qint64 a;
    const qint64 b;
    MainWindowHarness h;
    OtherSession other;
    bool started = false;
    bool held = false;
};

// The note the window shows while an action waits, if it is up.
QWidget* WaitNoteOf(QWidget& window) {
    QWidget* note = window.findChild<QWidget*>(QStringLiteral("WaitNote"));
    return note && note->isVisible() ? note : nullptr;
}

QString StatusNote(TfrmRavlen& window) {
    return window.findChild<StatusPanels*>(QStringLiteral("SB"))->ShownText(1);
}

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
    void windowInUseWhileWaiting();
    void waitGivenUpThroughTheWindow_data();
    void waitGivenUpThroughTheWindow();
    void othersChangesSeen();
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
                            : 36;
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
    // the hold: from a third of the time on, every reel there is held for
    // longer than any run may take with its lock waits limited
    constexpr int kHoldMs = 14000;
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
        std::this_thread::sleep_for(std::chrono::milliseconds(kHoldMs));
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
    // run that waited for other engineers' runs and then, for the same
    // reel, for the holding session waits more than once, and twenty
    // engineers on two cores add seconds of their own. Nobody waits out the
    // hold.
    static_assert(3 * kLockLimitMs + 2000 < kHoldMs);
    QVERIFY2(longest < 3 * kLockLimitMs + 2000, qPrintable(QString::number(longest)));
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
    QCOMPARE(cursors, (QList<int>{int(Qt::BusyCursor), -1}));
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

// While a calculation waits the program's own lock limit (5 s) for a reel
// another user holds, the window stays in use: it repaints and moves; the
// pointer is busy; the buttons, check boxes, the cable kind and the grid are
// disabled, so that a second click starts nothing; the cable length typed
// meanwhile is there afterwards; after about a second a note says what the
// calculation waits for, with 取消. At the limit the notice comes, all is as
// before, and the length typed serves the next selection.
void TestTeam::windowInUseWhileWaiting() {
    WindowAndHeldReel held;
    QVERIFY(held.started && held.held);
    MainWindowHarness& h = held.h;
    const QStringList& trace = h.TraceStatements();
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edCD").clear();
    QLineEdit& length = h.Field("edCD");

    QStringList disabled; // of the controls that start or steer an action, those disabled while it waited
    QStringList open;     // the fields, open to typing
    int cursor = -1;
    bool earlyNote = true;
    QString typed;
    QString noteText;
    bool noteCancels = false;
    int paintsBefore = 0;
    int paintsAfter = 0;
    int movesBefore = 0;
    int movesAfter = 0;
    const EventCount paints(*h.window, QEvent::Paint);
    const EventCount moves(*h.window, QEvent::Move);
    QTimer::singleShot(600, this, [&] {
        for (const char* name : {"btnCALC", "btnCDSELECT", "btnnewpan", "btndelpan", "rbbs", "rbqr", "chkWQ", "chkZZ",
                                 "cbLX", "AdvGrid", "edXH", "btnCables"}) {
            if (!h.window->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled())
                disabled << QString::fromLatin1(name);
        }
        for (const char* name : {"edWJ", "edDZ", "edCD"}) {
            if (h.Field(name).isEnabled())
                open << QString::fromLatin1(name);
        }
        cursor = QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1;
        earlyNote = WaitNoteOf(*h.window) != nullptr;
        // the user types the cable length, and clicks calculate and select again
        length.setFocus();
        QTest::keyClicks(&length, QStringLiteral("300"));
        typed = length.text();
        QTest::mouseClick(&h.Button("btnCALC"), Qt::LeftButton);
        QTest::mouseClick(&h.Button("btnCDSELECT"), Qt::LeftButton);
        // and moves the window
        paintsBefore = paints.Count();
        movesBefore = moves.Count();
        h.window->move(h.window->pos() + QPoint(40, 30));
        h.window->update();
    });
    QTimer::singleShot(2500, this, [&] {
        paintsAfter = paints.Count();
        movesAfter = moves.Count();
        if (QWidget* note = WaitNoteOf(*h.window)) {
            noteText = note->findChild<QLabel*>(QStringLiteral("lbWait"))->text();
            auto* cancel = note->findChild<QPushButton*>(QStringLiteral("btnCancelWait"));
            noteCancels = cancel && cancel->isEnabled() && cancel->text() == QStringLiteral("取消");
        }
    });
    QElapsedTimer clock;
    clock.start();
    h.window->btnCALCClick();
    const qint64 took = clock.elapsed();
    QVERIFY(held.Release());

    QVERIFY2(took >= 4900 && took < 7000, qPrintable(QString::number(took)));
    QCOMPARE(h.notices.Notices(), QStringList{kBusy});
    // the cable's name too: the names it offers are read from the catalogue,
    // and a cable chosen would change the figures the run goes by
    QCOMPARE(disabled, (QStringList{"btnCALC", "btnCDSELECT", "btnnewpan", "btndelpan", "rbbs", "rbqr", "chkWQ",
                                    "chkZZ", "cbLX", "AdvGrid", "edXH", "btnCables"}));
    QCOMPARE(open, (QStringList{"edWJ", "edDZ", "edCD"}));
    QCOMPARE(cursor, int(Qt::BusyCursor));
    QVERIFY(!earlyNote);
    QCOMPARE(typed, QStringLiteral("300"));
    QVERIFY2(noteText.startsWith(QStringLiteral("计算装盘长度：正在等待数据库服务器的答复（已等待 ")) &&
                 noteText.contains(QStringLiteral(" 秒）。\n可能有其他用户正在修改这些线盘。")),
             qPrintable(noteText));
    QVERIFY(noteCancels);
    QVERIFY2(paintsAfter > paintsBefore, qPrintable(QStringLiteral("%1 %2").arg(paintsBefore).arg(paintsAfter)));
    QVERIFY2(movesAfter > movesBefore, qPrintable(QStringLiteral("%1 %2").arg(movesBefore).arg(movesAfter)));
    // one run, given up at the limit: the second clicks started nothing
    QCOMPARE(trace.count(Pinned::kServerReadRunReels), 1);
    QCOMPARE(trace.last(), Pinned::kServerRollback);
    // all as before, and nothing typed lost
    QCOMPARE(length.text(), QStringLiteral("300"));
    QVERIFY(!WaitNoteOf(*h.window));
    QVERIFY(!QGuiApplication::overrideCursor());
    for (const char* name : {"btnCALC", "btnCDSELECT", "AdvGrid", "cbLX"})
        QVERIFY(h.window->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled());
    for (int row : {1, 2})
        QCOMPARE(h.RowTexts(row).mid(8, 4), QStringList(4, QString()));

    h.notices.Clear();
    h.window->btnCDSELECTClick();
    QVERIFY2(h.notices.All().isEmpty(), qPrintable(h.notices.All().value(0).text));
    QCOMPARE(HighlightedRows(*h.window), QList<int>{2});
}

// The user gives up waiting for a reel another user holds: with the note's
// 取消, with Esc, or by closing the window. The wait ends within a second,
// long before the lock limit; nothing of the action is stored or shown, no
// notice comes (the status bar says what was given up); a closed window
// closes once the action has ended. The next action works.
void TestTeam::waitGivenUpThroughTheWindow_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("how");
    QTest::newRow("a calculation, 取消") << "calculate"
                                         << "button";
    QTest::newRow("a selection, Esc") << "select"
                                      << "escape";
    QTest::newRow("a delete, 取消") << "delete"
                                    << "button";
    QTest::newRow("a reel saved in the editor, 取消") << "edit"
                                                      << "button";
    QTest::newRow("a calculation, the window closed") << "calculate"
                                                      << "close";
}

void TestTeam::waitGivenUpThroughTheWindow() {
    QFETCH(QString, action);
    QFETCH(QString, how);
    WindowAndHeldReel held;
    QVERIFY(held.started && held.held);
    MainWindowHarness& h = held.h;
    CatalogueFixture& fixture = held.fixture;

    // once the note is up, a second into the wait, the user gives up
    QElapsedTimer clock;
    qint64 givenUpAt = -1;
    bool closed = true;
    QTimer giveUp;
    giveUp.setInterval(50);
    connect(&giveUp, &QTimer::timeout, this, [&] {
        QWidget* scope = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : h.window;
        QWidget* note = WaitNoteOf(*scope);
        if (!note)
            return;
        giveUp.stop();
        givenUpAt = clock.elapsed();
        if (how == QLatin1String("button"))
            QTest::mouseClick(note->findChild<QPushButton*>(QStringLiteral("btnCancelWait")), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : scope, Qt::Key_Escape);
        else
            closed = h.window->close();
    });
    giveUp.start();
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edCD").setText(QStringLiteral("300"));
    h.Grid().SetCurrentCell(2, 2);
    bool editorStayed = false;
    std::unique_ptr<ModalDriver> editor;
    clock.start();
    if (action == QLatin1String("calculate")) {
        h.window->btnCALCClick();
    } else if (action == QLatin1String("select")) {
        h.window->btnCDSELECTClick();
    } else if (action == QLatin1String("delete")) {
        h.notices.SetNextAnswer(true);
        h.window->btndelpanClick();
        QCOMPARE(h.notices.Questions(), QStringList{QStringLiteral("确实要删除线缆【φ1200】吗？")});
    } else {
        editor = std::make_unique<ModalDriver>([&](QDialog& dialog) {
            editorStayed = EditorDriver::PasteAndSave(dialog, {"φ1200 宽", "1200", "600", "750", "50", "0.95"});
        });
        h.window->AdvGridDblClick();
        QVERIFY(editor->Ran());
    }
    const qint64 ended = clock.elapsed();
    QVERIFY2(givenUpAt >= 1000, qPrintable(QString::number(givenUpAt)));
    qInfo("given up %lld ms into the action, which ended %lld ms later", givenUpAt, ended - givenUpAt);
    QVERIFY2(ended - givenUpAt < 1000, qPrintable(QStringLiteral("%1 %2").arg(givenUpAt).arg(ended)));
    QVERIFY2(h.notices.Notices().isEmpty() && h.notices.Errors().isEmpty(), qPrintable(h.notices.All().value(0).text));
    h.notices.Clear();

    // nothing stored, nothing shown
    for (const qint64 key : {held.a, held.b})
        QVERIFY(fixture.ReadReel(key).value("FCS").isNull());
    QCOMPARE(fixture.ReadReel(held.b).value("FName").toString(), QStringLiteral("φ1200"));
    QCOMPARE(fixture.ReadReel(held.b).value("FKD"), QVariant(700.0));
    QCOMPARE(h.Grid().RowCount(), 3);
    for (int row : {1, 2})
        QCOMPARE(h.RowTexts(row).mid(8, 4), QStringList(4, QString()));
    QVERIFY(HighlightedRows(*h.window).isEmpty());
    if (action == QLatin1String("edit")) {
        QVERIFY(editorStayed); // not saved: the user may save again, or leave
    } else if (how != QLatin1String("close")) {
        const QString what = action == QLatin1String("calculate") ? QStringLiteral("计算装盘长度")
                             : action == QLatin1String("select")  ? QStringLiteral("选择电缆盘")
                                                                  : QStringLiteral("删除线盘");
        QCOMPARE(StatusNote(*h.window),
                 QStringLiteral("已取消%1：这次操作的修改全部撤销，没有保存任何修改。").arg(what));
    }
    if (how == QLatin1String("close")) {
        QVERIFY(!closed);
        QTRY_VERIFY(!h.window->isVisible());
        QVERIFY(held.Release());
        return;
    }

    // the next action, once the other user is through
    QVERIFY(held.Release());
    h.window->btnCALCClick();
    QVERIFY2(h.notices.All().isEmpty(), qPrintable(h.notices.All().value(0).text));
    QCOMPARE(h.RowTexts(2).mid(8, 4), (QStringList{"6", "16", "277m", "307m"}));
    QCOMPARE(fixture.ReadReel(held.b).value("FQtyQR"), QVariant(307.0));
}

// Two engineers, each with the program open on the catalogue. What one
// adds, changes or deletes appears in the other's window within a second,
// without a click, once that window is idle: as a reload after an edit
// shows it (the current reel stays current, the figures of runs go), with
// a word in the status bar. A change made outside the program (in psql) is
// found at the watch's next look at the history. The figures of the other's
// run are no change: nothing is reloaded for them. A reel the other deleted
// while it is open in the editor gets the notice it always got.
void TestTeam::othersChangesSeen() {
    CatalogueFixture fixture;
    const qint64 a = fixture.AddReel(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95);
    const qint64 b = fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    const qint64 c = fixture.AddReel(QStringLiteral("φ1400"), 1400, 710, 750, 60, 0.95);
    MainWindowHarness mine(fixture);
    QVERIFY(mine.Start());
    mine.show();
    RavlenProgram theirs(fixture.Dir());
    QVERIFY(theirs.Start());
    theirs.frmRavlen.show();
    for (TfrmRavlen* window : {mine.window, &theirs.frmRavlen})
        QTRY_VERIFY_WITH_TIMEOUT(window->Watch() && window->Watch()->Mode() == CatalogueWatch::How::Listening, 5000);
    CellGrid& theirGrid = *theirs.frmRavlen.findChild<CellGrid*>(QStringLiteral("AdvGrid"));
    // How long after their change was committed my window shows it: their
    // window reads the reels again at once after its commit (the two
    // windows share this process: mine can only reload after theirs has).
    QElapsedTimer clock;
    bool armed = false;
    theirs.frmData.Store().SetTrace([&](const QString& statement) {
        if (armed && statement == Pinned::kServerListReels) {
            clock.start();
            armed = false;
        }
    });
    auto seen = [&](const std::function<bool()>& shown, int withinMs) -> qint64 {
        if (!clock.isValid())
            clock.start();
        while (!shown() && clock.elapsed() < withinMs)
            QTest::qWait(5);
        const qint64 took = shown() ? clock.elapsed() : -1; // -1: not within the time
        clock.invalidate();
        return took;
    };
    auto theyEdit = [&](int row, const QStringList& values) {
        armed = true;
        if (row > 0)
            theirGrid.SetCurrentCell(2, row);
        ModalDriver editor([&](QDialog& dialog) { EditorDriver::PasteAndSave(dialog, values); });
        row == 0 ? theirs.frmRavlen.btnnewpanClick() : theirs.frmRavlen.AdvGridDblClick();
        QVERIFY(editor.Ran());
    };

    mine.Field("edWJ").setText(QStringLiteral("40"));
    mine.window->btnCALCClick();
    mine.Grid().SetCurrentCell(2, 3); // φ1400
    theyEdit(2, {"φ1200", "1200", "600", "750", "50", "0.95"});
    const qint64 changed = seen([&] { return mine.Grid().Cell(5, 2) == QStringLiteral("750mm"); }, 1000);
    QVERIFY(changed >= 0);
    QCOMPARE(StatusNote(*mine.window), QStringLiteral("同事修改了线盘 φ1200"));
    QCOMPARE(mine.Grid().Row(), 3); // φ1400 still current
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(mine.RowTexts(row).mid(8, 4), QStringList(4, QString())); // as after an edit

    theyEdit(0, {"φ1600", "1600", "800", "900", "60", "0.95"});
    const qint64 added = seen([&] { return mine.Grid().Cell(2, 4) == QStringLiteral("φ1600"); }, 1000);
    QVERIFY(added >= 0);
    QCOMPARE(StatusNote(*mine.window), QStringLiteral("同事新增了线盘 φ1600"));

    theirGrid.SetCurrentCell(2, 1);
    mine.notices.SetNextAnswer(true);
    armed = true;
    theirs.frmRavlen.btndelpanClick();
    QCOMPARE(mine.notices.Questions(), QStringList{QStringLiteral("确实要删除线缆【φ1000】吗？")});
    mine.notices.Clear();
    const qint64 deleted = seen([&] { return mine.Grid().RowCount() == 4; }, 1000);
    QVERIFY(deleted >= 0);
    QCOMPARE(StatusNote(*mine.window), QStringLiteral("同事删除了线盘 φ1000"));
    QCOMPARE(mine.Grid().Cell(2, mine.Grid().Row()), QStringLiteral("φ1400"));
    qInfo("from another engineer's commit: a change shown after %lld ms, an add after %lld ms, a delete after %lld ms",
          changed, added, deleted);

    // their run's figures: my figures stay, nothing is read again, through a
    // look at the history (once the look that finds their changes is past)
    QTest::qWait(CatalogueWatch::kLookBesideListenMs + 500);
    mine.window->btnCALCClick();
    const QStringList shown = mine.RowTexts(1);
    const QStringList& myStatements = mine.TraceStatements();
    theirs.frmRavlen.findChild<QLineEdit*>(QStringLiteral("edWJ"))->setText(QStringLiteral("30"));
    theirs.frmRavlen.btnCALCClick();
    QTest::qWait(CatalogueWatch::kLookBesideListenMs + 500);
    QCOMPARE(mine.RowTexts(1), shown);
    QCOMPARE(myStatements, QStringList());

    // outside the program
    fixture.Exec(QStringLiteral("update t_ravlen set FName='φ1200 外' where FItemID=%1").arg(b));
    clock.start();
    const qint64 outside = seen([&] { return mine.Grid().Cell(2, 1) == QStringLiteral("φ1200 外"); },
                                CatalogueWatch::kLookBesideListenMs + 1500);
    QVERIFY(outside >= 0);
    qInfo("a change made in psql shown after %lld ms", outside);
    QCOMPARE(StatusNote(*mine.window), QStringLiteral("同事修改了线盘 φ1200 外"));

    // the cables: one they add is offered in my top bar; the one I chose
    // follows their change; one they delete leaves my top bar
    CableCatalogue& theirCables = *theirs.frmData.Cables();
    const auto cable = [](double diameter) {
        CableRecord record;
        record[CableField::Name] = QStringLiteral("YJV 3×240");
        record[CableField::Diameter] = diameter;
        return record;
    };
    const auto offered = [&] {
        const auto* names = qobject_cast<QStringListModel*>(mine.Field("edXH").completer()->model());
        return names ? names->stringList() : QStringList();
    };
    clock.start();
    QCOMPARE(theirCables.InsertCable(cable(52)), CableCatalogue::Saved::Done);
    const qint64 cableAdded = seen([&] { return offered() == QStringList{QStringLiteral("YJV 3×240")}; }, 1000);
    QVERIFY(cableAdded >= 0);
    QCOMPARE(StatusNote(*mine.window), QStringLiteral("同事新增了电缆 YJV 3×240"));
    mine.Field("edXH").setText(QStringLiteral("YJV 3×240"));
    emit mine.Field("edXH").editingFinished();
    QCOMPARE(mine.Field("edWJ").text(), QStringLiteral("52"));
    const qint64 key = FieldInteger(theirCables.ListCables().front()[CableField::Key]);
    clock.start();
    QCOMPARE(theirCables.UpdateCable(key, cable(53.5)), CableCatalogue::Saved::Done);
    const qint64 cableChanged = seen([&] { return mine.Field("edWJ").text() == QStringLiteral("53.5"); }, 1000);
    QVERIFY(cableChanged >= 0);
    QCOMPARE(StatusNote(*mine.window), QStringLiteral("同事修改了电缆 YJV 3×240"));
    QCOMPARE(mine.Field("edXH").text(), QStringLiteral("YJV 3×240"));
    clock.start();
    QVERIFY(theirCables.DeleteCable(key));
    const qint64 cableDeleted = seen([&] { return offered().isEmpty(); }, 1000);
    QVERIFY(cableDeleted >= 0);
    QCOMPARE(StatusNote(*mine.window), QStringLiteral("同事删除了电缆 YJV 3×240"));
    QCOMPARE(mine.Field("edXH").text(), QString()); // no name for figures no cable has
    QCOMPARE(mine.Field("edWJ").text(), QStringLiteral("53.5"));
    QVERIFY(mine.notices.All().isEmpty());
    qInfo("from another engineer's commit: a cable added shown after %lld ms, changed after %lld ms, deleted after "
          "%lld ms",
          cableAdded, cableChanged, cableDeleted);

    // deleted by them while open in my editor: saving says so, as ever
    mine.Grid().SetCurrentCell(2, 2);
    ModalDriver editor([&](QDialog& dialog) {
        theirGrid.SetCurrentCell(2, 2);
        mine.notices.SetNextAnswer(true);
        theirs.frmRavlen.btndelpanClick();
        QTest::qWait(300); // my window is not idle: nothing reloads under the editor
        QCOMPARE(mine.Grid().Cell(2, 2), QStringLiteral("φ1400"));
        EditorDriver::PasteAndSave(dialog, {"φ1400", "1400", "710", "800", "60", "0.95"});
    });
    mine.window->AdvGridDblClick();
    QVERIFY(editor.Ran());
    QCOMPARE(mine.notices.Questions(), QStringList{QStringLiteral("确实要删除线缆【φ1400】吗？")});
    QCOMPARE(mine.notices.Notices(), QStringList{QStringLiteral("该线盘已不存在！")});
    mine.notices.Clear();
    QCOMPARE(fixture.Keys().contains(c), false);
    QCOMPARE(mine.Grid().Cell(2, 2), QStringLiteral("φ1600"));
    Q_UNUSED(a);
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
