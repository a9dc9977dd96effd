// Choosing a reel for a cable length: the smallest stored length that holds
// the cable, under the chosen winding, highlighted in the grid, brought into
// view and named in the status bar for as long as what it stood on holds.

#include "BgrColor.h"
#include "CatalogueFixture.h"
#include "MainWindowHarness.h"
#include "PinnedStatements.h"
#include "SqlScript.h"
#include "StatusPanels.h"
#include "TestCleanup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QScrollBar>
#include <QTest>

namespace {

const QColor kRed = BgrColor(0x0000FF);
const QColor kGrey = BgrColor(0xEEEEEE);
const QColor kWhite = BgrColor(0xFFFFFF);
const QString kNoReel = QStringLiteral("没有找到合适的电缆盘装载此电缆！\r请更新线盘参数或者增加新的线盘。");
const QString kSlogan = QStringLiteral("选盘精准 · 装盘放心");

// For a 40 mm cable these reels hold (conservative / nested):
//   row 1 φ1400 396 / 441, row 2 φ1200 277 / 307, row 3 φ1600 650 / 726, row 4 φ1000 156 / 172
void AddFourReels(CatalogueFixture& fixture) {
    fixture.AddReel(QStringLiteral("φ1400"), 1400, 710, 750, 60, 0.95);
    fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    fixture.AddReel(QStringLiteral("φ1600"), 1600, 800, 900, 60, 0.95);
    fixture.AddReel(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95);
}

// What the first status panel says.
QString FirstPanel(MainWindowHarness& h) {
    return h.window->findChild<StatusPanels*>(QStringLiteral("SB"))->ShownText(0);
}

struct Run {
    MainWindowHarness& h;
    void Select(const QString& diameter, const QString& length, bool conservative) {
        h.Field("edWJ").setText(diameter);
        h.Field("edCD").setText(length);
        h.Radio(conservative ? "rbbs" : "rbqr").click();
        QTest::mouseClick(&h.Button("btnCDSELECT"), Qt::LeftButton);
    }
};

} // namespace

class TestSelection : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { NOTHING_LEFT_OVER(); }
    void initTestCase() {
        if (const QString why = CatalogueFixture::ServerUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void smallestReelThatHolds_data();
    void smallestReelThatHolds();
    void aReelWithoutAWholeLayerIsNeverChosen_data();
    void aReelWithoutAWholeLayerIsNeverChosen();
    void highlightPainted();
    void secondSelectionReplacesFirst();
    void emptyCatalogue();
    void inputsRefused_data();
    void inputsRefused();
    void lengthBeyondDoubleRange();
    void calculationFailureSelectsNothing();
    void reelAddedElsewhereNeverChosen_data();
    void reelAddedElsewhereNeverChosen();
    void chosenRowComesIntoViewCurrent();
    void highlightGoesWhenItNoLongerHolds_data();
    void highlightGoesWhenItNoLongerHolds();
    void tiesChooseTheSmallestKey_data();
    void tiesChooseTheSmallestKey();
    void onServerAClickCostsItsRunsTwoRoundTrips_data();
    void onServerAClickCostsItsRunsTwoRoundTrips();
};

// Reels of equal length: the one with the smallest key is chosen, the same
// every time and on either store. The sample reels and two more φ1200 (keys
// 11 and 12) hold the same as φ1200 of the sample, key 4.
void TestSelection::tiesChooseTheSmallestKey_data() {
    QTest::addColumn<bool>("conservative");
    QTest::addColumn<QString>("length");
    QTest::newRow("nested") << false << "300";
    QTest::newRow("conservative") << true << "277";
}

void TestSelection::tiesChooseTheSmallestKey() {
    QFETCH(bool, conservative);
    QFETCH(QString, length);
    CatalogueFixture fixture;
    QFile sample(CatalogueFixture::SampleReelsPath());
    QVERIFY(sample.open(QIODevice::ReadOnly));
    for (const QString& statement : SplitSqlScript(QString::fromUtf8(sample.readAll())))
        fixture.Exec(statement);
    for (int copy = 0; copy < 2; ++copy)
        fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    for (int round = 0; round < 3; ++round) {
        Run{h}.Select(QStringLiteral("40"), length, conservative);
        QVERIFY(h.notices.All().isEmpty());
        QCOMPARE(HighlightedRows(*h.window), QList<int>{4});
        QCOMPARE(h.Grid().Cell(1, 4), QStringLiteral("4"));
        for (int row : {4, 11, 12})
            QCOMPARE(h.Grid().Cell(11, row), QStringLiteral("307m"));
    }
}

// Over a site link each round trip counts: the calculate and the select
// button each cost the two of their run, and the choice reads nothing more
// of the catalogue.
void TestSelection::onServerAClickCostsItsRunsTwoRoundTrips_data() {
    QTest::addColumn<bool>("select");
    QTest::newRow("calculate") << false;
    QTest::newRow("select") << true;
}

void TestSelection::onServerAClickCostsItsRunsTwoRoundTrips() {
    QFETCH(bool, select);
    if (!CatalogueFixture::OnServer())
        QSKIP("about a catalogue server");
    CatalogueFixture fixture;
    AddFourReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    const QStringList& trace = h.TraceStatements();
    for (int round = 0; round < 3; ++round) {
        const long long before = h.data.Server().RoundTrips();
        if (select) {
            Run{h}.Select(QStringLiteral("40"), QStringLiteral("300"), false);
            QCOMPARE(HighlightedRows(*h.window), QList<int>{2});
        } else {
            h.Field("edWJ").setText(QStringLiteral("40"));
            QTest::mouseClick(&h.Button("btnCALC"), Qt::LeftButton);
            QCOMPARE(h.Grid().Cell(11, 2), QStringLiteral("307m"));
        }
        QCOMPARE(h.data.Server().RoundTrips() - before, 2);
    }
    QVERIFY(h.notices.All().isEmpty());
    const QStringList click{Pinned::kServerBegin, Pinned::kServerTransactionLimits, Pinned::kServerReadRunReels,
                            Pinned::kServerStoreRunFigures, Pinned::kServerCommit};
    QCOMPARE(trace, click + click + click);
}

// A reel that cannot take one whole layer of the cable (φ620 for 40 mm:
// (620 - 540 - 2 × 10) / 80 = 0.75 layers) shows the figures it is worked out
// to, 0 layers and 19 m, but never holds a cable.
void TestSelection::aReelWithoutAWholeLayerIsNeverChosen_data() {
    QTest::addColumn<bool>("conservative");
    QTest::addColumn<QString>("length");
    QTest::addColumn<bool>("withOthers");
    QTest::addColumn<int>("row"); // 0: none, with the plain notice
    QTest::newRow("nested: the next reel") << false << "5" << true << 3;
    QTest::newRow("conservative: the next reel") << true << "19" << true << 3;
    QTest::newRow("alone: none, and the plain notice") << false << "5" << false << 0;
}

void TestSelection::aReelWithoutAWholeLayerIsNeverChosen() {
    QFETCH(bool, conservative);
    QFETCH(QString, length);
    QFETCH(bool, withOthers);
    QFETCH(int, row);
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ620"), 620, 540, 600, 10, 0.95);
    if (withOthers) {
        fixture.AddReel(QStringLiteral("φ1400"), 1400, 710, 750, 60, 0.95);
        fixture.AddReel(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95);
    }
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    Run{h}.Select(QStringLiteral("40"), length, conservative);
    QCOMPARE(h.RowTexts(1).mid(8, 4), (QStringList{"0", "14", "19m", "19m"}));
    QCOMPARE(h.notices.Notices(), row == 0 ? QStringList{kNoReel} : QStringList());
    QCOMPARE(HighlightedRows(*h.window), row == 0 ? QList<int>() : QList<int>{row});
}

void TestSelection::smallestReelThatHolds_data() {
    QTest::addColumn<bool>("conservative");
    QTest::addColumn<QString>("length");
    QTest::addColumn<int>("row"); // 0: none holds it
    QTest::newRow("nested: equal length counts") << false << "307" << 2;
    QTest::newRow("nested: 307.5 does not fit 307") << false << "307.5" << 1;
    QTest::newRow("nested: the largest") << false << "726" << 3;
    QTest::newRow("nested: longer than every reel") << false << "727" << 0;
    QTest::newRow("nested: zero takes the smallest") << false << "0" << 4;
    QTest::newRow("nested: blanks around") << false << " 400 " << 1;
    QTest::newRow("conservative: equal length counts") << true << "277" << 2;
    QTest::newRow("conservative: the next larger") << true << "278" << 1;
    QTest::newRow("conservative: 307 needs φ1400") << true << "307" << 1;
    QTest::newRow("conservative: longer than every reel") << true << "651" << 0;
    QTest::newRow("exponent form") << true << "6.5e2" << 3;
}

void TestSelection::smallestReelThatHolds() {
    QFETCH(bool, conservative);
    QFETCH(QString, length);
    QFETCH(int, row);
    CatalogueFixture fixture;
    AddFourReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    Run{h}.Select(QStringLiteral("40"), length, conservative);

    const CellGrid& grid = h.Grid();
    QCOMPARE(grid.Cell(10, 2), QStringLiteral("277m"));
    QCOMPARE(grid.Cell(11, 2), QStringLiteral("307m"));
    QVERIFY(h.notices.Errors().isEmpty());
    if (row == 0) {
        QCOMPARE(h.notices.Notices(), QStringList{kNoReel});
        QVERIFY(HighlightedRows(*h.window).isEmpty());
    } else {
        QVERIFY(h.notices.All().isEmpty());
        QCOMPARE(HighlightedRows(*h.window), QList<int>{row});
    }
    const int chosenCol = conservative ? 10 : 11;
    const int otherCol = conservative ? 11 : 10;
    for (int r = 1; r <= 4; ++r) {
        QCOMPARE(grid.CellColorTo(chosenCol, r), r == row ? kRed : kGrey);
        QCOMPARE(grid.CellColorTo(otherCol, r), kGrey);
        if (r != row)
            QCOMPARE(grid.CellColorTo(2, r), kWhite);
    }
}

void TestSelection::highlightPainted() {
    CatalogueFixture fixture;
    AddFourReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window));
    Run{h}.Select(QStringLiteral("40"), QStringLiteral("300"), false);
    CellGrid& grid = h.Grid();
    const QImage image = grid.viewport()->grab().toImage();
    const QRect name = grid.CellRect(2, 2);
    const QRect length = grid.CellRect(11, 2);
    const QColor base = QApplication::palette().color(QPalette::Base);
    QCOMPARE(image.pixelColor(name.right() - 1, name.top()), base);
    QCOMPARE(image.pixelColor(name.right() - 1, name.bottom()), kRed);
    QCOMPARE(image.pixelColor(length.left() + 1, length.top()), kGrey);
    QCOMPARE(image.pixelColor(length.left() + 1, length.bottom()), kRed);
    // a row not chosen stays plain
    const QRect other = grid.CellRect(11, 1);
    QCOMPARE(image.pixelColor(other.left() + 1, other.bottom()), kGrey);
}

void TestSelection::secondSelectionReplacesFirst() {
    CatalogueFixture fixture;
    AddFourReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    Run{h}.Select(QStringLiteral("40"), QStringLiteral("100"), false);
    QCOMPARE(HighlightedRows(*h.window), QList<int>{4});
    Run{h}.Select(QStringLiteral("40"), QStringLiteral("700"), false);
    QCOMPARE(HighlightedRows(*h.window), QList<int>{3});
    QCOMPARE(h.Grid().CellColorTo(11, 4), kGrey);
    // and a run that finds nothing clears the earlier highlight too
    Run{h}.Select(QStringLiteral("40"), QStringLiteral("5000"), false);
    QVERIFY(HighlightedRows(*h.window).isEmpty());
    QCOMPARE(h.notices.Notices(), QStringList{kNoReel});
}

void TestSelection::emptyCatalogue() {
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window));
    Run{h}.Select(QStringLiteral("40"), QStringLiteral("100"), false);
    QCOMPARE(h.notices.Notices(), QStringList{kNoReel});
    // the empty row's length cells have no fill of their own: white fading to grey
    CellGrid& grid = h.Grid();
    const QImage image = grid.viewport()->grab().toImage();
    for (int col : {10, 11}) {
        const QRect rect = grid.CellRect(col, 1);
        QCOMPARE(image.pixelColor(rect.center().x(), rect.top()), QApplication::palette().color(QPalette::Base));
        QCOMPARE(image.pixelColor(rect.center().x(), rect.bottom()), kGrey);
    }
}

void TestSelection::inputsRefused_data() {
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no diameter") << ""
                                 << "100"
                                 << "请录入电缆外径！"
                                 << "edWJ";
    QTest::newRow("diameter not a number") << "4o"
                                           << "100"
                                           << "电缆外径录入错误！"
                                           << "edWJ";
    QTest::newRow("no length") << "40"
                               << " "
                               << "请录入电缆长度！"
                               << "edCD";
    QTest::newRow("length not a number") << "40"
                                         << "100m"
                                         << "电缆长度录入错误！"
                                         << "edCD";
    // below zero: no reel is chosen for a length that cannot be
    QTest::newRow("length below zero") << "40"
                                       << "-5"
                                       << "电缆长度录入错误！"
                                       << "edCD";
    // a cable below zero would wind to lengths that look real
    QTest::newRow("diameter below zero") << "-40"
                                         << "300"
                                         << "电缆外径录入错误！"
                                         << "edWJ";
    QTest::newRow("diameter is checked first") << ""
                                               << ""
                                               << "请录入电缆外径！"
                                               << "edWJ";
}

void TestSelection::inputsRefused() {
    QFETCH(QString, diameter);
    QFETCH(QString, length);
    QFETCH(QString, notice);
    QFETCH(QString, focus);
    CatalogueFixture fixture;
    AddFourReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.ShowActive();
    const QStringList& trace = h.TraceStatements();
    h.Field("edWJ").setText(diameter);
    h.Field("edCD").setText(length);
    h.Button("btnCDSELECT").setFocus();
    h.window->btnCDSELECTClick();
    QCOMPARE(h.notices.Notices(), QStringList{notice});
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(trace.isEmpty());
}

void TestSelection::lengthBeyondDoubleRange() {
    CatalogueFixture fixture;
    AddFourReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    Run{h}.Select(QStringLiteral("40"), QStringLiteral("300"), false);
    QCOMPARE(HighlightedRows(*h.window), QList<int>{2});
    const QStringList& trace = h.TraceStatements();
    Run{h}.Select(QStringLiteral("40"), QStringLiteral("1e400"), false);
    QCOMPARE(h.notices.Errors(), QStringList{QStringLiteral("Floating point overflow.")});
    QVERIFY(!trace.isEmpty());                                                               // the calculation ran
    QVERIFY(trace.filter(QStringLiteral("order by FQtyQR"), Qt::CaseInsensitive).isEmpty()); // no choice made
    // the grid's figures are those of the new run, which chose nothing: the
    // highlight of the run before goes
    QVERIFY(HighlightedRows(*h.window).isEmpty());
    QCOMPARE(FirstPanel(h), kSlogan);
}

void TestSelection::calculationFailureSelectsNothing() {
    CatalogueFixture fixture;
    AddFourReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    Run{h}.Select(QStringLiteral("40"), QStringLiteral("300"), true);
    QCOMPARE(HighlightedRows(*h.window), QList<int>{1});
    Run{h}.Select(QStringLiteral("0"), QStringLiteral("300"), true);
    QCOMPARE(h.notices.Errors(), QStringList{QStringLiteral("Floating point division by zero.")});
    QVERIFY(h.notices.Notices().isEmpty());
    // a failed run belongs to no diameter: nothing is chosen by its figures
    QVERIFY(HighlightedRows(*h.window).isEmpty());
    QCOMPARE(FirstPanel(h), kSlogan);
}

// A reel added elsewhere since the grid was loaded has no figures of this
// run: whatever it holds (nothing, or a length stored for another cable), it
// never competes, and the selection takes the smallest reel of the run.
void TestSelection::reelAddedElsewhereNeverChosen_data() {
    QTest::addColumn<QString>("stored"); // its nested length: empty for none
    QTest::addColumn<QString>("length");
    QTest::addColumn<QList<int>>("highlighted");
    QTest::addColumn<QStringList>("notices");
    QTest::newRow("no stored length, a cable of 0 m") << ""
                                                      << "0" << QList<int>{4} << QStringList();
    QTest::newRow("a length stored for another cable") << "200"
                                                       << "180" << QList<int>{2} << QStringList();
    QTest::newRow("longer than the run's own reels") << "5000"
                                                     << "1000" << QList<int>() << QStringList{kNoReel};
}

void TestSelection::reelAddedElsewhereNeverChosen() {
    QFETCH(QString, stored);
    QFETCH(QString, length);
    QFETCH(QList<int>, highlighted);
    QFETCH(QStringList, notices);
    CatalogueFixture fixture;
    AddFourReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    const qint64 added = fixture.AddReel(QStringLiteral("added elsewhere"), 500, 400, 100, 0, 0.9);
    if (!stored.isEmpty())
        fixture.Exec(QStringLiteral("update t_ravlen set FQtyQR=%1 where FItemID=%2").arg(stored).arg(added));
    Run{h}.Select(QStringLiteral("40"), length, false);
    QCOMPARE(h.notices.Notices(), notices);
    QCOMPARE(HighlightedRows(*h.window), highlighted);
    // and its stored figures are as they were: the run did not wind it
    QCOMPARE(fixture.ReadReel(added).value("FQtyQR").toString(), stored);
}

// On 10,000 reels the one that holds the cable is far down the list: its row
// becomes current and comes into view, the rows keep their order, and the
// status bar names it. For a 40 mm cable every reel holds 172 m nested
// (φ1000) but row 5391, which holds 307 m (φ1200).
void TestSelection::chosenRowComesIntoViewCurrent() {
    CatalogueFixture fixture;
    QList<CatalogueFixture::Reel> reels;
    for (int i = 1; i <= 10000; ++i) {
        const bool big = i == 5391;
        reels << CatalogueFixture::Reel{QStringLiteral("R%1-φ%2").arg(i, 5, 10, QChar(u'0')).arg(big ? 1200 : 1000),
                                        big ? 1200 : 1000,
                                        big ? 600 : 500,
                                        big ? 700 : 600,
                                        50,
                                        0.95};
    }
    fixture.AddReels(reels);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    CellGrid& grid = h.Grid();
    grid.SetCurrentCell(3, 2);
    Run{h}.Select(QStringLiteral("40"), QStringLiteral("300"), false);
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(HighlightedRows(*h.window), QList<int>{5391});
    QCOMPARE(grid.Row(), 5391);
    QCOMPARE(grid.Col(), 3); // the user's column stays
    QVERIFY(grid.viewport()->rect().contains(grid.CellRect(2, 5391)));
    QCOMPARE(grid.Cell(2, 5391), QStringLiteral("R05391-φ1200"));
    QCOMPARE(grid.Cell(2, 5390), QStringLiteral("R05390-φ1000"));
    QCOMPARE(FirstPanel(h), QStringLiteral("选用线盘: R05391-φ1200 (307m)"));
    // conservative: φ1200 holds 277 m
    Run{h}.Select(QStringLiteral("40"), QStringLiteral("250"), true);
    QCOMPARE(FirstPanel(h), QStringLiteral("选用线盘: R05391-φ1200 (277m)"));
}

// The highlight and the status bar's words go, and the figures stay as
// stored, once what the choice stood on changes. Select 300 m at 40 mm
// nested: φ1200 (307 m, barrel 600 mm). With the check, 40 mm needs a
// barrel above 480 mm for the fourth kind (12 times), above 800 mm for the
// first (20 times).
void TestSelection::highlightGoesWhenItNoLongerHolds_data() {
    QTest::addColumn<bool>("check"); // the bending check ticked for the selection
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("goes");
    QTest::newRow("another calculation, another diameter") << false << "calculate 50" << true;
    QTest::newRow("another calculation, the same diameter") << false << "calculate 40" << true;
    QTest::newRow("another kind, with the check") << true << "kind 0" << true;
    QTest::newRow("another kind, without the check") << false << "kind 0" << false;
    QTest::newRow("the check switched on") << false << "check" << true;
    QTest::newRow("the check switched off") << true << "check" << true;
    QTest::newRow("a diameter typed, not calculated") << false << "type 50" << false;
}

void TestSelection::highlightGoesWhenItNoLongerHolds() {
    QFETCH(bool, check);
    QFETCH(QString, then);
    QFETCH(bool, goes);
    CatalogueFixture fixture;
    AddFourReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    auto* kind = h.window->findChild<QComboBox*>(QStringLiteral("cbLX"));
    auto* checkBox = h.window->findChild<QCheckBox*>(QStringLiteral("chkWQ"));
    kind->setCurrentIndex(3);
    checkBox->setChecked(check);
    Run{h}.Select(QStringLiteral("40"), QStringLiteral("300"), false);
    QCOMPARE(HighlightedRows(*h.window), QList<int>{2});
    QCOMPARE(FirstPanel(h), QStringLiteral("选用线盘: φ1200 (307m)"));
    const QStringList figures = h.RowTexts(2);

    const QString what = then.section(u' ', 0, 0);
    const QString value = then.section(u' ', 1);
    if (what == QLatin1String("calculate")) {
        h.Field("edWJ").setText(value);
        QTest::mouseClick(&h.Button("btnCALC"), Qt::LeftButton);
    } else if (what == QLatin1String("kind")) {
        kind->setCurrentIndex(value.toInt());
    } else if (what == QLatin1String("check")) {
        QTest::mouseClick(checkBox, Qt::LeftButton);
    } else {
        h.Field("edWJ").setText(value);
    }
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(HighlightedRows(*h.window), goes ? QList<int>() : QList<int>{2});
    QCOMPARE(h.Grid().CellColorTo(11, 2), goes ? kGrey : kRed);
    QCOMPARE(FirstPanel(h), goes ? kSlogan : QStringLiteral("选用线盘: φ1200 (307m)"));
    if (what != QLatin1String("calculate"))
        QCOMPARE(h.RowTexts(2), figures);
    else if (value == QLatin1String("50"))
        QCOMPARE(h.Grid().Cell(11, 2), QStringLiteral("195m")); // it no longer holds 300 m
}

QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
