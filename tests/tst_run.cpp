// A calculation run and the choice of a reel, without any window: the
// statements a run sends and their order, what stays of a run that fails,
// and which reels compete in a choice.

#include "ActionError.h"
#include "CalculationRun.h"
#include "CatalogueFixture.h"
#include "KeptValues.h"
#include "PinnedStatements.h"
#include "ReelSelection.h"
#include "ReelWeighing.h"
#include "uniData.h"

#include <QTest>

#include <map>

namespace {

// The catalogue of a fixture, opened where this run keeps it.
QVariantList StoredFigures(CatalogueFixture& fixture, qint64 key) {
    const QVariantMap row = fixture.ReadReel(key);
    return {row.value("FCS"), row.value("FQS"), row.value("FQtyBS"), row.value("FQtyQR")};
}

// φ1400, φ1200, φ1600 and φ1000, in that order of keys; nested for 40 mm
// 441 m, 307 m, 726 m and 172 m, barrels 710, 600, 800 and 500 mm.
const QStringList kFourReels{"φ1400", "φ1200", "φ1600", "φ1000"};

QList<qint64> AddFourReels(CatalogueFixture& fixture) {
    return {fixture.AddReel(QStringLiteral("φ1400"), 1400, 710, 750, 60, 0.95),
            fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95),
            fixture.AddReel(QStringLiteral("φ1600"), 1600, 800, 900, 60, 0.95),
            fixture.AddReel(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95)};
}

// The four, rated to carry 1900, 600 and 2800 kg, the last's rating unknown.
QList<qint64> AddFourRatedReels(CatalogueFixture& fixture) {
    const QList<qint64> keys = AddFourReels(fixture);
    const double rated[] = {1900, 600, 2800};
    for (int i = 0; i < 3; ++i)
        fixture.Exec(QStringLiteral("update t_ravlen set FZZ=%1 where FItemID=%2").arg(rated[i]).arg(keys[i]));
    return keys;
}

// The name of the reel of the four chosen, or nothing.
QString ChosenOfFour(const ReelChoice& choice, const QList<qint64>& keys) {
    return choice.key == 0 ? QString() : kFourReels.value(int(keys.indexOf(choice.key)), QStringLiteral("?"));
}

std::vector<ListedReel> Listed(const QList<qint64>& keys) {
    std::vector<ListedReel> reels;
    int row = 0;
    for (qint64 key : keys)
        reels.push_back({++row, QString::number(key)});
    return reels;
}

// A run over the reels for a 40 mm cable and the nested choice for `length`,
// the rated load checked for a cable of kgPerKm (-1: not checked), the
// bending rule of `bending` (-1: not checked), with `spare` per cent.
std::optional<ReelChoice> ChooseNested(CatalogueFixture& fixture, const QList<qint64>& keys, const QString& length,
                                       double kgPerKm, int bending, double spare = 0) {
    TfrmData data;
    fixture.Open(data);
    CalculationRun run(data.Store(), QStringLiteral("40"), u'.');
    run.Wind(Listed(keys));
    ReelSelection selection(data.Store(), run, WindingKind::Nested);
    if (kgPerKm >= 0)
        selection.KeepToRatedLoad(kgPerKm);
    if (bending >= 0)
        selection.KeepToBendingRule(CableKind(bending));
    selection.KeepSpare(spare);
    return selection.ChooseAndFinish(length);
}

// The figures a run holds, as "row:figure=text".
QStringList Texts(const std::vector<RunFigure>& figures) {
    QStringList texts;
    for (const RunFigure& figure : figures)
        texts << QStringLiteral("%1:%2=%3").arg(figure.row).arg(FieldName(figure.figure)).arg(figure.text);
    return texts;
}

// A store that plays a catalogue and fails where it is told to: reading or
// storing a figure for one key, or keeping the run.
class ScriptedStore : public CatalogueStore {
public:
    enum class Keep { Commits, Undone, Fails };
    std::map<qint64, ReelRecord> reels;
    qint64 failReadOf = 0;                    // reading this reel fails
    ReelField failStoreOf = ReelField::Count; // storing this figure of failReadOf... of failStoreKey fails
    qint64 failStoreKey = 0;
    bool undoOnFailure = false; // the store undoes the run itself when a statement fails
    Keep keep = Keep::Commits;
    QStringList log;

    void ListReels(const std::function<void(const ReelRecord&)>&) override {}
    ReelRecord ReadReel(const QString& key, ReelFieldSet) override {
        log << "read " + key;
        if (key.toLongLong() == failReadOf)
            Fail("read failed");
        const auto found = reels.find(key.toLongLong());
        return found == reels.end() ? ReelRecord() : found->second;
    }
    void StoreFigure(ReelField figure, const FieldValue& value, const QString& key) override {
        if (key.toLongLong() == failStoreKey && figure == failStoreOf)
            Fail("store failed");
        log << QStringLiteral("store %1 %2=%3").arg(key, FieldName(figure)).arg(value.integer());
    }
    qint64 SelectByLength(WindingKind, const ReelTaker&) override { return 0; }
    void InsertReel(const ReelRecord&) override {}
    bool UpdateReel(const QString&, const ReelRecord&) override { return false; }
    void DeleteReel(const QString&) override {}
    int StoreReels(const QList<ReelRecord>&, const QList<ChangedReel>&) override { return 0; }
    void BeginRun(const QStringList& keys) override {
        log << "begin " + keys.join(u',');
        inRun = true;
    }
    bool CommitRun() override {
        switch (keep) {
        case Keep::Commits:
            log << "commit";
            inRun = false;
            return true;
        case Keep::Undone:
            inRun = false;
            return false;
        case Keep::Fails:
            inRun = false;
            throw ActionError(QStringLiteral("disk I/O error"));
        }
        return false;
    }
    bool InRun() const override { return inRun; }
    void SetTrace(Trace) override {}
    ReelFieldSet Fields() const override { return ReelFieldSet::All(); }

    bool inRun = false;

private:
    [[noreturn]] void Fail(const char* what) {
        if (undoOnFailure)
            inRun = false;
        throw ActionError(QString::fromLatin1(what));
    }
};

} // namespace

class TestRun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (const QString why = CatalogueFixture::ServerUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void statementsOfARun();
    void nothingListedSendsNothing();
    void eachRoutineStoresItsFigure_data();
    void eachRoutineStoresItsFigure();
    void aReelReadAgainIsWoundFromWhatItReads();
    void whatStaysOfAFailedRun_data();
    void whatStaysOfAFailedRun();
    void choice_data();
    void choice();
    void choiceThatFailsFinishesTheRun();
    void choiceByRatedLoad_data();
    void choiceByRatedLoad();
    void choiceByStock_data();
    void choiceByStock();
    void whyNoneIsChosen_data();
    void whyNoneIsChosen();
    void weighing_data();
    void weighing();
    void nextCandidates_data();
    void nextCandidates();
    void splitLength_data();
    void splitLength();
};

// The file gets the same statements per reel as ever, in one transaction;
// the server the same few statements for any number of reels.
void TestRun::statementsOfARun() {
    CatalogueFixture fixture;
    const qint64 a = fixture.AddReel(QStringLiteral("a"), 1200, 600, 700, 50, 0.95);
    const qint64 b = fixture.AddReel(QStringLiteral("b"), 1000, 500, 600, 50, 0.95);
    TfrmData data;
    fixture.Open(data);
    QStringList trace;
    data.Store().SetTrace([&](const QString& statement) { trace << statement; });
    CalculationRun run(data.Store(), QStringLiteral("40"), u'.');
    run.Wind(Listed({a, b}));
    QVERIFY(run.Finish());
    if (CatalogueFixture::OnServer())
        QCOMPARE(trace,
                 (QStringList{Pinned::kServerBegin, Pinned::kServerTransactionLimits, Pinned::kServerReadRunReels,
                              Pinned::kServerStoreRunFigures, Pinned::kServerCommit}));
    else
        QCOMPARE(trace, QStringList{Pinned::kFileBegin} + Pinned::FileStatementsPerReel() +
                            Pinned::FileStatementsPerReel() + QStringList{Pinned::kFileCommit});
    QCOMPARE(StoredFigures(fixture, a), (QVariantList{6.0, 16.0, 277.0, 307.0}));
    QCOMPARE(StoredFigures(fixture, b), (QVariantList{5.0, 14.0, 156.0, 172.0}));
    QCOMPARE(Texts(run.Figures()), (QStringList{"1:FCS=6", "1:FQS=16", "1:FQtyBS=277", "1:FQtyQR=307", "2:FCS=5",
                                                "2:FQS=14", "2:FQtyBS=156", "2:FQtyQR=172"}));
    QCOMPARE(run.Wound().size(), size_t(2));
    QCOMPARE(run.Wound()[1].key, b);
    QCOMPARE(run.Wound()[1].reel, (ReelDimensions{1000, 500, 600, 50, 0.95}));
    QVERIFY(run.Complete());
    QCOMPARE(run.Diameter(), std::optional<double>(40.0));
}

void TestRun::nothingListedSendsNothing() {
    CatalogueFixture fixture;
    TfrmData data;
    fixture.Open(data);
    QStringList trace;
    data.Store().SetTrace([&](const QString& statement) { trace << statement; });
    CalculationRun run(data.Store(), QStringLiteral("40"), u'.');
    run.Wind({});
    QVERIFY(run.Finish());
    QVERIFY(trace.isEmpty());
    QVERIFY(run.Figures().empty());
    QVERIFY(run.Complete());
}

// Each routine reads the reel afresh, stores its own figure and returns its
// text; the nested one works out and stores the layers and conservative
// length again first, in a run or outside one. (A server answers the reads
// and takes the figures of a run from what it holds: that is the store's
// affair, and its own tests count its round trips.)
void TestRun::eachRoutineStoresItsFigure_data() {
    QTest::addColumn<bool>("inRun");
    QTest::addColumn<QStringList>("log");
    const QStringList afresh{"read 7",
                             "store 7 FCS=6",
                             "read 7",
                             "store 7 FQS=16",
                             "read 7",
                             "store 7 FQtyBS=277",
                             "read 7",
                             "store 7 FCS=6",
                             "read 7",
                             "store 7 FQtyBS=277",
                             "store 7 FQtyQR=307"};
    QTest::newRow("outside a run") << false << afresh;
    QTest::newRow("in a run") << true << QStringList{"begin 7"} + afresh;
}

void TestRun::eachRoutineStoresItsFigure() {
    QFETCH(bool, inRun);
    QFETCH(QStringList, log);
    ScriptedStore store;
    store.reels[7] = KeptValues(QStringLiteral("r"), 1200, 600, 700, 50, 0.95);
    if (inRun)
        store.BeginRun({QStringLiteral("7")});
    CalculationRun run(store, QStringLiteral(" 40 "), u'.');
    QCOMPARE(run.CalcLayers(QStringLiteral("7")), QStringLiteral("6"));
    QCOMPARE(run.CalcTurns(QStringLiteral("7")), QStringLiteral("16"));
    QCOMPARE(run.CalcLengthConservative(QStringLiteral("7")), QStringLiteral("277"));
    QCOMPARE(run.CalcLengthNested(QStringLiteral("7")), QStringLiteral("307"));
    QCOMPARE(store.log, log);
}

// The nested length reads the reel again. Where it reads other values than
// before (another program changed the reel in between), its figures are
// those of the values it read, as a run on the changed reel alone gives them.
void TestRun::aReelReadAgainIsWoundFromWhatItReads() {
    ScriptedStore store;
    store.reels[7] = KeptValues(QStringLiteral("r"), 1200, 600, 700, 50, 0.95);
    CalculationRun run(store, QStringLiteral("40"), u'.');
    QCOMPARE(run.CalcLayers(QStringLiteral("7")), QStringLiteral("6"));
    QCOMPARE(run.CalcLengthConservative(QStringLiteral("7")), QStringLiteral("277"));
    store.reels[7] = KeptValues(QStringLiteral("r"), 1600, 600, 700, 50, 0.95);
    store.log.clear();

    ScriptedStore changed;
    changed.reels[7] = store.reels[7];
    CalculationRun alone(changed, QStringLiteral("40"), u'.');
    const QString nested = run.CalcLengthNested(QStringLiteral("7"));
    QCOMPARE(nested, alone.CalcLengthNested(QStringLiteral("7")));
    QVERIFY(nested != QStringLiteral("307"));
    QCOMPARE(store.log, changed.log); // the same layers and conservative length stored again
}

// A run over three reels that fails at the second: the first keeps its
// figures, the second what it stored before the failure, when the store
// keeps them; the third is never touched.
void TestRun::whatStaysOfAFailedRun_data() {
    QTest::addColumn<QString>("failure"); // "read": reading reel 2 fails; "store": storing its turns fails
    QTest::addColumn<bool>("undoOnFailure");
    QTest::addColumn<int>("keep");
    QTest::addColumn<QStringList>("reports"); // first failure first
    QTest::addColumn<QStringList>("kept");
    const QStringList first{"1:FCS=6", "1:FQS=16", "1:FQtyBS=277", "1:FQtyQR=307"};
    using Keep = ScriptedStore::Keep;
    QTest::newRow("read fails, the rest kept")
        << "read" << false << int(Keep::Commits) << QStringList{"read failed"} << first;
    QTest::newRow("storing fails part-way through a reel")
        << "store" << false << int(Keep::Commits) << QStringList{"store failed"} << first + QStringList{"2:FCS=5"};
    QTest::newRow("the store undid the run itself")
        << "read" << true << int(Keep::Commits) << QStringList{"read failed"} << QStringList();
    QTest::newRow("the store cannot keep it")
        << "read" << false << int(Keep::Undone) << QStringList{"read failed"} << QStringList();
    QTest::newRow("keeping fails as well")
        << "read" << false << int(Keep::Fails) << QStringList{"read failed", "disk I/O error"} << QStringList();
}

void TestRun::whatStaysOfAFailedRun() {
    QFETCH(QString, failure);
    QFETCH(bool, undoOnFailure);
    QFETCH(int, keep);
    QFETCH(QStringList, reports);
    QFETCH(QStringList, kept);
    ScriptedStore store;
    store.reels[1] = KeptValues(QStringLiteral("r"), 1200, 600, 700, 50, 0.95);
    store.reels[2] = KeptValues(QStringLiteral("r"), 1000, 500, 600, 50, 0.95);
    store.reels[3] = KeptValues(QStringLiteral("r"), 1600, 800, 900, 60, 0.95);
    if (failure == QLatin1String("read")) {
        store.failReadOf = 2;
    } else {
        store.failStoreKey = 2;
        store.failStoreOf = ReelField::Turns;
    }
    store.undoOnFailure = undoOnFailure;
    store.keep = ScriptedStore::Keep(keep);
    CalculationRun run(store, QStringLiteral("40"), u'.');
    QStringList reported;
    try {
        run.Wind(Listed({1, 2, 3}));
        QFAIL("the run did not fail");
    } catch (const TwofoldError& error) {
        reported << error.first() << error.text();
    } catch (const ActionError& error) {
        reported << error.text();
    }
    QCOMPARE(reported, reports);
    QCOMPARE(Texts(run.Figures()), kept);
    QVERIFY(!run.Complete());
    QVERIFY(run.Wound().empty());
    QVERIFY(!store.InRun());
    QVERIFY(store.log.filter(QStringLiteral(" 3")).isEmpty()); // the reel below was never read nor stored
}

// Which reel a selection takes: the smallest stored length of the winding
// that holds the cable, among the reels the run wound and that pass the
// filters, by the run's own figures.
void TestRun::choice_data() {
    QTest::addColumn<QString>("length");
    QTest::addColumn<int>("winding");
    QTest::addColumn<int>("bending");    // the kind of cable whose bending rule is checked; -1: none
    QTest::addColumn<QString>("chosen"); // the reel's name, empty for none
    // For 40 mm: φ1400 396 / 441, φ1200 277 / 307, φ1600 650 / 726, φ1000 156 / 172 (conservative / nested)
    const int nested = int(WindingKind::Nested);
    const int conservative = int(WindingKind::Conservative);
    const int none = -1;
    // barrels: φ1400 710, φ1200 600, φ1600 800, φ1000 500
    const int above600 = int(CableKind::SingleCoreUnarmoured); // 15 × 40 mm
    const int above800 = int(CableKind::SingleCoreArmoured);   // 20 × 40 mm
    QTest::newRow("nested, equal length counts") << "307" << nested << none << "φ1200";
    QTest::newRow("nested, just above") << "308" << nested << none << "φ1400";
    QTest::newRow("conservative") << "300" << conservative << none << "φ1400";
    QTest::newRow("nothing holds it") << "727" << nested << none << "";
    QTest::newRow("a length of 0: the shortest") << "0" << nested << none << "φ1000";
    QTest::newRow("bending rule passes over the small barrels") << "150" << nested << above600 << "φ1400";
    QTest::newRow("bending rule: a barrel of exactly the least fails") << "300" << nested << above600 << "φ1400";
    QTest::newRow("bending rule leaves none") << "100" << nested << above800 << "";
    QTest::newRow("never the reel the run did not wind") << "1000" << nested << none << "";
}

void TestRun::choice() {
    QFETCH(QString, length);
    QFETCH(int, winding);
    QFETCH(int, bending);
    QFETCH(QString, chosen);
    CatalogueFixture fixture;
    const QList<qint64> keys = AddFourReels(fixture);
    // one more, not listed: it holds anything, by a length stored for another cable
    const qint64 notListed = fixture.AddReel(QStringLiteral("not listed"), 3000, 800, 900, 60, 0.95);
    fixture.Exec(QStringLiteral("update t_ravlen set FQtyBS=99999, FQtyQR=99999 where FItemID=%1").arg(notListed));
    TfrmData data;
    fixture.Open(data);
    CalculationRun run(data.Store(), QStringLiteral("40"), u'.');
    run.Wind(Listed(keys));
    ReelSelection selection(data.Store(), run, WindingKind(winding));
    if (bending >= 0)
        selection.KeepToBendingRule(CableKind(bending));
    const std::optional<ReelChoice> choice = selection.ChooseAndFinish(length);
    QVERIFY(choice.has_value());
    QCOMPARE(ChosenOfFour(*choice, keys), chosen);
    QVERIFY(run.Complete());
    QCOMPARE(StoredFigures(fixture, keys[1]), (QVariantList{6.0, 16.0, 277.0, 307.0}));
    QCOMPARE(fixture.ReadReel(notListed).value("FQtyQR"), QVariant(99999.0));
}

// A length beyond the double range: the run is finished first, so its
// figures stay, and the failure goes on.
void TestRun::choiceThatFailsFinishesTheRun() {
    CatalogueFixture fixture;
    const qint64 key = fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    TfrmData data;
    fixture.Open(data);
    CalculationRun run(data.Store(), QStringLiteral("40"), u'.');
    run.Wind(Listed({key}));
    ReelSelection selection(data.Store(), run, WindingKind::Nested);
    QVERIFY_THROWS_EXCEPTION(ActionError, selection.ChooseAndFinish(QStringLiteral("1e400")));
    QVERIFY(run.Complete());
    QVERIFY(!data.Store().InRun());
    QCOMPARE(StoredFigures(fixture, key), (QVariantList{6.0, 16.0, 277.0, 307.0}));
}

// With the rated-load check, a reel competes when it is rated to carry the
// cable's weight for the length asked for, or its rated load is unknown;
// with none chosen, the choice says which check turned the last reels away.
void TestRun::choiceByRatedLoad_data() {
    QTest::addColumn<QString>("length");
    QTest::addColumn<double>("kgPerKm");
    QTest::addColumn<int>("bending"); // the kind of cable whose bending rule is checked; -1: none
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("refusal"); // when none is chosen
    // nested for 40 mm: φ1400 441 m, φ1200 307 m, φ1600 726 m, φ1000 172 m;
    // rated loads 1900, 600, 2800 kg and unknown; barrels 710, 600, 800, 500 mm
    const int none = -1;
    const int nothing = int(ReelChoice::Refusal::NothingHolds);
    const int load = int(ReelChoice::Refusal::RatedLoad);
    const int bend = int(ReelChoice::Refusal::BendingRule);
    const int above600 = int(CableKind::SingleCoreUnarmoured);
    const int above800 = int(CableKind::SingleCoreArmoured);
    // 300 m × 2000 kg/km = 600 kg
    QTest::newRow("a load equal to the rating is carried") << "300" << 2000.0 << none << "φ1200" << nothing;
    // 300 m × 2001 kg/km = 600.3 kg
    QTest::newRow("just over the rating: the next reel") << "300" << 2001.0 << none << "φ1400" << nothing;
    // φ1000 would do, but the check cannot know what it is rated for
    QTest::newRow("an unknown rating is passed over") << "150" << 1.0 << none << "φ1200" << nothing;
    // 400 m × 10000 kg/km = 4000 kg
    QTest::newRow("no reel carries it") << "400" << 10000.0 << none << "" << load;
    QTest::newRow("both checks: each reel must pass both") << "300" << 2000.0 << above600 << "φ1400" << nothing;
    // 300 m × 10000 kg/km = 3000 kg
    QTest::newRow("the bending rule leaves only reels too weak") << "300" << 10000.0 << above600 << "" << load;
    QTest::newRow("the bending rule turns every reel away") << "300" << 1.0 << above800 << "" << bend;
    QTest::newRow("no reel holds the length") << "1000" << 1.0 << none << "" << nothing;
}

void TestRun::choiceByRatedLoad() {
    QFETCH(QString, length);
    QFETCH(double, kgPerKm);
    QFETCH(int, bending);
    QFETCH(QString, chosen);
    QFETCH(int, refusal);
    CatalogueFixture fixture;
    const QList<qint64> keys = AddFourRatedReels(fixture);
    TfrmData data;
    fixture.Open(data);
    CalculationRun run(data.Store(), QStringLiteral("40"), u'.');
    run.Wind(Listed(keys));
    QCOMPARE(run.Wound()[1].ratedLoad, std::optional<double>(600));
    QCOMPARE(run.Wound()[3].ratedLoad, std::optional<double>());
    ReelSelection selection(data.Store(), run, WindingKind::Nested);
    selection.KeepToRatedLoad(kgPerKm);
    if (bending >= 0)
        selection.KeepToBendingRule(CableKind(bending));
    const std::optional<ReelChoice> choice = selection.ChooseAndFinish(length);
    QVERIFY(choice.has_value());
    QCOMPARE(ChosenOfFour(*choice, keys), chosen);
    QCOMPARE(int(choice->refusal), choice->key == 0 ? refusal : int(ReelChoice::Refusal::None));
}

// With the stock check, only a reel the plant has on hand competes: a stock
// above zero; a stock of zero, or one not counted, turns it away.
void TestRun::choiceByStock_data() {
    QTest::addColumn<QList<int>>("stocks"); // of φ1400, φ1200, φ1600, φ1000; -1: not counted
    QTest::addColumn<QString>("length");
    QTest::addColumn<bool>("stockCheck");
    QTest::addColumn<int>("bending"); // the kind of cable whose bending rule is checked; -1: none
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("refusal");       // when none is chosen
    QTest::addColumn<QList<int>>("failed"); // the checks that turned reels away, when none is chosen
    // nested for 40 mm: φ1400 441 m, φ1200 307 m, φ1600 726 m, φ1000 172 m;
    // barrels 710, 600, 800, 500 mm
    using Refusal = ReelChoice::Refusal;
    const int none = -1;
    const int nothing = int(Refusal::NothingHolds);
    const int above600 = int(CableKind::SingleCoreUnarmoured);
    const int bend = int(ReelCheck::BendingRule);
    const int stock = int(ReelCheck::InStock);
    const QList<int> usual{2, 0, -1, 5};
    QTest::newRow("without the check the stock does not matter")
        << usual << "300" << false << none << "φ1200" << nothing << QList<int>();
    QTest::newRow("none on hand of the smallest: the next on hand")
        << usual << "300" << true << none << "φ1400" << nothing << QList<int>();
    QTest::newRow("one on hand is enough")
        << QList<int>{2, 1, -1, 5} << "300" << true << none << "φ1200" << nothing << QList<int>();
    QTest::newRow("a stock not counted is passed over")
        << usual << "500" << true << none << "" << int(Refusal::NoStock) << QList<int>{stock};
    QTest::newRow("a stock not counted passes without the check")
        << usual << "500" << false << none << "φ1600" << nothing << QList<int>();
    QTest::newRow("the bending rule and the stock turn different reels away")
        << QList<int>{0, 3, -1, 5} << "300" << true << above600 << "" << int(Refusal::Several)
        << QList<int>{bend, stock};
}

void TestRun::choiceByStock() {
    QFETCH(QList<int>, stocks);
    QFETCH(QString, length);
    QFETCH(bool, stockCheck);
    QFETCH(int, bending);
    QFETCH(QString, chosen);
    QFETCH(int, refusal);
    QFETCH(QList<int>, failed);
    CatalogueFixture fixture;
    const QList<qint64> keys = AddFourReels(fixture);
    for (int i = 0; i < 4; ++i) {
        if (stocks[i] >= 0)
            fixture.Exec(QStringLiteral("update t_ravlen set FKC=%1 where FItemID=%2").arg(stocks[i]).arg(keys[i]));
    }
    TfrmData data;
    fixture.Open(data);
    CalculationRun run(data.Store(), QStringLiteral("40"), u'.');
    run.Wind(Listed(keys));
    QCOMPARE(run.Wound()[0].stock, std::optional<double>(stocks[0]));
    QCOMPARE(run.Wound()[2].stock, std::optional<double>());
    ReelSelection selection(data.Store(), run, WindingKind::Nested);
    if (stockCheck)
        selection.KeepToStock();
    if (bending >= 0)
        selection.KeepToBendingRule(CableKind(bending));
    const std::optional<ReelChoice> choice = selection.ChooseAndFinish(length);
    QVERIFY(choice.has_value());
    QCOMPARE(ChosenOfFour(*choice, keys), chosen);
    QCOMPARE(int(choice->refusal), choice->key == 0 ? refusal : int(ReelChoice::Refusal::None));
    QList<int> turnedAway;
    for (ReelCheck check : {ReelCheck::BendingRule, ReelCheck::InStock}) {
        if (choice->failed.Contains(check))
            turnedAway << int(check);
    }
    if (choice->key == 0)
        QCOMPARE(turnedAway, failed);
}

// Why nothing was chosen: no reel holds the length at all, whatever is
// checked; or reels hold it and every one fails the same one check; or they
// fail checks that are not all the same one.
void TestRun::whyNoneIsChosen_data() {
    QTest::addColumn<QString>("length");
    QTest::addColumn<double>("kgPerKm"); // -1: no load check
    QTest::addColumn<int>("bending");
    QTest::addColumn<QStringList>("more"); // reels beside the two
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QList<int>>("failed"); // the checks that turned reels away
    // nested for 40 mm: φ1200 307 m (barrel 600 mm, rated 2000 kg), φ1400 441 m (barrel 710 mm, rated 300 kg);
    // φ1600 726 m (barrel 800 mm, rating unknown); φ620 19 m by its figures, but not one whole layer
    // (620 - 540 - 2 × 10) / 80 = 0.75
    using Refusal = ReelChoice::Refusal;
    const int above600 = int(CableKind::SingleCoreUnarmoured);
    const int above800 = int(CableKind::SingleCoreArmoured);
    const int bend = int(ReelCheck::BendingRule);
    const int load = int(ReelCheck::RatedLoad);
    const int unknown = int(ReelCheck::RatingKnown);
    const QStringList none;
    QTest::newRow("nothing holds it, both checks")
        << "1000" << 1.0 << above800 << none << int(Refusal::NothingHolds) << QList<int>();
    QTest::newRow("every reel too small a barrel")
        << "300" << 1.0 << above800 << none << int(Refusal::BendingRule) << QList<int>{bend};
    // 300 m × 10000 kg/km = 3000 kg
    QTest::newRow("every reel rated too low")
        << "300" << 10000.0 << -1 << none << int(Refusal::RatedLoad) << QList<int>{load};
    // 300 m × 2000 kg/km = 600 kg: φ1200 may not bend it, φ1400 may not carry it
    QTest::newRow("one fails each check")
        << "300" << 2000.0 << above600 << none << int(Refusal::Several) << QList<int>{bend, load};
    QTest::newRow("every reel fails both")
        << "300" << 10000.0 << above800 << none << int(Refusal::Several) << QList<int>{bend, load};
    QTest::newRow("the only reel that holds it, its rating unknown")
        << "700" << 1.0 << -1 << QStringList{"φ1600"} << int(Refusal::RatingUnknown) << QList<int>{unknown};
    QTest::newRow("a rating unknown, the rest too low")
        << "300" << 10000.0 << -1 << QStringList{"φ1600"} << int(Refusal::Several) << QList<int>{load, unknown};
    QTest::newRow("no whole layer holds nothing, whatever its figures")
        << "5" << -1.0 << -1 << QStringList{"φ620"} << int(Refusal::None) << QList<int>();
    QTest::newRow("no whole layer, and nothing else holds it")
        << "500" << 1.0 << -1 << QStringList{"φ620"} << int(Refusal::NothingHolds) << QList<int>();
}

void TestRun::whyNoneIsChosen() {
    QFETCH(QString, length);
    QFETCH(double, kgPerKm);
    QFETCH(int, bending);
    QFETCH(QStringList, more);
    QFETCH(int, refusal);
    QFETCH(QList<int>, failed);
    CatalogueFixture fixture;
    QList<qint64> keys{fixture.AddReel(KeptValues(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95, 85, 2000)),
                       fixture.AddReel(KeptValues(QStringLiteral("φ1400"), 1400, 710, 750, 60, 0.95, 125, 300))};
    if (more.contains(QStringLiteral("φ1600")))
        keys << fixture.AddReel(KeptValues(QStringLiteral("φ1600"), 1600, 800, 900, 60, 0.95));
    if (more.contains(QStringLiteral("φ620"))) {
        // first: were it taken, it would be the shortest
        keys.prepend(fixture.AddReel(KeptValues(QStringLiteral("φ620"), 620, 540, 600, 10, 0.95, 20, 1000)));
    }
    const std::optional<ReelChoice> choice = ChooseNested(fixture, keys, length, kgPerKm, bending);
    QVERIFY(choice.has_value());
    QCOMPARE(int(choice->refusal), refusal);
    if (refusal == int(ReelChoice::Refusal::None)) // chosen: the shortest reel with a whole layer, φ1200
        QCOMPARE(choice->key, keys[more.contains(QStringLiteral("φ620")) ? 1 : 0]);
    else
        QCOMPARE(choice->key, qint64(0));
    QList<int> turnedAway;
    for (ReelCheck check : {ReelCheck::BendingRule, ReelCheck::RatedLoad, ReelCheck::RatingKnown}) {
        if (choice->failed.Contains(check))
            turnedAway << int(check);
    }
    QCOMPARE(turnedAway, failed);
}

// A full reel's weight for the winding checked: the cable's weight for the
// length the run stored, with the reel's own where it is known; overloaded
// when the cable alone weighs more than the reel's rating. Worked by hand.
void TestRun::weighing_data() {
    QTest::addColumn<double>("tare");  // -1: unknown
    QTest::addColumn<double>("rated"); // -1: unknown
    QTest::addColumn<int>("winding");
    QTest::addColumn<double>("kgPerKm");
    QTest::addColumn<double>("cable");
    QTest::addColumn<double>("gross");
    QTest::addColumn<bool>("overloaded");
    const int nested = int(WindingKind::Nested);
    const int conservative = int(WindingKind::Conservative);
    // φ1200 for 40 mm: 277 m conservative, 307 m nested
    QTest::newRow("nested") << 85.0 << 1300.0 << nested << 2000.0 << 614.0 << 699.0 << false;
    QTest::newRow("conservative") << 85.0 << 1300.0 << conservative << 2000.0 << 554.0 << 639.0 << false;
    QTest::newRow("tare unknown: the cable alone") << -1.0 << 1300.0 << nested << 2000.0 << 614.0 << 614.0 << false;
    QTest::newRow("over its rating") << 85.0 << 600.0 << nested << 2000.0 << 614.0 << 699.0 << true;
    QTest::newRow("the same reel wound plainly is not")
        << 85.0 << 600.0 << conservative << 2000.0 << 554.0 << 639.0 << false;
    QTest::newRow("exactly its rating is not over") << 85.0 << 614.0 << nested << 2000.0 << 614.0 << 699.0 << false;
    QTest::newRow("rating unknown: never over") << 85.0 << -1.0 << nested << 1e6 << 307000.0 << 307085.0 << false;
}

void TestRun::weighing() {
    QFETCH(double, tare);
    QFETCH(double, rated);
    QFETCH(int, winding);
    QFETCH(double, kgPerKm);
    QFETCH(double, cable);
    QFETCH(double, gross);
    QFETCH(bool, overloaded);
    WoundReel reel{1, 7, {1200, 600, 700, 50, 0.95}, std::nullopt, std::nullopt, 277, 307};
    if (tare >= 0)
        reel.tare = tare;
    if (rated >= 0)
        reel.ratedLoad = rated;
    const ReelWeighing weighing = WeighFullReel(reel, WindingKind(winding), kgPerKm);
    QCOMPARE(double(weighing.cable), cable);
    QCOMPARE(double(weighing.gross), gross);
    QCOMPARE(weighing.tareKnown, tare >= 0);
    QCOMPARE(weighing.overloaded, overloaded);
}

QTEST_GUILESS_MAIN(TestRun)
#include "tst_run.moc"

// Beside the reel chosen, the next reels that would do as well, in the order
// the selection walks them: five at most, by the same checks and the same
// room to spare as the choice.
void TestRun::nextCandidates_data() {
    QTest::addColumn<QString>("length");
    QTest::addColumn<double>("spare");      // per cent
    QTest::addColumn<int>("bending");       // the kind of cable whose bending rule is checked; -1: none
    QTest::addColumn<int>("copies");        // more reels like φ1200 after the four, named φ1200-1 on
    QTest::addColumn<QStringList>("reels"); // the reel chosen, then the next
    // nested for 40 mm: φ1000 172 m, φ1200 307 m, φ1400 441 m, φ1600 726 m;
    // barrels 500, 600, 710, 800 mm
    const int none = -1;
    const int above600 = int(CableKind::SingleCoreUnarmoured);
    QTest::newRow("every longer reel follows")
        << "150" << 0.0 << none << 0 << QStringList{"φ1000", "φ1200", "φ1400", "φ1600"};
    QTest::newRow("an equal length holds") << "307" << 0.0 << none << 0 << QStringList{"φ1200", "φ1400", "φ1600"};
    QTest::newRow("five at most, equal lengths by key")
        << "150" << 0.0 << none << 4 << QStringList{"φ1000", "φ1200", "φ1200-1", "φ1200-2", "φ1200-3", "φ1200-4"};
    QTest::newRow("the checks narrow them as the choice")
        << "150" << 0.0 << above600 << 0 << QStringList{"φ1400", "φ1600"};
    QTest::newRow("10 % spare: 330 m must fit") << "300" << 10.0 << none << 0 << QStringList{"φ1400", "φ1600"};
    QTest::newRow("half a per cent spare passes over an exact fit")
        << "307" << 0.5 << none << 0 << QStringList{"φ1400", "φ1600"};
    QTest::newRow("no spare: exactly the choice without it")
        << "441" << 0.0 << none << 0 << QStringList{"φ1400", "φ1600"};
    QTest::newRow("nothing holds it") << "727" << 0.0 << none << 0 << QStringList();
}

void TestRun::nextCandidates() {
    QFETCH(QString, length);
    QFETCH(double, spare);
    QFETCH(int, bending);
    QFETCH(int, copies);
    QFETCH(QStringList, reels);
    CatalogueFixture fixture;
    QList<qint64> keys = AddFourReels(fixture);
    std::map<qint64, QString> names;
    for (int i = 0; i < keys.size(); ++i)
        names[keys[i]] = kFourReels[i];
    for (int copy = 1; copy <= copies; ++copy) {
        const QString name = QStringLiteral("φ1200-%1").arg(copy);
        keys << fixture.AddReel(name, 1200, 600, 700, 50, 0.95);
        names[keys.back()] = name;
    }
    TfrmData data;
    fixture.Open(data);
    CalculationRun run(data.Store(), QStringLiteral("40"), u'.');
    run.Wind(Listed(keys));
    ReelSelection selection(data.Store(), run, WindingKind::Nested);
    selection.KeepSpare(spare);
    if (bending >= 0)
        selection.KeepToBendingRule(CableKind(bending));
    const std::optional<ReelChoice> choice = selection.ChooseAndFinish(length);
    QVERIFY(choice.has_value());
    QStringList found;
    if (choice->key != 0)
        found << names[choice->key];
    for (qint64 key : choice->next)
        found << names[key];
    QCOMPARE(found, reels);
    QVERIFY(choice->next.size() <= kNextCandidates);
}

// A length no reel takes whole (under the checks): the fewest equal pieces,
// each rounded up to a tenth of a metre, that a reel takes under the same
// checks and spare, and the first reel in the selection's order that takes
// one. A length a reel takes whole is not split.
void TestRun::splitLength_data() {
    QTest::addColumn<QString>("length");
    QTest::addColumn<double>("kgPerKm"); // -1: no load check
    QTest::addColumn<int>("bending");
    QTest::addColumn<double>("spare");
    QTest::addColumn<int>("parts"); // 0: no split
    QTest::addColumn<double>("piece");
    QTest::addColumn<QString>("reel"); // of the pieces; "(whole)": chosen for the whole length
    // nested for 40 mm: φ1000 172 m, φ1200 307 m, φ1400 441 m, φ1600 726 m;
    // barrels 500, 600, 710, 800 mm; rated φ1400 1900, φ1200 600, φ1600 2800 kg, φ1000 unknown
    const int none = -1;
    const int above600 = int(CableKind::SingleCoreUnarmoured);
    const int above800 = int(CableKind::SingleCoreArmoured);
    QTest::newRow("halves on the largest") << "1000" << -1.0 << none << 0.0 << 2 << 500.0 << "φ1600";
    QTest::newRow("halves a smaller reel takes") << "800" << -1.0 << none << 0.0 << 2 << 400.0 << "φ1400";
    QTest::newRow("halves too long: thirds") << "1500" << -1.0 << none << 0.0 << 3 << 500.0 << "φ1600";
    QTest::newRow("a third rounded up to a tenth") << "2000" << -1.0 << none << 0.0 << 3 << 666.7 << "φ1600";
    QTest::newRow("halves of exactly the largest length") << "1452" << -1.0 << none << 0.0 << 2 << 726.0 << "φ1600";
    QTest::newRow("a tenth over: thirds") << "1452.1" << -1.0 << none << 0.0 << 3 << 484.1 << "φ1600";
    QTest::newRow("the bending rule picks the reel") << "1000" << -1.0 << above600 << 0.0 << 2 << 500.0 << "φ1600";
    QTest::newRow("no reel passes the bending rule: no split") << "1000" << -1.0 << above800 << 0.0 << 0 << 0.0 << "";
    // φ1600 carries 280 m of 10000 kg/km, φ1400 190 m, φ1200 60 m, φ1000's rating is unknown
    QTest::newRow("lighter pieces on the strongest reel") << "1000" << 10000.0 << none << 0.0 << 4 << 250.0 << "φ1600";
    // 300 m: φ1200 would hold it, but 3000 kg is more than any reel carries
    // halves: 1500 kg, too much for φ1200, but not for φ1400
    QTest::newRow("held whole but carried by none") << "300" << 10000.0 << none << 0.0 << 2 << 150.0 << "φ1400";
    // halves need 770 m with 10 % spare, thirds 513.4 m
    QTest::newRow("the spare goes with each piece") << "1400" << -1.0 << none << 10.0 << 3 << 466.7 << "φ1600";
    QTest::newRow("a reel holds it whole: no split") << "300" << -1.0 << none << 0.0 << 0 << 0.0 << "(whole)";
}

void TestRun::splitLength() {
    QFETCH(QString, length);
    QFETCH(double, kgPerKm);
    QFETCH(int, bending);
    QFETCH(double, spare);
    QFETCH(int, parts);
    QFETCH(double, piece);
    QFETCH(QString, reel);
    CatalogueFixture fixture;
    const QList<qint64> keys = AddFourRatedReels(fixture);
    const std::optional<ReelChoice> choice = ChooseNested(fixture, keys, length, kgPerKm, bending, spare);
    QVERIFY(choice.has_value());
    QCOMPARE(choice->key != 0, reel == QLatin1String("(whole)"));
    if (parts == 0) {
        QVERIFY(!choice->split);
        return;
    }
    QVERIFY(choice->split);
    QCOMPARE(choice->split->parts, parts);
    QCOMPARE(choice->split->partLength, piece);
    QCOMPARE(kFourReels.value(int(keys.indexOf(choice->split->key))), reel);
    // the pieces together are never short of the length
    QVERIFY(choice->split->parts * choice->split->partLength >= length.toDouble());
}
