#pragma once

#include "BendingRule.h"
#include "CalculationRun.h"
#include "ReelCandidate.h"
#include "ReelLook.h"
#include "ReelMarks.h"
#include "ReelSelection.h"
#include "ReelWeighing.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// A figure of the run shown on a row: its text and the value the catalogue keeps.
struct ShownFigure {
    QString text;
    FieldValue stored;
};

// One listed reel: its record as listed, the figures of the calculation runs
// since (those of a run that stopped part-way too), the winding of the run
// shown and its full reel's weighing, and what the row means.
struct ReelRow {
    ReelRecord record;
    std::array<std::optional<ShownFigure>, 4> figures; // layers, turns, conservative, nested
    std::optional<WoundReel> wound;                    // wound whole by the run shown
    std::optional<ReelWeighing> weighing;              // the full reel, for the winding checked
    ReelMarks marks;

    const std::optional<ShownFigure>& Figure(ReelField field) const;
    // The reel's key; 0 for one that is no key.
    qint64 Key() const;
};

// The reels the main window lists, row by row as the grid shows them (row 1
// first), with the calculation run their figures belong to and the choice
// made by them. The grid paints it; the status bar, the printed sheet, the
// hints and the winding picture read it. No painting here: what a row means
// is its marks (ReelMarks.h), and LookOf makes colours of them.
class ReelTable {
public:
    // What the figures shown belong to: the diameter of the last complete
    // calculation run, as typed and as wound, the cable's weight it had, and
    // the cable of the catalogue these were the figures of (none: typed by
    // hand) with the kind it set.
    struct Run {
        QString diameter;
        double d = 0;
        std::optional<double> cableWeight; // kg/km
        QString cable;
        std::optional<CableKind> cableKind;
    };
    // The choice made by the run shown: the length typed, the winding, and
    // the reel chosen with its weighing for the length typed (when the run
    // had a cable weight).
    // A reel that would do for the length as well: its grid row and figures.
    struct Candidate {
        int row = 0;
        ReelCandidate reel;
    };
    struct Choice {
        QString length;
        double metres = 0;
        WindingKind winding = WindingKind::Nested;
        int row = 0; // the grid row of the reel chosen; 0: none
        std::optional<ReelWeighing> load;
        double sparePercent = 0; // the room asked for beyond the length
        // the checks the selection was made under
        bool bendingChecked = false;
        bool loadChecked = false;
        bool stockChecked = false;
        // the reel the selection chose and the next that would do, in its
        // order; the user may make any of them the chosen one (row)
        std::vector<Candidate> candidates;
        // none chosen: how the length could be split over several reels
        std::optional<LengthSplit> split;
    };

    // The listed reels, and nothing of any run: the grid was loaded.
    void Clear();
    void Add(const ReelRecord& record);
    // Rows 1 to Count(); row 0 is the grid's header.
    int Count() const { return static_cast<int>(m_rows.size()); }
    const ReelRow& Row(int row) const { return m_rows[static_cast<std::size_t>(row - 1)]; }
    bool HasRow(int row) const { return row >= 1 && row <= Count(); }
    // The row listing the reel with this key; 0 when none does.
    int RowOfKey(qint64 key) const;

    // Takes a calculation run's figures, those of a run that stopped
    // part-way too. A complete run becomes the run shown; any other leaves
    // none. Either way the choice goes: it stood on other figures.
    void TakeRun(const CalculationRun& run, const QString& diameter, std::optional<double> cableWeight,
                 const QString& cable = {}, std::optional<CableKind> cableKind = std::nullopt);
    const std::optional<Run>& ShownRun() const { return m_run; }
    // Another kind of cable chosen: the run shown no longer names a cable
    // whose own kind that is not.
    void KindChosen(CableKind kind);

    // Marks the barrels the bending rule turns away for the run shown's
    // cable of this kind; none without a run. The least barrel the rule
    // allows, for that run (0 without one).
    void MarkBendingRule(CableKind kind);
    double MinimumBarrel() const { return m_minimumBarrel; }
    CableKind BendingKind() const { return m_kind; }

    // Weighs every full reel of the run shown for the winding checked, with
    // the run's cable weight, and marks those overloaded; clears the
    // weighings where the run had no cable weight.
    void Weigh(WindingKind winding);
    WindingKind WeighedWinding() const { return m_weighedWinding; }

    // The choice a selection made by the run shown (none chosen: row 0).
    void Choose(const Choice& choice);
    // The choice no longer holds (what it stood on changed); the figures stay.
    void ClearChoice();
    const std::optional<Choice>& ShownChoice() const { return m_choice; }
    // Whether a selection was made since the grid was loaded.
    bool SelectionRan() const { return m_selectionRan; }

    // What a row means, for its look.
    RowMeaning MeaningOf(int row) const;
    // The rows whose figures or weighing changed since last asked, first to
    // last. (What a row means, its marks among it, is read by MeaningOf.)
    std::vector<int> TakeChangedRows();

private:
    ReelRow& At(int row) { return m_rows[static_cast<std::size_t>(row - 1)]; }
    void Changed(int row);
    void SetMark(int row, ReelMark mark, bool on);

    std::vector<ReelRow> m_rows;
    std::optional<Run> m_run;
    std::optional<Choice> m_choice;
    bool m_selectionRan = false;
    CableKind m_kind = CableKind::SingleCoreArmoured;
    double m_minimumBarrel = 0;
    WindingKind m_weighedWinding = WindingKind::Nested;
    std::vector<bool> m_changed; // by row, 1 first
};
