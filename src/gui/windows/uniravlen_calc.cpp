// The main window's winding calculation: layers, turns per layer and the
// conservative and nested lengths of every listed reel, worked out and
// stored by a calculation run, and shown once the catalogue holds them.

#include "uniravlen.h"

#include "ActionError.h"
#include "CellGrid.h"
#include "DecimalNumber.h"
#include "GeneralFormat.h"
#include "Notices.h"
#include "ReelGridColumns.h"
#include "ReelWeighing.h"
#include "ReelWeight.h"
#include "RegionalSettings.h"
#include "TrimmedText.h"
#include "WindingTexts.h"
#include "uniData.h"

#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

namespace {

// What the pointer on a full reel's weight tells: that the cable is heavier
// than the reel is rated for, that the reel's own weight is unknown.
QString WeighingHint(const ReelWeighing& weighing, QChar separator) {
    QStringList lines;
    if (weighing.overloaded)
        lines << QStringLiteral("满盘电缆重量") + Kilograms(weighing.cable, separator) +
                     QStringLiteral("超过额定载重") + FormatGeneral(*weighing.ratedLoad, separator) +
                     QStringLiteral("kg");
    if (!weighing.tareKnown)
        lines << QStringLiteral("皮重未知");
    return lines.join(u'\n');
}

} // namespace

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

bool TfrmRavlen::CheckCableWeight(std::optional<double>& weight) {
    weight.reset();
    const QString text = TrimmedText(edDZ->text());
    if (text.isEmpty())
        return true; // no weights
    const auto value = ParseDecimal(text, RegionalSettings::DecimalSeparator());
    if (!value || *value < 0 || std::isinf(static_cast<double>(*value))) {
        RefuseInput(edDZ, QStringLiteral("电缆单重录入错误！"));
        return false;
    }
    weight = static_cast<double>(*value);
    return true;
}

WindingKind TfrmRavlen::ChosenWinding() const {
    return rbbs->isChecked() ? WindingKind::Conservative : WindingKind::Nested;
}

std::vector<ListedReel> TfrmRavlen::ListedReels() const {
    std::vector<ListedReel> reels;
    for (int row = 1; row < AdvGrid->RowCount(); ++row) {
        const QString key = TrimmedText(AdvGrid->Cell(ReelGridColumns::Key, row));
        if (!key.isEmpty())
            reels.push_back({row, key});
    }
    return reels;
}

void TfrmRavlen::Wind(CalculationRun& run) {
    CellGrid::UpdateHold hold(*AdvGrid);
    try {
        run.Wind(ListedReels());
    } catch (const ActionError&) {
        ShowRun(run); // the rows above the failure, as the catalogue keeps them
        throw;
    }
}

void TfrmRavlen::ShowRun(const CalculationRun& run, std::optional<double> cableWeight) {
    const QString metres = ReelGridColumns::Unit(ReelGridColumns::LengthNested);
    CellGrid& grid = *AdvGrid;
    CellGrid::UpdateHold hold(grid);
    const QColor fill = ReelGridColumns::FigureFill();
    const QString none;
    for (const RunFigure& figure : run.Figures()) {
        const int col = ReelGridColumns::ColumnOf(figure.figure);
        const bool length = col >= ReelGridColumns::LengthConservative;
        const QString& unit = length ? metres : none;
        // a plain integer figure is kept as a number, as the catalogue keeps
        // it (it reads back as the same text); "-0" and the very large ones
        // stay text
        const FieldValue& stored = figure.stored;
        if (stored.type() == FieldValue::Type::Integer && !(stored.integer() == 0 && figure.text.startsWith(u'-')))
            grid.SetIntegerCell(col, figure.row, stored.integer(), unit);
        else
            grid.SetCell(col, figure.row, figure.text, unit);
        grid.SetCellLook(col, figure.row, fill, length); // the lengths in bold
    }

    // What the figures now shown belong to: the diameter as typed and as
    // wound, and the reels the run wound. A run that stopped part-way leaves
    // figures of two diameters in the grid, and belongs to none. Either way
    // an earlier choice stood on other figures: its highlight goes (a
    // selection chooses anew after its own run).
    m_shownRun.reset();
    const std::optional<double> d = run.Diameter();
    if (run.Complete() && d) {
        ShownRun shown;
        shown.diameter = TrimmedText(edWJ->text());
        shown.d = *d;
        shown.cableWeight = cableWeight;
        shown.reels.resize(static_cast<size_t>(grid.RowCount()));
        for (const WoundReel& wound : run.Wound())
            shown.reels[static_cast<size_t>(wound.row)] = wound;
        m_shownRun = std::move(shown);
    }
    ShowChoice();
    MarkBendingRule();
    ShowWeights();
}

void TfrmRavlen::ShowWeights() {
    using namespace ReelGridColumns;
    CellGrid& grid = *AdvGrid;
    CellGrid::UpdateHold hold(grid);
    const bool weighed = m_shownRun && m_shownRun->cableWeight;
    if (!weighed && !m_weightsShown)
        return; // nothing in the column to clear
    m_weightsShown = weighed;
    const QChar separator = RegionalSettings::DecimalSeparator();
    const WindingKind winding = ChosenWinding();
    for (int row = 1; row < grid.RowCount(); ++row) {
        const std::optional<WoundReel>* wound =
            weighed && row < int(m_shownRun->reels.size()) ? &m_shownRun->reels[static_cast<size_t>(row)] : nullptr;
        if (!wound || !*wound) {
            grid.SetCell(GrossWeight, row, QString());
            grid.SetCellColor(GrossWeight, row, QColor());
            grid.SetCellColorTo(GrossWeight, row, QColor());
            grid.SetCellHint(GrossWeight, row, QString());
            continue;
        }
        const ReelWeighing weighing = WeighReel(**wound, winding, *m_shownRun->cableWeight);
        const QString unit = Unit(GrossWeight);
        if (const auto kg = ReelWeight::WholeKilograms(weighing.gross))
            grid.SetIntegerCell(GrossWeight, row, *kg, unit);
        else
            grid.SetCell(GrossWeight, row, FormatGeneral(double(weighing.gross), separator), unit);
        grid.SetCellLook(GrossWeight, row, FigureFill(), false);
        grid.SetCellColorTo(GrossWeight, row, weighing.overloaded ? TooSmallBarrel() : QColor());
        grid.SetCellHint(GrossWeight, row, WeighingHint(weighing, separator));
    }
}

bool TfrmRavlen::CalculateAllReels() {
    if (!CheckDiameter())
        return false;
    std::optional<double> cableWeight;
    if (!CheckCableWeight(cableWeight))
        return false;
    CalculationRun run(m_data.Store(), edWJ->text(), RegionalSettings::DecimalSeparator());
    Wind(run);
    run.Finish();
    ShowRun(run, cableWeight);
    return true;
}
