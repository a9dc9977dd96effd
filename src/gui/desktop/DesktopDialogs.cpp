#include "DesktopDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace {
DesktopDialogs::SaveFileChooser g_saveFile;
DesktopDialogs::OpenFileChooser g_openFile;
DesktopDialogs::PrintPreview g_preview;
} // namespace

namespace DesktopDialogs {

void SetSaveFileChooser(SaveFileChooser chooser) {
    g_saveFile = std::move(chooser);
}

void SetOpenFileChooser(OpenFileChooser chooser) {
    g_openFile = std::move(chooser);
}

void SetPrintPreview(PrintPreview preview) {
    g_preview = std::move(preview);
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
    if (g_saveFile)
        return g_saveFile(parent, caption, suggested, filter);
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

QString StartFolder(const QString& last) {
    if (!last.isEmpty())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
    if (g_openFile)
        return g_openFile(parent, caption, folder, filter);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

bool PreviewAndPrint(QWidget* parent, QPrinter& printer, const PagePainter& paint) {
    if (g_preview)
        return g_preview(parent, printer, paint);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* pages) { paint(*pages); });
    // accepted only by printing; its close button rejects it
    return dialog.exec() == QDialog::Accepted;
}

} // namespace DesktopDialogs
