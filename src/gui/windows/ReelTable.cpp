/*
 * Holds the listed reels row by row (row 1 first), the figures each calculation run gave them, the
 * complete run those figures belong to and the choice a selection made. TakeRun writes figures and
 * wound reels and then drops the choice. MarkBendingRule and Weigh then derive marks and weighings
 * from the run shown, and Choose marks the chosen row. Every write of figures or a weighing flags
 * its row in m_changed, which TakeChangedRows hands out and resets; marks are not flagged and are
 * read through MeaningOf instead. The grid is loaded by calling Clear, then Add once per reel.
 */
#include "ReelTable.h"

#include "PlainInteger.h"

#include <array>

namespace {

// Each field's place among the figures, worked out when compiled.
constexpr auto kFigureSlots = [] {
    // Built at compile time as a table indexed by each ReelField's enum value, giving that field's
    // place in kFigureFields, so a lookup costs one array read.
    std::array<std::size_t, kReelFieldCount> places{};
    for (std::size_t field = 0; field < kReelFieldCount; ++field)
        places[field] = PlaceIn(kFigureFields, static_cast<ReelField>(field));
    return places;
}();

// The field's enum value must be below kReelFieldCount, the table's size.
std::size_t FigureSlot(ReelField field) {
    return kFigureSlots[static_cast<std::size_t>(field)];
}

} // namespace

const std::optional<ShownFigure>& ReelRow::Figure(ReelField field) const {
    return figures[FigureSlot(field)];
}

void ReelTable::Clear() {
    m_rows.clear();
    // m_kind and m_weighedWinding are left as they were; only the run, the choice and the per-row
    // state go.
    m_run.reset();
    m_choice.reset();
    m_selectionRan = false;
    m_minimumBarrel = 0;
    m_changed.clear(); // the grid's rows are emptied with it
}

// An integer key is used as stored. A text key is read with PlainInteger, and text it yields
// nothing for gives 0, the same value RowOfKey uses for no row.
qint64 ReelRow::Key() const {
    const FieldValue& key = record[ReelField::Key];
    if (key.type() == FieldValue::Type::Integer)
        return key.integer();
    return PlainInteger(key.text()).value_or(0);
}

void ReelTable::Add(const ReelRecord& record) {
    // m_changed is kept index for index beside m_rows.
    ReelRow& row = m_rows.emplace_back();
    row.record = record;
    m_changed.push_back(false); // a row just listed shows nothing of a run
}

// A linear scan that returns the first match, so with duplicate keys the earlier row wins. Rows
// whose key is unreadable read as 0, so RowOfKey(0) can return one of them.
int ReelTable::RowOfKey(qint64 key) const {
    for (int row = 1; row <= Count(); ++row) {
        if (Row(row).Key() == key)
            return row;
    }
    return 0;
}

void ReelTable::TakeRun(const CalculationRun& run, const QString& diameter, std::optional<double> cableWeight,
                        const QString& cable, std::optional<CableKind> cableKind) {
    // Figures for rows outside 1..Count() are skipped. Each figure written flags its row for the
    // view.
    for (const RunFigure& figure : run.Figures()) {
        if (!HasRow(figure.row))
            continue;
        At(figure.row).figures[FigureSlot(figure.figure)] = ShownFigure{figure.text, figure.stored};
        Changed(figure.row);
    }
    // A run that stopped part-way leaves figures of two diameters in the
    // grid, and belongs to none.
    for (ReelRow& row : m_rows)
        row.wound.reset();
    m_run.reset();
    const std::optional<double> d = run.Diameter();
    // Only a complete run with a diameter becomes the run shown and brings its wound reels; an
    // incomplete run keeps its figures but shows no run.
    if (run.Complete() && d) {
        m_run = Run{diameter, *d, cableWeight, cable, cableKind};
        for (const WoundReel& wound : run.Wound()) {
            if (HasRow(wound.row))
                At(wound.row).wound = wound;
        }
    }
    ClearChoice();
}

void ReelTable::KindChosen(CableKind kind) {
    // Only a run whose cable set a different kind loses its cable name and kind; its diameter,
    // weight and figures stay.
    if (m_run && m_run->cableKind && *m_run->cableKind != kind) {
        m_run->cable.clear();
        m_run->cableKind.reset();
    }
}

void ReelTable::MarkBendingRule(CableKind kind) {
    m_kind = kind;
    // With no run shown the least barrel is 0, and the next loop turns every TooSmallBarrel mark
    // off.
    m_minimumBarrel = m_run ? ::MinimumBarrel(kind, m_run->d) : 0;
    for (int row = 1; row <= Count(); ++row) {
        const std::optional<WoundReel>& wound = Row(row).wound;
        SetMark(row, ReelMark::TooSmallBarrel,
                m_run && wound && !PassesBendingRule(wound->reel.barrel, m_minimumBarrel));
    }
}

void ReelTable::Weigh(WindingKind winding) {
    m_weighedWinding = winding;
    // Weighings are made only when the run shown had a cable weight; otherwise every row's
    // weighing is cleared.
    const bool weighed = m_run && m_run->cableWeight;
    const double kgPerKm = weighed ? *m_run->cableWeight : 0;
    for (int row = 1; row <= Count(); ++row) {
        ReelRow& reel = At(row);
        const bool had = reel.weighing.has_value();
        reel.weighing.reset();
        if (weighed && reel.wound)
            reel.weighing = WeighFullReel(*reel.wound, winding, kgPerKm);
        // A row that lost its weighing is flagged as well, so the view can empty its weight cell.
        if (had || reel.weighing)
            Changed(row);
        SetMark(row, ReelMark::Overloaded, reel.weighing && reel.weighing->overloaded);
        SetMark(row, ReelMark::RatingUnknown, reel.weighing && !reel.weighing->ratedLoad);
    }
}

void ReelTable::Choose(const Choice& choice) {
    // The old chosen row is unmarked first, so at most one row carries Chosen.
    ClearChoice();
    m_choice = choice;
    m_selectionRan = true;
    // With row 0 (none chosen) the choice and SelectionRan are still recorded, but no row is
    // marked.
    if (HasRow(choice.row))
        SetMark(choice.row, ReelMark::Chosen, true);
}

void ReelTable::ClearChoice() {
    if (m_choice && HasRow(m_choice->row))
        SetMark(m_choice->row, ReelMark::Chosen, false);
    m_choice.reset();
}

RowMeaning ReelTable::MeaningOf(int row) const {
    RowMeaning meaning;
    meaning.selectionRan = m_selectionRan;
    if (m_choice)
        meaning.chosenWinding = m_choice->winding;
    // Rows outside the table still carry selectionRan and the chosen winding, which is how the
    // view paints the empty row of an empty catalogue.
    if (!HasRow(row))
        return meaning;
    const ReelRow& reel = Row(row);
    meaning.figures = reel.figures[0].has_value() || reel.figures[1].has_value() || reel.figures[2].has_value() ||
                      reel.figures[3].has_value();
    meaning.weighed = reel.weighing.has_value();
    meaning.marks = reel.marks;
    return meaning;
}

void ReelTable::SetMark(int row, ReelMark mark, bool on) {
    At(row).marks.Set(mark, on);
}

void ReelTable::Changed(int row) {
    // Rows outside the flag vector are ignored.
    if (row >= 1 && static_cast<std::size_t>(row) <= m_changed.size())
        m_changed[static_cast<std::size_t>(row - 1)] = true;
}

std::vector<int> ReelTable::TakeChangedRows() {
    std::vector<int> rows;
    rows.reserve(m_rows.size());
    // Growing the flags guards against rows added without a matching flag. For example, with rows
    // 2 and 5 flagged the result is {2, 5}, and all flags are then reset.
    m_changed.resize(m_rows.size(), false);
    for (int row = 1; row <= Count(); ++row) {
        if (m_changed[static_cast<std::size_t>(row - 1)])
            rows.push_back(row);
    }
    m_changed.assign(m_rows.size(), false);
    return rows;
}
