// The main window's winding calculation: layers, turns per layer and the
// conservative and nested lengths of every listed reel, worked out and
// stored by a calculation run, and shown once the catalogue holds them.

#include "uniravlen.h"

#include "ActionError.h"
#include "CellGrid.h"
#include "DecimalNumber.h"
#include "Notices.h"
#include "PlainInteger.h"
#include "ReelGridColumns.h"
#include "RegionalSettings.h"
#include "TrimmedText.h"
#include "uniData.h"

#include <QLineEdit>
#include <QRadioButton>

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

void TfrmRavlen::ShowRun(const CalculationRun& run) {
    const QString metres = ReelGridColumns::Unit(ReelGridColumns::LengthNested);
    CellGrid& grid = *AdvGrid;
    CellGrid::UpdateHold hold(grid);
    for (const RunFigure& figure : run.Figures()) {
        const int col = ReelGridColumns::ColumnOf(figure.figure);
        const bool length = col >= ReelGridColumns::LengthConservative;
        const QString unit = length ? metres : QString();
        // a plain integer figure is kept as a number (it reads back as the
        // same text); "-0" and the very large ones stay text
        const auto integer = PlainInteger(figure.text);
        if (integer && !(*integer == 0 && figure.text.startsWith(u'-')))
            grid.SetIntegerCell(col, figure.row, *integer, unit);
        else
            grid.SetCell(col, figure.row, figure.text, unit);
        grid.SetCellLook(col, figure.row, ReelGridColumns::FigureFill(), length); // the lengths in bold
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
        shown.reels.resize(static_cast<size_t>(grid.RowCount()));
        for (const WoundReel& wound : run.Wound())
            shown.reels[static_cast<size_t>(wound.row)] = wound.reel;
        m_shownRun = std::move(shown);
    }
    ShowChoice();
    MarkBendingRule();
}

bool TfrmRavlen::CalculateAllReels() {
    if (!CheckDiameter())
        return false;
    CalculationRun run(m_data.Store(), edWJ->text(), RegionalSettings::DecimalSeparator());
    Wind(run);
    run.Finish();
    ShowRun(run);
    return true;
}
