#include "PrintJob.h"

#include "Notices.h"

#include <QFileInfo>
#include <QPrinter>

namespace PrintJob {

void SuggestFile(QPrinter& printer, const QString& suggested) {
    printer.setDocName(QFileInfo(suggested).fileName());
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setOutputFileName(suggested);
}

bool ToFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

bool PrintedOrTold(const QPrinter& printer, int pages) {
    if (pages > 0 && printer.printerState() != QPrinter::Error)
        return true;
    const QString where = ToFile(printer) ? printer.outputFileName() : printer.printerName();
    Notices::MessageNotice(QStringLiteral("打印失败【") + where + QStringLiteral("】！"));
    return false;
}

} // namespace PrintJob
