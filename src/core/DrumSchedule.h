#pragma once

#include "BendingRule.h"
#include "ReelFields.h"
#include "ReelResult.h"

#include <QString>

#include <optional>
#include <vector>

// The drum schedule of a plan: a list of cable pieces put on the catalogue's
// reels, the fewest reels first and then the smallest, each reel's capacity
// for the piece's cable worked out by the same winding figures a calculation
// run stores (WindReel), in memory: the catalogue's stored figures are not
// read or written. Lengths in m, diameters in mm, weights in kg (a cable's
// in kg/km).

// A cable of the plan: the catalogue's (its name and figures) or figures typed.
struct PlanCable {
    QString name; // empty: figures typed
    double diameter = 0;
    std::optional<double> kgPerKm;
    std::optional<CableKind> kind;

    bool operator==(const PlanCable&) const = default;
};

// A row of the plan: `count` pieces of `length` metres of one cable.
struct PlanPiece {
    int row = 0; // the plan's row, from 1
    QString order;
    PlanCable cable;
    double length = 0;
    int count = 1;
    bool mayCut = false; // a piece no reel holds may be cut into equal parts
    QString note;

    bool operator==(const PlanPiece&) const = default;
};

// A reel of the catalogue as the plan may use it.
struct PlanReel {
    qint64 key = 0;
    QString name;
    ReelDimensions dimensions;
    std::optional<double> tare;
    std::optional<double> ratedLoad;
    std::optional<double> stock; // reels on hand; none: not counted
};

struct PlanOptions {
    WindingKind winding = WindingKind::Conservative;
    double allowance = 0;     // added to every piece (and every part of a cut one) for its cut ends
    double fillPercent = 100; // of a reel's length the plan may fill
    bool share = false;       // several pieces of one cable on a reel
    bool bending = false;     // only reels whose barrel may bend the cable
    bool load = false;        // only reels rated to carry their cable
    bool stock = false;       // never more reels of a type than the plant has on hand

    bool operator==(const PlanOptions&) const = default;
};

// What one reel type holds of one cable.
struct ReelCapacity {
    int reel = 0;              // index into the reels
    double length = 0;         // the length a calculation run stores for the winding; 0: not one whole layer
    double usable = 0;         // what the plan may put on it: the fill limit, and the rated load when checked
    bool bendingFails = false; // the barrel is not above the least the bending rule allows (kind known)
    bool eligible = false;     // holds cable and passes the checks asked for (the stock is counted apart)
};

// Every reel's capacity for the cable, in the reels' order.
std::vector<ReelCapacity> CableCapacities(const PlanCable& cable, const std::vector<PlanReel>& reels,
                                          const PlanOptions& options);

// Why a piece was left off the schedule.
enum class UnplacedReason {
    KindUnknown,   // the bending check is asked for, and the cable's kind is not known
    WeightUnknown, // the load check is asked for, and the cable's weight is not known
    NoReel,        // no reel of the catalogue takes a layer of the cable and passes the checks
    TooLong,       // longer than the largest reel holds, and it may not be cut
    NoStock,       // the reels that would hold it are all used up
};

// A mark of a reel that fails a check the user did not ask for.
enum class ScheduleMark : unsigned {
    TooSmallBarrel = 1u << 0, // the barrel may not bend the cable
    Overloaded = 1u << 1,     // its cable weighs more than the reel is rated to carry
    RatingUnknown = 1u << 2,  // weighed, but what the reel is rated to carry is not known
};

// A piece, or a part of a cut one, on a reel.
struct PlacedPiece {
    int row = 0;
    QString order;
    double length = 0; // without the allowance
    int part = 1;      // of `parts` equal parts the row's piece was cut into
    int parts = 1;
};

struct ScheduledReel {
    int cable = 0; // index into DrumSchedule::cables
    int reel = 0;  // index into the reels
    std::vector<PlacedPiece> pieces;
    double wound = 0;                       // the pieces with their allowances
    double capacity = 0;                    // the reel's length for the cable and the winding
    double fill = 0;                        // wound as % of capacity
    std::optional<long double> cableWeight; // none: the cable's weight is not known
    std::optional<long double> gross;       // with the tare; none where either is not known
    unsigned marks = 0;                     // ScheduleMark bits

    bool Has(ScheduleMark mark) const { return (marks & static_cast<unsigned>(mark)) != 0; }
};

struct CablePlan {
    PlanCable cable;
    double largest = 0; // the largest usable capacity of a reel for it; 0: none
    int lowerBound = 0; // the fewest reels any arrangement could use
    int reels = 0;      // those the schedule uses
    double wound = 0;
    bool ReachesBound() const { return reels == lowerBound; }
};

// The drum list: reels of one type for one cable.
struct DrumLine {
    int cable = 0;
    int reel = 0;
    int count = 0;
    double wound = 0;
    std::optional<long double> gross; // none where a weight is not known
};

// Reels of one type over the whole plan.
struct ReelTypeCount {
    int reel = 0;
    int count = 0;
};

struct UnplacedPiece {
    int row = 0;
    QString order;
    double length = 0;
    int count = 1;
    UnplacedReason reason = UnplacedReason::NoReel;
    double largest = 0; // the largest usable capacity, for TooLong
};

struct DrumSchedule {
    std::vector<CablePlan> cables;    // in the order the plan first names them
    std::vector<ScheduledReel> reels; // by cable, the fullest first; a reel's number is its place + 1
    std::vector<DrumLine> drums;      // by cable, then the reel's capacity
    std::vector<ReelTypeCount> types; // by the reels' order
    std::vector<UnplacedPiece> unplaced;
};

// Puts the pieces on reels. For each cable the pieces (each with the
// allowance) go first-fit decreasing onto the largest usable reel, or, where
// that uses more reels than the total length needs and the cable has few
// pieces, by a search for the fewest; then each reel becomes the smallest
// that still holds its pieces (by length, ties to the smallest key). A piece
// longer than the largest reel holds is cut into the fewest equal parts that
// fit, where it may be cut. With the stock counted, reels of a type are
// shared by the whole plan.
DrumSchedule MakeDrumSchedule(const std::vector<PlanPiece>& pieces, const std::vector<PlanReel>& reels,
                              const PlanOptions& options);
