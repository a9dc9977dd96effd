// The main window's reel selection: the smallest reel that holds a cable of
// the given length, chosen by the run it makes, highlighted, brought into
// view and named in the status bar, for as long as what it stood on holds.

#include "uniravlen.h"

#include "AppIdentity.h"
#include "CellGrid.h"
#include "CheckedFloat.h"
#include "ChoiceNotices.h"
#include "ChoiceWords.h"
#include "DecimalNumber.h"
#include "Notices.h"
#include "ReelGridColumns.h"
#include "ReelSelection.h"
#include "RegionalSettings.h"
#include "StatusPanels.h"
#include "TopBarInputs.h"
#include "WindingTexts.h"
#include "uniData.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// The words for the choice shown, in parts for a panel too narrow for them all.
std::vector<StatusPanels::Part> ChosenReelParts(const ReelTable& table, const CellGrid& grid) {
    using namespace ReelGridColumns;
    using Fit = StatusPanels::Part::Fit;
    const std::optional<ReelTable::Choice>& choice = table.ShownChoice();
    if (choice && choice->row == 0)
        return SplitNoteParts(table, grid); // none chosen: how the length could go on several reels
    if (!choice || !table.HasRow(choice->row))
        return {};
    const int row = choice->row;
    // the reel and its length first: a long name gives up its middle before
    // the length goes out of sight
    std::vector<StatusPanels::Part> parts{
        {QStringLiteral("选用线盘: ")},
        {grid.Cell(Name, row), Fit::Shorten},
        {QStringLiteral(" (") + grid.Cell(LengthColumn(choice->winding), row) + u')'},
    };
    // the room to spare asked for, which may have passed over a shorter reel
    if (choice->sparePercent > 0)
        parts.push_back({u' ' + SpareText(choice->sparePercent), Fit::Drop});
    // the catalogue's cable whose figures these are, shortened before the reel is
    if (const std::optional<ReelTable::Run>& run = table.ShownRun(); run && !run->cable.isEmpty())
        parts.push_back({QStringLiteral(" 电缆: ") + run->cable, Fit::Shorten});
    // with the cable's weight, what the reel weighs with the length typed on it
    if (!choice->load)
        return parts;
    const QChar separator = RegionalSettings::DecimalSeparator();
    if (choice->load->tareKnown)
        parts.push_back({QStringLiteral(" 毛重 ") + Kilograms(choice->load->gross, separator), Fit::Drop});
    else
        parts.push_back({QStringLiteral(" 电缆重 ") + Kilograms(choice->load->cable, separator) + QStringLiteral(" (") +
                             UnknownTareText() + u')',
                         Fit::Drop});
    return parts;
}

} // namespace

void TfrmRavlen::btnCDSELECTClick() {
    Notices::RunAction([this] { SelectReel(); });
}

void TfrmRavlen::SelectReel() {
    const QChar separator = RegionalSettings::DecimalSeparator();
    RememberedInputs::Keep(Inputs());
    if (!m_inputs->CheckDiameter() || !m_inputs->CheckLength())
        return;
    const bool loadCheck = chkZZ->isEnabled() && chkZZ->isChecked();
    const auto cableWeight = m_inputs->CheckCableWeight(loadCheck);
    if (!cableWeight)
        return;
    const std::optional<double> spare = CheckSpare();
    if (!spare)
        return;
    const QString length = m_inputs->Length();

    // the stored lengths must belong to the diameter now typed; the run and
    // the choice are one transaction, so the choice goes by this run's figures
    CalculationRun run(m_data.Store(), edWJ->text(), separator);
    Wind(run);
    const WindingKind winding = ChosenWinding();
    ReelSelection selection(m_data.Store(), run, winding);
    if (chkWQ->isChecked())
        selection.KeepToBendingRule(ChosenCableKind());
    if (loadCheck)
        selection.KeepToRatedLoad(**cableWeight);
    if (chkKC->isEnabled() && chkKC->isChecked())
        selection.KeepToStock();
    selection.KeepSpare(*spare);
    std::optional<ReelChoice> chosen;
    try {
        chosen = selection.ChooseAndFinish(length);
    } catch (const ActionError&) {
        ShowRun(run, *cableWeight);
        throw;
    }
    ShowRun(run, *cableWeight);
    if (!chosen)
        return; // the store undid the run: nothing to choose by

    ReelTable::Choice choice;
    choice.length = length;
    choice.metres = CheckedFloat::ToDouble(ParseDecimalOrThrow(length, separator));
    choice.winding = winding;
    choice.row = chosen->key == 0 ? 0 : m_table.RowOfKey(chosen->key);
    if (m_table.HasRow(choice.row) && m_table.Row(choice.row).wound && *cableWeight)
        choice.load = WeighReel(*m_table.Row(choice.row).wound, choice.metres, **cableWeight);
    choice.sparePercent = *spare;
    choice.bendingChecked = chkWQ->isChecked();
    choice.loadChecked = loadCheck;
    choice.stockChecked = chkKC->isEnabled() && chkKC->isChecked();
    DescribeChoice(choice, *chosen);
    m_table.Choose(choice);
    ShowTable();
    if (chosen->key == 0) {
        Notices::MessageNotice(NoReelNotice(*chosen));
        return;
    }
    ShowChosenRow(choice);
}

// the chosen row in view, current, with the chosen length (and the full
// reel's weight when shown) beside its name; the user's column stays
void TfrmRavlen::ShowChosenRow(const ReelTable::Choice& choice) {
    if (choice.row > 0) {
        AdvGrid->GoToCell(AdvGrid->Col(), choice.row);
        AdvGrid->ShowCol(ReelGridColumns::GrossWeight);
        AdvGrid->ShowCol(ReelGridColumns::LengthColumn(choice.winding));
    }
}

void TfrmRavlen::ClearChoice() {
    m_table.ClearChoice();
    ShowTable();
}

QString TfrmRavlen::ChosenReelText() const {
    QString text;
    for (const StatusPanels::Part& part : ChosenReelParts(m_table, *AdvGrid))
        text += part.text;
    return text;
}

void TfrmRavlen::ShowChoiceInStatusBar() {
    const std::vector<StatusPanels::Part> chosen = ChosenReelParts(m_table, *AdvGrid);
    if (chosen.empty())
        SB->SetPanelText(0, AppIdentity::kSlogan);
    else
        SB->SetPanelText(0, chosen);
    RefreshCandidates();
}
