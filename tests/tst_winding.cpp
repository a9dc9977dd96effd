// One reel's whole result, as the calculation run stores and shows it: the
// four figures cut to their integer texts, at the boundaries that decide a
// figure and at the inputs that make them fail.

#include "ActionError.h"
#include "BendingRule.h"
#include "CutDecimals.h"
#include "ReelResult.h"
#include "ReelWeight.h"
#include "Winding.h"
#include "WindingSection.h"

#include <QPointF>
#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(long double)

namespace {

// A figure's text, or its failure after a "!".
QString Shown(const WindingFigure& figure) {
    return figure.Failed() ? QStringLiteral("!") + figure.failure : figure.text;
}

QStringList Shown(const ReelResult& result) {
    return {Shown(result.layers), Shown(result.turns), Shown(result.conservative), Shown(result.nested)};
}

const QString kDivisionByZero = QStringLiteral("!Floating point division by zero");
const QString kInvalid = QStringLiteral("!Invalid floating point operation");
const QString kOverflow = QStringLiteral("!Floating point overflow");

} // namespace

class TestWinding : public QObject {
    Q_OBJECT

private slots:
    void wholeResult_data();
    void wholeResult();
    void numbersTheTextsStandFor();
    void storedFigure();
    void nestedUsesCutFigures();
    void leastBarrel_data();
    void leastBarrel();
    void section_data();
    void section();
    void reelWeight_data();
    void reelWeight();
};

void TestWinding::wholeResult_data() {
    QTest::addColumn<double>("D");
    QTest::addColumn<double>("B");
    QTest::addColumn<double>("W");
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("d");
    QTest::addColumn<QStringList>("figures");

    // N = 6.25, T = 16.625, L = 277.466..., Q = (5*0.134/6 + 1) * 277 = 307.93...
    QTest::newRow("φ1200 reel, 40 mm cable")
        << 1200.0 << 600.0 << 700.0 << 50.0 << 0.95 << 40.0 << QStringList{"6", "16", "277", "307"};
    // N = 5.996 rounds to 6.00 and counts as 6 layers; Q = 1.11167 * 1141
    QTest::newRow("5.996 layers are 6") << 611.992 << 600.0 << 100.0 << 0.0 << 1.0 << 1.0
                                        << QStringList{"6", "100", "1141", "1268"};
    // N = 5.994 stays 5.99 and counts as 5; Q = 1.1072 * 1141 = 1263.3
    QTest::newRow("5.994 layers are 5") << 611.988 << 600.0 << 100.0 << 0.0 << 1.0 << 1.0
                                        << QStringList{"5", "100", "1141", "1263"};
    // D - B - 2m < 0: negative figures are shown as they come; Q = 1.1608 * -634
    QTest::newRow("no room above the barrel")
        << 1000.0 << 900.0 << 500.0 << 100.0 << 0.95 << 10.0 << QStringList{"-5", "47", "-634", "-735"};
    QTest::newRow("negative diameter") << 1200.0 << 600.0 << 700.0 << 50.0 << 0.95 << -40.0
                                       << QStringList{"-6", "-16", "277", "320"};
    // N = 0.6375: no whole layer, nothing to nest, Q = Lc
    QTest::newRow("thick cable on a small reel")
        << 630.0 << 315.0 << 355.0 << 30.0 << 0.95 << 200.0 << QStringList{"0", "1", "1", "1"};
    // N = -0.5 cuts to "-0", which is no layer either
    QTest::newRow("layer count -0") << 1000.0 << 900.0 << 500.0 << 55.0 << 0.95 << 10.0
                                    << QStringList{"-0", "47", "-66", "-66"};
    QTest::newRow("one layer: nested equals conservative")
        << 1200.0 << 600.0 << 700.0 << 50.0 << 0.95 << 200.0 << QStringList{"1", "3", "11", "11"};
    QTest::newRow("missing reel reads as zeros")
        << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 40.0 << QStringList{"0", "0", "0", "0"};
    // every figure divides by d
    QTest::newRow("diameter 0") << 1200.0 << 600.0 << 700.0 << 50.0 << 0.95 << 0.0
                                << QStringList{kDivisionByZero, kDivisionByZero, kDivisionByZero, kDivisionByZero};
    QTest::newRow("diameter 0 and no room")
        << 700.0 << 600.0 << 700.0 << 50.0 << 0.95 << 0.0 << QStringList{kInvalid, kDivisionByZero, kInvalid, kInvalid};
    QTest::newRow("diameter -0") << 1200.0 << 600.0 << 700.0 << 50.0 << 0.95 << -0.0
                                 << QStringList{kDivisionByZero, kDivisionByZero, kDivisionByZero, kDivisionByZero};
    // an infinite flange gives infinitely many layers, which no text can hold
    QTest::newRow("infinite flange") << qInf() << 600.0 << 700.0 << 50.0 << 0.95 << 40.0
                                     << QStringList{kOverflow, "16", kOverflow, kOverflow};
    QTest::newRow("undefined flange") << qQNaN() << 600.0 << 700.0 << 50.0 << 0.95 << 40.0
                                      << QStringList{kInvalid, "16", kInvalid, kInvalid};
    // a width the layers do not need: they are stored before the turns fail
    QTest::newRow("infinite width") << 1200.0 << 600.0 << qInf() << 50.0 << 0.95 << 40.0
                                    << QStringList{"6", kOverflow, kOverflow, kOverflow};
    QTest::newRow("infinite width, no coefficient")
        << 1200.0 << 600.0 << qInf() << 50.0 << 0.0 << 40.0 << QStringList{"6", kInvalid, kInvalid, kInvalid};
    // 1E18 and above: the general 15-digit format
    QTest::newRow("absurdly thin cable") << 1200.0 << 600.0 << 700.0 << 50.0 << 0.95 << 1e-16
                                         << QStringList{"2.5E18", "6.65E18", "4.43946311860408E37",
                                                        "5.03435117649703E37"};
}

void TestWinding::wholeResult() {
    QFETCH(double, D);
    QFETCH(double, B);
    QFETCH(double, W);
    QFETCH(double, m);
    QFETCH(double, k);
    QFETCH(double, d);
    QFETCH(QStringList, figures);
    QCOMPARE(Shown(WindReel({D, B, W, m, k}, d, u'.')), figures);
}

// The nested length builds on the numbers the texts write; figures of 1E18
// and above are written with the user's separator and read back by it.
void TestWinding::numbersTheTextsStandFor() {
    const ReelResult plain = WindReel({1200, 600, 700, 50, 0.95}, 40, u'.');
    QCOMPARE(plain.layers.number, 6.0L);
    QCOMPARE(plain.conservative.number, 277.0L);
    QCOMPARE(plain.nested.number, 307.0L);
    const ReelResult comma = WindReel({1200, 600, 700, 50, 0.95}, 1e-16, u',');
    QCOMPARE(comma.layers.text, QStringLiteral("2,5E18"));
    QCOMPARE(comma.layers.number, 2.5e18L);
    QCOMPARE(comma.nested.text, QStringLiteral("5,03435117649703E37"));
    QCOMPARE(WindReel({1000, 900, 500, 55, 0.95}, 10, u'.').layers.number, 0.0L); // "-0"
}

// What the store gets for a figure: the integer its text writes, the
// number of a figure in exponent form, an overflow for one no double holds.
void TestWinding::storedFigure() {
    auto figure = [](const char* text, long double number) { return WindingFigure{text, number, QString(), {}}; };
    QCOMPARE(StoredFigure(figure("307", 307)), FieldValue(qint64(307)));
    QCOMPARE(StoredFigure(figure("-0", 0)), FieldValue(qint64(0)));
    QCOMPARE(StoredFigure(figure("2.5E18", 2.5e18L)), FieldValue(2.5e18));
    QCOMPARE(StoredFigure(figure("999999999999999999", 999999999999999999.0L)), FieldValue(qint64(999999999999999999)));
    const QString overflow = QStringLiteral("Floating point overflow");
    for (const WindingFigure& unstorable : {figure("5E599", 5e599L), WindingFigure{QString(), 0, overflow, {}}}) {
        try {
            StoredFigure(unstorable);
            QFAIL("no double holds it");
        } catch (const ActionError& error) {
            QCOMPARE(error.text(), overflow);
        }
    }
}

// Q comes from the cut texts: 6 layers and 277 m give 307.93..., while the
// unrounded 6.25 layers and 277.466 m would give 308.
void TestWinding::nestedUsesCutFigures() {
    QCOMPARE(CutDecimals(Winding::LengthNested(6, 277), u'.'), QStringLiteral("307"));
    QCOMPARE(CutDecimals(Winding::LengthNested(6.25L, 277.4664449L), u'.'), QStringLiteral("308"));
    QCOMPARE(Winding::LengthNested(1, 500), 500.0L);
    QCOMPARE(Winding::LengthNested(0, 500), 500.0L);
    QCOMPARE(Winding::LengthNested(-0.0L, -66), -66.0L);
}

// The least barrel diameter each kind of cable allows, as the user reads it:
// a barrel exactly that large fails, also where binary fractions would put
// the product a hair below the decimal one.
void TestWinding::leastBarrel_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("barrel");
    QTest::addColumn<bool>("passes");
    QTest::newRow("20 times 40 mm, barrel 800 fails")
        << int(CableKind::SingleCoreArmoured) << 40.0 << 800.0 << 800.0 << false;
    QTest::newRow("20 times 40 mm, barrel 800.001 passes")
        << int(CableKind::SingleCoreArmoured) << 40.0 << 800.0 << 800.001 << true;
    QTest::newRow("15 times, single-core unarmoured")
        << int(CableKind::SingleCoreUnarmoured) << 40.0 << 600.0 << 600.0 << false;
    QTest::newRow("15 times, multi-core armoured")
        << int(CableKind::MultiCoreArmoured) << 40.0 << 600.0 << 601.0 << true;
    QTest::newRow("12 times, multi-core unarmoured")
        << int(CableKind::MultiCoreUnarmoured) << 40.0 << 480.0 << 480.0 << false;
    // 15 × 0.3 is 4.4999999999999998 in binary; the rule is about 4.5
    QTest::newRow("15 times 0.3 mm: barrel 4.5 fails")
        << int(CableKind::MultiCoreArmoured) << 0.3 << 4.5 << 4.5 << false;
    QTest::newRow("12 times 33.3 mm") << int(CableKind::MultiCoreUnarmoured) << 33.3 << 399.6 << 399.6 << false;
    QTest::newRow("no cable: every barrel passes") << int(CableKind::SingleCoreArmoured) << 0.0 << 0.0 << 1.0 << true;
}

void TestWinding::leastBarrel() {
    QFETCH(int, kind);
    QFETCH(double, d);
    QFETCH(double, minimum);
    QFETCH(double, barrel);
    QFETCH(bool, passes);
    const double least = MinimumBarrel(CableKind(kind), d);
    QCOMPARE(least, minimum);
    QCOMPARE(PassesBendingRule(barrel, least), passes);
}

// The half cross-section: how many layers and turns, where the first turn
// sits and how far apart layers and turns are.
void TestWinding::section_data() {
    QTest::addColumn<long double>("layers");
    QTest::addColumn<long double>("turns");
    QTest::addColumn<double>("d");
    QTest::addColumn<bool>("nested");
    QTest::addColumn<int>("drawnLayers");
    QTest::addColumn<int>("drawnTurns");
    QTest::addColumn<QPointF>("first");  // centre of the first turn, mm
    QTest::addColumn<QPointF>("second"); // centre of the first turn of the second layer
    const double root3 = std::sqrt(3.0);
    // reel 300/100/60 with a 10 mm margin; the turns centred between the flanges
    QTest::newRow("plain") << 4.0L << 3.0L << 20.0 << false << 4 << 3 << QPointF(10, 60) << QPointF(10, 80);
    QTest::newRow("nested: half a diameter over, closer")
        << 4.0L << 3.0L << 20.0 << true << 4 << 3 << QPointF(5, 60) << QPointF(15, 60 + 10 * root3);
    QTest::newRow("one nested layer is not shifted")
        << 1.0L << 3.0L << 20.0 << true << 1 << 3 << QPointF(10, 60) << QPointF(20, 60 + 10 * root3);
    QTest::newRow("no whole layer") << 0.0L << 3.0L << 20.0 << false << 0 << 3 << QPointF(10, 60) << QPointF(10, 80);
    QTest::newRow("negative figures") << -5.0L << -3.0L << 20.0 << false << 0 << 0 << QPointF(40, 60)
                                      << QPointF(40, 80);
}

void TestWinding::section() {
    QFETCH(long double, layers);
    QFETCH(long double, turns);
    QFETCH(double, d);
    QFETCH(bool, nested);
    QFETCH(int, drawnLayers);
    QFETCH(int, drawnTurns);
    QFETCH(QPointF, first);
    QFETCH(QPointF, second);
    const WindingSection s = MakeWindingSection(300, 100, 60, 10, d, layers, turns, nested);
    QCOMPARE(s.layers, drawnLayers);
    QCOMPARE(s.turnsPerLayer, drawnTurns);
    QCOMPARE(s.flangeRadius, 150.0);
    QCOMPARE(s.barrelRadius, 50.0);
    QCOMPARE(s.marginRadius, 140.0);
    QCOMPARE(s.Centre(0, 0), first);
    QCOMPARE(s.Centre(1, 0), second);
    QCOMPARE(s.Centre(0, 2) - s.Centre(0, 1), QPointF(d, 0)); // turns touch
}

// A full reel's weight: the cable's for its length, and the reel's own, in
// whole kilograms with halves rounded up. Worked by hand.
void TestWinding::reelWeight_data() {
    QTest::addColumn<double>("length");  // m
    QTest::addColumn<double>("kgPerKm"); // the cable's weight
    QTest::addColumn<double>("tare");    // kg
    QTest::addColumn<QString>("cable");  // kg, whole
    QTest::addColumn<QString>("gross");  // kg, whole; empty: too large to write so
    // 307 m × 2000 kg/km = 614 kg
    QTest::newRow("φ1200 nested, 2000 kg/km") << 307.0 << 2000.0 << 85.0 << "614"
                                              << "699";
    // 172 m × 2500 kg/km = 430 kg; with 55.5 kg: 485.5 kg, a half, rounded up
    QTest::newRow("a half is rounded up") << 172.0 << 2500.0 << 55.5 << "430"
                                          << "486";
    QTest::newRow("just below a half") << 172.0 << 2500.0 << 55.4999 << "430"
                                       << "485";
    // 277 m × 1.5 kg/km = 0.4155 kg
    QTest::newRow("a light cable") << 277.0 << 1.5 << 0.0 << "0"
                                   << "0";
    QTest::newRow("no cable weight") << 307.0 << 0.0 << 85.0 << "0"
                                     << "85";
    // a negative length (a reel with no room): -0.5 kg is rounded up to 0
    QTest::newRow("minus a half is 0") << -0.25 << 2000.0 << 0.0 << "0"
                                       << "0";
    QTest::newRow("minus more than a half") << -0.3 << 2000.0 << 0.0 << "-1"
                                            << "-1";
    QTest::newRow("beyond whole kilograms") << 5.03435117649703e37 << 2000.0 << 0.0 << ""
                                            << "";
}

void TestWinding::reelWeight() {
    QFETCH(double, length);
    QFETCH(double, kgPerKm);
    QFETCH(double, tare);
    QFETCH(QString, cable);
    QFETCH(QString, gross);
    auto whole = [](long double kg) {
        const auto value = ReelWeight::WholeKilograms(kg);
        return value ? QString::number(*value) : QString();
    };
    const long double cableKg = ReelWeight::Cable(length, kgPerKm);
    QCOMPARE(whole(cableKg), cable);
    QCOMPARE(whole(cableKg + tare), gross);
}

QTEST_GUILESS_MAIN(TestWinding)
#include "tst_winding.moc"
