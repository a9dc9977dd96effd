// How the program's runs scale with the catalogue, each measured beside the
// same work done directly on SQLite in the same run:
//   calc    a calculation run through the main window vs. the same statements
//           (5 reads, 6 updates per reel) prepared on bare SQLite in one transaction
//   load    LoadReelGrid vs. stepping through "select * from t_ravlen"
//   select  a selection run vs. the bare calculation statements plus the
//           ordered query up to the chosen reel
//   plan    a drum schedule of 1,000 pieces of 20 cables over the reels
//           (their capacities worked out in memory, the placement), beside
//           the calculation run; and, at the largest size, how its time grows
//           with the pieces (100 to 10,000)
//   startup the program's start to its first painted window with 10,000
//           reels vs. with an empty catalogue, and the peak resident memory
// Times are medians over repeated runs. The last line is calc_ratio_10000.
//
//   ravlen_bench                  every measure at 100, 1,000 and 10,000 reels
//   ravlen_bench N ...            calc, load and select at the sizes given
//   ravlen_bench --guard N ...    the same, and exit code 1 when a calculation
//                                 run takes more than twice its baseline or a
//                                 grid load more than 2.5 times: loose bounds
//                                 that a shared machine keeps, which only a real
//                                 slowdown passes

#include "BareSqlite.h"
#include "BenchCatalogue.h"
#include "CellGrid.h"
#include "DrumPlan.h"
#include "DrumSchedule.h"
#include "FailOnNotice.h"
#include "RavlenProgram.h"
#include "ScratchSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

struct Pair {
    double ours;
    double baseline;
};

// Runs ours and the baseline alternately, `reps` times each, in milliseconds.
Pair Measure(int reps, const std::function<void()>& ours, const std::function<void()>& baseline) {
    std::vector<double> a;
    std::vector<double> b;
    QElapsedTimer clock;
    for (int i = 0; i < reps; ++i) {
        clock.start();
        ours();
        a.push_back(clock.nsecsElapsed() / 1e6);
        clock.start();
        baseline();
        b.push_back(clock.nsecsElapsed() / 1e6);
    }
    return {Median(a), Median(b)};
}

void Print(const char* measure, int reels, const Pair& pair) {
    std::printf("%-7s %6d reels: %9.2f ms  baseline %9.2f ms  ratio %5.2f  %7.2f us/reel\n", measure, reels, pair.ours,
                pair.baseline, pair.ours / pair.baseline, pair.ours * 1000 / reels);
    std::fflush(stdout);
}

// `count` pieces of `cables` cables (15 to 72 mm, some weights unknown),
// lengths from 50 m to 3 km, a few to be cut; the same every time.
std::vector<PlanPiece> BenchPlan(int count, int cables) {
    std::vector<PlanPiece> pieces;
    for (int i = 0; i < count; ++i) {
        const int c = i % cables;
        PlanCable cable{QStringLiteral("BENCH-%1").arg(c), 15 + 3.0 * c,
                        c % 4 == 3 ? std::nullopt : std::optional<double>(300 + 500.0 * c),
                        CableKind::MultiCoreUnarmoured};
        pieces.push_back({i + 1,
                          QStringLiteral("P%1").arg(i + 1),
                          cable,
                          50 + double((i * 7919) % 2950),
                          1 + i % 3,
                          i % 10 == 0,
                          {}});
    }
    return pieces;
}

double PlanMs(const std::vector<PlanPiece>& pieces, const std::vector<PlanReel>& reels, int reps) {
    PlanOptions options;
    options.share = true;
    options.allowance = 2;
    std::vector<double> samples;
    QElapsedTimer clock;
    std::size_t placed = 0;
    for (int i = 0; i < reps; ++i) {
        clock.start();
        placed += MakeDrumSchedule(pieces, reels, options).reels.size();
        samples.push_back(clock.nsecsElapsed() / 1e6);
    }
    if (placed == 0)
        qFatal("the bench plan placed nothing");
    return Median(samples);
}

struct Startup {
    double processMs;
    long rssKb;
};

Startup StartProgram(const QString& probe, const QString& dir) {
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(probe, {dir});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("start-up probe failed: %s", process.readAllStandardError().constData());
    const double elapsed = clock.nsecsElapsed() / 1e6;
    const QList<QByteArray> words = process.readAllStandardOutput().simplified().split(' ');
    if (words.size() < 4 || words[0] != "shown")
        qFatal("start-up probe said nothing");
    return {elapsed, words[3].toLong()};
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RavlenProgram::PrepareApplication();
    const ScratchSettings settings;
    const FailOnNotice noMessages; // nothing may interrupt a measured run
    QTemporaryDir scratch;
    const QString probe = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("startup_probe"));

    // Sizes to measure may be given as arguments (then start-up is skipped).
    std::vector<int> sizes{100, 1000, 10000};
    bool guard = false;
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i) {
            if (QByteArray(argv[i]) == "--guard")
                guard = true;
            else
                sizes.push_back(QByteArray(argv[i]).toInt());
        }
    }
    bool tooSlow = false;
    auto check = [&](const char* measure, int reels, const Pair& pair, double bound) {
        if (guard && pair.ours > bound * pair.baseline) {
            std::printf("TOO SLOW: %s at %d reels takes %.2f times its baseline (bound %.1f)\n", measure, reels,
                        pair.ours / pair.baseline, bound);
            tooSlow = true;
        }
    };
    std::map<int, Pair> calc;
    std::map<int, Pair> load;
    std::map<int, Pair> select;
    for (int reels : sizes) {
        const QString dir = scratch.filePath(QString::number(reels));
        QDir().mkpath(dir);
        const QString path = QDir(dir).filePath(QStringLiteral("coil.mdb"));
        MakeBenchCatalogue(path, reels);
        const int reps = reels >= 10000 ? 11 : reels >= 1000 ? 21 : 41;

        RavlenProgram program(dir);
        if (!program.Start())
            qFatal("cannot start on %s", qPrintable(path));
        TfrmRavlen& window = program.frmRavlen;
        window.findChild<QLineEdit*>(QStringLiteral("edWJ"))->setText(QStringLiteral("40"));
        window.findChild<QLineEdit*>(QStringLiteral("edCD"))->setText(QStringLiteral("300"));
        BareSqlite bare(path);
        const std::vector<long long> keys = bare.Keys();

        calc[reels] = Measure(
            reps, [&] { window.btnCALCClick(); }, [&] { bare.CalculationStatements(keys); });
        Print("calc", reels, calc[reels]);
        check("calc", reels, calc[reels], 2.0);
        load[reels] = Measure(
            reps, [&] { window.LoadReelGrid(); }, [&] { bare.IterateAll(); });
        Print("load", reels, load[reels]);
        check("load", reels, load[reels], 2.5);
        select[reels] = Measure(
            reps, [&] { window.btnCDSELECTClick(); },
            [&] {
                bare.CalculationStatements(keys);
                bare.SelectByNestedLength(300);
            });
        Print("select", reels, select[reels]);

        std::vector<PlanReel> planReels;
        QElapsedTimer readClock;
        readClock.start();
        planReels = DrumPlan::ReadReels(program.frmData.Store(), u'.');
        const double readMs = readClock.nsecsElapsed() / 1e6;
        const double planMs = PlanMs(BenchPlan(1000, 20), planReels, reels >= 10000 ? 5 : 11);
        std::printf(
            "plan    %6d reels: %9.2f ms  (1,000 pieces of 20 cables; reading the reels %.2f ms)  calc %.2f ms\n",
            reels, planMs, readMs, calc[reels].ours);
        std::fflush(stdout);
        if (reels == sizes.back()) {
            for (int pieces : {100, 1000, 10000})
                std::printf("plan    %6d reels: %9.2f ms  with %d pieces of 20 cables\n", reels,
                            PlanMs(BenchPlan(pieces, 20), planReels, 3), pieces);
        }
    }

    if (argc > 1)
        return tooSlow ? 1 : 0;
    const QString emptyDir = scratch.filePath(QStringLiteral("empty"));
    QDir().mkpath(emptyDir);
    MakeBenchCatalogue(QDir(emptyDir).filePath(QStringLiteral("coil.mdb")), 0);
    std::vector<double> full;
    std::vector<double> empty;
    long rss = 0;
    for (int i = 0; i < 5; ++i) {
        const Startup big = StartProgram(probe, scratch.filePath(QStringLiteral("10000")));
        full.push_back(big.processMs);
        rss = std::max(rss, big.rssKb);
        empty.push_back(StartProgram(probe, emptyDir).processMs);
    }
    std::printf("startup  10000 reels: %9.2f ms  empty catalogue %9.2f ms  ratio %5.2f  peak RSS %.1f MB\n",
                Median(full), Median(empty), Median(full) / Median(empty), rss / 1024.0);

    auto growth = [](std::map<int, Pair>& measure) {
        return (measure[10000].ours / 10000) / (measure[1000].ours / 1000);
    };
    std::printf("time per reel at 10000 / at 1000: calc %.2f  load %.2f  select %.2f\n", growth(calc), growth(load),
                growth(select));
    std::printf("calc_ratio_10000 %.2f\n", calc[10000].ours / calc[10000].baseline);
    return 0;
}
