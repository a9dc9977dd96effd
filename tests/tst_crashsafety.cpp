// The catalogue survives the program being killed at any moment: after each
// kill the file passes SQLite's integrity check and every reel still has its
// name and dimensions.

#include "CatalogueFixture.h"
#include "FileSnapshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <random>

namespace {

constexpr int kReels = 2000;
constexpr int kKills = 24;
constexpr int kMidTransactionKills = 8;
constexpr int kMaxKills = 120;

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT

private slots:
    void killedAtAnyMoment();
};

void TestCrashSafety::killedAtAnyMoment() {
    CatalogueFixture fixture;
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> steps(0, 50);
    const double coefficients[] = {0.9, 0.92, 0.95};
    fixture.Exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < kReels; ++i) {
        const double flange = 500 + 50 * steps(random);
        fixture.AddReel(QStringLiteral("φ%1-%2").arg(flange).arg(i), flange, std::round(flange * 0.5),
                        std::round(flange * 0.6), std::round(flange * 0.04), coefficients[i % 3]);
    }
    fixture.Exec(QStringLiteral("COMMIT"));
    const FileSnapshot original = FileSnapshot::Read(fixture.DbPath());
    QCOMPARE(original.integrity, QStringLiteral("ok"));
    QCOMPARE(original.reels.size(), kReels);

    const QString driver = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("crash_driver"));
    const QString journal = fixture.DbPath() + QStringLiteral("-journal");
    // Every other kill waits until the driver says it has begun a write; the
    // rest come at any moment. Kills go on until enough of them have hit a
    // write under way, however slow the machine is.
    int kills = 0;
    int midTransaction = 0;
    while (kills < kKills || midTransaction < kMidTransactionKills) {
        QVERIFY2(kills < kMaxKills,
                 qPrintable(QStringLiteral("%1 kills, only %2 of them during a write").arg(kills).arg(midTransaction)));
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(driver, {fixture.Dir()});
        QVERIFY2(process.waitForStarted(30000), qPrintable(process.errorString()));
        const QByteArray awaited = kills % 2 == 0 ? QByteArrayLiteral("writing") : QByteArrayLiteral("running");
        const int skip = kills % 2 == 0 ? kills % 5 : 0; // which write to hit
        QByteArray said;
        while (said.count(awaited) <= skip && process.state() == QProcess::Running && process.waitForReadyRead(30000))
            said += process.readAllStandardOutput();
        QVERIFY2(said.count(awaited) > skip,
                 qPrintable(QStringLiteral("kill %1: the driver did not say %2").arg(kills).arg(QString(awaited))));
        if (awaited == "running")
            QThread::msleep(static_cast<unsigned long>((kills * 37) % 280));
        QVERIFY2(process.state() == QProcess::Running,
                 qPrintable(QStringLiteral("kill %1: the driver stopped by itself").arg(kills)));
        process.kill(); // SIGKILL
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        ++kills;
        if (QFile::exists(journal) && QFile(journal).size() > 0)
            ++midTransaction;

        const FileSnapshot after = FileSnapshot::Read(fixture.DbPath());
        QCOMPARE(after.integrity, QStringLiteral("ok"));
        QCOMPARE(after.reels.size(), kReels);
        QVERIFY2(after.reels == original.reels, qPrintable(QStringLiteral("kill %1: a reel changed").arg(kills)));
    }
    qInfo("%d kills, %d of them with a write transaction under way", kills, midTransaction);
}

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
