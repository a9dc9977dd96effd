#pragma once

#include <QString>

class QPrinter;

// What every print of the program does around its pages.
namespace PrintJob {

// Names the document after `suggested` (a full path), and has a PDF printer
// write there unless the user picks another file.
void SuggestFile(QPrinter& printer, const QString& suggested);

// Whether `pages` were printed; a print that failed gets its notice, naming
// the file or the printer it went to.
bool PrintedOrTold(const QPrinter& printer, int pages);

// Whether the printer writes a PDF file of its own name.
bool ToFile(const QPrinter& printer);

} // namespace PrintJob
