#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// The desktop's own dialogs the program opens: where to save a file, which
// file to open, and the print preview with its print dialog (which also prints to PDF). Tests
// answer them instead, so that no dialog ever waits for a user.
namespace DesktopDialogs {

// The file to save to, starting from `suggested` (a full path); empty when
// the user cancels.
using SaveFileChooser =
    std::function<QString(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter)>;
// The file to open, starting in the folder `folder`; empty when the user
// cancels.
using OpenFileChooser =
    std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>;
// Draws the pages on the printer it is given (the preview's, then the one
// the user prints on).
using PagePainter = std::function<void(QPrinter& printer)>;
// Shows the pages in a print preview, from which the user prints them (the
// print dialog choosing the printer, or a PDF file, and its settings) or
// cancels; true when they were printed.
using PrintPreview = std::function<bool(QWidget* parent, QPrinter& printer, const PagePainter& paint)>;

// Replace the dialogs; empty functions restore the desktop's.
void SetSaveFileChooser(SaveFileChooser chooser);
void SetOpenFileChooser(OpenFileChooser chooser);
void SetPrintPreview(PrintPreview preview);

// The folder a file dialog starts in: `last` (where the user saved or
// opened last), else the user's documents folder, else the home folder.
QString StartFolder(const QString& last = QString());

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter);
QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
bool PreviewAndPrint(QWidget* parent, QPrinter& printer, const PagePainter& paint);

} // namespace DesktopDialogs
