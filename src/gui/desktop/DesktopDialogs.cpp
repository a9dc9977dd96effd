#include "DesktopDialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {
DesktopDialogs::SaveFileChooser g_saveFile;
DesktopDialogs::PrinterChooser g_printer;
} // namespace

namespace DesktopDialogs {

void SetSaveFileChooser(SaveFileChooser chooser) {
    g_saveFile = std::move(chooser);
}

void SetPrinterChooser(PrinterChooser chooser) {
    g_printer = std::move(chooser);
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
    if (g_saveFile)
        return g_saveFile(parent, caption, suggested, filter);
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

bool AskPrinter(QWidget* parent, QPrinter& printer) {
    if (g_printer)
        return g_printer(parent, printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace DesktopDialogs
