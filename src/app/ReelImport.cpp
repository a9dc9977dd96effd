/*
 * Takes a spreadsheet's CSV reel list into the catalogue in two steps. Read parses the file
 * against the configured columns, checks each row's values in the rule order, rejects names
 * repeated after folding, and looks the remaining names up in the store; any problem clears every
 * row. KnownNames and NewCount then report on the rows kept, and Store adds new reels and, when
 * asked, overwrites the given fields of matching ones. The rows, the given fields and the existing
 * reels by key carry over from Read to Store, so after a failed Read there is nothing to store.
 */
#include "ReelImport.h"

#include "GeneralFormat.h"
#include "ReelValueRules.h"
#include "TableText.h"
#include "TrimmedText.h"

#include <QSet>

#include <algorithm>

namespace {

// A name as the catalogue's names are compared with it: trimmed, without
// regard to case.
QString Folded(const QString& name) {
    return TrimmedText(name).toCaseFolded();
}

// A cell's text in a problem's sentence: a long one (a name pasted whole)
// is cut short, so that the notice still lists the other rows.
QString Quoted(const QString& text) {
    // A 50-character cell shows as its first 40 characters and an ellipsis, inside quotation
    // marks.
    constexpr qsizetype kLongest = 40;
    return u'“' + (text.size() > kLongest ? text.left(kLongest) + u'…' : text) + u'”';
}

// A value the editor will not leave empty: its column must be in the file.
bool Required(ReelField field) {
    // Fields checked as text or number must have a column; any other check leaves the column
    // optional.
    const ValueCheck check = ValueRuleOf(field).check;
    return check == ValueCheck::Text || check == ValueCheck::Number;
}

QString Number(double value) {
    // Numbers in problem sentences are always written with a decimal point.
    return FormatGeneral(value, u'.');
}

} // namespace

ReelImport::ReelImport(CatalogueStore& store, QList<ReelSheetColumn> columns)
    : m_store(store), m_columns(std::move(columns)) {}

// The header's first name for the field; a column with no names, or no column, falls back to
// FieldName.
QString ReelImport::Caption(ReelField field) const {
    for (const ReelSheetColumn& column : m_columns) {
        if (column.field == field && !column.names.isEmpty())
            return column.names.front();
    }
    return QString::fromLatin1(FieldName(field));
}

std::optional<SheetProblem> ReelImport::CheckRow(const SheetRow& sheetRow, Row& row) const {
    using Outcome = CheckedReelValue::Outcome;
    // in the editor's order, each value with those checked before it
    for (const ReelValueRule& rule : kReelValueRules) {
        if (!m_given.Contains(rule.field))
            continue; // a value the file has no column for
        // This search always ends: m_given holds only fields whose column Read found in m_columns.
        qsizetype place = 0;
        while (m_columns[place].field != rule.field)
            ++place;
        // a text as the program's own CSV file guarded it from running as a formula
        const QString cell = TrimmedText(sheetRow.cells[place]);
        // Only text values are unguarded; numbers are used as trimmed.
        const QString text = rule.check == ValueCheck::Text ? FormulaUnguarded(cell) : cell;
        const QString caption = Caption(rule.field);
        auto problem = [&](const QString& why) { return SheetProblem{sheetRow.line, caption + why + u'。'}; };
        // a number may be written with a decimal point or comma, as spreadsheets write it
        const QChar separator = rule.check == ValueCheck::Text ? QChar(u'.') : SheetDecimalSeparator(text);
        if (separator.isNull())
            return problem(Quoted(text) + SheetNumberProblem(text));
        // The check sees row.reel with the values already accepted, which is why rules go in
        // order: a value checked against the flange or barrel needs those read first.
        const CheckedReelValue checked = CheckReelValue(rule.field, text, separator, row.reel);
        // Read after the check, only for the sentences below; they hold whatever the row has
        // accepted so far.
        const double flange = row.reel[ReelField::Flange].number();
        const double barrel = row.reel[ReelField::Barrel].number();
        switch (checked.outcome) {
        case Outcome::Accepted:
            // Storing the value lets later rules of this row check against it.
            row.reel[rule.field] = checked.value;
            continue;
        case Outcome::Empty:
            return problem(QStringLiteral("为空"));
        case Outcome::NotANumber:
            return problem(Quoted(text) + SheetNumberProblem(text));
        case Outcome::TooLarge:
            return problem(Quoted(text) + QStringLiteral("太大"));
        case Outcome::Negative:
            return problem(Quoted(text) + QStringLiteral("不能小于 0"));
        case Outcome::NotWhole:
            return problem(Quoted(text) + QStringLiteral("不是整数"));
        case Outcome::NotPositive:
            return problem(Quoted(text) + QStringLiteral("必须大于 0"));
        case Outcome::NotInsideFlange:
            return problem(Quoted(text) +
                           QStringLiteral("必须小于%1 %2").arg(Caption(ReelField::Flange), Number(flange)));
        case Outcome::NoRoom:
            // With a flange of 1000 and a barrel of 600, the limit shown is (1000 − 600) ÷ 2 =
            // 200.
            return problem(Quoted(text) + QStringLiteral("太大：必须小于（%1 − %2）÷ 2 = %3")
                                              .arg(Caption(ReelField::Flange), Caption(ReelField::Barrel),
                                                   Number((flange - barrel) / 2)));
        case Outcome::NotAShare:
            return problem(Quoted(text) + QStringLiteral("必须大于 0 且不大于 1"));
        }
    }
    return std::nullopt;
}

bool ReelImport::Read(const QByteArray& bytes) {
    // Everything from a previous Read is dropped, so a second file starts afresh.
    m_problems.clear();
    m_rows.clear();
    m_existing.clear();
    m_given = {};
    QList<SheetColumn> columns;
    for (const ReelSheetColumn& column : m_columns)
        columns << SheetColumn{column.names, column.units, Required(column.field)};
    const SheetTable table = ReadSpreadsheetCsv(bytes, columns);
    m_problems = table.problems;
    // A field counts as given only when the table found its column in the header.
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (table.present.value(i))
            m_given = m_given.With(m_columns[i].field);
    }

    // Folded name to the line it first appeared on, for naming both lines of a repeat.
    QHash<QString, int> lineOfName;
    for (const SheetRow& sheetRow : table.rows) {
        Row row;
        row.line = sheetRow.line;
        // Only a row's first failing value is reported; the row is then left out.
        if (const auto problem = CheckRow(sheetRow, row)) {
            m_problems << *problem;
            continue;
        }
        row.folded = Folded(row.reel[ReelField::Name].text());
        // Names equal after trimming and case folding repeat; the later row is reported and the
        // first kept.
        if (const auto twice = lineOfName.constFind(row.folded); twice != lineOfName.cend()) {
            m_problems << SheetProblem{row.line, Caption(ReelField::Name) + Quoted(row.reel[ReelField::Name].text()) +
                                                     QStringLiteral("与第%1行重复。").arg(*twice)};
            continue;
        }
        lineOfName.insert(row.folded, row.line);
        m_rows << row;
    }
    if (m_problems.isEmpty() && m_rows.isEmpty())
        m_problems << SheetProblem{0, QStringLiteral("文件的表头下面没有线盘。")};
    // Stable, so problems on the same line keep the order they were found in.
    std::stable_sort(m_problems.begin(), m_problems.end(),
                     [](const SheetProblem& a, const SheetProblem& b) { return a.line < b.line; });
    // All or nothing: a single problem drops every row, so Store would change nothing.
    if (!m_problems.isEmpty()) {
        m_rows.clear();
        return false;
    }

    // the catalogue's reels of the file's names
    QHash<QString, QStringList> keysOfName;
    // Every folded name starts with no keys, so the lookup below only collects reels the file
    // names.
    for (const Row& row : m_rows)
        keysOfName.insert(row.folded, {});
    m_store.ListReels([&](const ReelRecord& reel) {
        const auto found = keysOfName.find(Folded(FieldText(reel[ReelField::Name], u'.')));
        if (found == keysOfName.end())
            return;
        const qint64 key = FieldInteger(reel[ReelField::Key]);
        // Several catalogue reels may share a folded name; each key is added, and each is updated
        // later.
        found->append(QString::number(key));
        m_existing.insert(key, reel);
    });
    for (Row& row : m_rows)
        row.known = keysOfName.value(row.folded);
    return true;
}

QStringList ReelImport::KnownNames() const {
    QStringList names;
    for (const Row& row : m_rows) {
        if (!row.known.isEmpty())
            names << row.reel[ReelField::Name].text();
    }
    return names;
}

int ReelImport::NewCount() const {
    return static_cast<int>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const Row& row) { return row.known.isEmpty(); }));
}

ReelImport::Outcome ReelImport::Store(bool updateKnown) {
    Outcome outcome;
    QList<ReelRecord> added;
    QList<CatalogueStore::ChangedReel> changed;
    for (const Row& row : m_rows) {
        if (row.known.isEmpty()) {
            added << row.reel;
            continue;
        }
        // Skipped counts rows, not the catalogue reels under that name.
        if (!updateKnown) {
            ++outcome.skipped;
            continue;
        }
        for (const QString& key : row.known) {
            // the values the file has no column for stay as they were
            ReelRecord reel = m_existing.value(key.toLongLong());
            // Only fields with a column overwrite; the rest keep the catalogue's values read
            // during Read.
            m_given.ForEach([&](ReelField field) { reel[field] = row.reel[field]; });
            changed << CatalogueStore::ChangedReel{key, reel};
        }
    }
    const int found = m_store.StoreReels(added, changed);
    outcome.added = static_cast<int>(added.size());
    // The count StoreReels returns is taken as the reels updated; the rest of the changed list
    // counts as gone, e.g. 3 changed with 2 returned gives 1 gone.
    outcome.updated = found;
    outcome.gone = static_cast<int>(changed.size()) - found;
    return outcome;
}
