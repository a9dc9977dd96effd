// The program's entry, as the user starts it: the built executable, copied
// into a folder of its own beside (or without) a catalogue. A plugin that Qt
// loads into it answers its message boxes and reports what they said.

#include "CatalogueFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

struct Outcome {
    QStringList said; // the plugin's lines
    int exitCode = -1;
    QString errorOutput;
};

Outcome StartProgramIn(const QString& dir) {
    const QString program = QDir(dir).filePath(QStringLiteral("ravlen"));
    QFile::remove(program);
    if (!QFile::copy(QStringLiteral(RAVLEN_EXECUTABLE), program))
        qFatal("cannot copy the program to %s", qPrintable(program));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(RAVLEN_TEST_PLUGIN_DIR));
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("ravlenautoanswer"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QDir::tempPath()); // not the program's folder
    process.start(program, {});
    Outcome outcome;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        outcome.errorOutput =
            QStringLiteral("the program did not end: ") + QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.errorOutput = QString::fromUtf8(process.readAllStandardError());
    for (const QString& line : outcome.errorOutput.split(u'\n')) {
        if (line.startsWith(QLatin1String("box ")) || line.startsWith(QLatin1String("window ")))
            outcome.said << line;
    }
    return outcome;
}

const QString kWindow = QStringLiteral("window example.tolvane.ravlen: 电缆Kelvoro程序 - Tolvane软件 www.tolvane.example");

} // namespace

class TestEntry : public QObject {
    Q_OBJECT

private slots:
    void startedByTheUser_data();
    void startedByTheUser();
};

void TestEntry::startedByTheUser_data() {
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<bool>("endsWell");
    QTest::newRow("no catalogue") << "none" << QStringList{"box information Tolvane软件 数据库文件丢失【coil.mdb】！"}
                                  << false;
    QTest::newRow("damaged catalogue") << "damaged" << QStringList{"box information Tolvane软件 数据库打开失败！"}
                                       << false;
    QTest::newRow("catalogue without the table")
        << "no table" << QStringList{"box critical 电缆Kelvoro no such table: t_ravlen.", kWindow} << true;
    QTest::newRow("catalogue with reels") << "reels" << QStringList{kWindow} << true;
}

void TestEntry::startedByTheUser() {
    QFETCH(QString, catalogue);
    QFETCH(QStringList, said);
    QFETCH(bool, endsWell);
    CatalogueFixture fixture(catalogue != QLatin1String("none") && catalogue != QLatin1String("damaged"));
    if (catalogue == QLatin1String("damaged"))
        fixture.WriteRawFile(QByteArray("not a catalogue at all\n").repeated(200));
    else if (catalogue == QLatin1String("no table"))
        fixture.Exec(QStringLiteral("drop table t_ravlen"));
    else if (catalogue == QLatin1String("reels"))
        fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);

    const Outcome outcome = StartProgramIn(fixture.Dir());
    QVERIFY2(outcome.said == said, qPrintable(outcome.errorOutput));
    if (endsWell)
        QCOMPARE(outcome.exitCode, 0);
    else
        QVERIFY2(outcome.exitCode > 0, qPrintable(QString::number(outcome.exitCode)));
    QVERIFY(!catalogue.startsWith(QLatin1String("none")) || !QFile::exists(fixture.DbPath()));
}

QTEST_GUILESS_MAIN(TestEntry)
#include "tst_entry.moc"
