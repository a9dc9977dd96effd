// A calculation run and a selection on a catalogue server, beside bare libpq
// doing the same reads and writes in the fewest round trips, at 1,000 and
// 10,000 reels, over the server's Unix socket and over a site link:
//   ours      the calculate button (a 40 mm cable), and the select button
//             (41 mm, 300 m, nested), on a catalogue named by coil.server:
//             each changes the figures of every reel
//   baseline  one round trip that begins the transaction and reads every
//             reel, one that locks the reels, writes their four figures
//             beside the values they came from and commits; for
//             the selection the same, and the reel chosen from the figures it
//             wrote (the shortest nested length that holds the cable, of
//             equal ones the smallest key)
// On a throwaway server, started here (or the one RAVLEN_BENCH_SERVER names,
// as a libpq connection string). The site link is a proxy in this process
// (DelayProxy) that holds what passes for a time in each direction.
//
//   ravlen_server_bench [--delay-ms N]... [reels...]   (--help: the usage)
//
// --delay-ms N measures with N ms each way (a round trip of 2N ms); 0 is the
// direct connection. Without it: direct and 10 ms each way. Without a count
// of reels: 1,000 and 10,000.
//
// Times are medians over repeated runs, with the quickest runs and the
// median of paired ratios beside them; the round trips are counted per run
// and per selection; "own cpu" is the processor time each side used in this
// process (the program's work, libpq's), the rest being the wait for the
// server and the link.

#include "BenchCatalogue.h"
#include "DelayProxy.h"
#include "FailOnNotice.h"
#include "RavlenProgram.h"
#include "ScratchSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAll().constData());
    return QString::fromUtf8(process.readAll());
}

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// A value as a connection string takes it, quoted.
QString Quoted(const QString& value) {
    QString text = value;
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + text + u'\'';
}

// Where the server of a connection string listens, and the same connection
// string led through a proxy on 127.0.0.1 instead.
class ServerAddress {
public:
    explicit ServerAddress(const QString& server) {
        char* error = nullptr;
        PQconninfoOption* options = PQconninfoParse(server.toUtf8().constData(), &error);
        if (!options)
            qFatal("RAVLEN_BENCH_SERVER: %s", error ? error : "out of memory");
        QString host;
        QString hostaddr;
        QString port = QStringLiteral("5432");
        for (PQconninfoOption* option = options; option->keyword; ++option) {
            if (!option->val || !*option->val)
                continue;
            const QString keyword = QString::fromUtf8(option->keyword);
            const QString value = QString::fromUtf8(option->val);
            if (keyword == u"host")
                host = value;
            else if (keyword == u"hostaddr")
                hostaddr = value;
            else if (keyword == u"port")
                port = value;
            else
                m_rest += keyword + u'=' + Quoted(value) + u' ';
        }
        PQconninfoFree(options);
        if (!hostaddr.isEmpty())
            host = hostaddr;
        if (host.isEmpty())
            host = QStringLiteral("/var/run/postgresql"); // libpq's own default on Debian
        if (host.startsWith(u'/'))
            m_target.socketPath = QDir(host).filePath(QStringLiteral(".s.PGSQL.") + port).toStdString();
        else
            m_target = {{}, host.toStdString(), port.toInt()};
    }

    const DelayProxy::Target& Target() const { return m_target; }
    QString Via(int proxyPort) const { return m_rest + QStringLiteral("host=127.0.0.1 port=%1").arg(proxyPort); }

private:
    DelayProxy::Target m_target;
    QString m_rest;
};

class BareServer {
public:
    explicit BareServer(const QString& connection) : m_conn(PQconnectdb(connection.toUtf8().constData())) {
        if (PQstatus(m_conn) != CONNECTION_OK)
            qFatal("baseline: %s", PQerrorMessage(m_conn));
        PGresult* keys = Exec("select FItemID from t_ravlen order by FItemID");
        for (int row = 0; row < PQntuples(keys); ++row)
            m_keys.push_back(PQgetvalue(keys, row, 0));
        PQclear(keys);
    }
    ~BareServer() { PQfinish(m_conn); }

    // What a run reads and writes: the columns the program's run reads (a
    // reel's key, name and values, and its weights, which a selection may go
    // by), without a lock; then the reels locked in key order, their figures
    // written beside the winding values they came from, and the commit. The figures are
    // fixed numbers, one set and the other in turn, so that every run
    // changes every reel's, as the program's runs here do.
    void CalculationRun() {
        ++m_runs;
        std::string ids = "'{";
        for (size_t i = 0; i < m_keys.size(); ++i)
            ids += (i ? "," : "") + m_keys[i];
        ids += "}'::bigint[]";
        PGresult* reels =
            Exec("begin;select FItemID,FName,FWJ,FNJ,FKD,FYL,FXS,FPZ,FZZ from t_ravlen where FItemID=any(" + ids +
                 ") order by FItemID");
        double sum = 0;
        std::vector<std::string> values(5, "'{");
        for (int row = 0; row < PQntuples(reels); ++row) {
            for (int col = 2; col < 9; ++col) {
                if (!PQgetisnull(reels, row, col))
                    sum += std::strtod(PQgetvalue(reels, row, col), nullptr);
            }
            for (int value = 0; value < 5; ++value) {
                values[value] += row ? "," : "";
                values[value] += PQgetisnull(reels, row, 2 + value) ? "null" : PQgetvalue(reels, row, 2 + value);
            }
        }
        PQclear(reels);
        for (std::string& array : values)
            array += "}'::float8[]";
        const int turn = static_cast<int>(m_runs % 2);
        auto figures = [&](int value) {
            std::string array = "'{";
            for (size_t i = 0; i < m_keys.size(); ++i)
                array += (i ? "," : "") + std::to_string(value + turn);
            return array + "}'::float8[]";
        };
        m_nested.assign(m_keys.size(), kNested + turn);
        PQclear(
            Exec("select FItemID from t_ravlen where FItemID=any(" + ids +
                 ") order by FItemID for no key update;update t_ravlen as t set FCS=coalesce(v.cs,t.FCS),"
                 "FQS=coalesce(v.qs,t.FQS),FQtyBS=coalesce(v.bs,t.FQtyBS),FQtyQR=coalesce(v.qr,t.FQtyQR) from unnest(" +
                 ids + "," + values[0] + "," + values[1] + "," + values[2] + "," + values[3] + "," + values[4] + "," +
                 figures(6) + "," + figures(16) + "," + figures(277) + "," + figures(307) +
                 ") as v(id,wj,nj,kd,yl,xs,cs,qs,bs,qr) where t.FItemID=v.id and (t.FWJ,t.FNJ,t.FKD,t.FYL,t.FXS) is "
                 "not distinct from (v.wj,v.nj,v.kd,v.yl,v.xs);commit"));
        m_checksum += sum;
    }

    // A run, and the reel it chooses for a cable of `length` from the
    // figures it wrote: the shortest nested length that holds it, of equal
    // ones the smallest key.
    long long SelectionRun(double length) {
        CalculationRun();
        long long chosen = 0;
        double shortest = 0;
        for (size_t i = 0; i < m_keys.size(); ++i) {
            const long long key = std::stoll(m_keys[i]);
            const double nested = m_nested[i];
            if (nested < length)
                continue;
            if (!chosen || nested < shortest || (nested == shortest && key < chosen)) {
                chosen = key;
                shortest = nested;
            }
        }
        return chosen;
    }

    // Round trips so far: two for each run.
    long long RoundTrips() const { return m_runs * 2; }

private:
    static constexpr double kNested = 307;

    PGresult* Exec(const std::string& sql) {
        PGresult* result = PQexec(m_conn, sql.c_str());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            qFatal("baseline: %s", PQerrorMessage(m_conn));
        return result;
    }

    PGconn* m_conn;
    std::vector<std::string> m_keys;
    std::vector<double> m_nested;
    long long m_runs = 0;
    double m_checksum = 0;
};

// The processor time this thread has used so far, in ms: a run's time less
// this is what it waited for the server and the link.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Times of ours and of the baseline, taken one after the other, the
// processor time each used in this process, and the round trips of ours and
// the baseline's in the last of them.
struct Samples {
    std::vector<double> ours;
    std::vector<double> baseline;
    std::vector<double> oursCpu;
    std::vector<double> baselineCpu;
    long long trips = 0;
    long long baselineTrips = 0;

    void Print(const char* what, int reels, const QString& link) const {
        // on a shared machine the other users' work comes and goes: beside
        // the medians, the quickest runs (each side's cost with the least
        // disturbance) and the median of the ratios of runs made one after
        // the other
        std::vector<double> paired;
        for (size_t i = 0; i < ours.size(); ++i)
            paired.push_back(ours[i] / baseline[i]);
        const double quickest = *std::min_element(ours.begin(), ours.end());
        const double quickestBaseline = *std::min_element(baseline.begin(), baseline.end());
        std::printf("server %-6s %6d reels %-10s: %9.2f ms  baseline %9.2f ms  ratio %5.2f  round trips %lld "
                    "(baseline %lld)  quickest %.2f / %.2f ms, ratio %.2f  paired ratio %.2f  own cpu %.2f / %.2f ms\n",
                    what, reels, qPrintable(link), Median(ours), Median(baseline), Median(ours) / Median(baseline),
                    trips, baselineTrips, quickest, quickestBaseline, quickest / quickestBaseline, Median(paired),
                    Median(oursCpu), Median(baselineCpu));
        std::fflush(stdout);
    }
};

// Times one action of ours and then the same of the baseline.
template <typename Ours, typename Baseline>
void Measure(Samples& samples, RavlenProgram& program, BareServer& bare, Ours ours, Baseline baseline) {
    QElapsedTimer clock;
    const long long before = program.frmData.Server().RoundTrips();
    const long long baselineBefore = bare.RoundTrips();
    double cpu = ThreadCpuMs();
    clock.start();
    ours();
    samples.ours.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    samples.oursCpu.push_back(ThreadCpuMs() - cpu);
    samples.trips = program.frmData.Server().RoundTrips() - before;
    cpu = ThreadCpuMs();
    clock.start();
    baseline();
    samples.baseline.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    samples.baselineCpu.push_back(ThreadCpuMs() - cpu);
    samples.baselineTrips = bare.RoundTrips() - baselineBefore;
}

// Repetitions that keep the whole bench within a few minutes: a run over the
// site link waits for its round trips whatever the machine does.
int Repetitions(int reels, bool delayed) {
    if (delayed)
        return reels >= 10000 ? 15 : 31;
    return reels >= 10000 ? 31 : 81;
}

} // namespace

const char* const kUsage =
    "usage: ravlen_server_bench [--delay-ms N]... [reels...]\n"
    "\n"
    "Measures a calculation run (a 40 mm cable) and a selection (41 mm, 300 m, nested) of the program on a\n"
    "team catalogue, one after the other so that each changes every reel's figures, beside bare libpq doing\n"
    "the same reads and writes in the fewest round trips.\n"
    "\n"
    "  --delay-ms N  over a site link of N ms each way (a proxy of its own on 127.0.0.1); 0 is the\n"
    "                server's socket, direct. May be given more than once. Without it: 0 and 10.\n"
    "  reels         catalogues of that many reels. Without them: 1000 and 10000.\n"
    "  --help        this text.\n"
    "\n"
    "It starts a throwaway PostgreSQL server of its own, or uses the one the libpq connection string in\n"
    "RAVLEN_BENCH_SERVER names.\n";

int main(int argc, char* argv[]) {
    std::vector<int> sizes;
    std::vector<int> delays;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        const bool delay = argument == "--delay-ms" && i + 1 < argc;
        bool number = false;
        const int value = QByteArray(argv[delay ? ++i : i]).toInt(&number);
        if (!number || value < (delay ? 0 : 1)) {
            std::fprintf(stderr, "ravlen_server_bench: %s is neither --delay-ms N nor a number of reels\n\n%s", argv[i],
                         kUsage);
            return 2;
        }
        (delay ? delays : sizes).push_back(value);
    }
    if (sizes.empty())
        sizes = {1000, 10000};
    if (delays.empty())
        delays = {0, 10};

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RavlenProgram::PrepareApplication();
    const ScratchSettings settings;
    const FailOnNotice noMessages; // nothing may interrupt a measured run

    QTemporaryDir scratch(QStringLiteral("/tmp/ravlen-bench-XXXXXX"));
    QFile::setPermissions(scratch.path(), QFile::permissions(scratch.path()) | QFile::ExeOther);
    const QString script = QStringLiteral(RAVLEN_TEST_DIR "/server/pg-server.sh");
    QString server = qEnvironmentVariable("RAVLEN_BENCH_SERVER");
    const bool ownServer = server.isEmpty();
    if (ownServer) {
        Run(QStringLiteral("sh"),
            {script, QStringLiteral("start"), scratch.filePath(QStringLiteral("pg")), QStringLiteral("5442")});
        server =
            QStringLiteral("host=%1 port=5442 user=ravlen dbname=ravlen").arg(scratch.filePath(QStringLiteral("pg")));
    }
    {
        // one site link for each delay, for the whole bench
        const ServerAddress address(server);
        std::vector<std::unique_ptr<DelayProxy>> links;
        for (int delay : delays)
            links.push_back(delay > 0 ? std::make_unique<DelayProxy>(address.Target(), delay) : nullptr);

        for (int reels : sizes) {
            const QString schema = QStringLiteral("bench_%1").arg(reels);
            const QString searchPath = QStringLiteral(" options='-c search_path=%1'").arg(schema);
            const QString file = scratch.filePath(QStringLiteral("bench-%1.mdb").arg(reels));
            MakeBenchCatalogue(file, reels);
            {
                PGconn* admin = PQconnectdb(server.toUtf8().constData());
                PQclear(
                    PQexec(admin, QStringLiteral("set client_min_messages=warning; drop schema if exists %1 cascade; "
                                                 "create schema %1")
                                      .arg(schema)
                                      .toUtf8()));
                PQfinish(admin);
            }
            Run(QStringLiteral(RAVLEN_MKCATALOGUE),
                {QStringLiteral("--server"), server + searchPath,
                 QStringLiteral(RAVLEN_DATA_DIR "/schema-postgresql.sql"), QStringLiteral("--copy"), file});

            for (size_t mode = 0; mode < delays.size(); ++mode) {
                const int delay = delays[mode];
                const QString connection = (links[mode] ? address.Via(links[mode]->Port()) : server) + searchPath;
                const QString link = delay > 0 ? QStringLiteral("rtt %1 ms").arg(2 * delay) : QStringLiteral("direct");
                const QString folder = scratch.filePath(QStringLiteral("%1-%2").arg(reels).arg(delay));
                QDir().mkpath(folder);
                QFile coil(QDir(folder).filePath(QStringLiteral("coil.server")));
                if (!coil.open(QIODevice::WriteOnly) || coil.write(connection.toUtf8()) < 0)
                    qFatal("cannot write coil.server");
                coil.close();

                RavlenProgram program(folder);
                if (!program.Start())
                    qFatal("cannot start on the server");
                program.frmRavlen.findChild<QLineEdit*>(QStringLiteral("edWJ"))->setText(QStringLiteral("40"));
                program.frmRavlen.findChild<QLineEdit*>(QStringLiteral("edCD"))->setText(QStringLiteral("300"));
                if (!program.frmRavlen.findChild<QRadioButton*>(QStringLiteral("rbqr"))->isChecked())
                    qFatal("the nested winding is not the one chosen");
                BareServer bare(connection);

                Samples calculation;
                Samples selection;
                // a run and a selection for cables of 40 and 41 mm in turn: every run
                // changes every reel's figures, and writes them all
                auto diameter = [&](const char* text) {
                    program.frmRavlen.findChild<QLineEdit*>(QStringLiteral("edWJ"))->setText(QLatin1String(text));
                };
                for (int i = 0; i < Repetitions(reels, delay > 0); ++i) {
                    Measure(
                        calculation, program, bare,
                        [&] {
                            diameter("40");
                            program.frmRavlen.btnCALCClick();
                        },
                        [&] { bare.CalculationRun(); });
                    Measure(
                        selection, program, bare,
                        [&] {
                            diameter("41");
                            program.frmRavlen.btnCDSELECTClick();
                        },
                        [&] {
                            if (bare.SelectionRun(300) == 0)
                                qFatal("baseline: no reel holds the cable");
                        });
                }
                calculation.Print("calc", reels, link);
                selection.Print("select", reels, link);
            }
        }
    }
    if (ownServer)
        Run(QStringLiteral("sh"), {script, QStringLiteral("stop"), scratch.filePath(QStringLiteral("pg"))});
    return 0;
}
