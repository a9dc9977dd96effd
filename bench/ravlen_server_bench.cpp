// A calculation run on a catalogue server, beside bare libpq doing the same
// reads and writes in the fewest round trips, at 1,000 and 10,000 reels:
//   ours      the calculate button on a catalogue named by coil.server
//   baseline  one round trip that begins the transaction and reads and locks
//             every reel, one that writes the four figures of every reel and
//             commits
// Both on a throwaway server over its Unix socket, started here (or the one
// RAVLEN_BENCH_SERVER names). Times are medians over repeated runs, with the
// quickest runs and the median of paired ratios beside them; the round
// trips are counted per run.

#include "BenchCatalogue.h"
#include "FailOnNotice.h"
#include "RavlenProgram.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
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

    // What a run reads and writes; the figures are fixed numbers.
    void CalculationRun() {
        std::string ids = "'{";
        for (size_t i = 0; i < m_keys.size(); ++i)
            ids += (i ? "," : "") + m_keys[i];
        ids += "}'::bigint[]";
        PGresult* reels = Exec("begin;select FItemID,FName,FWJ,FNJ,FKD,FYL,FXS from t_ravlen where FItemID=any(" + ids +
                               ") order by FItemID for update");
        double sum = 0;
        for (int row = 0; row < PQntuples(reels); ++row) {
            for (int col = 2; col < 7; ++col)
                sum += std::strtod(PQgetvalue(reels, row, col), nullptr);
        }
        PQclear(reels);
        auto figures = [&](const char* value) {
            std::string array = "'{";
            for (size_t i = 0; i < m_keys.size(); ++i)
                array += (i ? "," : "") + std::string(value);
            return array + "}'::float8[]";
        };
        PQclear(Exec("update t_ravlen as t set FCS=coalesce(v.cs,t.FCS),FQS=coalesce(v.qs,t.FQS),"
                     "FQtyBS=coalesce(v.bs,t.FQtyBS),FQtyQR=coalesce(v.qr,t.FQtyQR) from unnest(" +
                     ids + "," + figures("6") + "," + figures("16") + "," + figures("277") + "," + figures("307") +
                     ") as v(id,cs,qs,bs,qr) where t.FItemID=v.id;commit"));
        m_checksum += sum;
    }

    static constexpr int kRoundTrips = 2;

private:
    PGresult* Exec(const std::string& sql) {
        PGresult* result = PQexec(m_conn, sql.c_str());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            qFatal("baseline: %s", PQerrorMessage(m_conn));
        return result;
    }

    PGconn* m_conn;
    std::vector<std::string> m_keys;
    double m_checksum = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RavlenProgram::PrepareApplication();
    const FailOnNotice noMessages; // nothing may interrupt a measured run

    std::vector<int> sizes{1000, 10000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i)
            sizes.push_back(QByteArray(argv[i]).toInt());
    }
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

    for (int reels : sizes) {
        const QString schema = QStringLiteral("bench_%1").arg(reels);
        const QString connection = server + QStringLiteral(" options='-c search_path=%1'").arg(schema);
        const QString file = scratch.filePath(QStringLiteral("bench-%1.mdb").arg(reels));
        MakeBenchCatalogue(file, reels);
        {
            PGconn* admin = PQconnectdb(server.toUtf8().constData());
            PQclear(PQexec(admin, QStringLiteral("set client_min_messages=warning; drop schema if exists %1 cascade; "
                                                 "create schema %1")
                                      .arg(schema)
                                      .toUtf8()));
            PQfinish(admin);
        }
        Run(QStringLiteral(RAVLEN_MKCATALOGUE),
            {QStringLiteral("--server"), connection, QStringLiteral(RAVLEN_DATA_DIR "/schema-postgresql.sql"),
             QStringLiteral("--copy"), file});
        const QString folder = scratch.filePath(QString::number(reels));
        QDir().mkpath(folder);
        QFile coil(QDir(folder).filePath(QStringLiteral("coil.server")));
        if (!coil.open(QIODevice::WriteOnly) || coil.write(connection.toUtf8()) < 0)
            qFatal("cannot write coil.server");
        coil.close();

        RavlenProgram program(folder);
        if (!program.Start())
            qFatal("cannot start on the server");
        program.frmRavlen.findChild<QLineEdit*>(QStringLiteral("edWJ"))->setText(QStringLiteral("40"));
        BareServer bare(connection);

        const int reps = reels >= 10000 ? 15 : 41;
        std::vector<double> ours;
        std::vector<double> baseline;
        long long trips = 0;
        QElapsedTimer clock;
        for (int i = 0; i < reps; ++i) {
            const long long before = program.frmData.Server().RoundTrips();
            clock.start();
            program.frmRavlen.btnCALCClick();
            ours.push_back(clock.nsecsElapsed() / 1e6);
            trips = program.frmData.Server().RoundTrips() - before;
            clock.start();
            bare.CalculationRun();
            baseline.push_back(clock.nsecsElapsed() / 1e6);
        }
        // on a shared machine the other users' work comes and goes: beside
        // the medians, the quickest runs (each side's cost with the least
        // disturbance) and the median of the ratios of runs made one after
        // the other
        std::vector<double> paired;
        for (size_t i = 0; i < ours.size(); ++i)
            paired.push_back(ours[i] / baseline[i]);
        const double quickest = *std::min_element(ours.begin(), ours.end());
        const double quickestBaseline = *std::min_element(baseline.begin(), baseline.end());
        std::printf("server calc %6d reels: %9.2f ms  baseline %9.2f ms  ratio %5.2f  round trips %lld (baseline %d)"
                    "  quickest %.2f / %.2f ms, ratio %.2f  paired ratio %.2f\n",
                    reels, Median(ours), Median(baseline), Median(ours) / Median(baseline), trips,
                    BareServer::kRoundTrips, quickest, quickestBaseline, quickest / quickestBaseline, Median(paired));
        std::fflush(stdout);
    }
    if (ownServer)
        Run(QStringLiteral("sh"), {script, QStringLiteral("stop"), scratch.filePath(QStringLiteral("pg"))});
    return 0;
}
