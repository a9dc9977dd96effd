// The calculation run behind the calculate button, end to end through the
// main window: cells, colours, stored figures, statements, failures.

#include "BgrColor.h"
#include "CatalogueFixture.h"
#include "DecimalSeparatorGuard.h"
#include "MainWindowHarness.h"
#include "PinnedStatements.h"
#include "TestCleanup.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>

namespace {

// With all three bytes equal, the byte order BgrColor reads its argument in cannot change this
// colour; it is the fill expected on every calculated cell.
const QColor kGrey = BgrColor(0xEEEEEE);

// One catalogue row as the fixture inserts it; the five numbers go to AddReel in the order they
// are declared.
struct Reel {
    QString name;
    double wj, nj, kd, yl, xs;
};

// Reads back the four figures a run writes for one reel, in the same order as grid columns 8 to
// 11, so a row of shown texts and a row of stored values line up index by index.
QVariantList StoredFigures(CatalogueFixture& fixture, qint64 key) {
    const QVariantMap row = fixture.ReadReel(key);
    return {row.value("FCS"), row.value("FQS"), row.value("FQtyBS"), row.value("FQtyQR")};
}

} // namespace

// Needed so QList<Reel> can be a QTest data column.
Q_DECLARE_METATYPE(Reel)

class TestCalculation : public QObject {
    Q_OBJECT

private slots:
    // Skips the whole class, with the reason given, when the fixture reports a non-empty reason
    // for not reaching its server.
    void initTestCase() {
        if (const QString why = CatalogueFixture::ServerUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    // Runs after each test function and after each of its data rows.
    void cleanup() { NOTHING_LEFT_OVER(); }
    void successfulRun_data();
    void successfulRun();
    void diameterRefused_data();
    void diameterRefused();
    void emptyCatalogueRunsNoStatement();
    void runFails_data();
    void runFails();
    void stoppedRunKeepsRowsAboveAndBelow_data();
    void stoppedRunKeepsRowsAboveAndBelow();
    void changingDiameterAloneChangesNothing();
    void calculationInTheUsersLocale();
    void textsTooWideForTheirCells();
};

// Runs that go through: the figures shown (with their fill, and the lengths
// in bold) and stored for every reel.
void TestCalculation::successfulRun_data() {
    QTest::addColumn<QList<Reel>>("reels");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QList<QStringList>>("shown"); // columns 8 to 11 of each row
    QTest::addColumn<QList<QVariantList>>("stored");
    QTest::addColumn<bool>("firstDeletedElsewhere"); // after the grid was loaded
    const Reel phi1200{QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95};
    // The reference case: diameter 40 against this reel gives 6, 16, 277m and 307m; several later
    // tests rely on these same figures.
    QTest::newRow("worked example") << QList<Reel>{phi1200} << "40" << QList<QStringList>{{"6", "16", "277m", "307m"}}
                                    << QList<QVariantList>{{6.0, 16.0, 277.0, 307.0}} << false;
    QTest::newRow("blanks around the diameter")
        << QList<Reel>{phi1200} << "  40 " << QList<QStringList>{{"6", "16", "277m", "307m"}}
        << QList<QVariantList>{{6.0, 16.0, 277.0, 307.0}} << false;
    // no whole layer: nothing to nest, and the run goes on to the next reel
    QTest::newRow("zero layers") << QList<Reel>{{QStringLiteral("φ630"), 630, 315, 355, 30, 0.95}, phi1200} << "200"
                                 << QList<QStringList>{{"0", "1", "1m", "1m"}, {"1", "3", "11m", "11m"}}
                                 << QList<QVariantList>{{0.0, 1.0, 1.0, 1.0}, {1.0, 3.0, 11.0, 11.0}} << false;
    // read as zeros, stored nowhere (its row is gone)
    QTest::newRow("reel deleted elsewhere")
        << QList<Reel>{{QStringLiteral("gone"), 1200, 600, 700, 50, 0.95}, phi1200} << "40"
        << QList<QStringList>{{"0", "0", "0m", "0m"}, {"6", "16", "277m", "307m"}}
        << QList<QVariantList>{{}, {6.0, 16.0, 277.0, 307.0}} << true;
    // Past 1E18 the shown figures switch to exponent form with a capital E, while the stored
    // values stay plain doubles.
    QTest::newRow("figures beyond 1E18")
        << QList<Reel>{phi1200} << "1e-16"
        << QList<QStringList>{{"2.5E18", "6.65E18", "4.43946311860408E37m", "5.03435117649703E37m"}}
        << QList<QVariantList>{{2.5e18, 6.65e18, 4.43946311860408e37, 5.03435117649703e37}} << false;
}

void TestCalculation::successfulRun() {
    QFETCH(QList<Reel>, reels);
    QFETCH(QString, diameter);
    QFETCH(QList<QStringList>, shown);
    QFETCH(QList<QVariantList>, stored);
    QFETCH(bool, firstDeletedElsewhere);
    CatalogueFixture fixture;
    QList<qint64> keys;
    for (const Reel& reel : reels)
        keys << fixture.AddReel(reel.name, reel.wj, reel.nj, reel.kd, reel.yl, reel.xs);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    // Deleted only after Start, so the grid still lists the reel while its catalogue row no longer
    // exists when the run reaches it.
    if (firstDeletedElsewhere)
        fixture.Exec(QStringLiteral("delete from t_ravlen where FItemID=%1").arg(keys[0]));
    // keyClicks types into the empty field, so the blanks in "  40 " reach the window exactly as a
    // user would enter them.
    QTest::keyClicks(&h.Field("edWJ"), diameter);
    QTest::mouseClick(&h.Button("btnCALC"), Qt::LeftButton);

    QVERIFY(h.notices.All().isEmpty());
    const CellGrid& grid = h.Grid();
    for (int i = 0; i < reels.size(); ++i) {
        // Reel rows start at grid row 1.
        const int row = i + 1;
        QCOMPARE(h.RowTexts(row).mid(8, 4), shown[i]);
        for (int col = 8; col <= 11; ++col) {
            QCOMPARE(grid.CellColor(col, row), kGrey);
            QVERIFY(!grid.CellColorTo(col, row).isValid());
            // Only the two length columns, 10 and 11, are bold; the two counts in 8 and 9 are not.
            QCOMPARE(grid.CellBold(col, row), col >= 10);
        }
        // Column 7 next to the results keeps no fill, so the grey marks only the calculated
        // columns.
        QVERIFY(!grid.CellColor(7, row).isValid());
        QVERIFY(grid.Cell(12, row).isEmpty()); // no cable weight typed: no full reel weighed
        const bool gone = firstDeletedElsewhere && i == 0;
        QCOMPARE(fixture.ReadReel(keys[i]).isEmpty(), gone);
        // StoredFigures is not called for the deleted reel; that row is only checked to be absent.
        QCOMPARE(gone ? QVariantList() : StoredFigures(fixture, keys[i]), stored[i]);
    }
    // The count drops by one only in the deletion case, so a run neither re-creates a deleted reel
    // nor adds or removes any other row.
    QCOMPARE(fixture.ReelCount(), int(reels.size()) - (firstDeletedElsewhere ? 1 : 0));
}

void TestCalculation::diameterRefused_data() {
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("notice");
    // Empty and blank-only input get the first notice; anything that does not read as a
    // non-negative number gets the second.
    QTest::newRow("empty") << ""
                           << "请录入电缆外径！";
    QTest::newRow("blanks only") << "   "
                                 << "请录入电缆外径！";
    QTest::newRow("letters") << "abc"
                             << "电缆外径录入错误！";
    QTest::newRow("unit typed along") << "40mm"
                                      << "电缆外径录入错误！";
    QTest::newRow("comma where the separator is a point") << "12,5"
                                                          << "电缆外径录入错误！";
    // Refused at input, unlike "1e400" in runFails_data, which passes this check and only fails
    // during the run.
    QTest::newRow("exponent too long") << "1e5000"
                                       << "电缆外径录入错误！";
    QTest::newRow("below zero") << "-40"
                                << "电缆外径录入错误！";
    // Blanks are trimmed before the sign is checked, so a negative value in exponent form is still
    // refused here.
    QTest::newRow("below zero, in exponent form") << " -4e1 "
                                                  << "电缆外径录入错误！";
}

void TestCalculation::diameterRefused() {
    QFETCH(QString, diameter);
    QFETCH(QString, notice);
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    // The window is made active so the focus checks below behave as they would for a user.
    h.ShowActive();
    const QStringList& trace = h.TraceStatements();
    // setText rather than keyClicks, so the exact text, blanks and letters included, is in the
    // field.
    h.Field("edWJ").setText(diameter);
    // Focus is moved away first, so the check below shows the refusal itself puts focus back on
    // the diameter field.
    h.Field("edCD").setFocus();
    QTest::mouseClick(&h.Button("btnCALC"), Qt::LeftButton);

    QCOMPARE(h.notices.Notices(), QStringList{notice});
    QVERIFY(h.notices.Errors().isEmpty());
    QCOMPARE(QApplication::focusWidget(), &h.Field("edWJ"));
    // A refused diameter runs no statement at all, not even a transaction begin.
    QVERIFY(trace.isEmpty());
    QVERIFY(h.Grid().Cell(8, 1).isEmpty());
    // The field text is left as typed; neither trimmed nor cleared.
    QCOMPARE(h.Field("edWJ").text(), diameter);
}

void TestCalculation::emptyCatalogueRunsNoStatement() {
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    const QStringList& trace = h.TraceStatements();
    h.Field("edWJ").setText(QStringLiteral("40"));
    // The slot is called directly; the result does not depend on a mouse click.
    h.window->btnCALCClick();
    QVERIFY(trace.isEmpty());
    QVERIFY(h.notices.All().isEmpty());
    // All 14 cells of the first row stay empty when there are no reels.
    QCOMPARE(h.RowTexts(1), QStringList(14, QString()));
}

// A run that stops at the first reel: the error report, and nothing of that
// reel written or shown.
void TestCalculation::runFails_data() {
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<double>("flange");
    QTest::addColumn<QString>("report");
    QTest::newRow("diameter 0") << "0" << 1200.0 << "Floating point division by zero.";
    // Same zero diameter, but with the first figure equal to the third (700), the run reports an
    // invalid operation instead of a division by zero.
    QTest::newRow("diameter 0, no room") << "0" << 700.0 << "Invalid floating point operation.";
    QTest::newRow("beyond the double range") << "1e400" << 1200.0 << "Floating point overflow.";
    QTest::newRow("control character at the end")
        << "40\x01" << 1200.0 << "'40\x01' is not a valid floating point value.";
    // A tab is not trimmed the way blanks are in "blanks around the diameter", so it reaches the
    // run and fails there.
    QTest::newRow("tab at the start") << "\t40" << 1200.0 << "'\t40' is not a valid floating point value.";
}

void TestCalculation::runFails() {
    QFETCH(QString, diameter);
    QFETCH(double, flange);
    QFETCH(QString, report);
    CatalogueFixture fixture;
    const qint64 key = fixture.AddReel(QStringLiteral("a"), flange, 600, 700, 50, 0.95);
    fixture.AddReel(QStringLiteral("b"), 1200, 600, 700, 50, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    const QStringList& trace = h.TraceStatements();
    h.Field("edWJ").setText(diameter);
    h.window->btnCALCClick();

    QCOMPARE(h.notices.Errors(), QStringList{report});
    QCOMPARE(h.notices.All().first().caption, QStringLiteral("电缆Kelvoro"));
    QVERIFY(h.notices.Notices().isEmpty());
    // The statements depend on the backend, but both end in a commit, even though the run stopped
    // with an error.
    const QStringList expected = CatalogueFixture::OnServer()
                                     ? QStringList{Pinned::kServerBegin, Pinned::kServerTransactionLimits,
                                                   Pinned::kServerReadRunReels, Pinned::kServerCommit}
                                     : QStringList{Pinned::kFileBegin, Pinned::kSelectReel, Pinned::kFileCommit};
    QCOMPARE(trace, expected);
    // Reel b was never reached, so both rows stay empty and unfilled.
    for (int row = 1; row <= 2; ++row) {
        for (int col = 8; col <= 11; ++col) {
            QVERIFY(h.Grid().Cell(col, row).isEmpty());
            QVERIFY(!h.Grid().CellColor(col, row).isValid());
        }
    }
    // Nothing was stored for the failing reel: all four figures are still null.
    for (const QVariant& figure : StoredFigures(fixture, key))
        QVERIFY(figure.isNull());
    // the program goes on: the next run with a good diameter works
    h.notices.Clear();
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    QVERIFY(h.notices.All().isEmpty());
    // Reel b has the same figures as the reference reel, so row 2 now shows the reference count 6.
    QCOMPARE(h.Grid().Cell(8, 2), QStringLiteral("6"));
}

void TestCalculation::stoppedRunKeepsRowsAboveAndBelow_data() {
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("report");
    // Only the file backend lets a number column hold text; on a server this row would be rejected
    // by the update itself.
    if (!CatalogueFixture::OnServer()) // a server's number column holds numbers only
        QTest::newRow("flange kept as text by another program") << "update t_ravlen set FWJ='abc' where FName='b'"
                                                                << "'abc' is not a valid floating point value.";
    QTest::newRow("infinite flange") << (CatalogueFixture::OnServer()
                                             ? "update t_ravlen set FWJ='Infinity' where FName='b'"
                                             : "update t_ravlen set FWJ=9e999 where FName='b'")
                                     << "Floating point overflow.";
    // Each value is finite, so the overflow comes from the figure derived from them, not from
    // reading them.
    QTest::newRow("layer count too large to store")
        << "update t_ravlen set FWJ=1e308, FNJ=-1e308, FYL=0 where FName='b'"
        << "Floating point overflow.";
}

void TestCalculation::stoppedRunKeepsRowsAboveAndBelow() {
    QFETCH(QString, spoil);
    QFETCH(QString, report);
    CatalogueFixture fixture;
    const qint64 a = fixture.AddReel(QStringLiteral("a"), 1200, 600, 700, 50, 0.95);
    const qint64 b = fixture.AddReel(QStringLiteral("b"), 1000, 500, 600, 50, 0.95);
    const qint64 c = fixture.AddReel(QStringLiteral("c"), 1600, 800, 900, 60, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    // A first good run at 40 fills all three rows, giving the baseline that rows b and c are
    // compared against.
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    QVERIFY(h.notices.All().isEmpty());
    const QStringList rowBBefore = h.RowTexts(2);
    const QStringList rowCBefore = h.RowTexts(3);
    const QVariantList storedB = StoredFigures(fixture, b);
    const QVariantList storedC = StoredFigures(fixture, c);

    fixture.Exec(spoil);
    h.Field("edWJ").setText(QStringLiteral("1e-10"));
    h.window->btnCALCClick();

    QCOMPARE(h.notices.Errors(), QStringList{report});
    // the row above: new figures, shown and stored
    QCOMPARE(h.Grid().Cell(8, 1), QStringLiteral("2500000000000"));
    QCOMPARE(StoredFigures(fixture, a).first(), QVariant(2.5e12));
    // the failing row and the one below: as they were
    QCOMPARE(h.RowTexts(2), rowBBefore);
    QCOMPARE(h.RowTexts(3), rowCBefore);
    QCOMPARE(StoredFigures(fixture, b), storedB);
    QCOMPARE(StoredFigures(fixture, c), storedC);
    // The store has left its run state even though the run ended in an error.
    QVERIFY(!h.data.Store().InRun());
}

void TestCalculation::changingDiameterAloneChangesNothing() {
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    // keyClicks appends at the end of the field, so the text becomes "400".
    QTest::keyClicks(&h.Field("edWJ"), QStringLiteral("0"));
    QCOMPARE(h.Field("edWJ").text(), QStringLiteral("400"));
    // Editing the diameter does not recalculate; the row still shows the results for 40.
    QCOMPARE(h.RowTexts(1).mid(8, 4), (QStringList{"6", "16", "277m", "307m"}));
}

// A run as the user makes it with the separator of the machine's own
// regional settings (a comma under a German locale): the diameter typed with
// that separator, every digit of every figure the same in any locale, only
// the separator shown differs.
void TestCalculation::calculationInTheUsersLocale() {
    // Puts the previous separator back when the test ends, whatever the machine's locale is.
    const DecimalSeparatorGuard restore(RegionalSettings::DecimalSeparator());
    RegionalSettings::ReadFromSystem();
    const QChar sep = RegionalSettings::DecimalSeparator();
    qInfo("decimal separator of this locale: '%c'", sep.toLatin1());
    CatalogueFixture fixture;
    // The last figure is 1 here instead of 0.95, so the counts and lengths differ from the
    // reference: 17, 292m and 324m instead of 16, 277m and 307m.
    const qint64 key = fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 1);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QCOMPARE(h.Grid().Cell(7, 1), QStringLiteral("1"));

    // The typed diameter uses the locale's separator, so the field is read with the current
    // regional setting.
    h.Field("edWJ").setText(QStringLiteral("40") + sep + QStringLiteral("0"));
    h.window->btnCALCClick();
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(h.RowTexts(1).mid(8, 4), (QStringList{"6", "17", "292m", "324m"}));

    // 2^-50 mm: figures beyond the range of plain two-decimal cutting
    h.Field("edWJ").setText(QStringLiteral("8") + sep + QStringLiteral("8817841970012523233890533447265625E-16"));
    h.window->btnCALCClick();
    QVERIFY(h.notices.All().isEmpty());
    const QString conservative = QStringLiteral("5") + sep + QStringLiteral("9238821968311E35m");
    const QString nested = QStringLiteral("6") + sep + QStringLiteral("71768241120647E35m");
    // The counts are whole numbers and show no separator; only the two lengths carry the locale's
    // separator.
    QCOMPARE(h.RowTexts(1).mid(8, 4), (QStringList{"281474976710656000", "788129934789836800", conservative, nested}));
    QCOMPARE(StoredFigures(fixture, key),
             (QVariantList{2.81474976710656e17, 7.881299347898368e17, 5.9238821968311e35, 6.71768241120647e35}));
}

// A length too long for its cell shows as "###", never with digits missing;
// a name too long ends in "…"; the pointer on either shows it whole, and
// a copy takes it whole. φ2500 holds some trillions of metres of a 0.001 mm
// cable.
void TestCalculation::textsTooWideForTheirCells() {
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("R05391-φ1570"), 2500, 1400, 1400, 100, 0.9);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    // Shown so the cells get real widths and the texts can actually overflow them.
    h.show();
    h.Field("edWJ").setText(QStringLiteral("0.001"));
    h.window->btnCALCClick();
    QVERIFY(h.notices.All().isEmpty());
    CellGrid& grid = h.Grid();
    const QString length = grid.Cell(11, 1);
    // The full cell text keeps all 13 digits; only the painted text is replaced.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{13}m$")).match(length).hasMatch(), qPrintable(length));
    QCOMPARE(grid.ShownText(11, 1), QStringLiteral("###"));
    const QString name = grid.ShownText(2, 1);
    // The painted name is a leading part of the full name followed by the ellipsis.
    QVERIFY2(name.endsWith(u'…') && QStringLiteral("R05391-φ1570").startsWith(name.chopped(1)), qPrintable(name));
    for (const auto& [col, whole] : {std::pair{11, length}, std::pair{2, QStringLiteral("R05391-φ1570")}}) {
        const QPoint at = grid.CellRect(col, 1).center();
        // A tooltip event is sent straight to the viewport at the cell centre, the same as a
        // pointer resting there.
        QHelpEvent event(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &event);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), whole);
    }
    QToolTip::hideText();
    // Waits because the tooltip may not disappear at once after hideText.
    QTRY_VERIFY(!QToolTip::isVisible());
    grid.SetCurrentCell(11, 1);
    // A copy of the current cell takes the full length, not the "###" painted in the cell.
    h.window->CopySelection();
    QCOMPARE(QGuiApplication::clipboard()->text(), length);
}

// Creates the application object and runs every slot in TestCalculation, each _data slot feeding
// its test.
QTEST_MAIN(TestCalculation)
#include "tst_calculation.moc"
