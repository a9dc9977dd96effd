#pragma once

#include "CableFields.h"
#include "CableValues.h"
#include "SpreadsheetCsv.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Cables taken from a CSV file a spreadsheet saved (SpreadsheetCsv.h): a
// header naming the columns, a row for each cable. Every value is checked
// as the cable editor checks it, numbers written with a decimal point or a
// decimal comma; a name twice in the file is refused as well. All or
// nothing: a file with any problem gives no cables, only its problems, each
// with its row's line. A name or note the program's own export guarded
// against spreadsheets' formulas comes back without the guard.
struct CableFile {
    std::vector<CableRecord> cables; // in the file's order
    QList<CableField> given;         // the fields the file has columns for
    QList<SheetProblem> problems;
};

// The columns a cable file may have, one for each field of
// kCableValueFields (the name and the diameter required), and the words for
// a value refused: the field, the cell as the file has it and why.
struct CableFileWords {
    QList<SheetColumn> columns;
    std::function<QString(CableField field, const QString& cell, CableRefusal refusal)> refused;
    // a name the file gives a second time, first given on `line`
    std::function<QString(const QString& name, int line)> repeated;
};

CableFile ReadCableFile(const QByteArray& bytes, const CableFileWords& words);

// The names of the file's cables the catalogue has already (compared as
// CableNameKey compares them), as the file writes them, in its order.
QStringList NamesTaken(const std::vector<CableRecord>& cables, const std::vector<CableRecord>& catalogue);
