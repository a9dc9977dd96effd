// Any bytes as a spreadsheet's CSV file: the reader must come back (no crash,
// no sanitizer's complaint) with a table that keeps its promises, and a table
// it read without a problem, written out again as a CSV file, must read back
// as the very same rows.

#include "SpreadsheetCsv.h"
#include "TableText.h"

#include <cstdint>
#include <cstdio>

namespace {

QList<SheetColumn> Columns() {
    return {
        {{QStringLiteral("型号规格"), QStringLiteral("型号")}, {}, true},
        {{QStringLiteral("外径")}, {QStringLiteral("mm")}, true},
        {{QStringLiteral("备注")}, {}, false},
    };
}

[[noreturn]] void Broken(const char* promise, const QByteArray& bytes) {
    std::fprintf(stderr, "the spreadsheet reader broke a promise: %s\n  file: %s\n", promise,
                 bytes.toPercentEncoding().constData());
    std::fflush(stderr);
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<SheetColumn> columns = Columns();
    const SheetTable table = ReadSpreadsheetCsv(bytes, columns);

    if (table.present.size() != columns.size())
        Broken("a presence for every column", bytes);
    int previous = 1;
    for (const SheetRow& row : table.rows) {
        if (row.cells.size() != columns.size())
            Broken("a cell for every column", bytes);
        if (row.line <= previous)
            Broken("rows below the header, in order", bytes);
        previous = row.line;
    }
    for (const SheetProblem& problem : table.problems) {
        if (problem.line < 0 || problem.reason.isEmpty())
            Broken("a problem with its row and reason", bytes);
    }
    if (!table.problems.isEmpty())
        return 0;
    if (table.encoding.isEmpty() || table.separator.isNull())
        Broken("the encoding and separator of a file read", bytes);

    // written again with the program's own CSV writer, header first
    QList<QStringList> records{{QStringLiteral("型号规格"), QStringLiteral("外径"), QStringLiteral("备注")}};
    for (const SheetRow& row : table.rows)
        records << row.cells;
    const SheetTable again = ReadSpreadsheetCsv(CsvFile(records), columns);
    if (!again.problems.isEmpty() || again.rows.size() != table.rows.size())
        Broken("the rows written again read back", bytes);
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        if (again.rows[r].cells != table.rows[r].cells)
            Broken("the cells written again read back the same", bytes);
    }
    return 0;
}
