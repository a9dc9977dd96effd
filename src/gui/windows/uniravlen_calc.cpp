// The main window's winding calculation: layers, turns per layer and the
// conservative and nested lengths of every listed reel.

#include "uniravlen.h"

#include "PendingRun.h"

#include "ActionError.h"
#include "CellGrid.h"
#include "CheckedFloat.h"
#include "DecimalNumber.h"
#include "Notices.h"
#include "ReelGridColumns.h"
#include "RegionalSettings.h"
#include "TrimmedText.h"
#include "uniData.h"

#include <QLineEdit>

#include <cstring>

namespace {

// Bit for bit: the same reel read again, or another one.
bool SameInputs(const ReelDimensions& a, double ad, const ReelDimensions& b, double bd) {
    return std::memcmp(&a, &b, sizeof a) == 0 && std::memcmp(&ad, &bd, sizeof ad) == 0;
}

} // namespace

// The diameter text read by the decimal-number rule; every routine reads it
// afresh, and the same text always reads the same, so it is read only once
// while it stays unchanged.
long double TfrmRavlen::CableDiameter() {
    const QString text = edWJ->text();
    const QChar separator = RegionalSettings::DecimalSeparator();
    if (!m_diameterRead || text != m_diameterText || separator != m_diameterSeparator) {
        m_diameter = ParseDecimalOrThrow(text, separator);
        m_diameterText = text;
        m_diameterSeparator = separator;
        m_diameterRead = true;
    }
    return m_diameter;
}

// Reads the reel's row (every field of a missing reel reads as 0) and the cable
// diameter, held as a double-precision number.
const ReelResult& TfrmRavlen::WindListedReel(const QString& key) {
    const QChar separator = RegionalSettings::DecimalSeparator();
    const StoredDimensions stored = m_data.ReadDimensions(key);
    const ReelDimensions reel{FieldFloat(stored.flange, separator), FieldFloat(stored.barrel, separator),
                              FieldFloat(stored.width, separator), FieldFloat(stored.margin, separator),
                              FieldFloat(stored.coefficient, separator)};
    const double d = CheckedFloat::ToDouble(CableDiameter());
    if (!m_wound || !SameInputs(reel, d, m_wound->reel, m_wound->d) || separator != m_wound->separator)
        m_wound = Wound{reel, d, separator, WindReel(reel, d, separator)};
    return m_wound->result;
}

QString TfrmRavlen::StoreFigure(ReelFigure which, const WindingFigure& figure, const QString& key) {
    const FieldValue value = StoredFigure(figure);
    m_data.StoreFigure(which, value, key);
    return figure.text;
}

QString TfrmRavlen::CalcLayers(const QString& key) {
    return StoreFigure(ReelFigure::Layers, WindListedReel(key).layers, key);
}

QString TfrmRavlen::CalcTurns(const QString& key) {
    return StoreFigure(ReelFigure::Turns, WindListedReel(key).turns, key);
}

QString TfrmRavlen::CalcLengthConservative(const QString& key) {
    return StoreFigure(ReelFigure::LengthConservative, WindListedReel(key).conservative, key);
}

// Builds on the layer count and conservative length just stored again, never
// on the unrounded values.
QString TfrmRavlen::CalcLengthNested(const QString& key) {
    CalcLayers(key);
    CalcLengthConservative(key);
    return StoreFigure(ReelFigure::LengthNested, m_wound->result.nested, key);
}

void TfrmRavlen::btnCALCClick() {
    Notices::RunAction([this] { CalculateAllReels(); });
}

bool TfrmRavlen::CheckDiameter() {
    const QString diameter = TrimmedText(edWJ->text());
    if (diameter.isEmpty()) {
        RefuseInput(edWJ, QStringLiteral("请录入电缆外径！"));
        return false;
    }
    if (!IsDecimalNumber(diameter, RegionalSettings::DecimalSeparator())) {
        RefuseInput(edWJ, QStringLiteral("电缆外径录入错误！"));
        return false;
    }
    return true;
}

// What the figures now shown belong to: the diameter as typed and as wound,
// and the reels the run wound. A run with no reel to wind has a diameter
// only if it is a number the reels could be wound with.
void TfrmRavlen::ShowRun(std::vector<std::optional<ReelDimensions>> wound) {
    m_shownRun.reset();
    try {
        ShownRun run;
        run.diameter = TrimmedText(edWJ->text());
        run.d = CheckedFloat::ToDouble(CableDiameter());
        run.reels = std::move(wound);
        m_shownRun = std::move(run);
    } catch (const ActionError&) {
        // beyond the double range: no reel was wound with it
    }
    MarkBendingRule();
}

TfrmRavlen::PendingRunPtr TfrmRavlen::WindAllReels() {
    using namespace ReelGridColumns;
    if (!CheckDiameter())
        return nullptr;
    CellGrid& grid = *AdvGrid;
    CellGrid::UpdateHold hold(grid);
    PendingRunPtr run(new PendingRun(grid));
    QStringList keys;
    QList<int> rows;
    for (int row = 1; row < grid.RowCount(); ++row) {
        const QString key = TrimmedText(grid.Cell(Key, row));
        if (!key.isEmpty()) {
            keys << key;
            rows << row;
        }
    }
    if (keys.isEmpty())
        return run; // nothing listed: no statement at all
    try {
        // One transaction for the whole run: the figures of every reel land
        // together, and far faster than statement by statement.
        m_data.BeginRun(keys);
        run->began = true;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QString& key = keys[i];
            const int row = rows[i];
            run->figures.Add(Layers, row, CalcLayers(key));
            run->figures.Add(Turns, row, CalcTurns(key));
            run->figures.Add(LengthConservative, row, CalcLengthConservative(key));
            run->figures.Add(LengthNested, row, CalcLengthNested(key));
            run->wound[static_cast<size_t>(row)] = m_wound->reel;
        }
    } catch (const ActionError& error) {
        m_shownRun.reset(); // the grid may now show figures of two diameters
        MarkBendingRule();
        if (!m_data.InRun())
            throw;
        // The reels before the failing one keep the figures they got, if the
        // store keeps them.
        try {
            if (m_data.CommitRun())
                run->figures.Show();
        } catch (const ActionError&) {
            Notices::ReportError(error.text());
            throw;
        }
        throw;
    }
    return run;
}

bool TfrmRavlen::FinishRun(PendingRun& run) {
    CellGrid::UpdateHold hold(*AdvGrid);
    if (run.began && !(m_data.InRun() && m_data.CommitRun())) {
        // the store undid the run itself: its figures are nowhere
        m_shownRun.reset();
        MarkBendingRule();
        return false;
    }
    run.figures.Show();
    ShowRun(std::move(run.wound));
    return true;
}

bool TfrmRavlen::CalculateAllReels() {
    PendingRunPtr run = WindAllReels();
    if (!run)
        return false;
    FinishRun(*run);
    return true;
}
