/*
 * Plans which reels on hand take the cut pieces of each cable. Pieces are grouped into cables in
 * the order the plan first names them. CableCapacities gives each reel's usable length for a cable
 * from its winding figure, bending rule, fill percentage and rated load. Pieces too long for the
 * largest reel are split into parts, then packed first-fit decreasing (or one per reel when
 * sharing is off); a bounded search may then lower the reel count, and each reel is swapped for
 * the smallest one in stock that still holds its load. One Stock count runs across all cables, so
 * earlier cables take reels first.
 */
#include "DrumSchedule.h"

#include "CableValues.h"
#include "ReelWeight.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

// Returns one entry per reel at the same index. A reel that cannot take one whole layer keeps its
// default figures apart from its index.
std::vector<ReelCapacity> CableCapacities(const PlanCable& cable, const std::vector<PlanReel>& reels,
                                          const PlanOptions& options) {
    std::vector<ReelCapacity> capacities(reels.size());
    // Without a known kind, the minimum barrel is 0 and bendingFails stays false.
    const double minimumBarrel = cable.kind ? MinimumBarrel(*cable.kind, cable.diameter) : 0;
    for (std::size_t i = 0; i < reels.size(); ++i) {
        const PlanReel& reel = reels[i];
        ReelCapacity& capacity = capacities[i];
        capacity.reel = static_cast<int>(i);
        // the figures a calculation run would store for this cable
        const ReelResult result = WindReel(reel.dimensions, cable.diameter, u'.');
        const WindingFigure& length =
            options.winding == WindingKind::Conservative ? result.conservative : result.nested;
        // as in a selection: a reel that cannot take one whole layer holds nothing
        if (result.layers.Failed() || length.Failed() || result.layers.number < 1 || length.number <= 0 ||
            !std::isfinite(static_cast<double>(length.number)))
            continue;
        capacity.length = static_cast<double>(length.number);
        capacity.bendingFails = cable.kind && !PassesBendingRule(reel.dimensions.barrel, minimumBarrel);
        // For example, a length of 2000 m at a fill of 90 gives a usable 1800 m.
        capacity.usable = capacity.length * options.fillPercent / 100;
        capacity.eligible = capacity.usable > 0;
        // With the bending rule on, an unknown kind makes every reel ineligible.
        if (options.bending && (!cable.kind || capacity.bendingFails))
            capacity.eligible = false;
        // The usable length is capped at what the rated load carries. For example, 3000 × 1000 /
        // 2000 kg/km gives 1500 m. A weight of 0 leaves it uncapped, but an unknown weight or
        // rating makes the reel ineligible.
        if (options.load) {
            if (!reel.ratedLoad || !cable.kgPerKm)
                capacity.eligible = false;
            else if (*cable.kgPerKm > 0)
                capacity.usable = std::min(capacity.usable, *reel.ratedLoad * 1000 / *cable.kgPerKm);
        }
    }
    return capacities;
}

namespace {

// Sums of lengths in decimals are not exact in binary: a load that is over
// by rounding alone still fits.
bool Fits(long double load, double usable) {
    // The slack is 1e-9 of the usable length, and at least 1e-9 m. For example, a usable length of
    // 1800 admits a load of up to 1800.0000018.
    return load <= usable + 1e-9 * std::max(1.0, usable);
}

// A piece, or a part of one, to go on a reel.
struct Item {
    int piece;     // index into the pieces
    double length; // without the allowance
    // part runs from 1 to parts.
    int part;
    int parts;
    double size; // with the allowance
};

// The reels on hand not yet used by the plan.
class Stock {
public:
    // A missing or non-finite stock counts as 0 reels. A fractional stock is floored and capped at
    // 1e15.
    Stock(const std::vector<PlanReel>& reels, bool counted) : m_counted(counted) {
        for (const PlanReel& reel : reels) {
            const double onHand = reel.stock && std::isfinite(*reel.stock) ? std::floor(*reel.stock) : 0;
            m_left.push_back(onHand > 0 ? static_cast<qint64>(std::min(onHand, 1e15)) : 0);
        }
    }
    // With the stock not counted, every reel is always on hand and Take and Give do nothing.
    bool Has(int reel) const { return !m_counted || m_left[static_cast<std::size_t>(reel)] > 0; }
    void Take(int reel) {
        if (m_counted)
            --m_left[static_cast<std::size_t>(reel)];
    }
    // Give undoes a Take, so the final swap can let a bin keep its own reel.
    void Give(int reel) {
        if (m_counted)
            ++m_left[static_cast<std::size_t>(reel)];
    }
    bool Counted() const { return m_counted; }

private:
    std::vector<qint64> m_left;
    bool m_counted;
};

// One reel in use. items holds indexes into the sorted items, and load is their sizes summed,
// allowance included.
struct Bin {
    int reel;
    long double load = 0;
    std::vector<int> items;
};

// The fewest bins of one capacity the sizes (largest first) go into, by a
// depth-first search that gives up after a number of steps: the assignment
// of each size to a bin, or empty when none with fewer than `better` bins
// was found.
class FewestBins {
public:
    FewestBins(const std::vector<double>& sizes, double capacity, int lowerBound)
        : m_sizes(sizes), m_capacity(capacity), m_lowerBound(lowerBound) {}

    std::vector<int> Search(int better) {
        // Starting the best at `better` means only an assignment with strictly fewer bins is ever
        // kept.
        m_best = better;
        m_assign.assign(m_sizes.size(), -1);
        Place(0);
        return m_found;
    }

private:
    static constexpr long kSteps = 200000;

    void Place(std::size_t i) {
        // Stops when the step budget is spent, when the best cannot be beaten (it already equals
        // the lower bound), or when the open bins already match the best.
        if (++m_steps > kSteps || m_best <= m_lowerBound || static_cast<int>(m_loads.size()) >= m_best)
            return;
        // Every size has been placed, and the pruning above guarantees fewer bins than the
        // previous best.
        if (i == m_sizes.size()) {
            m_best = static_cast<int>(m_loads.size());
            m_found = m_assign;
            return;
        }
        for (std::size_t b = 0; b < m_loads.size(); ++b) {
            // bins of equal load are alike: one of them is enough to try
            bool tried = false;
            for (std::size_t before = 0; before < b && !tried; ++before)
                tried = m_loads[before] == m_loads[b];
            if (tried || !Fits(m_loads[b] + m_sizes[i], m_capacity))
                continue;
            m_loads[b] += m_sizes[i];
            m_assign[i] = static_cast<int>(b);
            Place(i + 1);
            m_loads[b] -= m_sizes[i];
        }
        // A new bin is opened only if the total could still end below the best.
        if (static_cast<int>(m_loads.size()) + 1 < m_best) {
            m_loads.push_back(m_sizes[i]);
            m_assign[i] = static_cast<int>(m_loads.size()) - 1;
            Place(i + 1);
            m_loads.pop_back();
        }
    }

    const std::vector<double>& m_sizes;
    double m_capacity;
    int m_lowerBound;
    int m_best = 0;
    long m_steps = 0;
    std::vector<long double> m_loads;
    std::vector<int> m_assign;
    std::vector<int> m_found;
};

// Up to how many pieces of a cable the search for the fewest reels runs.
constexpr std::size_t kSearchedPieces = 16;

// Names compare trimmed and case-folded, and the other fields compare exactly. Two unknown weights
// or two unknown kinds count as the same.
bool SameCable(const PlanCable& a, const PlanCable& b) {
    return CableNameKey(a.name) == CableNameKey(b.name) && a.diameter == b.diameter && a.kgPerKm == b.kgPerKm &&
           a.kind == b.kind;
}

// Entries with the same row and reason are merged by adding counts. The largest length kept is the
// one from the first entry.
void Leave(DrumSchedule& schedule, const PlanPiece& piece, UnplacedReason reason, double largest, int count = 1) {
    for (UnplacedPiece& left : schedule.unplaced) {
        if (left.row == piece.row && left.reason == reason) {
            left.count += count;
            return;
        }
    }
    schedule.unplaced.push_back({piece.row, piece.order, piece.length, count, reason, largest});
}

// The parts a piece is cut into so that each, with its allowance, fits
// `largest`; 0 where no number of parts does.
int PartsToFit(double length, double allowance, double largest) {
    // Example: with a length of 2500, an allowance of 10 and a largest of 1000, fewest is
    // ceil(2500/990) = 3, and 833.3 + 10 fits, so the result is 3. The loop covers the edge cases
    // where the division's rounding falls just outside.
    if (Fits(length + allowance, largest))
        return 1;
    // No part could hold anything beyond its allowance.
    if (largest <= allowance)
        return 0;
    const double fewest = std::ceil(length / (largest - allowance));
    // Also catches a NaN length, since that comparison is false.
    if (!(fewest < 1e6))
        return 0;
    // At least 2, because one whole piece did not fit.
    int parts = std::max(2, static_cast<int>(fewest));
    while (!Fits(length / parts + allowance, largest))
        ++parts;
    return parts;
}

} // namespace

DrumSchedule MakeDrumSchedule(const std::vector<PlanPiece>& pieces, const std::vector<PlanReel>& reels,
                              const PlanOptions& options) {
    DrumSchedule schedule;
    // the cables in the order the plan first names them, and each one's pieces
    std::vector<std::vector<int>> piecesOf;
    // Each piece is matched against the cables already found, in first-named order.
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        std::size_t c = 0;
        while (c < schedule.cables.size() && !SameCable(schedule.cables[c].cable, pieces[p].cable))
            ++c;
        if (c == schedule.cables.size()) {
            schedule.cables.push_back({pieces[p].cable});
            piecesOf.emplace_back();
        }
        piecesOf[c].push_back(static_cast<int>(p));
    }

    // Shared by every cable below, so a reel one cable takes is gone for the next.
    Stock stock(reels, options.stock);
    for (std::size_t c = 0; c < schedule.cables.size(); ++c) {
        CablePlan& plan = schedule.cables[c];
        const std::vector<ReelCapacity> capacities = CableCapacities(plan.cable, reels, options);
        // the reels that may take the cable, smallest first (by length, as a
        // selection walks them), and largest usable first
        std::vector<int> smallest;
        for (const ReelCapacity& capacity : capacities) {
            if (capacity.eligible)
                smallest.push_back(capacity.reel);
        }
        auto key = [&](int reel) { return reels[static_cast<std::size_t>(reel)].key; };
        auto usable = [&](int reel) { return capacities[static_cast<std::size_t>(reel)].usable; };
        // Sorted by full wound length, with ties broken by reel key, so the order stays the same
        // from run to run.
        std::sort(smallest.begin(), smallest.end(), [&](int a, int b) {
            const double la = capacities[static_cast<std::size_t>(a)].length;
            const double lb = capacities[static_cast<std::size_t>(b)].length;
            return la != lb ? la < lb : key(a) < key(b);
        });
        std::vector<int> largestFirst = smallest;
        std::sort(largestFirst.begin(), largestFirst.end(),
                  [&](int a, int b) { return usable(a) != usable(b) ? usable(a) > usable(b) : key(a) < key(b); });
        // The largest usable length among eligible reels, or 0 when none is eligible.
        plan.largest = largestFirst.empty() ? 0 : usable(largestFirst.front());

        // every piece, or its parts, with its allowance
        std::vector<Item> items;
        for (int p : piecesOf[c]) {
            const PlanPiece& piece = pieces[static_cast<std::size_t>(p)];
            // The reasons are checked in this order, and the piece's whole count is left unplaced
            // under the first that applies.
            if (options.bending && !plan.cable.kind) {
                Leave(schedule, piece, UnplacedReason::KindUnknown, 0, piece.count);
                continue;
            }
            if (options.load && !plan.cable.kgPerKm) {
                Leave(schedule, piece, UnplacedReason::WeightUnknown, 0, piece.count);
                continue;
            }
            if (largestFirst.empty()) {
                Leave(schedule, piece, UnplacedReason::NoReel, 0, piece.count);
                continue;
            }
            const int parts = PartsToFit(piece.length, options.allowance, plan.largest);
            // A piece that needs splitting is placed only if it may be cut.
            if (parts == 0 || (parts > 1 && !piece.mayCut)) {
                Leave(schedule, piece, UnplacedReason::TooLong, plan.largest, piece.count);
                continue;
            }
            const double part = piece.length / parts;
            // Each of the piece's copies gets all of its parts.
            for (int n = 0; n < piece.count; ++n) {
                for (int i = 1; i <= parts; ++i)
                    items.push_back({p, part, i, parts, part + options.allowance});
            }
        }
        if (items.empty())
            continue;
        // A stable sort keeps plan order among items of equal size.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.size > b.size; });
        long double total = 0;
        for (const Item& item : items)
            total += item.size;
        // With sharing, the bound is the ceiling of total over largest, and at least 1; the -1e-9
        // keeps a total of 3600 on 1800 m reels at 2, not 3. Without sharing, each item needs its
        // own reel.
        plan.lowerBound =
            options.share ? std::max(1, static_cast<int>(std::ceil(static_cast<double>(total) / plan.largest - 1e-9)))
                          : static_cast<int>(items.size());

        std::vector<Bin> bins;
        // Takes the first reel in `order` that is in stock and holds the item, and takes one off
        // the stock.
        auto open = [&](const Item& item, const std::vector<int>& order) {
            for (int reel : order) {
                if (stock.Has(reel) && Fits(item.size, usable(reel))) {
                    stock.Take(reel);
                    return reel;
                }
            }
            return -1;
        };
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            bool placed = false;
            // With sharing off, this loop never runs and every item opens a reel of its own.
            for (std::size_t b = 0; options.share && b < bins.size(); ++b) {
                Bin& bin = bins[b];
                if (Fits(bin.load + item.size, usable(bin.reel))) {
                    bin.load += item.size;
                    bin.items.push_back(static_cast<int>(i));
                    placed = true;
                    break;
                }
            }
            if (placed)
                continue;
            // Sharing opens the largest reel, leaving room for the next items. Without sharing,
            // the item gets the smallest reel that holds it.
            const int reel = open(item, options.share ? largestFirst : smallest);
            if (reel < 0) {
                // Each part is left unplaced on its own, so a cut piece may end up partly
                // scheduled.
                Leave(schedule, pieces[static_cast<std::size_t>(item.piece)], UnplacedReason::NoStock, plan.largest);
                continue;
            }
            bins.push_back({reel, item.size, {static_cast<int>(i)}});
        }
        // first-fit decreasing may use a reel more than needed: for a few
        // pieces a search finds the fewest (on reels of one size: with the
        // stock not counted, every reel may be the largest)
        if (options.share && !stock.Counted() && static_cast<int>(bins.size()) > plan.lowerBound &&
            items.size() <= kSearchedPieces) {
            // Runs only with the stock not counted, so every reel may be the largest one; the
            // search packs into bins of that single capacity.
            std::vector<double> sizes;
            for (const Item& item : items)
                sizes.push_back(item.size);
            const std::vector<int> assign =
                FewestBins(sizes, plan.largest, plan.lowerBound).Search(static_cast<int>(bins.size()));
            if (!assign.empty()) {
                // The search numbers its bins from 0 up with no gaps, so the highest index plus
                // one is the bin count. Every bin starts on the largest reel, and the swap below
                // picks the real one.
                bins.assign(static_cast<std::size_t>(*std::max_element(assign.begin(), assign.end()) + 1),
                            Bin{largestFirst.front(), 0, {}});
                for (std::size_t i = 0; i < assign.size(); ++i) {
                    Bin& bin = bins[static_cast<std::size_t>(assign[i])];
                    bin.load += items[i].size;
                    bin.items.push_back(static_cast<int>(i));
                }
            }
        }
        // each reel the smallest that still holds its pieces, the fullest
        // choosing first; its own is free again to choose
        std::stable_sort(bins.begin(), bins.end(), [](const Bin& a, const Bin& b) { return a.load > b.load; });
        for (Bin& bin : bins) {
            stock.Give(bin.reel);
            for (int reel : smallest) {
                if (stock.Has(reel) && Fits(bin.load, usable(reel))) {
                    bin.reel = reel;
                    break;
                }
            }
            // Takes whichever reel was chosen, which keeps the stock count unchanged for a bin
            // that kept its own.
            stock.Take(bin.reel);
        }

        plan.reels = static_cast<int>(bins.size());
        for (const Bin& bin : bins) {
            const PlanReel& reel = reels[static_cast<std::size_t>(bin.reel)];
            const ReelCapacity& capacity = capacities[static_cast<std::size_t>(bin.reel)];
            ScheduledReel scheduled;
            scheduled.cable = static_cast<int>(c);
            scheduled.reel = bin.reel;
            for (int i : bin.items) {
                const Item& item = items[static_cast<std::size_t>(i)];
                const PlanPiece& piece = pieces[static_cast<std::size_t>(item.piece)];
                // The length stored is the part without its allowance, while the wound figure
                // below includes it.
                scheduled.pieces.push_back({piece.row, piece.order, item.length, item.part, item.parts});
            }
            std::stable_sort(scheduled.pieces.begin(), scheduled.pieces.end(),
                             [](const PlacedPiece& a, const PlacedPiece& b) {
                                 return a.row != b.row ? a.row < b.row : a.part < b.part;
                             });
            scheduled.wound = static_cast<double>(bin.load);
            scheduled.capacity = capacity.length;
            // Fill is measured against the full wound length, not the usable length. For example,
            // 1800 m wound on a 2000 m reel gives 90.
            scheduled.fill = scheduled.wound / capacity.length * 100;
            if (plan.cable.kgPerKm) {
                scheduled.cableWeight = ReelWeight::Cable(bin.load, *plan.cable.kgPerKm);
                if (reel.tare)
                    scheduled.gross = *scheduled.cableWeight + *reel.tare;
                // Overload compares the cable's weight alone against the rating, without the tare.
                if (reel.ratedLoad && *scheduled.cableWeight > *reel.ratedLoad)
                    scheduled.marks |= static_cast<unsigned>(ScheduleMark::Overloaded);
                // A missing rating is flagged only when the cable's weight is known.
                if (!reel.ratedLoad)
                    scheduled.marks |= static_cast<unsigned>(ScheduleMark::RatingUnknown);
            }
            if (capacity.bendingFails)
                scheduled.marks |= static_cast<unsigned>(ScheduleMark::TooSmallBarrel);
            plan.wound += scheduled.wound;
            schedule.reels.push_back(std::move(scheduled));
        }

        // the drum list of the cable, the smallest reels first
        std::map<std::pair<double, qint64>, DrumLine> lines;
        // Walks only the reels this cable has just appended.
        for (auto r = schedule.reels.end() - static_cast<std::ptrdiff_t>(bins.size()); r != schedule.reels.end(); ++r) {
            DrumLine& line = lines[{r->capacity, key(r->reel)}];
            // The first reel of a line sets its cable, its reel and zeroed sums.
            if (line.count == 0) {
                line = {static_cast<int>(c), r->reel, 0, 0, 0.0L};
            }
            ++line.count;
            line.wound += r->wound;
            // Once any reel in the line lacks a gross weight, the line's gross stays empty.
            if (line.gross && r->gross)
                *line.gross += *r->gross;
            else
                line.gross.reset();
        }
        for (auto& [order, line] : lines)
            schedule.drums.push_back(line);
    }

    // Counts reels of each type across all cables, listed by reel index.
    std::map<int, int> types;
    for (const ScheduledReel& reel : schedule.reels)
        ++types[reel.reel];
    for (const auto& [reel, count] : types)
        schedule.types.push_back({reel, count});
    return schedule;
}
