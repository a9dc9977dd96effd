// A catalogue file moved onto a server by the catalogue tool: every reel with
// its key and figures, numbers the file keeps as text and keys beyond 32
// bits; into an empty catalogue only, unless told to merge where no key
// clashes; its cables along with them; never with a password on the command
// line.

#include "CatalogueFixture.h"
#include "FileSnapshot.h"
#include "ServerSchema.h"
#include "uniData.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Said {
    int code = -1;
    QString text;
};

// mkcatalogue with the arguments: its exit code and all it said.
Said Tool(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(RAVLEN_MKCATALOGUE), arguments);
    if (!process.waitForFinished(120000))
        qFatal("mkcatalogue did not end");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll()).trimmed()};
}

// The tool making the server's schema and copying the file's reels into it.
Said CopyOnto(const ServerSchema& schema, const QString& file) {
    return Tool({QStringLiteral("--server"), schema.ConnectionString(), CatalogueFixture::ServerSchemaPath(),
                 QStringLiteral("--copy"), file});
}

// A catalogue file made by the tool from the schema, then changed by the
// statements given.
QString MakeFile(const QTemporaryDir& folder, const QString& name, const QStringList& statements, bool sample = false) {
    const QString file = folder.filePath(name);
    QStringList scripts{CatalogueFixture::SchemaPath()};
    if (sample)
        scripts << CatalogueFixture::SampleReelsPath();
    const Said made = Tool(QStringList{file} + scripts);
    if (made.code != 0)
        qFatal("cannot make %s: %s", qPrintable(file), qPrintable(made.text));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("move"));
        db.setDatabaseName(file);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(file));
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            if (!query.exec(statement))
                qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("move"));
    return file;
}

// Null as null, whichever way a connection hands it over.
QList<QVariantList> Plain(QList<QVariantList> rows) {
    for (QVariantList& row : rows) {
        for (QVariant& value : row) {
            if (value.isNull())
                value = QVariant();
        }
    }
    return rows;
}

QList<QVariantList> ServerReels(ServerSchema& schema) {
    return schema.Query(QStringLiteral("select FItemID,FName,FWJ,FNJ,FKD,FYL,FXS from t_ravlen order by FItemID"))
        .values;
}

QString TestServer() {
    return qEnvironmentVariable("RAVLEN_TEST_SERVER");
}

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestMove : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fileMovedOntoTheServer();
    void numbersKeptAsTextAndLargeKeys();
    void aTextThatIsNoNumberStopsTheCopy();
    void aCommaBetweenThousands_data();
    void aCommaBetweenThousands();
    void theServersNextKey_data();
    void theServersNextKey();
    void weightsGoAlong_data();
    void weightsGoAlong();
    void intoACatalogueWithReels();
    void cablesGoAlong_data();
    void cablesGoAlong();
    void passwordRefused_data();
    void passwordRefused();
};

void TestMove::initTestCase() {
    if (const QString why = CatalogueFixture::WhyNoServer(); !why.isEmpty())
        QSKIP(qPrintable(why));
}

// Every reel with its key and figures, and the server's new keys follow on;
// the tool says what it copied.
void TestMove::fileMovedOntoTheServer() {
    QTemporaryDir folder;
    // a gap in the keys, figures of a run, and an awkward name
    const QString file =
        MakeFile(folder, QStringLiteral("coil.mdb"),
                 {QStringLiteral("delete from t_ravlen where FItemID=3"),
                  QStringLiteral("update t_ravlen set FCS=6, FQS=16, FQtyBS=277, FQtyQR=307 where FItemID=4"),
                  QStringLiteral("update t_ravlen set FName='O''Brien, \"钢\"'||char(9)||'C:\\reels'||char(10)||'x' "
                                 "where FItemID=5")},
                 true);
    const FileSnapshot before = FileSnapshot::Read(file);

    ServerSchema schema(TestServer());
    const Said said = CopyOnto(schema, file);
    QVERIFY2(said.code == 0, qPrintable(said.text));
    QCOMPARE(said.text, QStringLiteral("9 reels copied from %1; largest key 10; 1 of them with figures of a "
                                       "calculation run")
                            .arg(file));
    QCOMPARE(Plain(ServerReels(schema)), Plain(before.reels));
    const QList<QVariantList> figures =
        schema.Query(QStringLiteral("select FCS,FQS,FQtyBS,FQtyQR from t_ravlen order by FItemID")).values;
    QCOMPARE(Plain(figures), Plain(before.figures));
    const qint64 next = schema.Query(QStringLiteral("insert into t_ravlen(FName) values('new') returning FItemID"))
                            .values.first()
                            .first()
                            .toLongLong();
    QCOMPARE(next, 11);
}

// A number the file keeps as text is stored as the number the program reads
// in it (with a comma for the decimal separator, as it was typed); a key
// beyond 32 bits is kept, and the next new key follows it.
void TestMove::numbersKeptAsTextAndLargeKeys() {
    QTemporaryDir folder;
    const QString file =
        MakeFile(folder, QStringLiteral("coil.mdb"),
                 {QStringLiteral("insert into t_ravlen(FItemID,FName,FWJ,FNJ,FKD,FYL,FXS,FModelID) "
                                 "values(3000000000,'φ1200','1200,5',600,' 700 ',50,'0,95','0')"),
                  QStringLiteral("insert into t_ravlen(FItemID,FName,FWJ,FNJ,FKD,FYL,FXS,FModelID,FQtyQR) "
                                 "values(7,'φ1500','1,5e3','750,',800,'+60',0.9,'0','-3,0E+2')")});
    {
        // the file keeps them as text indeed
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("select typeof(FWJ),typeof(FXS) from t_ravlen where FItemID=3000000000")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString() + u'/' + query.value(1).toString(), QStringLiteral("text/text"));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("look"));

    ServerSchema schema(TestServer());
    const Said said = CopyOnto(schema, file);
    QVERIFY2(said.code == 0, qPrintable(said.text));
    // every text read as a number is listed, for a look
    QCOMPARE(said.text, QStringLiteral("2 reels copied from %1; largest key 3000000000; 1 of them with figures of a "
                                       "calculation run\n5 texts read as numbers:\n"
                                       "reel 7, FWJ: '1,5e3' read as 1500\n"
                                       "reel 7, FNJ: '750,' read as 750\n"
                                       "reel 7, FQtyQR: '-3,0E+2' read as -300\n"
                                       "reel 3000000000, FWJ: '1200,5' read as 1200.5\n"
                                       "reel 3000000000, FXS: '0,95' read as 0.95")
                            .arg(file));
    QCOMPARE(
        schema.Query(QStringLiteral("select FItemID,FWJ,FNJ,FKD,FYL,FXS,FQtyQR from t_ravlen order by FItemID")).values,
        (QList<QVariantList>{{7LL, 1500.0, 750.0, 800.0, 60.0, 0.9, -300.0},
                             {3000000000LL, 1200.5, 600.0, 700.0, 50.0, 0.95, QVariant()}}));
    // the program reads the reel by its large key
    TfrmData data;
    data.OpenServer(ServerSettings::FromText(schema.ConnectionString()));
    QCOMPARE(data.Store().ReadReel(QStringLiteral("3000000000"))[ReelField::Flange], FieldValue(1200.5));
    QCOMPARE(schema.Query(QStringLiteral("insert into t_ravlen(FName) values('new') returning FItemID")).values,
             QList<QVariantList>{{3000000001LL}});
}

// The reels' weights go along; a file made before they came has none, and
// its reels arrive with their weights unknown.
void TestMove::weightsGoAlong_data() {
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QList<QVariantList>>("weights"); // FPZ, FZZ of the first three reels
    QTest::newRow("the sample's weights")
        << QStringList() << QList<QVariantList>{{15.0, 200.0}, {30.0, 450.0}, {55.0, 800.0}};
    QTest::newRow("a weight unknown") << QStringList{QStringLiteral("update t_ravlen set FPZ=null where FItemID=2")}
                                      << QList<QVariantList>{{15.0, 200.0}, {QVariant(), 450.0}, {55.0, 800.0}};
    QTest::newRow("a file made before the weights")
        << QStringList{QStringLiteral("create table t_old as select FItemID,FName,FWJ,FNJ,FKD,FYL,FXS,FModelID,FCS,FQS,"
                                      "FQtyBS,FQtyQR from t_ravlen"),
                       QStringLiteral("drop table t_ravlen"), QStringLiteral("alter table t_old rename to t_ravlen")}
        << QList<QVariantList>{{QVariant(), QVariant()}, {QVariant(), QVariant()}, {QVariant(), QVariant()}};
}

void TestMove::weightsGoAlong() {
    QFETCH(QStringList, changes);
    QFETCH(QList<QVariantList>, weights);
    QTemporaryDir folder;
    const QString file = MakeFile(folder, QStringLiteral("coil.mdb"), changes, true);
    ServerSchema schema(TestServer());
    const Said said = CopyOnto(schema, file);
    QVERIFY2(said.code == 0, qPrintable(said.text));
    QCOMPARE(Plain(schema.Query(QStringLiteral("select FPZ,FZZ from t_ravlen order by FItemID limit 3")).values),
             Plain(weights));
    QCOMPARE(schema.Query(QStringLiteral("select count(*) from t_ravlen")).values, QList<QVariantList>{{10LL}});
}

// The file's cables go along: with their keys into a catalogue without
// cables (the server's next key after them), a number kept as text read as
// a reel's is; into one with cables only when told to merge, with the keys
// the server gives, leaving out the names it has (in any case), which the
// tool names. A file made before the cables came has none to copy.
void TestMove::cablesGoAlong_data() {
    QTest::addColumn<bool>("serverHasCables"); // the sample cables made on the server first
    QTest::addColumn<bool>("merge");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said"); // the tool's words after its reels' line
    QTest::addColumn<int>("cables");   // on the server afterwards
    const QStringList three{
        QStringLiteral("insert into t_ravlen_cable(FItemID,FName,FWJ,FDZ,FLX) values(5,'yjv22-0.6/1kv 3×240+1×120',"
                       "56,10800,'多芯铠装')"),
        QStringLiteral("insert into t_ravlen_cable(FItemID,FName,FWJ,FBZ) values(7,'KVV \"A\"'||char(9)||'4×1.5',"
                       "'12,5','铜芯')"),
        QStringLiteral("insert into t_ravlen_cable(FItemID,FName,FWJ) values(9,'电缆 1',30)")};
    QTest::newRow("into a catalogue without cables")
        << false << false << three << 0
        << "3 cables copied\n1 text read as a number:\ncable 7, FWJ: '12,5' read as 12.5" << 3;
    QTest::newRow("merged into one with cables")
        << true << true << three << 0
        << "2 cables copied; 1 left as the server has them: yjv22-0.6/1kv 3×240+1×120\n1 text read as a number:\n"
           "cable 7, FWJ: '12,5' read as 12.5"
        << 23;
    QTest::newRow("into one with cables, not merged")
        << true << false << three << 1
        << "the catalogue on the server holds 21 cables already; give --merge to add "
           "the file's cables to them"
        << 21;
    QTest::newRow("a file made before the cables")
        << false << false << QStringList{QStringLiteral("drop table t_ravlen_cable")} << 0 << "" << 0;
}

void TestMove::cablesGoAlong() {
    QFETCH(bool, serverHasCables);
    QFETCH(bool, merge);
    QFETCH(QStringList, changes);
    QFETCH(int, code);
    QFETCH(QString, said);
    QFETCH(int, cables);
    QTemporaryDir folder;
    const QString file = MakeFile(folder, QStringLiteral("coil.mdb"), changes, true);
    ServerSchema schema(TestServer());
    QStringList arguments{QStringLiteral("--server"), schema.ConnectionString(), CatalogueFixture::ServerSchemaPath()};
    if (serverHasCables)
        arguments << QStringLiteral(RAVLEN_DATA_DIR "/sample_cables.sql");
    arguments << QStringLiteral("--copy") << file;
    if (merge)
        arguments << QStringLiteral("--merge");
    const Said tool = Tool(arguments);
    QCOMPARE(tool.code, code);
    if (code != 0) {
        QCOMPARE(tool.text, file + QStringLiteral(": ") + said);
        // nothing of the run stays: not even the schema
        QCOMPARE(schema.Query(QStringLiteral("select to_regclass('t_ravlen') is null")).values,
                 QList<QVariantList>{{"t"}});
        return;
    }
    QCOMPARE(tool.text.section(u'\n', 1), said);
    QCOMPARE(schema.Query(QStringLiteral("select count(*) from t_ravlen_cable")).values,
             QList<QVariantList>{{qint64(cables)}});
    if (cables == 0)
        return;
    const QList<QVariantList> copied =
        schema.Query(QStringLiteral("select FName,FWJ,FDZ,FLX,FBZ from t_ravlen_cable where FName like 'KVV \"A\"%'"))
            .values;
    QCOMPARE(Plain(copied), Plain({{QStringLiteral("KVV \"A\"\t4×1.5"), 12.5, QVariant(), QVariant(), "铜芯"}}));
    if (!serverHasCables) {
        // with their keys, and a new cable gets the next after the largest
        QCOMPARE(schema.Query(QStringLiteral("select FItemID from t_ravlen_cable order by 1")).values,
                 (QList<QVariantList>{{5LL}, {7LL}, {9LL}}));
        QCOMPARE(
            schema.Query(QStringLiteral("insert into t_ravlen_cable(FName,FWJ) values('new',10) returning FItemID"))
                .values,
            QList<QVariantList>{{10LL}});
    }
    // the history keeps each cable copied
    QCOMPARE(schema
                 .Query(QStringLiteral("select count(*) from t_ravlen_history where FTable='t_ravlen_cable' and "
                                       "FAction='insert'"))
                 .values,
             QList<QVariantList>{{qint64(cables + (serverHasCables ? 0 : 1))}});
}

// A value no reading makes a number of: nothing is copied, and the tool
// names the reel, the column and the text.
void TestMove::aTextThatIsNoNumberStopsTheCopy() {
    QTemporaryDir folder;
    const QString file = MakeFile(folder, QStringLiteral("coil.mdb"),
                                  {QStringLiteral("update t_ravlen set FKD='700 mm' where FItemID=6")}, true);
    ServerSchema schema(TestServer());
    const Said said = CopyOnto(schema, file);
    QVERIFY(said.code != 0);
    QCOMPARE(said.text, QStringLiteral("%1: the reel with the key 6 holds '700 mm' in FKD, which is no number; "
                                       "correct it in the file first")
                            .arg(file));
    // not even the schema was made
    QCOMPARE(schema.Query(QStringLiteral("select to_regclass('t_ravlen') is null")).values, QList<QVariantList>{{"t"}});
}

// A catalogue with reels takes a copy only when told to merge, and then only
// where no key is taken already; a refused copy changes nothing.
void TestMove::intoACatalogueWithReels() {
    QTemporaryDir folder;
    const QString sample = MakeFile(folder, QStringLiteral("sample.mdb"), {}, true);
    const QString more = MakeFile(folder, QStringLiteral("more.mdb"),
                                  {QStringLiteral("insert into t_ravlen(FItemID,FName,FWJ) values(20,'φ3000',3000)"),
                                   QStringLiteral("insert into t_ravlen(FItemID,FName,FWJ) values(22,'φ3200',3200)")});
    ServerSchema schema(TestServer());
    Said said = Tool({QStringLiteral("--server"), schema.ConnectionString(), CatalogueFixture::ServerSchemaPath(),
                      CatalogueFixture::SampleReelsPath()});
    QVERIFY2(said.code == 0, qPrintable(said.text));
    const QList<QVariantList> there = ServerReels(schema);
    QCOMPARE(there.size(), 10);

    said = Tool({QStringLiteral("--server"), schema.ConnectionString(), QStringLiteral("--copy"), more});
    QVERIFY(said.code != 0);
    QCOMPARE(said.text, QStringLiteral("%1: the catalogue on the server holds 10 reels already; give --merge to add "
                                       "the file's reels to them")
                            .arg(more));
    QCOMPARE(ServerReels(schema), there);

    said = Tool({QStringLiteral("--server"), schema.ConnectionString(), QStringLiteral("--copy"), sample,
                 QStringLiteral("--merge")});
    QVERIFY(said.code != 0);
    QCOMPARE(said.text, QStringLiteral("%1: 10 of the file's keys are taken on the server already: 1, 2, 3, 4, 5, 6, "
                                       "7, 8, 9, 10")
                            .arg(sample));
    QCOMPARE(ServerReels(schema), there);

    said = Tool({QStringLiteral("--server"), schema.ConnectionString(), QStringLiteral("--merge"),
                 QStringLiteral("--copy"), more});
    QVERIFY2(said.code == 0, qPrintable(said.text));
    QCOMPARE(said.text, QStringLiteral("2 reels copied from %1; largest key 22; 0 of them with figures of a "
                                       "calculation run")
                            .arg(more));
    const QList<QVariantList> merged = ServerReels(schema);
    QCOMPARE(merged.mid(0, 10), there);
    QCOMPARE(merged.mid(10),
             (QList<QVariantList>{{20LL, "φ3000", 3000.0, QVariant(), QVariant(), QVariant(), QVariant()},
                                  {22LL, "φ3200", 3200.0, QVariant(), QVariant(), QVariant(), QVariant()}}));
    QCOMPARE(schema.Query(QStringLiteral("insert into t_ravlen(FName) values('new') returning FItemID")).values,
             QList<QVariantList>{{23LL}});
}

// A password on the command line is there for anyone who lists the
// processes: the tool refuses it before it does anything.
void TestMove::passwordRefused_data() {
    QTest::addColumn<QString>("connection"); // {server}: the test catalogue's string
    QTest::newRow("password") << "{server} password=secret";
    QTest::newRow("the TLS key's password") << "{server} sslpassword=secret";
    QTest::newRow("in a URI") << "postgresql://ravlen:secret@localhost/ravlen";
    QTest::newRow("as a URI's parameter") << "postgresql://localhost/ravlen?password=secret";
}

void TestMove::passwordRefused() {
    QFETCH(QString, connection);
    ServerSchema schema(TestServer());
    connection.replace(QStringLiteral("{server}"), schema.ConnectionString());
    const Said said = Tool({QStringLiteral("--server"), connection, CatalogueFixture::ServerSchemaPath()});
    QCOMPARE(said.code, 2);
    QCOMPARE(said.text,
             QStringLiteral("连接字符串中不得写入密码（password、sslpassword）：数据库密码请放在 ~/.pgpass 中。"));
    QCOMPARE(schema.Query(QStringLiteral("select to_regclass('t_ravlen') is null")).values, QList<QVariantList>{{"t"}});
}

// '1,200' reads as 1.2 with a decimal comma and as 1200 with a comma
// between thousands, as a spreadsheet writes it: the tool refuses to guess,
// naming the reel, the column and both readings, and copies nothing, until
// --decimal-separator says which the file uses. A text that reads one way
// only is read so without the option.
void TestMove::aCommaBetweenThousands_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator"); // empty: not given
    QTest::addColumn<QVariant>("stored");   // none: the copy stops
    QTest::addColumn<QString>("said");      // what the tool says after its first line, or its refusal
    const QString both = QStringLiteral("the reel with the key 6 holds '%1' in FKD, which reads as %2 with a decimal "
                                        "comma and as %3 with a comma between thousands; give --decimal-separator , "
                                        "or --decimal-separator . to say which the file uses");
    QTest::newRow("1,200") << "1,200"
                           << "" << QVariant() << both.arg("1,200", "1.2", "1200");
    QTest::newRow("-12,500") << "-12,500"
                             << "" << QVariant() << both.arg("-12,500", "-12.5", "-12500");
    QTest::newRow("1,200 with a decimal comma") << "1,200"
                                                << "," << QVariant(1.2) << "reel 6, FKD: '1,200' read as 1.2";
    QTest::newRow("1,200 with a decimal point") << "1,200"
                                                << "." << QVariant(1200.0) << "reel 6, FKD: '1,200' read as 1200";
    QTest::newRow("1,200,000.5 with a decimal point")
        << "1,200,000.5"
        << "." << QVariant(1200000.5) << "reel 6, FKD: '1,200,000.5' read as 1200000.5";
    QTest::newRow("0,950: no thousands") << "0,950"
                                         << "" << QVariant(0.95) << "reel 6, FKD: '0,950' read as 0.95";
    QTest::newRow("1200,500: no thousands") << "1200,500"
                                            << "" << QVariant(1200.5) << "reel 6, FKD: '1200,500' read as 1200.5";
    QTest::newRow("1,2: no thousands") << "1,2"
                                       << "" << QVariant(1.2) << "reel 6, FKD: '1,2' read as 1.2";
    QTest::newRow("1,200.5 without the option")
        << "1,200.5"
        << "" << QVariant()
        << "the reel with the key 6 holds '1,200.5' in FKD, which is no number; correct it in the file first";
}

void TestMove::aCommaBetweenThousands() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QVariant, stored);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString file = MakeFile(folder, QStringLiteral("coil.mdb"),
                                  {QStringLiteral("update t_ravlen set FKD='%1' where FItemID=6").arg(text)}, true);
    ServerSchema schema(TestServer());
    QStringList arguments{QStringLiteral("--server"), schema.ConnectionString(), CatalogueFixture::ServerSchemaPath(),
                          QStringLiteral("--copy"), file};
    if (!separator.isEmpty())
        arguments << QStringLiteral("--decimal-separator") << separator;
    const Said tool = Tool(arguments);
    if (!stored.isValid()) {
        QVERIFY(tool.code != 0);
        QCOMPARE(tool.text, file + QStringLiteral(": ") + said);
        QCOMPARE(schema.Query(QStringLiteral("select to_regclass('t_ravlen') is null")).values,
                 QList<QVariantList>{{"t"}});
        return;
    }
    QVERIFY2(tool.code == 0, qPrintable(tool.text));
    QCOMPARE(tool.text.section(u'\n', 1), QStringLiteral("1 text read as a number:\n") + said);
    QCOMPARE(schema.Query(QStringLiteral("select FKD from t_ravlen where FItemID=6")).values,
             QList<QVariantList>{{stored}});
}

// The key the server gives the next new reel follows the largest copied,
// and never goes back to one it gave before (a reel since deleted may still
// be named in the history); a file with negative keys only leaves it as it
// was.
void TestMove::theServersNextKey_data() {
    QTest::addColumn<QString>("before");   // on the server, before the file is merged in
    QTest::addColumn<QStringList>("file"); // the file's own statements (it has no reels at first)
    QTest::addColumn<qint64>("next");
    QTest::newRow("merged below keys the server gave before")
        << "insert into t_ravlen(FItemID,FName) values(3000000002,'large');"
           "select setval(pg_get_serial_sequence('t_ravlen','fitemid'),3000000005)"
        << QStringList{"insert into t_ravlen(FItemID,FName) values(20,'φ3000')",
                       "insert into t_ravlen(FItemID,FName) values(22,'φ3200')"}
        << qint64(3000000006);
    QTest::newRow("merged above the server's keys")
        << "insert into t_ravlen(FName) values('given')"
        << QStringList{"insert into t_ravlen(FItemID,FName) values(50,'φ3000')"} << qint64(51);
    QTest::newRow("negative keys only") << ""
                                        << QStringList{"insert into t_ravlen(FItemID,FName) values(-5,'a')",
                                                       "insert into t_ravlen(FItemID,FName) values(-3,'b')"}
                                        << qint64(1);
}

void TestMove::theServersNextKey() {
    QFETCH(QString, before);
    QFETCH(QStringList, file);
    QFETCH(qint64, next);
    QTemporaryDir folder;
    const QString path = MakeFile(folder, QStringLiteral("more.mdb"), file);
    ServerSchema schema(TestServer());
    schema.Exec(ReadText(CatalogueFixture::ServerSchemaPath()));
    if (!before.isEmpty())
        schema.Exec(before);
    QStringList arguments{QStringLiteral("--server"), schema.ConnectionString(), QStringLiteral("--copy"), path};
    if (!before.isEmpty())
        arguments << QStringLiteral("--merge");
    const Said said = Tool(arguments);
    QVERIFY2(said.code == 0, qPrintable(said.text));
    QCOMPARE(schema.Query(QStringLiteral("insert into t_ravlen(FName) values('new') returning FItemID")).values,
             QList<QVariantList>{{next}});
}

QTEST_MAIN(TestMove)
#include "tst_move.moc"
