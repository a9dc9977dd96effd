#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// The desktop's own dialogs the program opens: where to save a file, and the
// print dialog (which also prints to PDF). Tests answer them instead, so that
// no dialog ever waits for a user.
namespace DesktopDialogs {

// The file to save to, starting from `suggested` (a full path); empty when
// the user cancels.
using SaveFileChooser =
    std::function<QString(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter)>;
// Lets the user choose the printer and its settings; false when cancelled.
using PrinterChooser = std::function<bool(QWidget* parent, QPrinter& printer)>;

// Replace the dialogs; empty functions restore the desktop's.
void SetSaveFileChooser(SaveFileChooser chooser);
void SetPrinterChooser(PrinterChooser chooser);

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter);
bool AskPrinter(QWidget* parent, QPrinter& printer);

} // namespace DesktopDialogs
