/*
 * Turns a spreadsheet's CSV bytes into cable records. ReadSpreadsheetCsv splits the rows under the
 * columns the caller's words name, then each row's cells are checked field by field with
 * CheckCableValue. A name already met is refused, with the line it first came on. Every problem
 * carries its row's line and the caller's wording, and any problem empties the cables. NamesTaken
 * then tells which cables read clash with names the catalogue already holds.
 */
#include "CableImport.h"

#include "TableText.h"
#include "TrimmedText.h"

#include <QHash>
#include <QSet>

#include <iterator>

CableFile ReadCableFile(const QByteArray& bytes, const CableFileWords& words) {
    const SheetTable table = ReadSpreadsheetCsv(bytes, words.columns);
    CableFile file;
    file.problems = table.problems;
    if (!file.problems.isEmpty())
        return file;
    // A field counts as given when the header had a column for it; table.present is indexed like
    // kCableValueFields.
    for (std::size_t i = 0; i < std::size(kCableValueFields); ++i) {
        if (table.present.value(static_cast<qsizetype>(i)))
            file.given << kCableValueFields[i];
    }
    QHash<QString, int> lineOfName;
    for (const SheetRow& row : table.rows) {
        CableRecord cable;
        bool good = true;
        for (std::size_t i = 0; i < std::size(kCableValueFields); ++i) {
            const CableField field = kCableValueFields[i];
            const bool number = FieldInfo(field).kind == FieldKind::Number;
            // a text the program's own export guarded comes back as it was
            const QString cell = number ? row.cells.value(static_cast<qsizetype>(i))
                                        : FormulaUnguarded(TrimmedText(row.cells.value(static_cast<qsizetype>(i))));
            // Number cells are kept as read; only texts are trimmed and unguarded, and texts
            // always pass '.' as their separator.
            const QChar separator = number ? SheetDecimalSeparator(cell) : QChar(u'.');
            // a comma that may as well separate thousands reads as no number
            const CheckedCableValue checked = separator.isNull() ? CheckedCableValue{{}, CableRefusal::NotANumber}
                                                                 : CheckCableValue(field, cell, separator);
            if (checked.Refused()) {
                // The row's other fields are still checked, so one line reports every refused
                // value it has.
                file.problems << SheetProblem{row.line, words.refused(field, cell, checked.refusal)};
                good = false;
                continue;
            }
            cable[field] = checked.value;
        }
        if (!good)
            continue;
        const QString name = cable[CableField::Name].text();
        // Names are matched by CableNameKey, and only rows whose values all passed claim a name.
        const auto first = lineOfName.constFind(CableNameKey(name));
        if (first != lineOfName.cend()) {
            file.problems << SheetProblem{row.line, words.repeated(name, *first)};
            continue;
        }
        lineOfName.insert(CableNameKey(name), row.line);
        file.cables.push_back(cable);
    }
    if (!file.problems.isEmpty())
        file.cables.clear(); // all or nothing
    return file;
}

QStringList NamesTaken(const std::vector<CableRecord>& cables, const std::vector<CableRecord>& catalogue) {
    QSet<QString> there;
    for (const CableRecord& cable : catalogue)
        there.insert(CableNameKey(cable[CableField::Name].text()));
    QStringList taken;
    for (const CableRecord& cable : cables) {
        if (there.contains(CableNameKey(cable[CableField::Name].text())))
            taken << cable[CableField::Name].text();
    }
    return taken;
}
