// The catalogue store: the connection, the statement object, and the
// catalogue's operations, each checked against the file. Values come back as
// they are stored; no widget is linked here.

#include "ActionError.h"
#include "CableStatements.h"
#include "CatalogueFiles.h"
#include "CatalogueFixture.h"
#include "FileSnapshot.h"
#include "KeptValues.h"
#include "PinnedCableStatements.h"
#include "PinnedStatements.h"
#include "ReadOnlyFile.h"
#include "ReelStatements.h"
#include "SelectionOrder.h"
#include "ServerStatements.h"
#include "uniData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sqlite3.h>

#include <bit>
#include <utility>

namespace {

// The two reels many of these tests go by: a with a 1000 mm flange, b with
// a 1200 mm one; their keys.
std::pair<qint64, qint64> AddReelsAB(CatalogueFixture& fixture) {
    return {fixture.AddReel(QStringLiteral("a"), 1000, 500, 600, 50, 0.95),
            fixture.AddReel(QStringLiteral("b"), 1200, 600, 700, 50, 0.95)};
}

} // namespace

class TestStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (const QString why = CatalogueFixture::ServerUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void statementTexts_data();
    void statementTexts();
    void opensTheCatalogueInItsFolder_data();
    void opensTheCatalogueInItsFolder();
    void opensOnlyARealDatabase_data();
    void opensOnlyARealDatabase();
    void neverCreatesTheFile();
    void fieldsComeBackAsStored();
    void readReel();
    void missingKeyReadsAsNull();
    void boundValuesRoundTrip_data();
    void boundValuesRoundTrip();
    void updateAndDelete();
    void weightsRoundTrip();
    void olderFileGetsTheWeights_data();
    void olderFileGetsTheWeights();
    void storeFigureAndSelectByLength();
    void aRunKeepsItsFiguresExactly_data();
    void aRunKeepsItsFiguresExactly();
    void walksInTheSelectionOrder();
    void failingStatementRaisesStoreText();
    void statementsRunInOrderThroughOneObject();
    void builtStatementsKeepTheCacheBounded();
    void serverConnectionText_data();
    void serverConnectionText();
    void serverThatCannotBeReached();
    void serverRunIsOneTransaction();
    void readOnlyFileRunsInMemory();
    void serverRunAndSelectionCostTwoRoundTrips_data();
    void serverRunAndSelectionCostTwoRoundTrips();
    void serverFailureAtTheEndKeepsNothingOfTheRun();
};

// Tests of the catalogue file and its statement object only.
#define FILE_ONLY()                                                                                                    \
    do {                                                                                                               \
        if (CatalogueFixture::OnServer())                                                                              \
            QSKIP("about the catalogue file");                                                                         \
    } while (false)

// What a catalogue file made before the weights keeps, and one made after
// them, before the stock.
constexpr ReelFieldSet kWithoutStock = ReelFieldSet::All().Without({ReelField::Stock});
constexpr ReelFieldSet kWithoutWeights = kWithoutStock.Without(kWeightFields);

// What the program sends, each statement against its literal text.
void TestStore::statementTexts_data() {
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("pinned");
    const struct {
        const char* tag;
        QString sent;
        QString pinned;
    } rows[] = {
        {"S1 all reels", ReelSql::S1, Pinned::kSelectAll},
        {"S2 one reel", ReelSql::S2, Pinned::kSelectReel},
        {"S3 insert", ReelSql::S3, Pinned::kInsertReel},
        {"S4 update", ReelSql::S4, Pinned::kUpdateReel},
        {"insert without weights", ReelSql::InsertStatement(kWithoutWeights), Pinned::kInsertReelWithoutWeights},
        {"update without weights", ReelSql::UpdateStatement(kWithoutWeights), Pinned::kUpdateReelWithoutWeights},
        {"insert without stock", ReelSql::InsertStatement(kWithoutStock), Pinned::kInsertReelWithoutStock},
        {"update without stock", ReelSql::UpdateStatement(kWithoutStock), Pinned::kUpdateReelWithoutStock},
        {"the table's columns", ReelSql::kTableColumns, Pinned::kTableColumns},
        {"S5 delete", ReelSql::S5, Pinned::kDeleteReel},
        {"S6 layers", ReelSql::S6, Pinned::kStoreLayers},
        {"S7 turns", ReelSql::S7, Pinned::kStoreTurns},
        {"S8 conservative", ReelSql::S8, Pinned::kStoreConservative},
        {"S9 nested", ReelSql::S9, Pinned::kStoreNested},
        {"S10 by conservative", ReelSql::S10, Pinned::kSelectByConservative},
        {"S11 by nested", ReelSql::S11, Pinned::kSelectByNested},
        {"figure statement layers", ReelSql::StoreFigureStatement(ReelField::Layers), Pinned::kStoreLayers},
        {"figure statement turns", ReelSql::StoreFigureStatement(ReelField::Turns), Pinned::kStoreTurns},
        {"figure statement conservative", ReelSql::StoreFigureStatement(ReelField::LengthConservative),
         Pinned::kStoreConservative},
        {"figure statement nested", ReelSql::StoreFigureStatement(ReelField::LengthNested), Pinned::kStoreNested},
        {"walk conservative", ReelSql::SelectByLengthStatement(WindingKind::Conservative),
         Pinned::kSelectByConservative},
        {"walk nested", ReelSql::SelectByLengthStatement(WindingKind::Nested), Pinned::kSelectByNested},
        {"server list", QString::fromUtf8(ServerSql::kListReels), Pinned::kServerListReels},
        {"server read", QString::fromUtf8(ServerSql::kReadReel), Pinned::kServerReadReel},
        {"server run's read", QString::fromUtf8(ServerSql::kReadRunReels), Pinned::kServerReadRunReels},
        {"server figures", QString::fromUtf8(ServerSql::kStoreRunFigures), Pinned::kServerStoreRunFigures},
        {"server insert", QString::fromUtf8(ServerSql::kInsertReel), Pinned::kServerInsertReel},
        {"server update", QString::fromUtf8(ServerSql::kUpdateReel), Pinned::kServerUpdateReel},
        {"server delete", QString::fromUtf8(ServerSql::kDeleteReel), Pinned::kServerDeleteReel},
        {"server by conservative", QString::fromUtf8(ServerSql::kSelectByLengthConservative),
         Pinned::kServerSelectByConservative},
        {"server by nested", QString::fromUtf8(ServerSql::kSelectByLengthNested), Pinned::kServerSelectByNested},
        {"server time limits", QString::fromUtf8(ServerSql::kTransactionLimits), Pinned::kServerTransactionLimits},
        {"server catalogue state", QString::fromUtf8(ServerSql::kReadCatalogueState),
         Pinned::kServerReadCatalogueState},
        {"server schema version", QString::fromUtf8(ServerSql::kReadSchemaVersion), Pinned::kServerReadSchemaVersion},
        {"server access", QString::fromUtf8(ServerSql::kReadAccess), Pinned::kServerReadAccess},
        {"server change told", QString::fromUtf8(ServerSql::kNotifyChange), Pinned::kServerNotifyChange},
        {"server watch's start", QString::fromUtf8(ServerSql::kReadWatchState), Pinned::kServerReadWatchState},
        {"server history looked at", QString::fromUtf8(ServerSql::kCheckHistory), Pinned::kServerCheckHistory},
        {"server count", QString::fromUtf8(ServerSql::kCountReels), Pinned::kServerCountReels},
        {"server taken keys", QString::fromUtf8(ServerSql::kTakenKeys), Pinned::kServerTakenKeys},
        {"server copy", QString::fromUtf8(ServerSql::kCopyReels), Pinned::kServerCopyReels},
        {"server follow the largest key", QString::fromUtf8(ServerSql::kFollowLargestKey),
         Pinned::kServerFollowLargestKey},
        {"cable list", CableSql::kList, PinnedCables::kList},
        {"cable read", CableSql::kRead, PinnedCables::kRead},
        {"cable insert", CableSql::kInsert, PinnedCables::kInsert},
        {"cable update", CableSql::kUpdate, PinnedCables::kUpdate},
        {"cable delete", CableSql::kDelete, PinnedCables::kDelete},
        {"cable table there", CableSql::kTableThere, PinnedCables::kTableThere},
        {"server cable list", QString::fromLatin1(CableServerSql::kList), PinnedCables::kServerList},
        {"server cable read", QString::fromLatin1(CableServerSql::kRead), PinnedCables::kServerRead},
        {"server cable names", QString::fromLatin1(CableServerSql::kNames), PinnedCables::kServerNames},
        {"server cable insert", QString::fromLatin1(CableServerSql::kInsert), PinnedCables::kServerInsert},
        {"server cable update", QString::fromLatin1(CableServerSql::kUpdate), PinnedCables::kServerUpdate},
        {"server cable delete", QString::fromLatin1(CableServerSql::kDelete), PinnedCables::kServerDelete},
        {"server cable lock", QString::fromLatin1(CableServerSql::kLock), PinnedCables::kServerLock},
        {"server cable count", QString::fromUtf8(CableServerSql::kCountCables), PinnedCables::kServerCount},
        {"server cable copy", QString::fromUtf8(CableServerSql::kCopyCables), PinnedCables::kServerCopy},
        {"server cable copy without keys", QString::fromUtf8(CableServerSql::kCopyNewCables),
         PinnedCables::kServerCopyWithoutKeys},
        {"server cable follow the largest key", QString::fromUtf8(CableServerSql::kFollowLargestKey),
         PinnedCables::kServerFollowLargestKey},
    };
    for (const auto& row : rows)
        QTest::newRow(row.tag) << row.sent << row.pinned;
}

void TestStore::statementTexts() {
    QFETCH(QString, sent);
    QFETCH(QString, pinned);
    QCOMPARE(sent, pinned);
}

// The store finds its catalogue in the program's folder: the server that
// coil.server names, else the file coil.mdb, which it never makes.
void TestStore::opensTheCatalogueInItsFolder_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("reasonGiven");
    QTest::addColumn<bool>("catalogueAfter"); // whether anything is at coil.mdb's place afterwards
    using Outcome = CatalogueOpening::Outcome;
    QTest::newRow("the catalogue file") << "file" << int(Outcome::Opened) << false << true;
    QTest::newRow("no catalogue at all") << "none" << int(Outcome::FileMissing) << false << false;
    QTest::newRow("a folder named coil.mdb") << "folder" << int(Outcome::FileMissing) << false << true;
    QTest::newRow("a damaged file") << "damaged" << int(Outcome::FileFailed) << true << true;
    QTest::newRow("coil.server with a password") << "password" << int(Outcome::ServerFailed) << true << false;
    QTest::newRow("coil.server naming no server") << "noserver" << int(Outcome::ServerFailed) << true << false;
}

void TestStore::opensTheCatalogueInItsFolder() {
    FILE_ONLY();
    QFETCH(QString, setup);
    QFETCH(int, outcome);
    QFETCH(bool, reasonGiven);
    QFETCH(bool, catalogueAfter);
    CatalogueFixture fixture(setup == QLatin1String("file"));
    const QString server = fixture.Dir() + u'/' + CatalogueFiles::kServer;
    auto writeServerFile = [&](const QByteArray& text) {
        QFile file(server);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    if (setup == QLatin1String("folder"))
        QVERIFY(QDir(fixture.Dir()).mkdir(CatalogueFiles::kCatalogue));
    else if (setup == QLatin1String("damaged"))
        fixture.WriteRawFile("this is not a catalogue\n");
    else if (setup == QLatin1String("password"))
        writeServerFile("host=db.plant password=secret\n");
    else if (setup == QLatin1String("noserver"))
        writeServerFile("# the plant's server\nhost=/nonexistent/ravlen port=5999\n");
    TfrmData data;
    const CatalogueOpening opening = data.OpenIn(fixture.Dir());
    QCOMPARE(int(opening.outcome), outcome);
    QCOMPARE(!opening.reason.isEmpty(), reasonGiven);
    QCOMPARE(data.DbPath(), QDir::toNativeSeparators(fixture.DbPath()));
    QCOMPARE(data.OnServer(), false);
    QCOMPARE(data.CONN.IsOpen(), outcome == int(CatalogueOpening::Outcome::Opened));
    QCOMPARE(QFileInfo::exists(fixture.DbPath()), catalogueAfter); // never made
}

void TestStore::opensOnlyARealDatabase_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens");
    QTest::newRow("text file") << QByteArray("this is not a catalogue\n") << false;
    QTest::newRow("garbage") << QByteArray(4096, '\x5a') << false;
    QTest::newRow("truncated header") << QByteArray("SQLite format 3\0", 16) << false;
}

void TestStore::opensOnlyARealDatabase() {
    FILE_ONLY();
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    CatalogueFixture fixture(false);
    fixture.WriteRawFile(bytes);
    TfrmData data;
    bool opened = true;
    try {
        fixture.Open(data);
    } catch (const ActionError&) {
        opened = false;
    }
    QCOMPARE(opened, opens);
    QCOMPARE(data.CONN.IsOpen(), opens);
}

void TestStore::neverCreatesTheFile() {
    FILE_ONLY();
    CatalogueFixture fixture(false);
    TfrmData data;
    QVERIFY_THROWS_EXCEPTION(ActionError, fixture.Open(data));
    QVERIFY(!QFile::exists(fixture.DbPath()));
}

// Every column through the statement object: numbers as numbers, texts as
// texts, null as null, whatever their size; names not case-sensitive.
void TestStore::fieldsComeBackAsStored() {
    FILE_ONLY();
    CatalogueFixture fixture;
    const qint64 key = fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    fixture.Exec(QStringLiteral("update t_ravlen set FCS=0.00001, FQS=1.5e15, FQtyBS=-0.0 where FItemID=%1").arg(key));
    TfrmData data;
    fixture.Open(data);
    CatalogueQuery& q = data.Q1;
    q.Close();
    q.Clear();
    q.Add(Pinned::kSelectReel);
    q.Bind(":key", key);
    q.Open();
    QVERIFY(!q.Eof());
    QCOMPARE(q.Field("FItemID"), FieldValue(key));
    QCOMPARE(q.Field("FName"), FieldValue(QStringLiteral("φ1200")));
    QCOMPARE(q.Field("FWJ"), FieldValue(1200.0));
    QCOMPARE(q.Field("FXS"), FieldValue(0.95));
    QCOMPARE(q.Field("FModelID"), FieldValue(QStringLiteral("0")));
    QCOMPARE(q.Field("FCS"), FieldValue(0.00001));
    QCOMPARE(q.Field("FQS"), FieldValue(1.5e15));
    QCOMPARE(q.Field("FQtyBS"), FieldValue(0.0));
    QVERIFY(q.Field("FQtyQR").isNull());
    QCOMPARE(q.Field("fwj"), FieldValue(1200.0)); // names are not case-sensitive
    QVERIFY_THROWS_EXCEPTION(ActionError, q.Field("FNoSuchField"));
    q.Next();
    QVERIFY(q.Eof());
    QVERIFY(q.Field("FWJ").isNull()); // past the last row every field is null
    q.Close();
}

void TestStore::readReel() {
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ800"), 800, 400, 500, 40, 0.9);
    const qint64 key =
        fixture.AddReel(CatalogueFixture::Reel{QStringLiteral("φ1200"), 1200, QVariant(), 700, 50, 0.95});
    TfrmData data;
    fixture.Open(data);
    const ReelRecord reel = data.Store().ReadReel(QString::number(key));
    QCOMPARE(reel[ReelField::Key], FieldValue(key));
    QCOMPARE(reel[ReelField::Name], FieldValue(QStringLiteral("φ1200")));
    QCOMPARE(reel[ReelField::Flange], FieldValue(1200.0));
    QVERIFY(reel[ReelField::Barrel].isNull());
    QCOMPARE(reel[ReelField::Width], FieldValue(700.0));
    QCOMPARE(reel[ReelField::Margin], FieldValue(50.0));
    QCOMPARE(reel[ReelField::Coefficient], FieldValue(0.95));
    // only the fields asked for: those a winding needs
    ReelRecord winding = reel;
    winding[ReelField::Key] = FieldValue();
    winding[ReelField::Name] = FieldValue();
    QCOMPARE(data.Store().ReadReel(QString::number(key), kWindingFields), winding);
}

void TestStore::missingKeyReadsAsNull() {
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ800"), 800, 400, 500, 40, 0.95);
    TfrmData data;
    fixture.Open(data);
    for (const QString& key : {QStringLiteral("999"), QStringLiteral("x")})
        QCOMPARE(data.Store().ReadReel(key), ReelRecord());
}

void TestStore::boundValuesRoundTrip_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("quotes") << QStringLiteral("φ12'00 \"B\"");
    QTest::newRow("statement breaker") << QStringLiteral("x');drop table t_ravlen;--");
    QTest::newRow("backslash and percent") << QStringLiteral("C:\\reels\\50%_");
    QTest::newRow("CJK and emoji") << QStringLiteral("钢制线盘 🧵");
}

// A reel name goes in and comes back exactly as typed, whatever it holds.
void TestStore::boundValuesRoundTrip() {
    QFETCH(QString, name);
    CatalogueFixture fixture;
    TfrmData data;
    fixture.Open(data);
    data.Store().InsertReel(KeptValues(name, 1200, 600, 700, 50, 0.95));
    QList<ReelRecord> listed;
    data.Store().ListReels([&](const ReelRecord& reel) { listed << reel; });
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0][ReelField::Name], FieldValue(name));
    QCOMPARE(listed[0][ReelField::Flange], FieldValue(1200.0));
    QCOMPARE(listed[0][ReelField::Coefficient], FieldValue(0.95));
    const QVariantMap stored = fixture.ReadReel(fixture.Keys().first());
    QCOMPARE(stored.value("FName").toString(), name);
    QCOMPARE(stored.value("FModelID").toString(), QStringLiteral("0"));
    QVERIFY(stored.value("FQtyQR").isNull()); // no figures before a calculation
}

void TestStore::updateAndDelete() {
    CatalogueFixture fixture;
    const auto [a, b] = AddReelsAB(fixture);
    TfrmData data;
    fixture.Open(data);
    QVERIFY(data.Store().UpdateReel(QString::number(b), KeptValues(QStringLiteral("b2"), 1250, 650, 750, 55, 0.9)));
    QCOMPARE(fixture.ReadReel(b).value("FName").toString(), QStringLiteral("b2"));
    QCOMPARE(fixture.ReadReel(b).value("FKD").toDouble(), 750.0);
    QCOMPARE(fixture.ReadReel(a).value("FName").toString(), QStringLiteral("a"));
    data.Store().DeleteReel(QString::number(a));
    QCOMPARE(fixture.Keys(), QList<qint64>{b});
    // a reel deleted by other means: the update changes nothing and says so
    QVERIFY(!data.Store().UpdateReel(QString::number(a), KeptValues(QStringLiteral("a"), 1, 2, 3, 4, 5)));
    QCOMPARE(fixture.Keys(), QList<qint64>{b});
}

// A reel's weights and stock go in and come back as kept; an unknown one
// stays null.
void TestStore::weightsRoundTrip() {
    CatalogueFixture fixture;
    TfrmData data;
    fixture.Open(data);
    QVERIFY(data.Store().Fields() == ReelFieldSet::All());
    ReelRecord reel = KeptValues(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    reel[ReelField::Tare] = 85.5;
    reel[ReelField::Stock] = 3.0;
    data.Store().InsertReel(reel);
    const qint64 key = fixture.Keys().first();
    QCOMPARE(fixture.ReadReel(key).value("FPZ"), QVariant(85.5));
    QVERIFY(fixture.ReadReel(key).value("FZZ").isNull());
    QCOMPARE(fixture.ReadReel(key).value("FKC"), QVariant(3.0));
    QList<ReelRecord> listed;
    data.Store().ListReels([&](const ReelRecord& each) { listed << each; });
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0][ReelField::Tare], FieldValue(85.5));
    QVERIFY(listed[0][ReelField::RatedLoad].isNull());

    QCOMPARE(listed[0][ReelField::Stock], FieldValue(3.0));
    reel[ReelField::Tare] = FieldValue();
    reel[ReelField::RatedLoad] = 1300.0;
    reel[ReelField::Stock] = FieldValue();
    QVERIFY(data.Store().UpdateReel(QString::number(key), reel));
    const ReelRecord read = data.Store().ReadReel(QString::number(key), kEditorFields);
    QVERIFY(read[ReelField::Tare].isNull());
    QCOMPARE(read[ReelField::RatedLoad], FieldValue(1300.0));
    QVERIFY(read[ReelField::Stock].isNull());
    QCOMPARE(read[ReelField::Name], FieldValue(QStringLiteral("φ1200")));
}

// A catalogue file made before the weights or the stock came gets their
// columns when it is opened, in one transaction; one that may not be written
// is read as it is, without them, and stays as it was.
void TestStore::olderFileGetsTheWeights_data() {
    QTest::addColumn<bool>("beforeWeights"); // else made after the weights, before the stock
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("before the weights, writable") << true << false;
    QTest::newRow("before the weights, read-only") << true << true;
    QTest::newRow("before the stock, writable") << false << false;
    QTest::newRow("before the stock, read-only") << false << true;
}

void TestStore::olderFileGetsTheWeights() {
    FILE_ONLY();
    QFETCH(bool, beforeWeights);
    QFETCH(bool, readOnly);
    CatalogueFixture fixture;
    if (beforeWeights)
        fixture.UseTableWithoutWeights();
    else
        fixture.UseTableWithoutStock();
    const qint64 key = fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    const QStringList before = fixture.Columns();
    QVERIFY(!before.contains(QStringLiteral("fkc")));
    std::unique_ptr<ReadOnlyFile> lock;
    if (readOnly) {
        lock = std::make_unique<ReadOnlyFile>(fixture.DbPath());
        if (!lock->Works())
            QSKIP("the catalogue file cannot be made read-only here");
    }
    TfrmData data;
    fixture.Open(data);
    const ReelFieldSet missing = beforeWeights ? ReelFieldSet{ReelField::Tare, ReelField::RatedLoad, ReelField::Stock}
                                               : ReelFieldSet{ReelField::Stock};
    const ReelFieldSet kept = readOnly ? ReelFieldSet::All().Without(missing) : ReelFieldSet::All();
    QVERIFY(data.Store().Fields() == kept);
    const QStringList added = beforeWeights ? QStringList{"fpz", "fzz", "fkc"} : QStringList{"fkc"};
    QCOMPARE(fixture.Columns(), readOnly ? before : before + added);
    // its reels are read either way, their weights and stock unknown
    QList<ReelRecord> listed;
    data.Store().ListReels([&](const ReelRecord& reel) { listed << reel; });
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0][ReelField::Key], FieldValue(key));
    QVERIFY(listed[0][ReelField::Tare].isNull());
    QVERIFY(listed[0][ReelField::Stock].isNull());
    QCOMPARE(data.Store().ReadReel(QString::number(key), kRunFields)[ReelField::Flange], FieldValue(1200.0));
    if (!readOnly) { // given the columns, it keeps weights and stock
        ReelRecord reel = KeptValues(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
        reel[ReelField::RatedLoad] = 1300.0;
        reel[ReelField::Stock] = 4.0;
        QVERIFY(data.Store().UpdateReel(QString::number(key), reel));
        QCOMPARE(fixture.ReadReel(key).value("FZZ"), QVariant(1300.0));
        QCOMPARE(fixture.ReadReel(key).value("FKC"), QVariant(4.0));
    }
}

// A catalogue file this user may only read: the store says so, with the
// words for the user, and a run reads its reels in one read transaction and
// keeps its figures in memory, where a selection walks them in the file's
// order; not a statement writes, and the file stays as it was.
void TestStore::readOnlyFileRunsInMemory() {
    if (CatalogueFixture::OnServer())
        QSKIP("about the catalogue file");
    CatalogueFixture fixture;
    const auto [a, b] = AddReelsAB(fixture);
    const FileSnapshot before = FileSnapshot::Read(fixture.DbPath());
    ReadOnlyFile lock(fixture.DbPath());
    if (!lock.Works())
        QSKIP("the catalogue file cannot be made read-only here");
    TfrmData frmData;
    fixture.Open(frmData);
    CatalogueStore& data = frmData.Store();
    const CatalogueAccess access = data.Access();
    QCOMPARE(int(access.limit), int(CatalogueAccess::Limit::ReadOnlyFile));
    QVERIFY(access.ReadOnly());
    QCOMPARE(access.who, QFileInfo(fixture.DbPath()).canonicalFilePath());
    QVERIFY2(
        access.reason.startsWith(QStringLiteral("数据库文件【%1】对当前用户只读，无法保存修改。\r").arg(access.who)),
        qPrintable(access.reason));

    QStringList sent;
    data.SetTrace([&](const QString& statement) { sent << statement; });
    const QString ka = QString::number(a);
    const QString kb = QString::number(b);
    data.BeginRun({ka, kb});
    QVERIFY(data.InRun());
    QCOMPARE(data.ReadReel(kb, kWindingFields)[ReelField::Width], FieldValue(700.0));
    data.StoreFigure(ReelField::LengthNested, qint64(172), ka);
    data.StoreFigure(ReelField::LengthNested, qint64(307), kb);
    QList<qint64> walked;
    const qint64 chosen =
        data.SelectByLength(WindingKind::Nested, [&](const FieldValue& key, const FieldValue& length) {
            walked << FieldInteger(key);
            return FieldFloat(length, u'.') >= 200;
        });
    QCOMPARE(chosen, b);
    QCOMPARE(walked, (QList<qint64>{a, b}));
    QVERIFY(data.CommitRun());
    QVERIFY(!data.InRun());
    QCOMPARE(sent, (QStringList{Pinned::kFileBegin, Pinned::kSelectReel, Pinned::kFileCommit}));
    QCOMPARE(FileSnapshot::Read(fixture.DbPath()), before);
}

void TestStore::storeFigureAndSelectByLength() {
    CatalogueFixture fixture;
    const auto [a, b] = AddReelsAB(fixture);
    const qint64 c = fixture.AddReel(QStringLiteral("c"), 1600, 800, 900, 60, 0.95);
    TfrmData frmData;
    fixture.Open(frmData);
    CatalogueStore& data = frmData.Store();
    const struct {
        qint64 key;
        FieldValue conservative, nested;
    } figures[] = {{a, qint64(156), qint64(172)}, {b, qint64(277), qint64(307)}, {c, qint64(650), qint64(726)}};
    data.BeginRun({QString::number(a), QString::number(b), QString::number(c)});
    for (const auto& f : figures) {
        data.StoreFigure(ReelField::Layers, qint64(5), QString::number(f.key));
        data.StoreFigure(ReelField::Turns, qint64(14), QString::number(f.key));
        data.StoreFigure(ReelField::LengthConservative, f.conservative, QString::number(f.key));
        data.StoreFigure(ReelField::LengthNested, f.nested, QString::number(f.key));
    }
    QVERIFY(data.InRun());
    QVERIFY(data.CommitRun());
    QVERIFY(!data.InRun());
    const QVariantMap stored = fixture.ReadReel(b);
    QCOMPARE((QVariantList{stored["FCS"], stored["FQS"], stored["FQtyBS"], stored["FQtyQR"]}),
             (QVariantList{5.0, 14.0, 277.0, 307.0}));

    // the first reel by length, shortest first, that the caller takes
    QList<double> walked;
    auto atLeast = [&](double x) {
        return [&walked, x](const FieldValue&, const FieldValue& length) {
            walked << length.number();
            return length.number() >= x;
        };
    };
    QCOMPARE(data.SelectByLength(WindingKind::Nested, atLeast(300)), b);
    QCOMPARE(walked, (QList<double>{172, 307}));
    walked.clear();
    QCOMPARE(data.SelectByLength(WindingKind::Conservative, atLeast(300)), c);
    QCOMPARE(walked, (QList<double>{156, 277, 650}));
    QCOMPARE(data.SelectByLength(WindingKind::Nested, atLeast(727)), 0);
    // the taker sees each reel's key with its length
    QList<qint64> keys;
    QCOMPARE(data.SelectByLength(WindingKind::Nested,
                                 [&](const FieldValue& key, const FieldValue&) {
                                     keys << key.integer();
                                     return key.integer() == c;
                                 }),
             c);
    QCOMPARE(keys, (QList<qint64>{a, b, c}));
}

// Every figure a run stores reads back as the very same number, to the last
// bit, however it travels to the catalogue; a figure the run did not store
// keeps what the reel had.
void TestStore::aRunKeepsItsFiguresExactly_data() {
    QTest::addColumn<double>("figure");
    QTest::newRow("a sum no decimal fraction holds exactly") << 0.1 + 0.2;
    QTest::newRow("negative, with a fraction") << -2.5;
    QTest::newRow("near the top of the range") << 1.7976931348623157e308;
    QTest::newRow("the smallest above zero") << 4.9406564584124654e-324;
    QTest::newRow("seventeen significant digits") << 123456.78901234567;
}

void TestStore::aRunKeepsItsFiguresExactly() {
    QFETCH(double, figure);
    CatalogueFixture fixture;
    const auto [a, b] = AddReelsAB(fixture);
    fixture.Exec(QStringLiteral("update t_ravlen set FQS=14 where FItemID=%1").arg(a));
    TfrmData frmData;
    fixture.Open(frmData);
    CatalogueStore& data = frmData.Store();
    data.BeginRun({QString::number(a), QString::number(b)});
    data.StoreFigure(ReelField::Layers, figure, QString::number(a));
    data.StoreFigure(ReelField::LengthConservative, -figure, QString::number(a));
    data.StoreFigure(ReelField::LengthNested, figure, QString::number(b));
    QVERIFY(data.CommitRun());
    auto bits = [](const QVariant& value) { return std::bit_cast<quint64>(value.toDouble()); };
    const QVariantMap first = fixture.ReadReel(a);
    QCOMPARE(bits(first["FCS"]), std::bit_cast<quint64>(figure));
    QCOMPARE(bits(first["FQtyBS"]), std::bit_cast<quint64>(-figure));
    QCOMPARE(first["FQS"].toDouble(), 14.0);
    QVERIFY(first["FQtyQR"].isNull());
    const QVariantMap second = fixture.ReadReel(b);
    QCOMPARE(bits(second["FQtyQR"]), std::bit_cast<quint64>(figure));
    QVERIFY(second["FCS"].isNull());
}

// A selection walks the reels in one order (SelectionOrder.h): without a
// length first, then shortest first, ties by the smallest key, whatever order
// the store keeps them in. The statements of both stores walk so, and so does
// a server among the reels of a run, by the run's own figures.
void TestStore::walksInTheSelectionOrder() {
    CatalogueFixture fixture;
    // key, conservative, nested; null: none stored
    const struct {
        int key;
        QVariant conservative;
        QVariant nested;
    } reels[] = {{7, 277, 307}, {3, 277, 307},       {1, 156, 172}, {9, QVariant(), QVariant()},
                 {5, 277, 307}, {4, 20, QVariant()}, {8, -5, -5},   {2, 1e6, 1e6},
                 {6, 277, 1e-3}};
    auto literal = [](const QVariant& value) { return value.isNull() ? QStringLiteral("null") : value.toString(); };
    for (const auto& reel : reels)
        fixture.Exec(QStringLiteral("insert into t_ravlen(FItemID,FName,FQtyBS,FQtyQR) values(%1,'r',%2,%3)")
                         .arg(reel.key)
                         .arg(literal(reel.conservative), literal(reel.nested)));
    auto expected = [&](auto lengthOf) {
        std::vector<SelectionPlace> places;
        for (const auto& reel : reels) {
            const QVariant length = lengthOf(reel);
            places.push_back({reel.key, length.isNull() ? std::nullopt : std::optional<double>(length.toDouble())});
        }
        std::sort(places.begin(), places.end(), ComesFirst);
        QList<qint64> keys;
        for (const SelectionPlace& place : places)
            keys << place.key;
        return keys;
    };
    TfrmData data;
    fixture.Open(data);
    CatalogueStore& store = data.Store();
    auto walk = [&](WindingKind winding) {
        QList<qint64> walked;
        const qint64 chosen = store.SelectByLength(winding, [&](const FieldValue& key, const FieldValue&) {
            walked << FieldInteger(key);
            return false;
        });
        return chosen == 0 ? walked : QList<qint64>();
    };
    QCOMPARE(walk(WindingKind::Conservative), expected([](const auto& reel) { return reel.conservative; }));
    QCOMPARE(walk(WindingKind::Nested), expected([](const auto& reel) { return reel.nested; }));

    // inside a run, by the run's own figures: ties, and a reel longer now
    QStringList keys;
    for (const auto& reel : reels)
        keys << QString::number(reel.key);
    store.BeginRun(keys);
    QMap<int, double> figures{{7, 195}, {3, 195}, {1, 400}, {9, 195}, {5, 195}, {4, 12}, {8, 195}, {2, 0}, {6, 400}};
    for (auto at = figures.cbegin(); at != figures.cend(); ++at)
        store.StoreFigure(ReelField::LengthNested, at.value(), QString::number(at.key()));
    QCOMPARE(walk(WindingKind::Nested), expected([&](const auto& reel) { return QVariant(figures[reel.key]); }));
    QVERIFY(store.CommitRun());
}

void TestStore::failingStatementRaisesStoreText() {
    CatalogueFixture fixture;
    TfrmData data;
    fixture.Open(data);
    fixture.Exec(QStringLiteral("drop table t_ravlen"));
    try {
        data.Store().ListReels([](const ReelRecord&) {});
        QFAIL("the table is gone");
    } catch (const ActionError& error) {
        QCOMPARE(error.text(), fixture.MissingTableText());
    }
}

void TestStore::statementsRunInOrderThroughOneObject() {
    FILE_ONLY();
    CatalogueFixture fixture;
    const qint64 first = fixture.AddReel(QStringLiteral("a"), 1, 2, 3, 4, 5);
    fixture.AddReel(QStringLiteral("b"), 6, 7, 8, 9, 10);
    TfrmData data;
    fixture.Open(data);
    QStringList trace;
    data.Q1.SetTrace([&](const QString& text) { trace << text; });
    for (int round = 0; round < 3; ++round) { // the same statement text again and again
        QCOMPARE(data.Store().ReadReel(QString::number(first))[ReelField::Name], FieldValue(QStringLiteral("a")));
        int rows = 0;
        data.Store().ListReels([&](const ReelRecord&) { ++rows; });
        QCOMPARE(rows, 2);
    }
    const QStringList round{Pinned::kSelectReel, Pinned::kSelectAll};
    QCOMPARE(trace, round + round + round);
}

// A caller that builds each statement's text afresh (a different key pasted
// in every time) must not make the store keep every text it ever saw.
void TestStore::builtStatementsKeepTheCacheBounded() {
    FILE_ONLY();
    CatalogueFixture fixture;
    const qint64 key = fixture.AddReel(QStringLiteral("a"), 1, 2, 3, 4, 5);
    TfrmData data;
    fixture.Open(data);
    CatalogueQuery& q = data.Q1;
    auto preparedOnTheConnection = [&] {
        int count = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(data.CONN.Handle(), nullptr); s;
             s = sqlite3_next_stmt(data.CONN.Handle(), s))
            ++count;
        return count;
    };
    for (int i = 0; i < 5000; ++i) {
        q.Close();
        q.Clear();
        q.Add(QStringLiteral("select FName from t_ravlen where FItemID=%1 or FItemID=%2").arg(key).arg(-i));
        q.Open();
        QCOMPARE(q.Field("FName"), FieldValue(QStringLiteral("a")));
        q.Close();
    }
    QVERIFY2(preparedOnTheConnection() <= 64, qPrintable(QString::number(preparedOnTheConnection())));
    // the program's own statements still run, and run as before
    QCOMPARE(data.Store().ReadReel(QString::number(key))[ReelField::Name], FieldValue(QStringLiteral("a")));
}

// What coil.server may say: a libpq connection string in either of libpq's
// forms, never a password, in whatever form.
void TestStore::serverConnectionText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("host and database") << "host=db.plant dbname=ravlen user=ravlen" << true;
    QTest::newRow("service") << "service=ravlen" << true;
    QTest::newRow("blanks around") << "  host=h  \n" << true;
    QTest::newRow("URI") << "postgresql:///ravlen?host=/var/run/postgresql&port=5455&user=ravlen" << true;
    QTest::newRow("URI with the socket as host") << "postgresql://ravlen@%2Fvar%2Frun%2Fpostgresql:5455/ravlen" << true;
    QTest::newRow("TLS") << "host=db.plant sslmode=verify-full sslrootcert=/etc/ravlen/root.crt" << true;
    QTest::newRow("a password") << "host=h password=secret" << false;
    QTest::newRow("an empty password") << "host=h password=" << false;
    QTest::newRow("the TLS key's password") << "host=h sslkey=k.key sslpassword=secret" << false;
    QTest::newRow("a password in a URI") << "postgresql://ravlen:secret@db.plant/ravlen" << false;
    QTest::newRow("a password as a URI's parameter") << "postgresql://db.plant/ravlen?password=secret" << false;
    QTest::newRow("the TLS key's password in a URI") << "postgresql://db.plant/ravlen?sslpassword=secret" << false;
    QTest::newRow("not a connection string") << "host=h nonsense" << false;
    QTest::newRow("a bare word") << "ravlen" << false;
}

void TestStore::serverConnectionText() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    try {
        const ServerSettings settings = ServerSettings::FromText(text);
        QVERIFY2(accepted, "refused");
        // the plant's text goes whole to libpq, which reads it
        QCOMPARE(settings.Value("dbname"), text.trimmed().toUtf8());
    } catch (const ActionError& error) {
        QVERIFY2(!accepted, qPrintable(error.text()));
        QVERIFY(!error.text().isEmpty());
        QVERIFY2(!error.text().contains(QStringLiteral("secret")), qPrintable(error.text()));
    }
}

// The server's own reason, for the start-up's notice.
void TestStore::serverThatCannotBeReached() {
    TfrmData data;
    try {
        data.OpenServer(ServerSettings::FromText(QStringLiteral("host=/nonexistent/ravlen port=5999")));
        QFAIL("there is no server");
    } catch (const ActionError& error) {
        QVERIFY2(error.text().contains(QStringLiteral("/nonexistent/ravlen")), qPrintable(error.text()));
    }
    QVERIFY(!data.OnServer());
}

// Nothing of a run is seen by anyone else before it ends, and all of it after.
void TestStore::serverRunIsOneTransaction() {
    if (!CatalogueFixture::OnServer())
        QSKIP("about a catalogue server");
    CatalogueFixture fixture;
    const auto [a, b] = AddReelsAB(fixture);
    TfrmData frmData;
    fixture.Open(frmData);
    CatalogueStore& data = frmData.Store();
    data.BeginRun({QString::number(a), QString::number(b)});
    QCOMPARE(data.ReadReel(QString::number(b))[ReelField::Flange], FieldValue(1200.0));
    data.StoreFigure(ReelField::Layers, qint64(6), QString::number(b));
    data.StoreFigure(ReelField::LengthNested, qint64(307), QString::number(b));
    QVERIFY(fixture.ReadReel(b).value("FCS").isNull());
    // the selection goes by the run's own figures
    QCOMPARE(data.SelectByLength(WindingKind::Nested,
                                 [](const FieldValue&, const FieldValue& length) { return !length.isNull(); }),
             b);
    QVERIFY(fixture.ReadReel(b).value("FQtyQR").isNull());
    QVERIFY(data.CommitRun());
    QCOMPARE(fixture.ReadReel(b).value("FCS"), QVariant(6.0));
    QCOMPARE(fixture.ReadReel(b).value("FQtyQR"), QVariant(307.0));
    QVERIFY(fixture.ReadReel(b).value("FQS").isNull()); // a figure the run did not store stays as it was
    QVERIFY(fixture.ReadReel(a).value("FCS").isNull());
}

// Over a site link the round trips decide how long a click takes: a run
// costs two (its start with the read and lock of its reels; its figures with
// the commit), and a selection in it chooses by the figures the run holds,
// without a round trip of its own and without reading the catalogue.
void TestStore::serverRunAndSelectionCostTwoRoundTrips_data() {
    QTest::addColumn<int>("reels");
    QTest::addColumn<bool>("selection");
    for (int reels : {1, 300, 3000}) {
        QTest::addRow("run, %d reels", reels) << reels << false;
        QTest::addRow("selection, %d reels", reels) << reels << true;
    }
}

void TestStore::serverRunAndSelectionCostTwoRoundTrips() {
    if (!CatalogueFixture::OnServer())
        QSKIP("about a catalogue server");
    QFETCH(int, reels);
    QFETCH(bool, selection);
    CatalogueFixture fixture;
    fixture.Exec(QStringLiteral("insert into t_ravlen(FName,FWJ,FNJ,FKD,FYL,FXS) "
                                "select 'r'||g,1000+g,500,600,50,0.95 from generate_series(1,%1) g")
                     .arg(reels));
    // a reel outside the run, holding more than any: never chosen
    const qint64 outside = fixture.AddReel(QStringLiteral("outside"), 3000, 500, 600, 50, 0.95);
    fixture.Exec(QStringLiteral("update t_ravlen set FQtyQR=999999 where FItemID=%1").arg(outside));
    QStringList keys;
    for (qint64 key : fixture.Keys()) {
        if (key != outside)
            keys << QString::number(key);
    }
    TfrmData frmData;
    fixture.Open(frmData);
    CatalogueStore& data = frmData.Store();
    const long long before = frmData.Server().RoundTrips();
    data.BeginRun(keys);
    // the run's lengths fall with the key: the last reel holds the least
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QCOMPARE(data.ReadReel(keys[i])[ReelField::Name].isNull(), false);
        for (ReelField figure : {ReelField::Layers, ReelField::Turns, ReelField::LengthConservative})
            data.StoreFigure(figure, qint64(7), keys[i]);
        data.StoreFigure(ReelField::LengthNested, qint64(100000 - i), keys[i]);
    }
    if (selection) {
        // walked from the last reel up: the shortest that holds 100000 - 2
        // is the third
        const qint64 wanted = keys.size() >= 3 ? keys[2].toLongLong() : keys.first().toLongLong();
        const double length = keys.size() >= 3 ? 100000 - 2 : 100000;
        QCOMPARE(
            data.SelectByLength(WindingKind::Nested,
                                [&](const FieldValue&, const FieldValue& held) { return held.number() >= length; }),
            wanted);
    }
    QVERIFY(data.CommitRun());
    QCOMPARE(frmData.Server().RoundTrips() - before, 2);
    QCOMPARE(fixture.ReadReel(keys.last().toLongLong()).value("FQtyBS"), QVariant(7.0));
    QCOMPARE(fixture.ReadReel(keys.first().toLongLong()).value("FQtyQR"), QVariant(100000.0));
}

// The figures and the commit go together: when the server refuses the
// figures, the user reads the server's own words, nothing of the run is
// written, and the next run goes on the same connection as if nothing had
// happened.
void TestStore::serverFailureAtTheEndKeepsNothingOfTheRun() {
    if (!CatalogueFixture::OnServer())
        QSKIP("about a catalogue server");
    CatalogueFixture fixture;
    const auto [a, b] = AddReelsAB(fixture);
    fixture.Exec(QStringLiteral("create function refuse_figures() returns trigger language plpgsql as "
                                "$$begin raise exception 'figures refused by the plant'; end$$"));
    fixture.Exec(QStringLiteral("create trigger refuse_figures before update on t_ravlen for each row "
                                "when (new.FItemID = %1) execute function refuse_figures()")
                     .arg(b));
    TfrmData frmData;
    fixture.Open(frmData);
    CatalogueStore& data = frmData.Store();
    const int reconnects = frmData.Server().Reconnects();
    auto run = [&] {
        data.BeginRun({QString::number(a), QString::number(b)});
        for (qint64 key : {a, b})
            data.StoreFigure(ReelField::Layers, qint64(6), QString::number(key));
        return data.CommitRun();
    };
    try {
        run();
        QFAIL("the server refuses the figures");
    } catch (const ActionError& error) {
        QVERIFY2(error.text().contains(QStringLiteral("figures refused by the plant")), qPrintable(error.text()));
    }
    QVERIFY(!data.InRun());
    QVERIFY(fixture.ReadReel(a).value("FCS").isNull()); // a's figure went with b's
    fixture.Exec(QStringLiteral("drop trigger refuse_figures on t_ravlen"));
    QVERIFY(run());
    QCOMPARE(fixture.ReadReel(a).value("FCS"), QVariant(6.0));
    QCOMPARE(fixture.ReadReel(b).value("FCS"), QVariant(6.0));
    QCOMPARE(frmData.Server().Reconnects(), reconnects);
}

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
