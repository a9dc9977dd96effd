// The drum schedule: which reels a plan's pieces go on, checked against the
// reels' own winding figures and, for small plans, against every possible
// arrangement.

#include "DrumSchedule.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>

namespace {

// Five reels and a 40 mm cable: conservative lengths 131, 225, 569, 1119 and
// 2160 m, nested 145, 250, 635, 1255 and 2427 m; keys in another order than
// the sizes, so that a tie to the smallest key shows.
PlanReel Reel(qint64 key, const char* name, double flange, double barrel, double width, double margin,
              std::optional<double> tare = 200, std::optional<double> ratedLoad = 5000,
              std::optional<double> stock = 3) {
    // Every reel gets the same fifth geometry figure, and the tare, rated load and stock default
    // to 200, 5000 and 3. The stock and load rows below rely on these defaults.
    return {key, QString::fromUtf8(name), {flange, barrel, width, margin, 0.9}, tare, ratedLoad, stock};
}

std::vector<PlanReel> FiveReels() {
    // The keys run 5 down to 1 while the sizes grow. Only the φ2500 differs in its defaults: 1 on
    // hand and a 6000 kg rated load, so at 5000 kg/km it takes 1200 m where the others stop at
    // 1000 m.
    return {Reel(5, "φ1000", 1000, 500, 500, 40), Reel(4, "φ1200", 1200, 600, 600, 50),
            Reel(3, "φ1600", 1600, 800, 800, 50), Reel(2, "φ2000", 2000, 1000, 1000, 60),
            Reel(1, "φ2500", 2500, 1250, 1250, 80, 900, 6000, 1)};
}

PlanCable Cable40(std::optional<CableKind> kind = CableKind::MultiCoreUnarmoured,
                  std::optional<double> kgPerKm = 2000) {
    // The 40 mm figure is the one the lengths in the comment above are worked for. Passing
    // std::nullopt for the kind or the weight gives the "unknown" rows.
    return {QStringLiteral("YJV 3×95"), 40, kgPerKm, kind};
}

PlanPiece Piece(int row, double length, int count = 1, bool mayCut = false, PlanCable cable = Cable40()) {
    // Each piece's name is built from its row, but the checks below identify pieces by row alone.
    return {row, QStringLiteral("订单%1").arg(row), cable, length, count, mayCut, {}};
}

// The reels' names in the schedule's order, e.g. "φ1600 φ1000".
QString ReelNames(const DrumSchedule& schedule, const std::vector<PlanReel>& reels) {
    // reel.reel is used as a position in the vector passed in, not as the PlanReel key. With keys
    // 5..1 against positions 0..4, the expected names would differ if it were the key.
    QStringList names;
    for (const ScheduledReel& reel : schedule.reels)
        names << reels[static_cast<std::size_t>(reel.reel)].name;
    return names.join(u' ');
}

QString UnplacedText(const DrumSchedule& schedule) {
    // Indexed by the integer value of the piece's reason, so this order has to follow the reason
    // enumeration from its first value.
    static const char* const words[] = {"kind", "weight", "noreel", "toolong", "nostock"};
    // Each unplaced entry becomes "row:reason×count", for example "1:toolong×1". With nothing
    // unplaced the join gives an empty string, matching the QString() in the rows.
    QStringList texts;
    for (const UnplacedPiece& piece : schedule.unplaced)
        texts << QStringLiteral("%1:%2×%3")
                     .arg(piece.row)
                     .arg(QString::fromLatin1(words[int(piece.reason)]))
                     .arg(piece.count);
    return texts.join(u' ');
}

// Every reel holds what is on it by its own figures, and each piece of the
// plan is on the reels whole (its parts adding up) or left off.
void CheckSound(const DrumSchedule& schedule, const std::vector<PlanPiece>& pieces, const std::vector<PlanReel>& reels,
                const PlanOptions& options) {
    // Metres placed per row, summed over all reels, so a piece cut into parts is counted back to
    // its whole length.
    std::map<int, double> placed;
    for (const ScheduledReel& reel : schedule.reels) {
        // Capacities are worked out again from the cable this reel carries, so each reel is
        // checked against its own cable's figures, not another cable's.
        const std::vector<ReelCapacity> capacities = CableCapacities(schedule.cables[reel.cable].cable, reels, options);
        const ReelCapacity& capacity = capacities[static_cast<std::size_t>(reel.reel)];
        QVERIFY(capacity.eligible);
        double wound = 0;
        for (const PlacedPiece& piece : reel.pieces) {
            // The wound length charges the allowance once per placed piece or part; the per-row
            // total leaves it out, so it compares with the plan's lengths.
            wound += piece.length + options.allowance;
            placed[piece.row] += piece.length;
        }
        QVERIFY(std::abs(wound - reel.wound) < 1e-6);
        // A relative slack of 1e-9 keeps a reel filled exactly to its usable length from failing
        // on rounding.
        QVERIFY2(reel.wound <= capacity.usable * (1 + 1e-9), qPrintable(QString::number(reel.wound)));
        // Without sharing, each reel carries exactly one piece; with sharing, a reel may carry
        // several but never none.
        QVERIFY(!options.share ? reel.pieces.size() == 1 : !reel.pieces.empty());
    }
    std::map<int, int> left;
    for (const UnplacedPiece& piece : schedule.unplaced)
        left[piece.row] += piece.count;
    for (const PlanPiece& piece : pieces) {
        // Expected metres are the length times the pieces not left off. For example, Piece(1,
        // 1500, 2) with one "nostock" expects 1500 m placed.
        const double expected = piece.length * (piece.count - left[piece.row]);
        QVERIFY2(
            std::abs(placed[piece.row] - expected) < 1e-6 * std::max(1.0, expected),
            qPrintable(
                QStringLiteral("row %1: %2 placed, %3 expected").arg(piece.row).arg(placed[piece.row]).arg(expected)));
    }
    // With the stock counted, the scheduled reels of each catalogue position never outnumber its
    // stock; a reel with no stock figure counts as zero on hand.
    if (options.stock) {
        std::map<int, int> used;
        for (const ScheduledReel& reel : schedule.reels)
            ++used[reel.reel];
        for (const auto& [reel, count] : used)
            QVERIFY(count <= reels[static_cast<std::size_t>(reel)].stock.value_or(0));
    }
}

// The fewest reels that any arrangement of the sizes uses, and of those
// arrangements the least total length of reel: every partition of the sizes
// tried, each part given the smallest reel left that holds it, the fullest
// part first. `usable` and `length` by reel, `onHand` each reel's stock
// (negative: not counted).
struct Best {
    // The maximum int stands for "no arrangement found"; any real count replaces it.
    int reels = std::numeric_limits<int>::max();
    // The sum of the chosen reels' full lengths (not their usable lengths), used to break ties
    // between equal reel counts.
    double length = 0;
};

Best Exhaustive(const std::vector<double>& sizes, const std::vector<double>& usable, const std::vector<double>& length,
                const std::vector<int>& onHand) {
    Best best;
    // part[s] is the part that size s is in. Parts are numbered in order of first use, so each
    // partition is produced once; three sizes give five partitions.
    std::vector<int> part(sizes.size(), 0);
    std::vector<int> bySize(usable.size());
    std::iota(bySize.begin(), bySize.end(), 0);
    // Reels are ordered by full length, so the first reel in this order that holds a load is the
    // one with the least length. std::sort leaves the order of equal lengths unspecified.
    std::sort(bySize.begin(), bySize.end(), [&](int a, int b) { return length[a] < length[b]; });
    std::function<void(std::size_t, int)> walk = [&](std::size_t i, int parts) {
        // More parts than the best found cannot win. Equal counts are still walked, since they may
        // need less reel length.
        if (parts > best.reels)
            return;
        if (i == sizes.size()) {
            std::vector<double> loads(static_cast<std::size_t>(parts), 0);
            for (std::size_t s = 0; s < sizes.size(); ++s)
                loads[static_cast<std::size_t>(part[s])] += sizes[s];
            // The largest loads are served first, so that a limited stock goes to the loads only
            // the big reels can take.
            std::sort(loads.rbegin(), loads.rend());
            std::vector<int> left = onHand;
            double total = 0;
            for (double load : loads) {
                int chosen = -1;
                for (int reel : bySize) {
                    // A usable length of zero marks a reel that holds none of the cable. A stock
                    // of -1 only goes further below zero when decremented and never reaches zero,
                    // so an uncounted stock is unlimited.
                    if (usable[reel] > 0 && load <= usable[reel] * (1 + 1e-12) && left[reel] != 0) {
                        chosen = reel;
                        break;
                    }
                }
                // A partition with a load that no reel left can hold is dropped without touching
                // best.
                if (chosen < 0)
                    return;
                --left[chosen];
                total += length[chosen];
            }
            // Fewer reels wins outright; at equal counts, the smaller total reel length wins.
            if (parts < best.reels || (parts == best.reels && total < best.length))
                best = {parts, total};
            return;
        }
        // Size i may join any part already open (0..parts-1) or open the next one, numbered parts.
        for (int p = 0; p <= parts; ++p) {
            part[i] = p;
            walk(i + 1, std::max(parts, p + 1));
        }
    };
    // The walk starts with no parts open, so the first size always goes into part 0.
    walk(0, 0);
    return best;
}

} // namespace

// Four Qt test slots: reel capacities per cable and option set, placement on the fixed five reels,
// the drum list's totals, and random small plans checked against exhaustive arrangement.
class TestSchedule : public QObject {
    Q_OBJECT

private slots:
    void capacities_data();
    void capacities();
    void placement_data();
    void placement();
    void drumListAddsUp();
    void againstEverySmallPlan();
};

void TestSchedule::capacities_data() {
    // Each row gives the expected full length, the usable length after the fill, load and bending
    // limits, and eligibility, all for the five reels in FiveReels order.
    QTest::addColumn<PlanOptions>("options");
    QTest::addColumn<PlanCable>("cable");
    QTest::addColumn<QList<double>>("lengths");
    QTest::addColumn<QList<double>>("usable");
    QTest::addColumn<QList<bool>>("eligible");

    const PlanOptions plain;
    // With no limits set, usable equals the full length on every reel.
    QTest::newRow("conservative") << plain << Cable40() << QList<double>{131, 225, 569, 1119, 2160}
                                  << QList<double>{131, 225, 569, 1119, 2160}
                                  << QList<bool>{true, true, true, true, true};
    PlanOptions nested;
    nested.winding = WindingKind::Nested;
    // Nested winding raises every length against conservative winding, for example 2160 m to 2427
    // m on the φ2500.
    QTest::newRow("nested") << nested << Cable40() << QList<double>{145, 250, 635, 1255, 2427}
                            << QList<double>{145, 250, 635, 1255, 2427} << QList<bool>{true, true, true, true, true};
    PlanOptions fill;
    fill.fillPercent = 90;
    // Ninety per cent cuts only the usable length: 131 × 0.9 = 117.9 and 2160 × 0.9 = 1944, while
    // the length column stays as it was.
    QTest::newRow("fill limit") << fill << Cable40() << QList<double>{131, 225, 569, 1119, 2160}
                                << QList<double>{117.9, 202.5, 512.1, 1007.1, 1944}
                                << QList<bool>{true, true, true, true, true};
    // 20 × 40 mm = 800 mm: the barrels of 500, 600 and 800 mm fail
    PlanOptions bending;
    bending.bending = true;
    const PlanCable armoured = Cable40(CableKind::SingleCoreArmoured);
    // Only eligibility changes; even the 800 mm barrel, equal to 20 × 40 mm, is ineligible, while
    // the lengths and usable lengths stay whole.
    QTest::newRow("bending checked") << bending << armoured << QList<double>{131, 225, 569, 1119, 2160}
                                     << QList<double>{131, 225, 569, 1119, 2160}
                                     << QList<bool>{false, false, false, true, true};
    // With bending checked and the kind unknown, no reel is eligible.
    QTest::newRow("bending, kind unknown")
        << bending << Cable40(std::nullopt) << QList<double>{131, 225, 569, 1119, 2160}
        << QList<double>{131, 225, 569, 1119, 2160} << QList<bool>{false, false, false, false, false};
    // 5000 kg of a 5000 kg/km cable is 1000 m; the largest reel carries 6000 kg
    PlanOptions load;
    load.load = true;
    // The load cap is the rated load over the cable's weight per metre: 5000 kg at 5 kg/m gives
    // 1000 m, so the φ2000 drops from 1119 m to 1000 m. The φ2500 at 6000 kg gives 1200 m, and the
    // smaller reels stay under the cap.
    QTest::newRow("load checked") << load << Cable40(CableKind::MultiCoreUnarmoured, 5000)
                                  << QList<double>{131, 225, 569, 1119, 2160}
                                  << QList<double>{131, 225, 569, 1000, 1200}
                                  << QList<bool>{true, true, true, true, true};
    // With the load checked and the weight unknown, no reel is eligible.
    QTest::newRow("load, weight unknown")
        << load << Cable40(CableKind::MultiCoreUnarmoured, std::nullopt) << QList<double>{131, 225, 569, 1119, 2160}
        << QList<double>{131, 225, 569, 1119, 2160} << QList<bool>{false, false, false, false, false};
    // a cable too thick for a layer on the smallest reels
    QTest::newRow("no whole layer") << plain << PlanCable{{}, 260, 1000, std::nullopt}
                                    << QList<double>{0, 0, 13, 26, 51} << QList<double>{0, 0, 13, 26, 51}
                                    << QList<bool>{false, false, true, true, true};
}

void TestSchedule::capacities() {
    QFETCH(PlanOptions, options);
    QFETCH(PlanCable, cable);
    QFETCH(QList<double>, lengths);
    QFETCH(QList<double>, usable);
    QFETCH(QList<bool>, eligible);
    // One capacity per catalogue reel, in catalogue order, which is why the positions line up with
    // the lists in the row.
    const std::vector<ReelCapacity> capacities = CableCapacities(cable, FiveReels(), options);
    QCOMPARE(capacities.size(), std::size_t(5));
    for (int i = 0; i < 5; ++i) {
        const ReelCapacity& capacity = capacities[static_cast<std::size_t>(i)];
        QCOMPARE(capacity.length, lengths[i]);
        // Usable length is compared within 1e-9, and the actual figure is printed on failure.
        QVERIFY2(std::abs(capacity.usable - usable[i]) < 1e-9,
                 qPrintable(QStringLiteral("reel %1: %2").arg(i).arg(capacity.usable)));
        QCOMPARE(capacity.eligible, eligible[i]);
    }
}

void TestSchedule::placement_data() {
    QTest::addColumn<std::vector<PlanPiece>>("pieces");
    QTest::addColumn<PlanOptions>("options");
    QTest::addColumn<QString>("reels");     // in the schedule's order
    // The bounds are given in the order of the schedule's cable list.
    QTest::addColumn<QList<int>>("bounds"); // each cable's lower bound
    QTest::addColumn<QString>("unplaced");

    PlanOptions share;
    share.share = true;
    const PlanOptions alone;

    // 500 m passes the φ1200's 225 m, so it needs the φ1600's 569 m, which 569 m exactly fills
    // too; 100 m fits the φ1000's 131 m.
    QTest::newRow("alone, each on its smallest reel")
        << std::vector<PlanPiece>{Piece(1, 500), Piece(2, 100), Piece(3, 569)} << alone
        << QStringLiteral("φ1600 φ1600 φ1000") << QList<int>{3} << QString();
    // 3 × 300 = 900 m exceeds the φ1600's 569 m but fits the φ2000's 1119 m.
    QTest::newRow("shared, three on one")
        << std::vector<PlanPiece>{Piece(1, 300, 3)} << share << QStringLiteral("φ2000") << QList<int>{1} << QString();
    // 1500 + 600 = 2100 fits the φ2500's 2160 m, but 1500 + 700 = 2200 does not; the 700 m then
    // needs a φ2000. ceil(2800 / 2160) = 2, so the bound is met.
    QTest::newRow("shared, the bound reached with two")
        << std::vector<PlanPiece>{Piece(1, 1500), Piece(2, 700), Piece(3, 600)} << share
        << QStringLiteral("φ2500 φ2000") << QList<int>{2} << QString();
    // first-fit decreasing on 2160 m takes three reels (864+864, 648×3,
    // 648): two hold them, each 864+648+648
    QTest::newRow("shared, fewer than first-fit decreasing")
        << std::vector<PlanPiece>{Piece(1, 864, 2), Piece(2, 648, 4)} << share << QStringLiteral("φ2500 φ2500")
        << QList<int>{2} << QString();
    // 3000 m exceeds every reel and may not be cut, so it is left off while 100 m still goes on a
    // φ1000.
    QTest::newRow("too long, not to be cut")
        << std::vector<PlanPiece>{Piece(1, 3000), Piece(2, 100)} << alone << QStringLiteral("φ1000") << QList<int>{1}
        << QStringLiteral("1:toolong×1");
    // Two parts of 1500 m, each needing a φ2500; ceil(3000 / 2160) = 2.
    QTest::newRow("too long, cut into two equal parts") << std::vector<PlanPiece>{Piece(1, 3000, 1, true)} << alone
                                                        << QStringLiteral("φ2500 φ2500") << QList<int>{2} << QString();
    PlanOptions allowance = alone;
    allowance.allowance = 10;
    // 2155 m + 10 m no longer fits 2160 m: two parts of 1077.5 m + 10 m
    QTest::newRow("the allowance makes a cut")
        << std::vector<PlanPiece>{Piece(1, 2155, 1, true), Piece(2, 560)} << allowance
        << QStringLiteral("φ2000 φ2000 φ2000") << QList<int>{3} << QString();
    PlanOptions fill = share;
    fill.fillPercent = 50;
    // At 50 % the usable lengths are 284.5, 559.5 and 1080 m for the three largest, so 600 m goes
    // only on the φ2500.
    QTest::newRow("fill limit") << std::vector<PlanPiece>{Piece(1, 300, 2)} << fill << QStringLiteral("φ2500")
                                << QList<int>{1} << QString();
    PlanOptions bending = share;
    bending.bending = true;
    // The kind-unknown cable gets bound 0 and both its pieces are left off. The plain cable's 100
    // m still goes on the φ1000, so a multi-core unarmoured cable passes the bending check there.
    QTest::newRow("bending checked, kind unknown")
        << std::vector<PlanPiece>{Piece(1, 100, 2, false, Cable40(std::nullopt)), Piece(2, 100)} << bending
        << QStringLiteral("φ1000") << QList<int>{0, 1} << QStringLiteral("1:kind×2");
    // The single-core armoured cable skips the 500, 600 and 800 mm barrels, as in the capacity
    // rows, and lands on the φ2000.
    QTest::newRow("bending checked, small barrels passed over")
        << std::vector<PlanPiece>{Piece(1, 100, 1, false, Cable40(CableKind::SingleCoreArmoured))} << bending
        << QStringLiteral("φ2000") << QList<int>{1} << QString();
    PlanOptions load = alone;
    load.load = true;
    // The load caps the reels at 1000 m and 1200 m: 1100 m takes the φ2500 and 1300 m is too long.
    // The cable without a weight has no eligible reel and is reported as "weight", with bound 0.
    QTest::newRow("load checked")
        << std::vector<PlanPiece>{Piece(1, 1100, 1, false, Cable40(CableKind::MultiCoreUnarmoured, 5000)),
                                  Piece(2, 1300, 1, false, Cable40(CableKind::MultiCoreUnarmoured, 5000)),
                                  Piece(3, 10, 1, false, Cable40(CableKind::MultiCoreUnarmoured, std::nullopt))}
        << load << QStringLiteral("φ2500") << QList<int>{1, 0} << QStringLiteral("2:toolong×1 3:weight×1");
    PlanOptions stock = alone;
    stock.stock = true;
    // one φ2500 on hand, three of each other: the second long piece has none
    QTest::newRow("stock: one of the largest")
        << std::vector<PlanPiece>{Piece(1, 1500, 2), Piece(2, 1000, 4)} << stock
        << QStringLiteral("φ2500 φ2000 φ2000 φ2000") << QList<int>{6} << QStringLiteral("1:nostock×1 2:nostock×1");
    PlanOptions stockShared = share;
    stockShared.stock = true;
    // the first cable's two pieces share the one φ2500; the second cable's
    // go a size down, one a reel
    QTest::newRow("stock shared by the plan's cables")
        << std::vector<PlanPiece>{Piece(1, 1000, 2), Piece(2, 1000, 2, false, PlanCable{{}, 40, 1500, {}})}
        << stockShared << QStringLiteral("φ2500 φ2000 φ2000") << QList<int>{1, 1} << QString();
    QTest::newRow("no reel holds the cable")
        << std::vector<PlanPiece>{Piece(1, 10, 1, false, PlanCable{{}, 700, 100, {}})} << alone << QString()
        << QList<int>{0} << QStringLiteral("1:noreel×1");
}

void TestSchedule::placement() {
    QFETCH(std::vector<PlanPiece>, pieces);
    QFETCH(PlanOptions, options);
    QFETCH(QString, reels);
    QFETCH(QList<int>, bounds);
    QFETCH(QString, unplaced);
    const std::vector<PlanReel> catalogue = FiveReels();
    // The schedule is built from the same catalogue whose positions ReelNames and CheckSound
    // index.
    const DrumSchedule schedule = MakeDrumSchedule(pieces, catalogue, options);
    QCOMPARE(ReelNames(schedule, catalogue), reels);
    QCOMPARE(UnplacedText(schedule), unplaced);
    QList<int> lowerBounds;
    // Gathers each cable's lower bound in the schedule's cable order, to compare with the row.
    for (const CablePlan& plan : schedule.cables)
        lowerBounds << plan.lowerBound;
    QCOMPARE(lowerBounds, bounds);
    // Whatever the row expects, the schedule must also hold up against the reels' own figures.
    CheckSound(schedule, pieces, catalogue, options);
}

void TestSchedule::drumListAddsUp() {
    PlanOptions options;
    options.share = true;
    options.allowance = 2;
    const std::vector<PlanReel> reels = FiveReels();
    // Rows 1 to 3 share the 40 mm cable, and row 3 is cut. Row 4's 30 mm cable has no weight, so
    // its reels carry no gross.
    const std::vector<PlanPiece> pieces{Piece(1, 400, 3), Piece(2, 150, 2), Piece(3, 3000, 1, true),
                                        Piece(4, 200, 2, false, PlanCable{{}, 30, std::nullopt, {}})};
    const DrumSchedule schedule = MakeDrumSchedule(pieces, reels, options);
    CheckSound(schedule, pieces, reels, options);
    // the drum list holds every reel once, with its length and weight
    int reelsListed = 0;
    // For each cable, its drum lines must add up to the cable's wound length. Each line must match
    // the scheduled reels that have the same cable and catalogue reel.
    for (std::size_t c = 0; c < schedule.cables.size(); ++c) {
        double listed = 0;
        for (const DrumLine& line : schedule.drums) {
            if (line.cable != int(c))
                continue;
            reelsListed += line.count;
            listed += line.wound;
            double wound = 0;
            long double gross = 0;
            int count = 0;
            for (const ScheduledReel& reel : schedule.reels) {
                if (reel.cable == line.cable && reel.reel == line.reel) {
                    ++count;
                    wound += reel.wound;
                    gross += reel.gross.value_or(0);
                }
            }
            QCOMPARE(line.count, count);
            QVERIFY(std::abs(line.wound - wound) < 1e-6);
            // the second cable's weight is not known: no weights
            QCOMPARE(line.gross.has_value(), c == 0);
            if (line.gross)
                QVERIFY(std::abs(double(*line.gross - gross)) < 1e-6);
        }
        QVERIFY(std::abs(listed - schedule.cables[c].wound) < 1e-6);
    }
    // Lines summed over all cables count each scheduled reel once.
    QCOMPARE(reelsListed, int(schedule.reels.size()));
    int typed = 0;
    // The per-type counts must also account for every scheduled reel.
    for (const ReelTypeCount& type : schedule.types)
        typed += type.count;
    QCOMPARE(typed, int(schedule.reels.size()));
    // 3 × 402 + 2 × 152 + 2 × (1500 + 2) = 4514 m of the first cable
    QVERIFY(std::abs(schedule.cables[0].wound - 4514) < 1e-9);
    // a reel's gross weight: the tare and 2 kg a metre of its cable
    const ScheduledReel& first = schedule.reels.front();
    // The 2 kg a metre is Cable40's 2000 kg/km. The wound length includes the allowance, so the
    // allowance metres are weighed too.
    QVERIFY(std::abs(double(*first.gross - (reels[std::size_t(first.reel)].tare.value() + first.wound * 2))) < 1e-6);
}

// Random small plans, each against every arrangement of its pieces: the
// schedule never uses more reels than the best arrangement where the stock
// is not counted, and the lower bound never passes the best. With the stock
// counted, and for the reels' sizes, the share of plans it misses is said.
void TestSchedule::againstEverySmallPlan() {
    // A fixed seed makes the random plans the same on every run.
    QRandomGenerator random(20261213);
    int plans = 0;
    int stockPlans = 0;
    int stockMisses = 0;
    int sizeMisses = 0;
    int boundReached = 0;
    double worstExtra = 0;
    for (int round = 0; round < 1500; ++round) {
        std::vector<PlanReel> reels;
        const int types = 1 + int(random.bounded(5));
        for (int t = 0; t < types; ++t) {
            // Barrels of 400 to 1599 mm, with flanges at least 200 mm larger; each catalogue has
            // one to five reel types with zero to three in stock.
            const double barrel = 400 + random.bounded(1200);
            const double flange = barrel + 200 + random.bounded(1400);
            reels.push_back({t + 1,
                             QStringLiteral("R%1").arg(t + 1),
                             {flange, barrel, 300 + double(random.bounded(1200)), 20, 0.9},
                             100,
                             5000,
                             double(random.bounded(4))});
        }
        // The shuffle keeps catalogue positions from following the order the sizes were drawn in.
        std::shuffle(reels.begin(), reels.end(), std::mt19937(round));
        PlanOptions options;
        // Sharing is on in about four plans out of five; the stock is counted in about one out of
        // three.
        options.share = random.bounded(5) != 0;
        options.stock = random.bounded(3) == 0;
        options.winding = random.bounded(2) ? WindingKind::Nested : WindingKind::Conservative;
        const PlanCable cable{{}, 20 + double(random.bounded(30)), 1000, {}};
        const std::vector<ReelCapacity> capacities = CableCapacities(cable, reels, options);
        double largest = 0;
        for (const ReelCapacity& capacity : capacities)
            largest = std::max(largest, capacity.usable);
        // A catalogue where even the largest reel holds under 10 m gives no useful plan and is
        // skipped.
        if (largest < 10)
            continue;
        std::vector<PlanPiece> pieces;
        // One to eight single pieces, each 5 % to 95 % of the largest usable length rounded to
        // whole metres, so every piece fits some reel when the stock allows.
        const int count = 1 + int(random.bounded(8));
        for (int i = 0; i < count; ++i)
            pieces.push_back(
                {i + 1, {}, cable, std::round(largest * (0.05 + 0.9 * random.generateDouble())), 1, false, {}});
        const DrumSchedule schedule = MakeDrumSchedule(pieces, reels, options);
        CheckSound(schedule, pieces, reels, options);

        std::vector<double> sizes;
        std::vector<double> usable;
        std::vector<double> length;
        std::vector<int> onHand;
        for (const PlanPiece& piece : pieces)
            sizes.push_back(piece.length);
        for (std::size_t r = 0; r < reels.size(); ++r) {
            usable.push_back(capacities[r].usable);
            length.push_back(capacities[r].length);
            // -1 marks the stock as uncounted for Exhaustive and for the loop below.
            onHand.push_back(options.stock ? int(reels[r].stock.value_or(0)) : -1);
        }
        Best best;
        if (options.share) {
            best = Exhaustive(sizes, usable, length, onHand);
        } else {
            // alone: only the partition into single pieces
            best.reels = 0;
            std::vector<int> left = onHand;
            std::vector<double> sorted = sizes;
            std::sort(sorted.rbegin(), sorted.rend());
            std::vector<int> bySize(usable.size());
            std::iota(bySize.begin(), bySize.end(), 0);
            std::sort(bySize.begin(), bySize.end(), [&](int a, int b) { return length[a] < length[b]; });
            for (double size : sorted) {
                const auto reel = std::find_if(bySize.begin(), bySize.end(), [&](int r) {
                    return usable[r] > 0 && size <= usable[r] && left[r] != 0;
                });
                if (reel == bySize.end()) {
                    best.reels = std::numeric_limits<int>::max();
                    break;
                }
                --left[*reel];
                ++best.reels;
                best.length += length[*reel];
            }
        }
        if (best.reels == std::numeric_limits<int>::max())
            continue; // the stock holds no arrangement of all the pieces
        ++plans;
        const int ours = int(schedule.reels.size());
        // Only a counted stock may leave pieces off.
        QVERIFY(schedule.unplaced.empty() || options.stock);
        if (!schedule.unplaced.empty())
            ++stockMisses, ++stockPlans; // a piece left off where an arrangement holds them all
        else {
            // Exhaustive tries every partition, so a schedule with fewer reels must have
            // overfilled one.
            QVERIFY2(ours >= best.reels, "fewer reels than the best arrangement: a reel holds too much");
            if (options.stock)
                ++stockPlans;
            // With the stock uncounted, the count must equal the best exactly; with it counted, a
            // higher count is only tallied.
            if (!options.stock)
                QCOMPARE(ours, best.reels);
            else if (ours > best.reels)
                ++stockMisses;
            if (ours == best.reels) {
                double total = 0;
                for (const ScheduledReel& reel : schedule.reels)
                    total += reel.capacity;
                if (total > best.length + 1e-9) {
                    ++sizeMisses;
                    worstExtra = std::max(worstExtra, total / best.length - 1);
                }
            }
        }
        // All pieces share one cable, so its plan is the first cable entry.
        const CablePlan& plan = schedule.cables.front();
        // The lower bound must never exceed the best count; how often it equals the best is
        // reported.
        QVERIFY(plan.lowerBound <= best.reels);
        boundReached += plan.lowerBound == best.reels ? 1 : 0;
    }
    // More than 1000 of the 1500 rounds must survive the skips for the statistics to mean
    // anything.
    QVERIFY(plans > 1000);
    qInfo("%d plans (%d with the stock counted): more reels than the best in %d (%.1f %% of those with stock); "
          "the fewest reels but more reel length than the best in %d (%.1f %%, at most %.1f %% more); "
          "the lower bound is the best in %.1f %%",
          plans, stockPlans, stockMisses, 100.0 * stockMisses / std::max(1, stockPlans), sizeMisses,
          100.0 * sizeMisses / plans, 100 * worstExtra, 100.0 * boundReached / plans);
    // the stock's greedy placement misses now and then; far from always
    QVERIFY(stockMisses * 10 <= stockPlans);
}

// Builds a main that runs the TestSchedule slots without a GUI application.
QTEST_GUILESS_MAIN(TestSchedule)
#include "tst_schedule.moc"
