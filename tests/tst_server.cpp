// A catalogue on a server as a plant's DBA sets it up: how the program
// connects and what it sets for its sessions, how long it waits for another
// user's lock and how it gives up waiting, what it refuses at start-up, the
// upgrade of a catalogue of the first version, the history of changes, how
// the programs hear of each other's changes, and a catalogue the program
// may only read.

#include "ActionError.h"
#include "CableCatalogue.h"
#include "CatalogueFixture.h"
#include "CatalogueWatch.h"
#include "EngineerLogin.h"
#include "KeptValues.h"
#include "OwnServer.h"
#include "PinnedStatements.h"
#include "ServerCatalogue.h"
#include "ServerSchema.h"
#include "uniData.h"

#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <poll.h>
#include <signal.h>

#include <atomic>
#include <functional>

namespace {

QString TheTestServer() {
    return qEnvironmentVariable("RAVLEN_TEST_SERVER");
}

// The user's login name, as the system says it.
QString Login() {
    QProcess id;
    id.start(QStringLiteral("id"), {QStringLiteral("-un")});
    if (!id.waitForFinished())
        qFatal("id -un did not end");
    return QString::fromUtf8(id.readAllStandardOutput()).trimmed();
}

// A cable as the cable editor keeps it, of that name.
CableRecord CableNamed(const QString& name) {
    CableRecord cable;
    cable[CableField::Name] = name;
    cable[CableField::Diameter] = 52.0;
    return cable;
}

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

// A keyword's value in the test server's connection string.
QString ServerPart(const QString& keyword) {
    return QRegularExpression(QStringLiteral("(?:^|\\s)%1=(\\S+)").arg(keyword)).match(TheTestServer()).captured(1);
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

    // The server's words, empty when the statement ran.
    QString Exec(const QString& sql) {
        PGresult* result = PQexec(m_conn, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(result);
        const QString error = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK
                                  ? QString()
                                  : QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        PQclear(result);
        return error;
    }

private:
    PGconn* m_conn;
};

// The settings of the program's own session that a DBA sees.
QStringList SessionSettings(TfrmData& data) {
    const ServerResult row = data.Server().Exec(
        "select current_setting('application_name'),current_setting('lock_timeout'),"
        "current_setting('statement_timeout'),current_setting('idle_in_transaction_session_timeout')");
    QStringList values;
    for (int col = 0; col < 4; ++col)
        values << row.Field(0, col).text();
    return values;
}

QList<qint64> ListedKeys(TfrmData& data) {
    QList<qint64> keys;
    data.Store().ListReels([&](const ReelRecord& reel) { keys << reel[ReelField::Key].integer(); });
    return keys;
}

// A database of its own on the test server, dropped again when it goes.
class OwnDatabase {
public:
    OwnDatabase(ServerSchema& admin, const QString& name, const QString& encoding) : m_admin(admin), m_name(name) {
        m_admin.Exec(QStringLiteral("create database %1 encoding '%2' lc_collate 'C' lc_ctype 'C' template template0")
                         .arg(name, encoding));
    }
    ~OwnDatabase() { m_admin.Exec(QStringLiteral("drop database %1 with (force)").arg(m_name)); }

private:
    ServerSchema& m_admin;
    QString m_name;
};

// Each reel's key and row version (xmin): a version changes whenever the row
// is written again.
QList<QVariantList> RowVersions(ServerSchema& admin, const CatalogueFixture& fixture) {
    return admin
        .Query(QStringLiteral("select FItemID,xmin::text from %1.t_ravlen order by FItemID")
                   .arg(fixture.ServerSchemaName()))
        .values;
}

// How a catalogue's schema looks to the server: its tables' columns, the
// key's sequence, its constraints, triggers, functions and indexes.
QList<QVariantList> SchemaOf(ServerSchema& schema) {
    const QString name = schema.Schema();
    QList<QVariantList> rows;
    const char* const queries[] = {
        "select table_name,column_name,ordinal_position,data_type,is_nullable,column_default,is_identity "
        "from information_schema.columns where table_schema=$1 order by table_name,ordinal_position",
        "select sequence_name,data_type,maximum_value from information_schema.sequences where sequence_schema=$1",
        "select conrelid::regclass::text,pg_get_constraintdef(oid) from pg_constraint where "
        "connamespace=$1::regnamespace order by 1,2",
        "select tgname,pg_get_triggerdef(pg_trigger.oid) from pg_trigger join pg_class on pg_class.oid=tgrelid "
        "where relnamespace=$1::regnamespace and not tgisinternal order by 1",
        "select proname,prosrc,prosecdef,proconfig::text from pg_proc where pronamespace=$1::regnamespace order by 1",
        "select pg_get_indexdef(indexrelid) from pg_index join pg_class on pg_class.oid=indexrelid where "
        "relnamespace=$1::regnamespace order by 1",
        "select FOne,FVersion from t_ravlen_version where $1<>''",
    };
    for (const char* query : queries) {
        const ServerSchema::Rows found = schema.Query(QString::fromLatin1(query), {name});
        rows << QVariantList{QString::fromLatin1(query)};
        for (QVariantList row : found.values) {
            for (QVariant& value : row) {
                if (value.typeId() == QMetaType::QString)
                    value = value.toString().replace(name, QStringLiteral("<schema>"));
            }
            rows << row;
        }
    }
    return rows;
}

// Two reels, a and b, and another user's session holding b, in the middle
// of a transaction; the program's store opened with `limits`, each of its
// waits recorded. Act() does one of the program's actions that need b: a
// run of both reels, a figure on its own, an edit or a delete.
class ReelHeldElsewhere {
public:
    explicit ReelHeldElsewhere(const QString& limits = {})
        : a(fixture.AddReel(QStringLiteral("a"), 1000, 500, 600, 50, 0.95)),
          b(fixture.AddReel(QStringLiteral("b"), 1200, 600, 700, 50, 0.95)), other(fixture.ServerConnectionString()) {
        held = other.Exec(QStringLiteral("begin")).isEmpty() &&
               other.Exec(QStringLiteral("select FItemID from t_ravlen where FItemID=%1 for update").arg(b)).isEmpty();
        data.OpenServer(ServerSettings::FromText(fixture.ServerConnectionString(limits)));
        data.Server().SetWaitSignal([this](bool waiting) { waits << waiting; });
    }

    // False for an edit that found no reel to change.
    bool Act(const QString& action) {
        CatalogueStore& store = data.Store();
        const QString ka = QString::number(a);
        const QString kb = QString::number(b);
        if (action == QLatin1String("run")) {
            store.BeginRun({ka, kb});
            store.StoreFigure(ReelField::Layers, qint64(6), ka);
            store.StoreFigure(ReelField::Layers, qint64(6), kb);
            store.CommitRun();
        } else if (action == QLatin1String("figure")) {
            store.StoreFigure(ReelField::Layers, qint64(6), kb);
        } else if (action == QLatin1String("edit")) {
            return store.UpdateReel(kb, KeptValues(QStringLiteral("b2"), 1250, 650, 750, 55, 0.9));
        } else {
            store.DeleteReel(kb);
        }
        return true;
    }
    // Whether nothing of the action was written.
    bool NothingWritten() {
        return fixture.ReadReel(a).value("FCS").isNull() && fixture.ReadReel(b).value("FCS").isNull() &&
               fixture.ReadReel(b).value("FName").toString() == QLatin1String("b");
    }
    // Whether the action landed whole.
    bool Landed(const QString& action) {
        if (action == QLatin1String("run"))
            return fixture.ReadReel(a).value("FCS") == QVariant(6.0) &&
                   fixture.ReadReel(b).value("FCS") == QVariant(6.0);
        if (action == QLatin1String("figure"))
            return fixture.ReadReel(b).value("FCS") == QVariant(6.0);
        if (action == QLatin1String("edit"))
            return fixture.ReadReel(b).value("FName").toString() == QLatin1String("b2");
        return fixture.Keys() == QList<qint64>{a};
    }

    CatalogueFixture fixture;
    const qint64 a;
    const qint64 b;
    OtherSession other;
    bool held = false;
    TfrmData data;
    QList<bool> waits;
};

// A wait loop as the window's, in short steps, which gives up the wait
// (Cancel) once it has waited `cancelAfterMs`, or cannot wait at all
// (the program ending); when it cancelled, on the clock given.
class GivingUpWait {
public:
    GivingUpWait(ServerConnection& server, int cancelAfterMs, bool canWait)
        : m_server(server), m_cancelAfterMs(cancelAfterMs), m_canWait(canWait) {
        m_clock.start();
        server.SetWaitLoop([this](int socket, int timeoutMs) { return Loop(socket, timeoutMs); });
    }
    ~GivingUpWait() { m_server.SetWaitLoop(nullptr); }
    GivingUpWait(const GivingUpWait&) = delete;
    GivingUpWait& operator=(const GivingUpWait&) = delete;

    qint64 CancelledAt() const { return m_cancelledAt; }
    qint64 Now() const { return m_clock.elapsed(); }

private:
    ServerConnection::WaitOutcome Loop(int socket, int timeoutMs) {
        if (!m_canWait)
            return ServerConnection::WaitOutcome::CannotWait;
        pollfd watched{socket, POLLIN, 0};
        if (poll(&watched, 1, timeoutMs < 0 ? 20 : std::min(timeoutMs, 20)) > 0)
            return ServerConnection::WaitOutcome::Readable;
        if (m_cancelledAt < 0 && m_clock.elapsed() >= m_cancelAfterMs) {
            m_cancelledAt = m_clock.elapsed();
            m_server.Cancel();
        }
        return ServerConnection::WaitOutcome::TimedOut;
    }

    ServerConnection& m_server;
    int m_cancelAfterMs;
    bool m_canWait;
    QElapsedTimer m_clock;
    qint64 m_cancelledAt = -1;
};

// A login of the test's own that may read the catalogue and no more; dropped
// again when it goes.
class ReadingLogin {
public:
    ReadingLogin(ServerSchema& admin, const QString& schema, const QString& name) : m_admin(admin), m_name(name) {
        m_admin.Exec(QStringLiteral("create role %1 login; grant connect on database ravlen to %1; grant usage on "
                                    "schema %2 to %1; grant select on %2.t_ravlen,%2.t_ravlen_version to %1")
                         .arg(name, schema));
    }
    ~ReadingLogin() { m_admin.Exec(QStringLiteral("drop owned by %1; drop role %1").arg(m_name)); }
    ReadingLogin(const ReadingLogin&) = delete;
    ReadingLogin& operator=(const ReadingLogin&) = delete;

    const QString& Name() const { return m_name; }

private:
    ServerSchema& m_admin;
    QString m_name;
};

// A session that listens on a channel, and what it heard.
class Listener {
public:
    Listener(const QString& connection, const QString& channel) : m_conn(PQconnectdb(connection.toUtf8().constData())) {
        PQclear(PQexec(m_conn, QStringLiteral("listen \"%1\"").arg(channel).toUtf8().constData()));
    }
    ~Listener() { PQfinish(m_conn); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // The payloads heard within `ms`.
    QStringList Heard(int ms) {
        QStringList heard;
        QElapsedTimer clock;
        clock.start();
        do {
            pollfd watched{PQsocket(m_conn), POLLIN, 0};
            poll(&watched, 1, 20);
            PQconsumeInput(m_conn);
            while (PGnotify* notification = PQnotifies(m_conn)) {
                heard << QString::fromUtf8(notification->extra);
                PQfreemem(notification);
            }
        } while (clock.elapsed() < ms);
        return heard;
    }

private:
    PGconn* m_conn;
};

} // namespace

class TestServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void connectionStringForms_data();
    void connectionStringForms();
    void lockHeldElsewhere_data();
    void lockHeldElsewhere();
    void waitGivenUp_data();
    void waitGivenUp();
    void cancelNotAnswered();
    void runLeftIdleIsEndedByTheServer();
    void startUpRefusesTheCatalogue_data();
    void startUpRefusesTheCatalogue();
    void upgradeFromTheFirstVersion();
    void historyOfChanges_data();
    void historyOfChanges();
    void historyOfCables_data();
    void historyOfCables();
    void historyPrunedByTheOwner();
    void repeatedRunRewritesNothing();
    void reelChangedDuringARun_data();
    void reelChangedDuringARun();
    void engineerRefused_data();
    void engineerRefused();
    void changesTold();
    void watchHearsChanges();
    void notificationTells_data();
    void notificationTells();
    void readOnlyCatalogue_data();
    void readOnlyCatalogue();
};

void TestServer::initTestCase() {
    if (const QString why = CatalogueFixture::WhyNoServer(); !why.isEmpty())
        QSKIP(qPrintable(why));
}

// coil.server in either of libpq's forms; the program's name with the
// user's login and its time limits, unless the plant's text sets its own.
void TestServer::connectionStringForms_data() {
    QTest::addColumn<QString>("text"); // {host}, {socket}, {port}, {schema} filled in
    QTest::addColumn<QStringList>("settings");
    const QString program = QStringLiteral("ravlen:") + Login();
    QTest::newRow("keywords") << "host={host} port={port} user=ravlen dbname=ravlen options='-c search_path={schema}'"
                              << QStringList{program, "5s", "1min", "1min"};
    QTest::newRow("URI, the host as a parameter")
        << "postgresql:///ravlen?host={host}&port={port}&user=ravlen&options=-c%20search_path%3D{schema}"
        << QStringList{program, "5s", "1min", "1min"};
    QTest::newRow("URI, the socket folder as the host")
        << "postgresql://ravlen@{socket}:{port}/ravlen?options=-c%20search_path%3D{schema}"
        << QStringList{program, "5s", "1min", "1min"};
    QTest::newRow("the plant's own name and limits")
        << "host={host} port={port} user=ravlen dbname=ravlen application_name=engineer7 "
           "options='-c search_path={schema} -c lock_timeout=2s -c statement_timeout=30s'"
        << QStringList{"engineer7", "2s", "30s", "1min"};
    QTest::newRow("the plant's own in a URI")
        << "postgresql:///ravlen?host={host}&port={port}&user=ravlen&application_name=engineer8&options=-c%20search_"
           "path%3D{schema}%20-c%20idle_in_transaction_session_timeout%3D10s"
        << QStringList{"engineer8", "5s", "1min", "10s"};
}

void TestServer::connectionStringForms() {
    QFETCH(QString, text);
    QFETCH(QStringList, settings);
    CatalogueFixture fixture;
    const qint64 key = fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    const QString host = ServerPart(QStringLiteral("host"));
    text.replace(QStringLiteral("{host}"), host)
        .replace(QStringLiteral("{socket}"), QString::fromLatin1(QUrl::toPercentEncoding(host)))
        .replace(QStringLiteral("{port}"), ServerPart(QStringLiteral("port")))
        .replace(QStringLiteral("{schema}"), fixture.ServerSchemaName());
    fixture.WriteServerFile(text);
    TfrmData data;
    const CatalogueOpening opening = data.OpenIn(fixture.Dir());
    QVERIFY2(opening.outcome == CatalogueOpening::Outcome::Opened, qPrintable(opening.reason));
    QCOMPARE(ListedKeys(data), QList<qint64>{key});
    QCOMPARE(SessionSettings(data), settings);
}

// Another user holds a reel the action needs: the action waits no longer
// than the lock limit, is undone whole, and says so; the wait signal (the
// window's busy cursor) goes on and off again. Once the other user is
// through, the same action works.
void TestServer::lockHeldElsewhere_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("limits");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<bool>("cutOff"); // the statement limit, not the lock limit: an error of its own
    QTest::newRow("a run") << "run"
                           << "-c lock_timeout=1s"
                           << "canceling statement due to lock timeout" << 1000 << false;
    QTest::newRow("a figure on its own") << "figure"
                                         << "-c lock_timeout=1s"
                                         << "canceling statement due to lock timeout" << 1000 << false;
    QTest::newRow("an edit") << "edit"
                             << "-c lock_timeout=1s"
                             << "canceling statement due to lock timeout" << 1000 << false;
    QTest::newRow("a delete") << "delete"
                              << "-c lock_timeout=1s"
                              << "canceling statement due to lock timeout" << 1000 << false;
    QTest::newRow("a run beyond the statement limit") << "run"
                                                      << "-c lock_timeout=0 -c statement_timeout=1500"
                                                      << "canceling statement due to statement timeout" << 1500 << true;
}

void TestServer::lockHeldElsewhere() {
    QFETCH(QString, action);
    QFETCH(QString, limits);
    QFETCH(QString, said);
    QFETCH(int, limitMs);
    QFETCH(bool, cutOff);
    ReelHeldElsewhere reels(limits);
    QVERIFY(reels.held);
    QElapsedTimer clock;
    clock.start();
    try {
        reels.Act(action);
        QFAIL("the lock held elsewhere was granted");
    } catch (const BusyError& error) {
        QCOMPARE(error.text(), said);
        QCOMPARE(dynamic_cast<const StatementTimeoutError*>(&error) != nullptr, cutOff);
    }
    const qint64 waited = clock.elapsed();
    QVERIFY2(waited >= limitMs - 100 && waited < limitMs + 2000, qPrintable(QString::number(waited)));
    QCOMPARE(reels.waits, (QList<bool>{true, false}));
    QVERIFY(!reels.data.Store().InRun());
    QVERIFY(reels.NothingWritten());

    QCOMPARE(reels.other.Exec(QStringLiteral("commit")), QString());
    reels.waits.clear();
    QVERIFY(reels.Act(action));
    QCOMPARE(reels.waits, QList<bool>());
    QVERIFY(reels.Landed(action));
}

// The user gives up waiting for a reel another user holds (the window's
// 取消): the server cancels the statement at once, long before the lock
// limit, the action is undone whole, nothing of it is written, and the
// connection serves the next action. So when the program ends while an
// action waits: the statement is cancelled, and its answer awaited.
void TestServer::waitGivenUp_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("canWait"); // false: the program is ending
    QTest::newRow("a run") << "run" << true;
    QTest::newRow("an edit") << "edit" << true;
    QTest::newRow("a delete") << "delete" << true;
    QTest::newRow("a run, as the program ends") << "run" << false;
}

void TestServer::waitGivenUp() {
    QFETCH(QString, action);
    QFETCH(bool, canWait);
    ReelHeldElsewhere reels; // the program's own lock limit, 5 s
    QVERIFY(reels.held);
    {
        GivingUpWait wait(reels.data.Server(), 500, canWait);
        try {
            reels.Act(action);
            QFAIL("the lock held elsewhere was granted");
        } catch (const CancelledError& error) {
            QCOMPARE(error.text(), QStringLiteral("canceling statement due to user request"));
        }
        const qint64 ended = wait.Now();
        if (canWait) {
            QVERIFY(wait.CancelledAt() >= 500);
            QVERIFY2(ended - wait.CancelledAt() < 1000, qPrintable(QString::number(ended - wait.CancelledAt())));
        } else {
            QVERIFY2(ended < 1500, qPrintable(QString::number(ended))); // at once, not at the lock limit
        }
    }
    QCOMPARE(reels.waits, (QList<bool>{true, false}));
    QVERIFY(!reels.data.Store().InRun());
    QVERIFY(!reels.data.Server().InTransaction());
    QVERIFY(reels.NothingWritten());

    // the same connection, once the other user is through
    QCOMPARE(reels.other.Exec(QStringLiteral("commit")), QString());
    QVERIFY(reels.Act(action));
    QCOMPARE(reels.data.Server().Reconnects(), 0);
    QVERIFY(reels.Landed(action));
}

// A cancel the server does not answer (its process for the session stopped,
// as on a machine that hangs): after kAnswerAfterCancelMs the program gives
// the connection up, says it cannot tell whether the action was undone, and
// the next action connects again.
void TestServer::cancelNotAnswered() {
    ReelHeldElsewhere reels;
    QVERIFY(reels.held);
    ServerConnection& server = reels.data.Server();
    const pid_t backend = pid_t(server.Exec("select pg_backend_pid()").Field(0, 0).integer());
    bool stopped = false;
    server.SetWaitSignal([&](bool waiting) {
        if (waiting)
            stopped = kill(backend, SIGSTOP) == 0;
    });
    {
        GivingUpWait wait(server, 300, true);
        try {
            reels.Act(QStringLiteral("delete"));
            QFAIL("the delete went through");
        } catch (const CancelledError&) {
            QFAIL("the cancel was answered");
        } catch (const ActionError& error) {
            QCOMPARE(error.text(), QStringLiteral("取消后数据库服务器在 5 秒内没有答复，无法确定操作是否已撤销；"
                                                  "下一个操作将重新连接。"));
        }
        QVERIFY(stopped);
        const qint64 given = wait.Now() - wait.CancelledAt();
        QVERIFY2(given >= ServerConnection::kAnswerAfterCancelMs - 100 &&
                     given < ServerConnection::kAnswerAfterCancelMs + 1500,
                 qPrintable(QString::number(given)));
    }
    kill(backend, SIGCONT);
    QCOMPARE(reels.other.Exec(QStringLiteral("commit")), QString());
    server.SetWaitSignal(nullptr);
    QCOMPARE(ListedKeys(reels.data).size(), 2);
    QCOMPARE(server.Reconnects(), 1);
}

// A program stopped in the middle of a run (SIGSTOP, a debugger) holds no
// reel: another user changes them at once. At the idle limit the server
// ends its session (an open transaction keeps the server from clearing away
// old rows), and the stopped program, going on, is told that its run failed,
// writes nothing, and connects again for its next action.
void TestServer::runLeftIdleIsEndedByTheServer() {
    CatalogueFixture fixture;
    const qint64 a = fixture.AddReel(QStringLiteral("a"), 1000, 500, 600, 50, 0.95);
    TfrmData stalled;
    stalled.OpenServer(
        ServerSettings::FromText(fixture.ServerConnectionString("-c idle_in_transaction_session_timeout=1s")));
    stalled.Store().BeginRun({QString::number(a)});
    stalled.Store().StoreFigure(ReelField::Layers, qint64(6), QString::number(a));

    OtherSession other(fixture.ServerConnectionString("-c lock_timeout=5s"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(other.Exec(QStringLiteral("update t_ravlen set FCS=9 where FItemID=%1").arg(a)), QString());
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));

    QThread::msleep(2000); // past the idle limit
    QVERIFY_THROWS_EXCEPTION(ActionError, stalled.Store().CommitRun());
    QVERIFY(!stalled.Store().InRun());
    QCOMPARE(fixture.ReadReel(a).value("FCS"), QVariant(9.0));
    QCOMPARE(ListedKeys(stalled), QList<qint64>{a});
}

// A catalogue the program cannot work with is refused at start-up, with
// what is wrong on the notice's second line.
void TestServer::startUpRefusesTheCatalogue_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the first version, without its version")
        << "drop table t_ravlen_version"
        << "线盘目录的结构版本为 1，本程序需要版本 6：请先依次运行 "
           "upgrade-postgresql-2.sql、upgrade-postgresql-3.sql、upgrade-postgresql-4.sql、upgrade-postgresql-5.sql、"
           "upgrade-postgresql-6.sql。";
    QTest::newRow("the version before the reels' weights")
        << "update t_ravlen_version set FVersion=2"
        << "线盘目录的结构版本为 2，本程序需要版本 6：请先依次运行 "
           "upgrade-postgresql-3.sql、upgrade-postgresql-4.sql、upgrade-postgresql-5.sql、upgrade-postgresql-6.sql。";
    QTest::newRow("the version whose history kept every update")
        << "update t_ravlen_version set FVersion=3"
        << "线盘目录的结构版本为 3，本程序需要版本 6：请先依次运行 "
           "upgrade-postgresql-4.sql、upgrade-postgresql-5.sql、upgrade-postgresql-6.sql。";
    QTest::newRow("the version before the stock") << "update t_ravlen_version set FVersion=4"
                                                  << "线盘目录的结构版本为 4，本程序需要版本 6：请先依次运行 "
                                                     "upgrade-postgresql-5.sql、upgrade-postgresql-6.sql。";
    QTest::newRow("the version before the cables")
        << "update t_ravlen_version set FVersion=5"
        << "线盘目录的结构版本为 5，本程序需要版本 6：请先依次运行 upgrade-postgresql-6.sql。";
    QTest::newRow("a later version") << "update t_ravlen_version set FVersion=7"
                                     << "线盘目录的结构版本为 7，本程序只能使用版本 6：请使用与之相应的程序。";
    QTest::newRow("no catalogue") << "drop table t_ravlen_version; drop table t_ravlen"
                                  << "数据库中没有线盘目录（表 t_ravlen）。";
    QTest::newRow("a database in LATIN1") << "LATIN1"
                                          << "数据库的编码为 LATIN1，本程序只能使用 UTF8 编码的数据库。";
    QTest::newRow("a database in SQL_ASCII") << "SQL_ASCII"
                                             << "数据库的编码为 SQL_ASCII，本程序只能使用 UTF8 编码的数据库。";
}

void TestServer::startUpRefusesTheCatalogue() {
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("a"), 1000, 500, 600, 50, 0.95);
    ServerSchema admin(TheTestServer());
    std::unique_ptr<OwnDatabase> database;
    if (setup.startsWith(QLatin1String("drop")) || setup.startsWith(QLatin1String("update"))) {
        fixture.Exec(setup);
    } else {
        const QString name =
            QStringLiteral("ravlen_%1_%2").arg(setup.toLower()).arg(QCoreApplication::applicationPid());
        database = std::make_unique<OwnDatabase>(admin, name, setup);
        fixture.WriteServerFile(QStringLiteral("host=%1 port=%2 user=ravlen dbname=%3")
                                    .arg(ServerPart(QStringLiteral("host")), ServerPart(QStringLiteral("port")), name));
    }
    {
        TfrmData data;
        const CatalogueOpening opening = data.OpenIn(fixture.Dir());
        QCOMPARE(int(opening.outcome), int(CatalogueOpening::Outcome::ServerFailed));
        QCOMPARE(opening.reason, reason);
        QVERIFY(!data.OnServer());
        QVERIFY(!data.Server().IsOpen());
    }
}

// A catalogue made with the first version of the schema, with reels and
// figures: refused until upgraded, then it opens with every reel, takes keys
// beyond 32 bits, keeps its history, and looks to the server like one made
// new. The script does not run twice.
void TestServer::upgradeFromTheFirstVersion() {
    ServerSchema old(TheTestServer());
    old.Exec(ReadText(QStringLiteral(RAVLEN_TEST_DIR "/server/schema-postgresql-1.sql")));
    old.Exec(QStringLiteral("insert into t_ravlen(FName,FWJ,FNJ,FKD,FYL,FXS,FModelID) values "
                            "('φ1000',1000,500,600,50,0.95,'0'),('φ1200',1200,600,700,50,0.95,'0');"
                            "update t_ravlen set FCS=6,FQS=16,FQtyBS=277,FQtyQR=307 where FName='φ1200'"));
    const QList<QVariantList> before = old.Query(QStringLiteral("select * from t_ravlen order by FItemID")).values;
    TfrmData data;
    try {
        data.OpenServer(ServerSettings::FromText(old.ConnectionString()));
        QFAIL("a catalogue of the first version was opened");
    } catch (const ActionError& error) {
        QCOMPARE(error.text(), QStringLiteral("线盘目录的结构版本为 1，本程序需要版本 6：请先依次运行 "
                                              "upgrade-postgresql-2.sql、upgrade-postgresql-3.sql、"
                                              "upgrade-postgresql-4.sql、upgrade-postgresql-5.sql、"
                                              "upgrade-postgresql-6.sql。"));
    }

    const QString upgrade = ReadText(QStringLiteral(RAVLEN_DATA_DIR "/upgrade-postgresql-2.sql"));
    const QString weights = ReadText(QStringLiteral(RAVLEN_DATA_DIR "/upgrade-postgresql-3.sql"));
    const QString hosting = ReadText(QStringLiteral(RAVLEN_DATA_DIR "/upgrade-postgresql-4.sql"));
    const QString stock = ReadText(QStringLiteral(RAVLEN_DATA_DIR "/upgrade-postgresql-5.sql"));
    const QString cables = ReadText(QStringLiteral(RAVLEN_DATA_DIR "/upgrade-postgresql-6.sql"));
    // none before the version it upgrades
    QVERIFY(!old.TryExec(weights).isEmpty());
    QVERIFY(!old.TryExec(hosting).isEmpty());
    QVERIFY(!old.TryExec(stock).isEmpty());
    QVERIFY(!old.TryExec(cables).isEmpty());
    QCOMPARE(old.TryExec(upgrade), QString());
    QVERIFY(!old.TryExec(hosting).isEmpty());
    QCOMPARE(old.TryExec(weights), QString());
    QVERIFY(!old.TryExec(stock).isEmpty());
    QCOMPARE(old.TryExec(hosting), QString());
    QVERIFY(!old.TryExec(cables).isEmpty());
    QCOMPARE(old.TryExec(stock), QString());
    // changes kept before the cables came are a reel's
    old.Exec(QStringLiteral("update t_ravlen set FKC=3 where FItemID=1; update t_ravlen set FKC=null where FItemID=1"));
    QCOMPARE(old.TryExec(cables), QString());
    data.OpenServer(ServerSettings::FromText(old.ConnectionString()));
    // every reel and figure as it was, the weights and the stock unknown
    const QList<QVariantList> after = old.Query(QStringLiteral("select * from t_ravlen order by FItemID")).values;
    QCOMPARE(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        QCOMPARE(after[i].size(), before[i].size() + 3);
        QCOMPARE(after[i].mid(0, before[i].size()), before[i]);
        for (qsizetype added = before[i].size(); added < after[i].size(); ++added)
            QVERIFY(after[i].value(added).isNull());
    }
    QCOMPARE(ListedKeys(data), (QList<qint64>{1, 2}));

    ServerSchema fresh(TheTestServer());
    fresh.Exec(ReadText(CatalogueFixture::ServerSchemaPath()));
    QCOMPARE(SchemaOf(old), SchemaOf(fresh));

    // once more: refused, nothing changes
    QVERIFY(!old.TryExec(upgrade).isEmpty());
    QVERIFY(!old.TryExec(weights).isEmpty());
    QVERIFY(!old.TryExec(hosting).isEmpty());
    QVERIFY(!old.TryExec(stock).isEmpty());
    QVERIFY(!old.TryExec(cables).isEmpty());
    QCOMPARE(SchemaOf(old), SchemaOf(fresh));

    const qint64 large = 3000000000LL;
    old.Exec(QStringLiteral("insert into t_ravlen(FItemID,FName) values(%1,'large')").arg(large));
    QVERIFY(data.Store().UpdateReel(QString::number(large),
                                    KeptValues(QStringLiteral("φ2500"), 2500, 1400, 1400, 100, 0.9)));
    QCOMPARE(data.Store().ReadReel(QString::number(large))[ReelField::Name], FieldValue(QStringLiteral("φ2500")));
    QCOMPARE(data.Cables()->InsertCable(CableNamed(QStringLiteral("YJV 3×240"))), CableCatalogue::Saved::Done);
    QCOMPARE(old.Query(QStringLiteral("select FTable,FAction from t_ravlen_history order by FWhen")).values,
             (QList<QVariantList>{{"t_ravlen", "update"},
                                  {"t_ravlen", "update"},
                                  {"t_ravlen", "insert"},
                                  {"t_ravlen", "update"},
                                  {"t_ravlen_cable", "insert"}}));
}

// What the history keeps: a reel added, changed in any value the user keeps,
// or deleted, with when, the login and the row before and after; never the
// figures a calculation writes.
void TestServer::historyOfChanges_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("action"); // empty: nothing kept
    QTest::addColumn<QString>("before"); // the row before and after, as FName/FWJ/FCS
    QTest::addColumn<QString>("after");
    QTest::newRow("added") << "insert into t_ravlen(FItemID,FName,FWJ) values(9,'new',800)"
                           << "insert"
                           << ""
                           << "new/800";
    QTest::newRow("name") << "update t_ravlen set FName='φ1200 宽' where FItemID=1"
                          << "update"
                          << "φ1200/1200/6"
                          << "φ1200 宽/1200/6";
    QTest::newRow("flange") << "update t_ravlen set FWJ=1250 where FItemID=1"
                            << "update"
                            << "φ1200/1200/6"
                            << "φ1200/1250/6";
    for (const char* column : {"FNJ", "FKD", "FYL", "FXS", "FPZ", "FZZ", "FKC"})
        QTest::newRow(column) << QStringLiteral("update t_ravlen set %1=%1+1 where FItemID=1").arg(column) << "update"
                              << "φ1200/1200/6"
                              << "φ1200/1200/6";
    QTest::newRow("material") << "update t_ravlen set FModelID='1' where FItemID=1"
                              << "update"
                              << "φ1200/1200/6"
                              << "φ1200/1200/6";
    QTest::newRow("deleted") << "delete from t_ravlen where FItemID=1"
                             << "delete"
                             << "φ1200/1200/6"
                             << "";
    for (const char* column : {"FCS", "FQS", "FQtyBS", "FQtyQR"})
        QTest::newRow(column) << QStringLiteral("update t_ravlen set %1=7 where FItemID=1").arg(column) << ""
                              << ""
                              << "";
    QTest::newRow("all four figures at once")
        << "update t_ravlen set FCS=5,FQS=15,FQtyBS=250,FQtyQR=280 where FItemID=1"
        << ""
        << ""
        << "";
    // saved again as they were: nothing happened to the reel
    QTest::newRow("the same name again") << "update t_ravlen set FName='φ1200' where FItemID=1"
                                         << ""
                                         << ""
                                         << "";
    QTest::newRow("every kept value as it was")
        << "update t_ravlen set FName='φ1200',FWJ=1200,FNJ=600,FKD=700,FYL=50,FXS=0.95,FModelID='0',FPZ=85,FZZ=1300,"
           "FKC=3 where FItemID=1"
        << ""
        << ""
        << "";
    QTest::newRow("a weight as it was, a figure changed") << "update t_ravlen set FPZ=85,FCS=7 where FItemID=1"
                                                          << ""
                                                          << ""
                                                          << "";
    QTest::newRow("a weight made unknown") << "update t_ravlen set FZZ=null where FItemID=1"
                                           << "update"
                                           << "φ1200/1200/6"
                                           << "φ1200/1200/6";
    QTest::newRow("a stock no longer counted") << "update t_ravlen set FKC=null where FItemID=1"
                                               << "update"
                                               << "φ1200/1200/6"
                                               << "φ1200/1200/6";
}

void TestServer::historyOfChanges() {
    QFETCH(QString, change);
    QFETCH(QString, action);
    QFETCH(QString, before);
    QFETCH(QString, after);
    ServerSchema schema(TheTestServer());
    schema.Exec(ReadText(CatalogueFixture::ServerSchemaPath()));
    schema.Exec(QStringLiteral("insert into t_ravlen(FItemID,FName,FWJ,FNJ,FKD,FYL,FXS,FModelID,FCS,FPZ,FZZ,FKC) "
                               "values(1,'φ1200',1200,600,700,50,0.95,'0',6,85,1300,3);"
                               "delete from t_ravlen_history"));
    schema.Exec(change);
    const QList<QVariantList> kept =
        schema
            .Query(
                QStringLiteral("select FAction,FLogin,FWhen<=clock_timestamp() and FWhen>clock_timestamp()-interval "
                               "'1 minute',concat_ws('/',FBefore->>'fname',FBefore->>'fwj',FBefore->>'fcs'),"
                               "concat_ws('/',FAfter->>'fname',FAfter->>'fwj',FAfter->>'fcs') from t_ravlen_history"))
            .values;
    if (action.isEmpty()) {
        QCOMPARE(kept, QList<QVariantList>());
        return;
    }
    QCOMPARE(kept, (QList<QVariantList>{{action, "ravlen", "t", before, after}}));
}

// The history keeps the cables' changes beside the reels', each named by its
// table: a cable added, changed or deleted; a cable saved again as it was
// leaves nothing.
void TestServer::historyOfCables_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("kept"); // FTable/FAction/FBefore's name/FAfter's name; empty: nothing kept
    QTest::newRow("added") << "insert into t_ravlen_cable(FName,FWJ) values('KVV 4×1.5',10)"
                           << "t_ravlen_cable/insert//KVV 4×1.5";
    QTest::newRow("renamed") << "update t_ravlen_cable set FName='YJV 3×240+1×120' where FItemID=1"
                             << "t_ravlen_cable/update/YJV 3×240/YJV 3×240+1×120";
    QTest::newRow("its weight known") << "update t_ravlen_cable set FDZ=8600 where FItemID=1"
                                      << "t_ravlen_cable/update/YJV 3×240/YJV 3×240";
    QTest::newRow("saved again as it was")
        << "update t_ravlen_cable set FName='YJV 3×240',FWJ=52,FDZ=null,FLX='多芯铠装',FBZ=null where FItemID=1"
        << "";
    QTest::newRow("deleted") << "select t_ravlen_delete_cable(1)"
                             << "t_ravlen_cable/delete/YJV 3×240/";
}

void TestServer::historyOfCables() {
    QFETCH(QString, change);
    QFETCH(QString, kept);
    ServerSchema schema(TheTestServer());
    schema.Exec(ReadText(CatalogueFixture::ServerSchemaPath()));
    schema.Exec(QStringLiteral("insert into t_ravlen_cable(FName,FWJ,FLX) values('YJV 3×240',52,'多芯铠装')"));
    schema.Exec(QStringLiteral("delete from t_ravlen_history"));
    schema.Exec(change);
    const QList<QVariantList> rows =
        schema
            .Query(QStringLiteral("select concat_ws('/',FTable,FAction,coalesce(FBefore->>'fname',''),"
                                  "coalesce(FAfter->>'fname','')) from t_ravlen_history"))
            .values;
    QCOMPARE(rows, kept.isEmpty() ? QList<QVariantList>() : QList<QVariantList>{{kept}});
}

// The owner prunes the history by its time: what is older than the months
// given goes, the rest stays; less than a month is refused.
void TestServer::historyPrunedByTheOwner() {
    ServerSchema schema(TheTestServer());
    schema.Exec(ReadText(CatalogueFixture::ServerSchemaPath()));
    schema.Exec(QStringLiteral(
        "insert into t_ravlen_history(FWhen,FLogin,FAction) values(now()-interval '25 months','a','insert'),"
        "(now()-interval '23 months','b','update'),(now()-interval '1 day','c','delete')"));
    QCOMPARE(schema.Query(QStringLiteral("select t_ravlen_prune_history(24)")).values, QList<QVariantList>{{1LL}});
    QCOMPARE(schema.Query(QStringLiteral("select FLogin from t_ravlen_history order by FWhen")).values,
             (QList<QVariantList>{{"b"}, {"c"}}));
    QCOMPARE(schema.TryExec(QStringLiteral("select t_ravlen_prune_history(0)")),
             QStringLiteral("t_ravlen_prune_history keeps at least one month of history, not 0"));
    // the time column is indexed: a prune finds the old entries without reading every one
    QCOMPARE(schema
                 .Query(QStringLiteral("select indexdef like '%(fwhen)' from pg_indexes where schemaname=$1 and "
                                       "tablename='t_ravlen_history'"),
                        {schema.Schema()})
                 .values,
             QList<QVariantList>{{"t"}});
}

// A run writes only the figures that change. The same run again rewrites no
// reel (its row version, xmin, stays) and keeps nothing in the history; a
// run that changes one reel's figures writes that reel alone.
void TestServer::repeatedRunRewritesNothing() {
    CatalogueFixture fixture;
    const qint64 a = fixture.AddReel(QStringLiteral("a"), 1000, 500, 600, 50, 0.95);
    const qint64 b = fixture.AddReel(QStringLiteral("b"), 1200, 600, 700, 50, 0.95);
    ServerSchema admin(TheTestServer());
    TfrmData data;
    data.OpenServer(ServerSettings::FromText(fixture.ServerConnectionString()));
    CatalogueStore& store = data.Store();
    const QString ka = QString::number(a);
    const QString kb = QString::number(b);
    auto run = [&](qint64 layersOfB) {
        store.BeginRun({ka, kb});
        store.StoreFigure(ReelField::Layers, qint64(5), ka);
        store.StoreFigure(ReelField::LengthNested, 172.0, ka);
        store.StoreFigure(ReelField::Layers, layersOfB, kb);
        store.StoreFigure(ReelField::LengthNested, 307.0, kb);
        QVERIFY(store.CommitRun());
    };
    const QList<QVariantList> made = RowVersions(admin, fixture);
    run(6);
    const QList<QVariantList> first = RowVersions(admin, fixture);
    QVERIFY(first[0][1] != made[0][1] && first[1][1] != made[1][1]); // both written
    QCOMPARE(fixture.ReadReel(b).value("FCS"), QVariant(6.0));

    run(6);
    QCOMPARE(RowVersions(admin, fixture), first);

    run(7);
    const QList<QVariantList> third = RowVersions(admin, fixture);
    QCOMPARE(third[0], first[0]);
    QVERIFY(third[1][1] != first[1][1]);
    QCOMPARE(fixture.ReadReel(b).value("FCS"), QVariant(7.0));
    QCOMPARE(fixture.ReadReel(b).value("FQtyQR"), QVariant(307.0));
    QCOMPARE(admin
                 .Query(QStringLiteral("select count(*) from %1.t_ravlen_history where FAction='update'")
                            .arg(fixture.ServerSchemaName()))
                 .values,
             QList<QVariantList>{{0LL}});
}

// A run reads its reels without a lock, so another user may change one
// meanwhile, and never waits for that. Figures never land beside values
// they were not worked out from: a reel whose winding values changed keeps
// the other user's values and the figures it had, while the rest of the run
// lands; a change to the name or the weights, or another run's figures, do
// not stop the figures; a reel deleted meanwhile is simply gone.
void TestServer::reelChangedDuringARun_data() {
    QTest::addColumn<QString>("change");     // {b}: the second reel's key
    QTest::addColumn<QVariant>("figureOfB"); // its layers after the run; none: the reel is gone
    QTest::newRow("the width") << "update t_ravlen set FKD=650 where FItemID={b}"
                               << QVariant(QMetaType(QMetaType::Double));
    QTest::newRow("the margin") << "update t_ravlen set FYL=55 where FItemID={b}"
                                << QVariant(QMetaType(QMetaType::Double));
    QTest::newRow("the coefficient") << "update t_ravlen set FXS=0.9 where FItemID={b}"
                                     << QVariant(QMetaType(QMetaType::Double));
    QTest::newRow("the name") << "update t_ravlen set FName='b2' where FItemID={b}" << QVariant(6.0);
    QTest::newRow("the tare") << "update t_ravlen set FPZ=99 where FItemID={b}" << QVariant(6.0);
    QTest::newRow("the figures of another run") << "update t_ravlen set FCS=9 where FItemID={b}" << QVariant(6.0);
    QTest::newRow("deleted") << "delete from t_ravlen where FItemID={b}" << QVariant();
}

void TestServer::reelChangedDuringARun() {
    QFETCH(QString, change);
    QFETCH(QVariant, figureOfB);
    CatalogueFixture fixture;
    const qint64 a = fixture.AddReel(QStringLiteral("a"), 1000, 500, 600, 50, 0.95);
    const qint64 b = fixture.AddReel(QStringLiteral("b"), 1200, 600, 700, 50, 0.95);
    TfrmData data;
    data.OpenServer(ServerSettings::FromText(fixture.ServerConnectionString()));
    CatalogueStore& store = data.Store();
    const QString ka = QString::number(a);
    const QString kb = QString::number(b);
    store.BeginRun({ka, kb});
    OtherSession other(fixture.ServerConnectionString());
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(other.Exec(change.replace(QStringLiteral("{b}"), kb)), QString());
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed()))); // the run held nothing
    store.StoreFigure(ReelField::Layers, qint64(6), ka);
    store.StoreFigure(ReelField::Layers, qint64(6), kb);
    QVERIFY(store.CommitRun());
    QCOMPARE(fixture.ReadReel(a).value("FCS"), QVariant(6.0));
    const QVariantMap reelB = fixture.ReadReel(b);
    if (!figureOfB.isValid()) {
        QVERIFY(reelB.isEmpty());
        return;
    }
    QCOMPARE(reelB.value("FCS").isNull(), figureOfB.isNull());
    if (!figureOfB.isNull())
        QCOMPARE(reelB.value("FCS"), figureOfB);
}

// An engineer of the catalogue, granted its role by the roles script, may
// do the program's work and no more. The rights that would let them stall
// every program (a lock on the whole table), break the next adds (a key
// ahead of the server's), or read what is not theirs are refused.
void TestServer::engineerRefused_data() {
    QTest::addColumn<QString>("sql"); // {key}: a reel's key; "connect": to another catalogue's database
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a reel's key changed") << "update t_ravlen set FItemID=FItemID+1000 where FItemID={key}"
                                          << "permission denied for table t_ravlen";
    QTest::newRow("a new reel with a key of its own") << "insert into t_ravlen(FItemID,FName) values(900000,'ahead')"
                                                      << "permission denied for table t_ravlen";
    QTest::newRow("the server's next key moved") << "select setval(pg_get_serial_sequence('t_ravlen','fitemid'),900000)"
                                                 << "permission denied for sequence t_ravlen_fitemid_seq";
    QTest::newRow("a temporary table") << "create temporary table mine(x int)"
                                       << "permission denied to create temporary tables in database \"ravlen\"";
    QTest::newRow("the whole table locked") << "begin; lock table t_ravlen in access exclusive mode"
                                            << "permission denied for table t_ravlen";
    QTest::newRow("the table locked against writers") << "begin; lock table t_ravlen in share mode"
                                                      << "permission denied for table t_ravlen";
    QTest::newRow("every reel deleted at once") << "delete from t_ravlen"
                                                << "permission denied for table t_ravlen";
    QTest::newRow("a cable's key changed") << "update t_ravlen_cable set FItemID=FItemID+1000 where FItemID={cable}"
                                           << "permission denied for table t_ravlen_cable";
    QTest::newRow("a new cable with a key of its own")
        << "insert into t_ravlen_cable(FItemID,FName,FWJ) values(900000,'ahead',10)"
        << "permission denied for table t_ravlen_cable";
    QTest::newRow("the cables' next key moved")
        << "select setval(pg_get_serial_sequence('t_ravlen_cable','fitemid'),900000)"
        << "permission denied for sequence t_ravlen_cable_fitemid_seq";
    QTest::newRow("the cables locked against writers") << "begin; lock table t_ravlen_cable in share mode"
                                                       << "permission denied for table t_ravlen_cable";
    QTest::newRow("every cable deleted at once") << "delete from t_ravlen_cable"
                                                 << "permission denied for table t_ravlen_cable";
    QTest::newRow("the history written") << "insert into t_ravlen_history(FLogin,FAction) values('x','insert')"
                                         << "permission denied for table t_ravlen_history";
    QTest::newRow("the history pruned") << "select t_ravlen_prune_history(1)"
                                        << "permission denied for function t_ravlen_prune_history";
    QTest::newRow("another catalogue's reels") << "connect"
                                               << "permission denied for database";
    QTest::newRow("who changed what, in the history") << "select FLogin,FBefore from t_ravlen_history"
                                                      << "permission denied for table t_ravlen_history";
    // what the program does
    QTest::newRow("a reel's values and figures changed")
        << "update t_ravlen set FName='x',FKD=750,FPZ=90,FCS=6,FQtyQR=307 where FItemID={key}"
        << "";
    QTest::newRow("a reel added") << "insert into t_ravlen(FName,FWJ,FModelID) values('new',1200,'0')"
                                  << "";
    QTest::newRow("a reel deleted") << "select t_ravlen_delete_reel({key})"
                                    << "";
    QTest::newRow("the run's reels locked")
        << "begin; select FItemID from t_ravlen where FItemID={key} for no key update"
        << "";
    QTest::newRow("when the history last grew") << "select count(*),max(FWhen) from t_ravlen_history"
                                                << "";
    QTest::newRow("a cable's values changed")
        << "update t_ravlen_cable set FName='y',FWJ=20,FDZ=300,FLX='多芯铠装',FBZ='n' where FItemID={cable}"
        << "";
    QTest::newRow("a cable added") << "insert into t_ravlen_cable(FName,FWJ) values('new',12)"
                                   << "";
    QTest::newRow("a cable deleted") << "select t_ravlen_delete_cable({cable})"
                                     << "";
    QTest::newRow("the cables' write lock")
        << "begin; select pg_advisory_xact_lock('t_ravlen_cable'::regclass::oid::bigint)"
        << "";
}

void TestServer::engineerRefused() {
    QFETCH(QString, sql);
    QFETCH(QString, refusal);
    CatalogueFixture fixture;
    const qint64 key = fixture.AddReel(QStringLiteral("a"), 1000, 500, 600, 50, 0.95);
    const qint64 cable = fixture.AddCable(CableNamed(QStringLiteral("YJV 3×240")));
    fixture.Exec(ReadText(QStringLiteral(RAVLEN_DATA_DIR "/roles-postgresql.sql")));
    ServerSchema admin(TheTestServer());
    const EngineerLogin engineer(admin, QStringLiteral("ravlen_eng_%1").arg(QCoreApplication::applicationPid()));
    const QString asEngineer = fixture.ServerConnectionString() + QStringLiteral(" user=") + engineer.Name();
    // the reels, the cables and the history as they are
    const auto catalogue = [&] {
        QList<QVariantList> rows;
        for (const char* table : {"t_ravlen", "t_ravlen_cable", "t_ravlen_history"})
            rows << admin
                        .Query(QStringLiteral("select * from %1.%2 order by 1")
                                   .arg(fixture.ServerSchemaName(), QLatin1String(table)))
                        .values;
        return rows;
    };
    const QList<QVariantList> before = catalogue();
    if (sql == QLatin1String("connect")) {
        // another catalogue on the same server, in a database of its own,
        // with its own engineers
        const QString name = QStringLiteral("ravlen_other_%1").arg(QCoreApplication::applicationPid());
        const QString server = TheTestServer() + QStringLiteral(" dbname=") + name;
        {
            OwnDatabase database(admin, name, QStringLiteral("UTF8"));
            {
                ServerSchema other(server);
                other.Exec(ReadText(CatalogueFixture::ServerSchemaPath()));
                other.Exec(QStringLiteral("insert into t_ravlen(FName) values('theirs')"));
                other.Exec(ReadText(QStringLiteral(RAVLEN_DATA_DIR "/roles-postgresql.sql")));
                const QString said =
                    ServerRefusal(other.ConnectionString() + QStringLiteral(" user=") + engineer.Name(),
                                  QStringLiteral("select FName from t_ravlen"));
                QVERIFY2(said.contains(QStringLiteral("permission denied for database \"%1\"").arg(name)),
                         qPrintable(said));
            }
        }
        admin.Exec(QStringLiteral("drop role %1_engineer").arg(name));
        return;
    }
    sql.replace(QStringLiteral("{key}"), QString::number(key))
        .replace(QStringLiteral("{cable}"), QString::number(cable));
    QCOMPARE(ServerRefusal(asEngineer, sql), refusal);
    if (!refusal.isEmpty())
        QCOMPARE(catalogue(), before);
}

// Every add, change and delete of the program tells the catalogue's channel
// once it is committed, with the program's token, in the round trip of the
// change itself; a run's figures tell nothing, nor does a change that failed.
// Another catalogue of the same database has a channel of its own.
void TestServer::changesTold() {
    CatalogueFixture fixture;
    const qint64 a = fixture.AddReel(QStringLiteral("a"), 1000, 500, 600, 50, 0.95);
    CatalogueFixture elsewhere;
    ServerSchema admin(TheTestServer());
    const QString channel =
        QStringLiteral("ravlen_reels_%1")
            .arg(
                admin.Query(QStringLiteral("select '%1.t_ravlen'::regclass::oid::text").arg(fixture.ServerSchemaName()))
                    .values.first()
                    .first()
                    .toString());
    Listener listener(fixture.ServerConnectionString(), channel);
    TfrmData data;
    data.OpenServer(ServerSettings::FromText(fixture.ServerConnectionString()));
    TfrmData other;
    other.OpenServer(ServerSettings::FromText(elsewhere.ServerConnectionString()));
    CatalogueStore& store = data.Store();
    QStringList sent;
    store.SetTrace([&](const QString& statement) { sent << statement; });
    const QString token = QString::fromLatin1(dynamic_cast<ServerCatalogue&>(store).Token());
    QVERIFY(token.size() >= 8);
    const QStringList reels{QStringLiteral("t_ravlen ") + token};
    const QStringList cables{QStringLiteral("t_ravlen_cable ") + token};

    long long before = data.Server().RoundTrips();
    store.InsertReel(KeptValues(QStringLiteral("n"), 1200, 600, 700, 50, 0.95));
    QCOMPARE(data.Server().RoundTrips() - before, 1);
    QCOMPARE(sent,
             (QStringList{Pinned::kServerTransactionLimits, Pinned::kServerInsertReel, Pinned::kServerNotifyChange}));
    QCOMPARE(listener.Heard(300), reels);
    QVERIFY(store.UpdateReel(QString::number(a), KeptValues(QStringLiteral("a2"), 1000, 500, 600, 50, 0.95)));
    QCOMPARE(listener.Heard(300), reels);
    store.DeleteReel(QString::number(a));
    QCOMPARE(listener.Heard(300), reels);

    // the cables: told with the write's commit, in its second round trip
    CableCatalogue& cableStore = *data.Cables();
    sent.clear();
    before = data.Server().RoundTrips();
    QCOMPARE(cableStore.InsertCable(CableNamed(QStringLiteral("YJV 3×95"))), CableCatalogue::Saved::Done);
    QCOMPARE(data.Server().RoundTrips() - before, 2);
    QCOMPARE(sent.mid(sent.size() - 2), (QStringList{Pinned::kServerNotifyChange, QStringLiteral("commit")}));
    QCOMPARE(listener.Heard(300), cables);
    const qint64 cable = FieldInteger(cableStore.ListCables().front()[CableField::Key]);
    QCOMPARE(cableStore.UpdateCable(cable, CableNamed(QStringLiteral("YJV22 3×95"))), CableCatalogue::Saved::Done);
    QCOMPARE(listener.Heard(300), cables);
    QCOMPARE(cableStore.ImportCables({CableNamed(QStringLiteral("YJV 3×120"))}, false).added, 1);
    QCOMPARE(listener.Heard(300), cables);
    QVERIFY(cableStore.DeleteCable(cable));
    QCOMPARE(listener.Heard(300), cables);
    // nothing written, nothing told: a name taken, an import that skips all
    QCOMPARE(cableStore.InsertCable(CableNamed(QStringLiteral("yjv 3×120"))), CableCatalogue::Saved::NameTaken);
    QCOMPARE(cableStore.ImportCables({CableNamed(QStringLiteral("YJV 3×120"))}, false).skipped, 1);
    QCOMPARE(listener.Heard(300), QStringList());

    // a run's figures; another catalogue's change
    const QString kept = QString::number(fixture.Keys().first());
    store.BeginRun({kept});
    store.StoreFigure(ReelField::Layers, qint64(6), kept);
    QVERIFY(store.CommitRun());
    other.Store().InsertReel(KeptValues(QStringLiteral("theirs"), 1200, 600, 700, 50, 0.95));
    // a change the server refuses: nothing of it is committed
    fixture.Exec(QStringLiteral("alter table t_ravlen add constraint wide check (FKD<2000)"));
    QVERIFY_THROWS_EXCEPTION(ActionError, store.InsertReel(KeptValues(QStringLiteral("x"), 3000, 600, 2500, 50, 0.9)));
    QCOMPARE(listener.Heard(500), QStringList());
}

// What a notification on the catalogue's channel tells the watch: which
// table changed, and nothing where this program sent it.
void TestServer::notificationTells_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<unsigned>("tables");
    QTest::newRow("another's reels") << QByteArray("t_ravlen 9f3a") << unsigned(CatalogueWatch::Reels);
    QTest::newRow("another's cables") << QByteArray("t_ravlen_cable 9f3a") << unsigned(CatalogueWatch::Cables);
    QTest::newRow("its own reels") << QByteArray("t_ravlen mine") << 0u;
    QTest::newRow("its own cables") << QByteArray("t_ravlen_cable mine") << 0u;
    QTest::newRow("an older program's, its token alone") << QByteArray("9f3a") << unsigned(CatalogueWatch::Reels);
    QTest::newRow("its own token alone") << QByteArray("mine") << 0u;
    QTest::newRow("a token that begins as its own")
        << QByteArray("t_ravlen_cable mine2") << unsigned(CatalogueWatch::Cables);
}

void TestServer::notificationTells() {
    QFETCH(QByteArray, payload);
    QFETCH(unsigned, tables);
    QCOMPARE(CatalogueWatch::Told(payload, "mine"), tables);
}

// The watch hears another program's change at once, and finds one made
// outside the program (psql) in the history at its next look; a run's
// figures are no change. A broken connection is made again, and a change
// said, as one may have been missed.
void TestServer::watchHearsChanges() {
    CatalogueFixture fixture;
    const qint64 a = fixture.AddReel(QStringLiteral("a"), 1000, 500, 600, 50, 0.95);
    std::atomic<int> told{0};
    std::atomic<unsigned> tables{0}; // what the last word said changed
    const QString text = fixture.ServerConnectionString();
    // the watch's session by a name of its own: other tests' watches run meanwhile
    const QString name = QStringLiteral("ravlen-watch-test-%1").arg(QCoreApplication::applicationPid());
    CatalogueWatch watch(ServerSettings::FromText(text + QStringLiteral(" application_name=") + name), "mine",
                         [&](unsigned changed) {
                             tables = changed;
                             ++told;
                         });
    QTRY_VERIFY_WITH_TIMEOUT(watch.Mode() == CatalogueWatch::How::Listening, 5000);

    TfrmData colleague;
    colleague.OpenServer(ServerSettings::FromText(text));
    QElapsedTimer clock;
    clock.start();
    colleague.Store().InsertReel(KeptValues(QStringLiteral("n"), 1200, 600, 700, 50, 0.95));
    QTRY_VERIFY_WITH_TIMEOUT(told > 0, 1000);
    qInfo("another program's add heard after %lld ms", clock.elapsed());
    QCOMPARE(tables.load(), unsigned(CatalogueWatch::Reels));
    // the next look at the history finds it too, and cannot tell which table
    QTRY_VERIFY_WITH_TIMEOUT(told > 1, CatalogueWatch::kLookBesideListenMs + 1500);
    QCOMPARE(tables.load(), unsigned(CatalogueWatch::Either));
    // a cable another program added: heard as the cables'
    QTest::qWait(200); // past the look
    told = 0;
    QCOMPARE(colleague.Cables()->InsertCable(CableNamed(QStringLiteral("YJV 3×240"))), CableCatalogue::Saved::Done);
    QTRY_VERIFY_WITH_TIMEOUT(told > 0, 1000);
    QCOMPARE(tables.load(), unsigned(CatalogueWatch::Cables));

    // figures: no word, through more than a look at the history
    QTRY_VERIFY_WITH_TIMEOUT(told > 1, CatalogueWatch::kLookBesideListenMs + 1500); // the cable's look
    told = 0;
    colleague.Store().BeginRun({QString::number(a)});
    colleague.Store().StoreFigure(ReelField::Layers, qint64(6), QString::number(a));
    QVERIFY(colleague.Store().CommitRun());
    QTest::qWait(CatalogueWatch::kLookBesideListenMs + 500);
    QCOMPARE(told.load(), 0);

    // outside the program: found at the next look
    clock.restart();
    fixture.Exec(QStringLiteral("update t_ravlen set FKD=650 where FItemID=%1").arg(a));
    QTRY_VERIFY_WITH_TIMEOUT(told > 0, CatalogueWatch::kLookBesideListenMs + 1500);
    qInfo("a change in psql found after %lld ms", clock.elapsed());

    // the watch's session ended by the server: connected again, and said
    told = 0;
    ServerSchema admin(TheTestServer());
    QCOMPARE(admin
                 .Query(QStringLiteral("select count(pg_terminate_backend(pid)) from pg_stat_activity where "
                                       "application_name=$1"),
                        {name})
                 .values,
             QList<QVariantList>{{1LL}});
    QTRY_VERIFY_WITH_TIMEOUT(told > 0, CatalogueWatch::kReconnectMs + 3000);
    QTRY_COMPARE_WITH_TIMEOUT(watch.Mode(), CatalogueWatch::How::Listening, 3000);
}

// A catalogue the program may not store in: on a hot standby (made with
// pg_basebackup), for a login that may only read, and for one whose
// sessions the server makes read-only. The program finds it at start-up and
// says why; its reels are listed, and a run and a selection work in one
// round trip, with the figures in memory: the same figures a stored run
// has, stored nowhere (no row version changes). An engineer's login may
// write it all.
void TestServer::readOnlyCatalogue_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("limit");
    QTest::newRow("a hot standby") << "standby" << int(CatalogueAccess::Limit::Standby);
    QTest::newRow("a login that may only read") << "reader" << int(CatalogueAccess::Limit::Rights);
    QTest::newRow("read-only sessions") << "read-only sessions" << int(CatalogueAccess::Limit::ReadOnlySessions);
    QTest::newRow("an engineer") << "engineer" << int(CatalogueAccess::Limit::None);
}

void TestServer::readOnlyCatalogue() {
    QFETCH(QString, where);
    QFETCH(int, limit);
    CatalogueFixture fixture;
    const qint64 a = fixture.AddReel(QStringLiteral("a"), 1000, 500, 600, 50, 0.95);
    const qint64 b = fixture.AddReel(QStringLiteral("b"), 1200, 600, 700, 50, 0.95);
    fixture.Exec(ReadText(QStringLiteral(RAVLEN_DATA_DIR "/roles-postgresql.sql")));
    ServerSchema admin(TheTestServer());
    const QString login = QStringLiteral("ravlen_ro_%1").arg(QCoreApplication::applicationPid());
    std::unique_ptr<ReadingLogin> reader;
    std::unique_ptr<EngineerLogin> engineer;
    std::unique_ptr<OwnServer> primary;
    std::unique_ptr<OwnServer> standby;
    std::unique_ptr<ServerSchema> onPrimary;
    QString text = fixture.ServerConnectionString() + QStringLiteral(" user=") + login;
    if (where == QLatin1String("reader")) {
        reader = std::make_unique<ReadingLogin>(admin, fixture.ServerSchemaName(), login);
    } else if (where != QLatin1String("standby")) {
        engineer = std::make_unique<EngineerLogin>(admin, login);
        if (where == QLatin1String("read-only sessions"))
            admin.Exec(QStringLiteral("alter role %1 set default_transaction_read_only=on").arg(login));
    } else {
        primary = std::make_unique<OwnServer>();
        if (!primary->Running())
            QSKIP(qPrintable(QStringLiteral("a server of the test's own could not be started: ") + primary->Log()));
        onPrimary = std::make_unique<ServerSchema>(primary->ConnectionString());
        onPrimary->Exec(ReadText(CatalogueFixture::ServerSchemaPath()));
        onPrimary->Exec(QStringLiteral("insert into t_ravlen(FItemID,FName,FWJ,FNJ,FKD,FYL,FXS,FModelID) values"
                                       "(%1,'a',1000,500,600,50,0.95,'0'),(%2,'b',1200,600,700,50,0.95,'0')")
                            .arg(a)
                            .arg(b));
        standby = std::make_unique<OwnServer>(OwnServer::StandbyOf{*primary});
        QVERIFY2(standby->Running(), qPrintable(standby->Log()));
        text = QStringLiteral("host=%1 port=5441 user=ravlen dbname=ravlen options='-c search_path=%2'")
                   .arg(standby->Folder(), onPrimary->Schema());
    }
    TfrmData data;
    data.OpenServer(ServerSettings::FromText(text));
    const CatalogueAccess access = data.Store().Access();
    QCOMPARE(int(access.limit), limit);
    const bool writes = limit == int(CatalogueAccess::Limit::None);
    QCOMPARE(access.storesFigures, writes);
    QCOMPARE(access.addsReels, writes);
    QCOMPARE(access.changesReels, writes);
    QCOMPARE(access.deletesReels, writes);
    QCOMPARE(access.keepsCables, writes);
    QCOMPARE(access.who, where == QLatin1String("standby") ? QStringLiteral("ravlen") : login);
    QCOMPARE(ListedKeys(data), (QList<qint64>{a, b}));

    CatalogueStore& store = data.Store();
    QStringList sent;
    store.SetTrace([&](const QString& statement) { sent << statement; });
    const QList<QVariantList> versions =
        where == QLatin1String("standby") ? QList<QVariantList>() : RowVersions(admin, fixture);
    const long long before = data.Server().RoundTrips();
    const QString ka = QString::number(a);
    const QString kb = QString::number(b);
    store.BeginRun({ka, kb});
    store.StoreFigure(ReelField::LengthNested, 172.0, ka);
    store.StoreFigure(ReelField::LengthNested, 307.0, kb);
    QCOMPARE(store.ReadReel(kb, kWindingFields)[ReelField::Width], FieldValue(700.0));
    const qint64 chosen = store.SelectByLength(WindingKind::Nested, [](const FieldValue&, const FieldValue& length) {
        return FieldFloat(length, u'.') >= 200;
    });
    QCOMPARE(chosen, b);
    QVERIFY(store.CommitRun());
    QVERIFY(!store.InRun());
    if (!writes) {
        QCOMPARE(data.Server().RoundTrips() - before, 1);
        QCOMPARE(sent, (QStringList{Pinned::kServerTransactionLimits, Pinned::kServerReadRunReels}));
        if (where != QLatin1String("standby"))
            QCOMPARE(RowVersions(admin, fixture), versions);
        else
            QVERIFY(onPrimary->Query(QStringLiteral("select FQtyQR from t_ravlen where FQtyQR is not null"))
                        .values.isEmpty());
        return;
    }
    QCOMPARE(data.Server().RoundTrips() - before, 2);
    QCOMPARE(fixture.ReadReel(b).value("FQtyQR"), QVariant(307.0));
}

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
