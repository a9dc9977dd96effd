// The main window's winding calculation: layers, turns per layer and the
// conservative and nested lengths of every listed reel, worked out and
// stored by a calculation run, taken into the reel table once the catalogue
// holds them, and shown.

#include "uniravlen.h"

#include "ActionError.h"
#include "AppIdentity.h"
#include "CellGrid.h"
#include "GeneralFormat.h"
#include "Notices.h"
#include "ReelGridColumns.h"
#include "ReelTableView.h"
#include "RegionalSettings.h"
#include "StatusPanels.h"
#include "TopBarCable.h"
#include "TopBarInputs.h"
#include "TrimmedText.h"
#include "WindingTexts.h"
#include "uniData.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

void TfrmRavlen::btnCALCClick() {
    Act(QStringLiteral("计算装盘长度"), [this] { CalculateAllReels(); });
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
    try {
        run.Wind(ListedReels());
    } catch (const ActionError&) {
        ShowRun(run); // the rows above the failure, as the catalogue keeps them
        throw;
    }
}

void TfrmRavlen::ShowRun(const CalculationRun& run, std::optional<double> cableWeight) {
    // the diameter the run was given: the field may have been typed in
    // while the run waited for the server
    const std::optional<TopBarCable::Chosen>& cable = m_cable->Current();
    m_table.TakeRun(run, TrimmedText(run.DiameterText()), cableWeight, cable ? cable->name : QString(),
                    cable ? cable->kind : std::nullopt);
    m_table.MarkBendingRule(ChosenCableKind());
    m_table.Weigh(ChosenWinding());
    ShowTable();
}

void TfrmRavlen::ShowTable() {
    m_view->Show(m_table);
    const std::optional<ReelTable::Run>& run = m_table.ShownRun();
    if (run)
        lbMinNJ->setText(QStringLiteral("最小内胆直径: ") +
                         BarrelText(m_table.MinimumBarrel(), RegionalSettings::DecimalSeparator()));
    else
        lbMinNJ->clear();
    ShowChoiceInStatusBar();
}

bool TfrmRavlen::CalculateAllReels() {
    RememberedInputs::Keep(Inputs());
    if (!m_inputs->CheckDiameter())
        return false;
    const auto cableWeight = m_inputs->CheckCableWeight();
    if (!cableWeight)
        return false;
    CalculationRun run(m_data.Store(), edWJ->text(), RegionalSettings::DecimalSeparator());
    Wind(run);
    run.Finish();
    ShowRun(run, *cableWeight);
    return true;
}

QString TfrmRavlen::MarkHint(int col, int row) const {
    using namespace ReelGridColumns;
    if (!m_table.HasRow(row))
        return {};
    const ReelRow& reel = m_table.Row(row);
    const QChar separator = RegionalSettings::DecimalSeparator();
    if (col == BarrelDiameter && reel.marks.Has(ReelMark::TooSmallBarrel) && reel.wound)
        return BarrelRuleText(BarrelText(reel.wound->reel.barrel, separator), false, m_table.BendingKind(),
                              BarrelText(m_table.MinimumBarrel(), separator));
    if (col == GrossWeight && reel.weighing) {
        // that the cable is heavier than the reel is rated for, that the
        // reel's own weight is unknown
        QStringList lines;
        if (reel.marks.Has(ReelMark::Overloaded))
            lines << QStringLiteral("满盘电缆重量") + Kilograms(reel.weighing->cable, separator) +
                         QStringLiteral("超过额定载重") + FormatGeneral(*reel.weighing->ratedLoad, separator) +
                         Unit(ReelField::RatedLoad);
        if (reel.marks.Has(ReelMark::RatingUnknown))
            lines << RatingUnknownText();
        if (!reel.weighing->tareKnown)
            lines << UnknownTareText();
        return lines.join(u'\n');
    }
    return {};
}
