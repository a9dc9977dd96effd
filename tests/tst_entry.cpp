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
    QString output;
    QString errorOutput;
};

// `arguments` empty: offscreen, with the plugin that answers the message
// boxes; otherwise as from a terminal without a display.
Outcome StartProgramIn(const QString& dir, const QStringList& arguments = {}) {
    const QString program = QDir(dir).filePath(QStringLiteral("ravlen"));
    QFile::remove(program);
    if (!QFile::copy(QStringLiteral(RAVLEN_EXECUTABLE), program))
        qFatal("cannot copy the program to %s", qPrintable(program));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (arguments.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(RAVLEN_TEST_PLUGIN_DIR));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("ravlenautoanswer"));
    } else {
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QDir::tempPath()); // not the program's folder
    process.start(program, arguments);
    Outcome outcome;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        outcome.errorOutput =
            QStringLiteral("the program did not end: ") + QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.output = QString::fromUtf8(process.readAllStandardOutput());
    outcome.errorOutput = QString::fromUtf8(process.readAllStandardError());
    for (const QString& line : outcome.errorOutput.split(u'\n')) {
        if (line.startsWith(QLatin1String("box ")) || line.startsWith(QLatin1String("window ")))
            outcome.said << line;
    }
    return outcome;
}

const QString kWindow =
    QStringLiteral("window example.tolvane.ravlen: 电缆Kelvoro程序 - Tolvane软件 www.tolvane.example");

} // namespace

class TestEntry : public QObject {
    Q_OBJECT

private slots:
    void startedByTheUser_data();
    void startedByTheUser();
    void versionForTheAdministrator_data();
    void versionForTheAdministrator();
};

void TestEntry::startedByTheUser_data() {
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<bool>("endsWell");
    QTest::newRow("no catalogue") << "none" << QStringList{"box information Tolvane软件 数据库文件丢失【coil.mdb】！"}
                                  << false;
    QTest::newRow("damaged catalogue")
        << "damaged"
        << QStringList{"box information Tolvane软件 数据库打开失败！\\n数据库文件【%1】已损坏，或不是线盘数据库"}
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

    for (QString& line : said)
        line.replace(QLatin1String("%1"), fixture.DbPath());
    const Outcome outcome = StartProgramIn(fixture.Dir());
    QVERIFY2(outcome.said == said, qPrintable(outcome.errorOutput));
    if (endsWell)
        QCOMPARE(outcome.exitCode, 0);
    else
        QVERIFY2(outcome.exitCode > 0, qPrintable(QString::number(outcome.exitCode)));
    QVERIFY(!catalogue.startsWith(QLatin1String("none")) || !QFile::exists(fixture.DbPath()));
}

// `ravlen --version` from a terminal without a display, as an administrator
// checks a workstation: the version and the catalogue it would open, the
// file or the server (never a password), and exit status 1 where it could
// not start on it.
void TestEntry::versionForTheAdministrator_data() {
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("catalogue file") << "file"
                                    << "Ravlen 1.0\n线盘目录：数据库文件 %1/coil.mdb\n"
                                    << 0;
    QTest::newRow("no catalogue")
        << "none"
        << "Ravlen 1.0\n线盘目录：数据库文件 %1/coil.mdb\n无法启动：数据库文件丢失【coil.mdb】！\n"
        << 1;
    QTest::newRow("team catalogue server")
        << "host=db.plant dbname=ravlen"
        << "Ravlen 1.0\n线盘目录：数据库服务器 host=db.plant dbname=ravlen（%1/coil.server）\n"
        << 0;
    QTest::newRow("server with a password")
        << "host=db.plant dbname=ravlen password=secret"
        << "Ravlen "
           "1.0\n线盘目录：数据库服务器（%1/"
           "coil.server）\n无法启动：连接字符串中不得写入密码（password、sslpassword）：数据库密码请放在 ~/.pgpass "
           "中。\n"
        << 1;
}

void TestEntry::versionForTheAdministrator() {
    QFETCH(QString, catalogue);
    QFETCH(QString, printed);
    QFETCH(int, exitCode);
    CatalogueFixture fixture(catalogue == QLatin1String("file"));
    if (catalogue.contains(u'=')) {
        QFile server(QDir(fixture.Dir()).filePath(QStringLiteral("coil.server")));
        QVERIFY(server.open(QIODevice::WriteOnly));
        server.write("# the plant's catalogue\n" + catalogue.toUtf8() + '\n');
    }
    const Outcome outcome = StartProgramIn(fixture.Dir(), {QStringLiteral("--version")});
    QCOMPARE(outcome.output, printed.arg(QDir(fixture.Dir()).canonicalPath()));
    QCOMPARE(outcome.exitCode, exitCode);
    QVERIFY2(outcome.errorOutput.isEmpty(), qPrintable(outcome.errorOutput));
}

QTEST_GUILESS_MAIN(TestEntry)
#include "tst_entry.moc"
