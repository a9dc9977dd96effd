// The main window's ways of taking the figures away: the clipboard, a CSV
// file, the printer; and finding a reel in the grid.

#include "uniravlen.h"

#include "AppIdentity.h"
#include "CellGrid.h"
#include "DesktopDialogs.h"
#include "GeneralFormat.h"
#include "Notices.h"
#include "PrintJob.h"
#include "ReelGridColumns.h"
#include "ReelGridExport.h"
#include "RegionalSettings.h"
#include "StatusPanels.h"
#include "TableText.h"
#include "WholeFile.h"
#include "WindingPictureDialog.h"
#include "WindingTexts.h"

#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>

namespace {
// How long the first status panel names a file just written.
constexpr int kWrittenMessageMs = 6000;
} // namespace

void TfrmRavlen::ShowWindingPicture(int row) {
    TfrmWindingPicture picture(WindingViewOf(m_table, row, AdvGrid->Cell(ReelGridColumns::Name, row), ChosenWinding(),
                                             ChosenCableKind(), RegionalSettings::DecimalSeparator()),
                               this);
    picture.exec();
}

void TfrmRavlen::CopySelection() {
    CopyRange(false);
}

void TfrmRavlen::CopyWithHeaders() {
    CopyRange(true);
}

void TfrmRavlen::CopyRange(bool withHeaders) {
    const QList<QStringList> rows =
        ReelGridExport::SelectedTexts(AdvGrid->Cells(), AdvGrid->ColWidths(), AdvGrid->Selection(),
                                      RegionalSettings::DecimalSeparator(), withHeaders);
    if (rows.isEmpty())
        return; // only the hidden key column is selected: nothing to copy
    QGuiApplication::clipboard()->setText(TabSeparatedText(rows));
}

void TfrmRavlen::ShowWritten(const QString& path) {
    SB->ShowMessage(0, QStringLiteral("已保存: ") + QDir::toNativeSeparators(path), kWrittenMessageMs);
}

QStringList TfrmRavlen::RunDetails() const {
    const QString none = QStringLiteral("—");
    const std::optional<ReelTable::Run>& run = m_table.ShownRun();
    const std::optional<ReelTable::Choice>& choice = m_table.ShownChoice();
    const WindingKind winding = choice ? choice->winding : ChosenWinding();
    QStringList details;
    if (run && !run->cable.isEmpty())
        details << QStringLiteral("电缆型号: ") + run->cable;
    return details << QStringList{QStringLiteral("电缆外径: ") + (run ? run->diameter + Unit(ReelField::Flange) : none),
                                  QStringLiteral("绕法: ") + WindingCaption(winding),
                                  QStringLiteral("电缆长度: ") + (choice ? choice->length + QStringLiteral("m") : none),
                                  QStringLiteral("电缆单重: ") +
                                      (run && run->cableWeight
                                           ? FormatGeneral(*run->cableWeight, RegionalSettings::DecimalSeparator()) +
                                                 QStringLiteral("kg/km")
                                           : none),
                                  QStringLiteral("电缆类型: ") + cbLX->currentText(),
                                  QStringLiteral("日期: ") + QDate::currentDate().toString(Qt::ISODate)};
}

// In the documents folder at first, then where the user saved last; named
// after the cable diameter of the figures and the day.
QString TfrmRavlen::SuggestedFileName(const QString& suffix) const {
    const QString folder = DesktopDialogs::StartFolder(m_exportFolder);
    QString name = QStringLiteral("线盘装盘长度");
    if (m_table.ShownRun())
        name += u'_' + m_table.ShownRun()->diameter + QStringLiteral("mm");
    name += u'_' + QDate::currentDate().toString(Qt::ISODate) + suffix;
    name.replace(u'/', u'_'); // a diameter typed with a slash must not pick another folder
    return QDir(folder).filePath(name);
}

void TfrmRavlen::ExportCsv() {
    const QString path = DesktopDialogs::AskSaveFileName(this, QStringLiteral("导出CSV"), SuggestedFileName(".csv"),
                                                         QStringLiteral("CSV 文件 (*.csv)"));
    if (path.isEmpty())
        return;
    m_exportFolder = QFileInfo(path).absolutePath();
    QList<QStringList> records =
        ReelGridExport::CsvRecords(AdvGrid->Cells(), AdvGrid->ColWidths(), RegionalSettings::DecimalSeparator());
    // the catalogue's cable whose figures these are, above the columns
    if (const std::optional<ReelTable::Run>& run = m_table.ShownRun(); run && !run->cable.isEmpty())
        records.prepend({QStringLiteral("电缆型号"), FormulaGuarded(run->cable)});
    const QByteArray csv = CsvFile(records);
    if (WriteWholeFile(path, csv))
        ShowWritten(path);
}

void TfrmRavlen::PrintGrid() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // The print dialog offers a PDF file named after the job (with any
    // suffix taken off); without a printer the preview saves to the file
    // the printer names.
    const QString suggested = SuggestedFileName(QStringLiteral(".pdf"));
    PrintJob::SuggestFile(printer, suggested);
    std::vector<ReelMarks> marks(static_cast<size_t>(AdvGrid->RowCount()));
    for (int row = 1; row < AdvGrid->RowCount() && m_table.HasRow(row); ++row)
        marks[static_cast<size_t>(row)] = m_table.Row(row).marks;
    const QString minimum = BarrelText(m_table.MinimumBarrel(), RegionalSettings::DecimalSeparator());
    ReelReport report =
        ReelGridExport::ReportTable(AdvGrid->Cells(), AdvGrid->ColWidths(), marks, [&](const CellMark& mark) {
            return MarkLegend(mark, m_table.BendingKind(), minimum);
        });
    report.title = AppIdentity::kTitle + QStringLiteral(" 线盘装盘长度");
    report.details = RunDetails();
    if (const QString chosen = ChosenReelText(); !chosen.isEmpty())
        report.details << chosen;
    int pages = 0;
    if (!DesktopDialogs::PreviewAndPrint(this, printer,
                                         [&](QPrinter& target) { pages = PrintReelReport(report, target); }))
        return;
    Printed(printer, pages);
}

bool TfrmRavlen::Printed(const QPrinter& printer, int pages) {
    if (!PrintJob::PrintedOrTold(printer, pages))
        return false;
    if (PrintJob::ToFile(printer)) {
        m_exportFolder = QFileInfo(printer.outputFileName()).absolutePath();
        ShowWritten(printer.outputFileName());
    }
    return true;
}
