// The main window's second look at a selection: the reels that would do
// beside the one chosen, the room to spare a selection asks for, and the
// chosen reel's ticket for the floor.

#include "uniravlen.h"

#include "CandidatesDialog.h"
#include "CellGrid.h"
#include "ChoiceWords.h"
#include "DecimalNumber.h"
#include "DesktopDialogs.h"
#include "GeneralFormat.h"
#include "Notices.h"
#include "PrintJob.h"
#include "ReelGridColumns.h"
#include "ReelTicketReport.h"
#include "RegionalSettings.h"
#include "TrimmedText.h"
#include "WindingTexts.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>

#include <cmath>

// Builds the candidates' dialog once, with two callbacks: picking a row's index runs
// ChooseCandidate under Notices::RunAction, and the dialog's other command runs the select
// button's action again. Until this runs m_candidates is null, which RefreshCandidates checks.
void TfrmRavlen::CreateCandidateControls() {
    m_candidates = new CandidatesDialog(
        this, {[this](int index) { Notices::RunAction([this, index] { ChooseCandidate(index); }); },
               [this] { btnCDSELECTClick(); }});
}

std::optional<double> TfrmRavlen::CheckSpare() {
    QLineEdit& field = m_candidates->SpareField();
    const QString text = TrimmedText(field.text());
    // An empty field asks for no spare room, so 0 is returned and the selection goes on.
    if (text.isEmpty())
        return 0.0;
    // up to 100 %: room for as much cable again
    const auto value = ParseDecimal(text, RegionalSettings::DecimalSeparator());
    // Accepted range is 0 to 100 inclusive: "100" passes, "100.5" or an unreadable text is
    // refused. The dialog is shown first (refreshed by ShowCandidates) so that the field can take
    // the focus with its text selected for retyping.
    if (!value || !(*value >= 0 && *value <= 100)) {
        Notices::MessageNotice(QStringLiteral("选盘余量录入错误！"));
        ShowCandidates();
        field.setFocus();
        field.selectAll();
        return std::nullopt;
    }
    return static_cast<double>(*value);
}

// Copies the split even when no reel was chosen (key 0). The candidates are appended to the choice
// with the chosen reel's key first, then chosen.next in its order. Keys whose row is gone or has
// no wound figures are skipped. Each is described with the choice's winding and metres and the
// shown run's cable weight, none without a run.
void TfrmRavlen::DescribeChoice(ReelTable::Choice& choice, const ReelChoice& chosen) const {
    choice.split = chosen.split;
    if (chosen.key == 0)
        return;
    const std::optional<ReelTable::Run>& run = m_table.ShownRun();
    const std::optional<double> cableWeight = run ? run->cableWeight : std::nullopt;
    std::vector<qint64> keys{chosen.key};
    keys.insert(keys.end(), chosen.next.begin(), chosen.next.end());
    for (qint64 key : keys) {
        const int row = m_table.RowOfKey(key);
        if (!m_table.HasRow(row) || !m_table.Row(row).wound)
            continue;
        choice.candidates.push_back(
            {row, DescribeCandidate(*m_table.Row(row).wound, choice.winding, choice.metres, cableWeight)});
    }
}

// Refreshing before showing means the window never opens with an earlier choice; raise and
// activate bring it forward when it is already open.
void TfrmRavlen::ShowCandidates() {
    RefreshCandidates();
    m_candidates->show();
    m_candidates->raise();
    m_candidates->activateWindow();
}

void TfrmRavlen::RefreshCandidates() {
    if (!m_candidates)
        return;
    // Without a choice the window only asks the user to select, and lists no rows.
    const std::optional<ReelTable::Choice>& choice = m_table.ShownChoice();
    std::vector<CandidatesDialog::Row> rows;
    QString about = QStringLiteral("尚未选盘：请录入电缆长度，按“计算可使用的电缆盘”。");
    if (choice) {
        about = QStringLiteral("电缆长度 ") + choice->length + Unit(ReelField::LengthNested) + u' ' +
                WindingCaption(choice->winding) + u' ' + SpareText(choice->sparePercent);
        // Row 0 means no reel holds the cable: the status bar's split note is appended instead of
        // a count.
        if (choice->row == 0) {
            QString split;
            for (const StatusPanels::Part& part : SplitNoteParts(m_table, *AdvGrid))
                split += part.text;
            about += QStringLiteral("：没有线盘能装下此电缆。") + split;
        } else {
            // The chosen reel is one of the candidates, so four candidates read "另有3个"; the max
            // keeps an empty list at 0 rather than -1.
            about += QStringLiteral("：选用线盘之外，另有%1个线盘也能装下此电缆并满足所选检查。")
                         .arg(std::max<int>(0, static_cast<int>(choice->candidates.size()) - 1));
        }
        for (const ReelTable::Candidate& candidate : choice->candidates)
            rows.push_back({CandidateTexts(candidate, AdvGrid->Cell(ReelGridColumns::Name, candidate.row)),
                            candidate.row == choice->row});
    }
    m_candidates->Show(about, rows);
}

void TfrmRavlen::ChooseCandidate(int index) {
    // Taken as a copy so that the changed choice can be handed back to m_table.Choose. Length,
    // winding, spare and checks are kept; only the row and its load change.
    std::optional<ReelTable::Choice> choice = m_table.ShownChoice();
    if (!choice || index < 0 || index >= static_cast<int>(choice->candidates.size()))
        return;
    const ReelTable::Candidate& candidate = choice->candidates[static_cast<std::size_t>(index)];
    if (!m_table.HasRow(candidate.row))
        return;
    choice->row = candidate.row;
    choice->load = candidate.reel.weighing;
    m_table.Choose(*choice);
    ShowTable();
    ShowChosenRow(*choice);
}

// Needs a choice, a shown run and wound figures on the chosen row. The ticket holds a single
// unnamed piece covering the choice's metres, and it is dated the day it is built.
std::optional<ReelTicket> TfrmRavlen::ChosenTicket() const {
    const std::optional<ReelTable::Choice>& choice = m_table.ShownChoice();
    const std::optional<ReelTable::Run>& run = m_table.ShownRun();
    if (!choice || !run || !m_table.HasRow(choice->row) || !m_table.Row(choice->row).wound)
        return std::nullopt;
    const WoundReel& reel = *m_table.Row(choice->row).wound;
    ReelTicket ticket;
    ticket.key = reel.key;
    ticket.reel = TrimmedText(AdvGrid->Cell(ReelGridColumns::Name, choice->row));
    ticket.dimensions = reel.reel;
    ticket.tare = reel.tare;
    ticket.ratedLoad = reel.ratedLoad;
    ticket.stock = reel.stock;
    ticket.winding = choice->winding;
    ticket.capacity = reel.Length(choice->winding);
    ticket.cable = run->cable;
    ticket.cableDiameter = run->d;
    ticket.cableKgPerKm = run->cableWeight;
    ticket.kind = m_table.BendingKind();
    ticket.pieces = {{QString(), choice->metres}};
    ticket.bendingChecked = choice->bendingChecked;
    ticket.loadChecked = choice->loadChecked;
    ticket.stockChecked = choice->stockChecked;
    ticket.date = QDate::currentDate();
    return ticket;
}

void TfrmRavlen::PrintTicket(int page) {
    const std::optional<ReelTicket> ticket = ChosenTicket();
    if (!ticket) {
        Notices::MessageNotice(QStringLiteral("请先选择线盘！\r线盘标签只能为选用的线盘打印。"));
        return;
    }
    // A page index past the end of kTicketPages takes the last page size.
    const TicketPage& size = kTicketPages[std::clamp<std::size_t>(page, 0, std::size(kTicketPages) - 1)];
    QPrinter printer(QPrinter::HighResolution);
    SetTicketPage(printer, size);
    const QString folder = DesktopDialogs::StartFolder(m_exportFolder);
    // Example: 线盘标签_<reel name cut to 60 characters>_<ISO date>.pdf. Slashes of either kind become
    // underscores so that the name cannot name a folder.
    QString name = QStringLiteral("线盘标签_") + ticket->reel.left(60) + u'_' +
                   QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(".pdf");
    name.replace(u'/', u'_').replace(u'\\', u'_');
    const QString suggested = QDir(folder).filePath(name);
    PrintJob::SuggestFile(printer, suggested);
    int pages = 0;
    const QChar separator = RegionalSettings::DecimalSeparator();
    // False when the user leaves the preview without printing: nothing is reported then. `pages`
    // is set by the paint callback and goes to Printed.
    if (!DesktopDialogs::PreviewAndPrint(
            this, printer, [&](QPrinter& target) { pages = PrintReelTicket(*ticket, target, separator); }))
        return;
    Printed(printer, pages);
}
