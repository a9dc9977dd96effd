// The main window's ways of taking the figures away: the clipboard, a CSV
// file, the printer; and finding a reel in the grid.

#include "uniravlen.h"

#include "AppIdentity.h"
#include "CellFindField.h"
#include "CellGrid.h"
#include "DesktopDialogs.h"
#include "GeneralFormat.h"
#include "Notices.h"
#include "ReelGridColumns.h"
#include "ReelGridExport.h"
#include "RegionalSettings.h"
#include "StatusPanels.h"
#include "TableText.h"
#include "WindingPictureDialog.h"
#include "WindingTexts.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// How long the first status panel names a file just written.
constexpr int kWrittenMessageMs = 6000;
} // namespace

void TfrmRavlen::CreateGridMenu() {
    actCopy = new QAction(QStringLiteral("复制"), this);
    actCopy->setObjectName(QStringLiteral("actCopy"));
    actCopy->setShortcut(QKeySequence::Copy);
    actCopy->setShortcutContext(Qt::WidgetWithChildrenShortcut); // Ctrl+C in the fields copies their text
    actCopy->setShortcutVisibleInContextMenu(true);
    AdvGrid->addAction(actCopy);
    connect(actCopy, &QAction::triggered, this, &TfrmRavlen::CopySelection);

    actCopyWithHeaders = new QAction(QStringLiteral("复制(含表头)"), this);
    actCopyWithHeaders->setObjectName(QStringLiteral("actCopyWithHeaders"));
    connect(actCopyWithHeaders, &QAction::triggered, this, &TfrmRavlen::CopyWithHeaders);

    actSelectAll = new QAction(QStringLiteral("全选"), this);
    actSelectAll->setObjectName(QStringLiteral("actSelectAll"));
    actSelectAll->setShortcut(QKeySequence::SelectAll);
    actSelectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut); // Ctrl+A in the fields selects their text
    actSelectAll->setShortcutVisibleInContextMenu(true);
    AdvGrid->addAction(actSelectAll);
    connect(actSelectAll, &QAction::triggered, this, &TfrmRavlen::SelectAllCells);

    actFind = new QAction(QStringLiteral("查找…"), this);
    actFind->setObjectName(QStringLiteral("actFind"));
    actFind->setShortcut(QKeySequence::Find);
    actFind->setShortcutContext(Qt::WindowShortcut);
    actFind->setShortcutVisibleInContextMenu(true);
    addAction(actFind);
    connect(actFind, &QAction::triggered, this, &TfrmRavlen::OpenFindField);

    actExportCsv = new QAction(QStringLiteral("导出CSV…"), this);
    actExportCsv->setObjectName(QStringLiteral("actExportCsv"));
    connect(actExportCsv, &QAction::triggered, this, &TfrmRavlen::ExportCsv);

    actPrint = new QAction(QStringLiteral("打印…"), this);
    actPrint->setObjectName(QStringLiteral("actPrint"));
    actPrint->setShortcut(QKeySequence::Print);
    actPrint->setShortcutContext(Qt::WindowShortcut);
    actPrint->setShortcutVisibleInContextMenu(true);
    addAction(actPrint);
    connect(actPrint, &QAction::triggered, this, &TfrmRavlen::PrintGrid);

    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName(QStringLiteral("AdvGridMenu"));
    m_gridMenu->addAction(actCopy);
    m_gridMenu->addAction(actCopyWithHeaders);
    m_gridMenu->addAction(actSelectAll);
    m_gridMenu->addAction(actFind);
    m_gridMenu->addSeparator();
    m_gridMenu->addAction(actExportCsv);
    m_gridMenu->addAction(actPrint);
    m_gridMenu->addSeparator();
    actPicture = new QAction(QStringLiteral("绕线示意图…"), this);
    actPicture->setObjectName(QStringLiteral("actPicture"));
    connect(actPicture, &QAction::triggered, this, [this] { ShowWindingPicture(m_menuRow); });
    m_gridMenu->addAction(actPicture);
    connect(AdvGrid, &CellGrid::ContextMenuWanted, this, &TfrmRavlen::ShowGridMenu);
}

// The picture is of the reel in the row under the pointer.
void TfrmRavlen::ShowGridMenu(const QPoint& globalPos, int row) {
    m_menuRow = row;
    actPicture->setEnabled(row > 0 && !AdvGrid->Cell(ReelGridColumns::Key, row).trimmed().isEmpty());
    m_gridMenu->popup(globalPos);
}

void TfrmRavlen::ShowWindingPicture(int row) {
    WindingView view;
    view.name = AdvGrid->Cell(ReelGridColumns::Name, row);
    const bool wound = m_shownRun && row > 0 && row < int(m_shownRun->reels.size()) && m_shownRun->reels[row];
    if (wound) {
        const WoundReel& reel = *m_shownRun->reels[row];
        view.reel = reel.reel;
        view.tare = reel.tare;
        view.ratedLoad = reel.ratedLoad;
        view.lengths = {reel.conservative, reel.nested};
    }
    view.cableWeight = m_shownRun ? m_shownRun->cableWeight : std::nullopt;
    view.d = m_shownRun ? m_shownRun->d : 0;
    view.nested = ChosenWinding() == WindingKind::Nested;
    view.kind = ChosenCableKind();
    view.separator = RegionalSettings::DecimalSeparator();
    TfrmWindingPicture picture(view, this);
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

void TfrmRavlen::SelectAllCells() {
    AdvGrid->SelectAll();
}

void TfrmRavlen::OpenFindField() {
    edFind->Open();
}

void TfrmRavlen::ShowWritten(const QString& path) {
    SB->ShowMessage(0, QStringLiteral("已保存: ") + QDir::toNativeSeparators(path), kWrittenMessageMs);
}

QStringList TfrmRavlen::RunDetails() const {
    const QString none = QStringLiteral("—");
    const bool selected = m_shownRun && m_shownRun->selected;
    const WindingKind winding = selected ? m_shownRun->winding : ChosenWinding();
    return {QStringLiteral("电缆外径: ") + (m_shownRun ? m_shownRun->diameter + QStringLiteral("mm") : none),
            QStringLiteral("绕法: ") + WindingCaption(winding),
            QStringLiteral("电缆长度: ") + (selected ? m_shownRun->length + QStringLiteral("m") : none),
            QStringLiteral("电缆单重: ") +
                (m_shownRun && m_shownRun->cableWeight
                     ? FormatGeneral(*m_shownRun->cableWeight, RegionalSettings::DecimalSeparator()) +
                           QStringLiteral("kg/km")
                     : none),
            QStringLiteral("电缆类型: ") + cbLX->currentText(),
            QStringLiteral("日期: ") + QDate::currentDate().toString(Qt::ISODate)};
}

// In the documents folder at first, then where the user saved last; named
// after the cable diameter of the figures and the day.
QString TfrmRavlen::SuggestedFileName(const QString& suffix) const {
    QString folder = m_exportFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QString name = QStringLiteral("线盘装盘长度");
    if (m_shownRun)
        name += u'_' + m_shownRun->diameter + QStringLiteral("mm");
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
    const QByteArray csv = CsvFile(
        ReelGridExport::CsvRecords(AdvGrid->Cells(), AdvGrid->ColWidths(), RegionalSettings::DecimalSeparator()));
    // written beside the target and renamed over it only when complete, so a
    // failure leaves no half-written file and any older file as it was
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        Notices::MessageNotice(QStringLiteral("无法保存文件【") + path + QStringLiteral("】！\r") + file.errorString());
        return;
    }
    ShowWritten(path);
}

void TfrmRavlen::PrintGrid() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // The print dialog offers a PDF file named after the job (with any
    // suffix taken off); without a printer the preview saves to the file
    // the printer names.
    const QString suggested = SuggestedFileName(QStringLiteral(".pdf"));
    printer.setDocName(QFileInfo(suggested).fileName());
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setOutputFileName(suggested);
    const int chosenRow = m_highlightRow;
    ReelReport report = ReelGridExport::ReportTable(AdvGrid->Cells(), AdvGrid->ColWidths(), chosenRow);
    report.title = AppIdentity::kTitle + QStringLiteral(" 线盘装盘长度");
    report.details = RunDetails();
    if (chosenRow > 0)
        report.details << ChosenReelText(chosenRow);
    if (m_shownRun) {
        const double minimum = MinimumBarrel(ChosenCableKind(), m_shownRun->d);
        report.legend = BendingMarkLegend(ReelReport::kMark, ChosenCableKind(),
                                          FormatGeneral(minimum, RegionalSettings::DecimalSeparator()) +
                                              ReelGridColumns::Unit(ReelGridColumns::BarrelDiameter));
    }
    int pages = 0;
    if (!DesktopDialogs::PreviewAndPrint(this, printer,
                                         [&](QPrinter& target) { pages = PrintReelReport(report, target); }))
        return;
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (pages == 0 || printer.printerState() == QPrinter::Error) {
        const QString where = toFile ? printer.outputFileName() : printer.printerName();
        Notices::MessageNotice(QStringLiteral("打印失败【") + where + QStringLiteral("】！"));
        return;
    }
    if (toFile) {
        m_exportFolder = QFileInfo(printer.outputFileName()).absolutePath();
        ShowWritten(printer.outputFileName());
    }
}
