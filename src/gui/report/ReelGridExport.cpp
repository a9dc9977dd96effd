#include "ReelGridExport.h"

#include "CellStore.h"
#include "DecimalNumber.h"
#include "GeneralFormat.h"
#include "ReelGridColumns.h"
#include "TableText.h"

namespace ReelGridExport {

namespace {

using namespace ReelGridColumns;

bool Visible(const QList<int>& widths, int col) {
    return widths.value(col) > 0;
}

bool HasReel(const CellStore& cells, int row) {
    return !cells.Text(Key, row).trimmed().isEmpty();
}

// A number, as opposed to a text: a value held as a number, or a number
// column's text that reads as one (a figure in exponent form, "-0").
bool IsNumber(const FieldValue& value, int col, QChar separator) {
    if (value.type() == FieldValue::Type::Integer || value.type() == FieldValue::Type::Float)
        return true;
    return IsNumberColumn(col) && value.type() == FieldValue::Type::Text && IsDecimalNumber(value.text(), separator);
}

// A value of a number column as a CSV field: the number with a point.
QString NumberField(const FieldValue& value, QChar separator) {
    switch (value.type()) {
    case FieldValue::Type::Integer:
        return QString::number(value.integer());
    case FieldValue::Type::Float:
        return FormatGeneral(value.number(), u'.');
    case FieldValue::Type::Null:
        return {};
    case FieldValue::Type::Text:
        break;
    }
    // figures in exponent form and numbers kept as text: written as shown,
    // but with a point; anything else as the text it is
    QString text = value.text();
    if (separator != u'.' && IsDecimalNumber(text, separator))
        text.replace(separator, u'.');
    return text;
}

} // namespace

QList<QStringList> SelectedTexts(const CellStore& cells, const QList<int>& widths, const QRect& selection,
                                 QChar separator, bool withHeaders) {
    QList<QStringList> rows;
    auto add = [&](int row) {
        QStringList texts;
        for (int col = selection.left(); col <= selection.right(); ++col) {
            if (!Visible(widths, col))
                continue;
            const QString text = cells.Text(col, row);
            texts << (row > 0 && IsNumber(cells.Value(col, row), col, separator) ? text : FormulaGuarded(text));
        }
        if (!texts.isEmpty())
            rows << texts;
    };
    if (withHeaders)
        add(0);
    for (int row = selection.top(); row <= selection.bottom(); ++row)
        add(row);
    return rows;
}

QList<QStringList> CsvRecords(const CellStore& cells, const QList<int>& widths, QChar separator) {
    QList<QStringList> records;
    QStringList header;
    for (int col = 0; col < cells.ColCount(); ++col) {
        if (!Visible(widths, col))
            continue;
        const QString unit = col < Count ? Unit(col) : QString();
        header << cells.Text(col, 0) + (unit.isEmpty() ? QString() : u'[' + unit + u']');
    }
    records << header;
    for (int row = 1; row < cells.RowCount(); ++row) {
        if (!HasReel(cells, row))
            continue;
        QStringList fields;
        for (int col = 0; col < cells.ColCount(); ++col) {
            if (!Visible(widths, col))
                continue;
            const FieldValue value = cells.Value(col, row);
            const QString field = IsNumberColumn(col) ? NumberField(value, separator) : FieldText(value, separator);
            fields << (IsNumber(value, col, separator) ? field : FormulaGuarded(field));
        }
        records << fields;
    }
    return records;
}

ReelReport ReportTable(const CellStore& cells, const QList<int>& widths, const std::vector<ReelMarks>& marks,
                       const MarkLegend& legendOf) {
    ReelReport report;
    auto marksOf = [&](int row) { return row < int(marks.size()) ? marks[static_cast<size_t>(row)] : ReelMarks(); };
    std::vector<bool> onSheet(std::size(kCellMarks), false);
    for (int col = 0; col < cells.ColCount(); ++col) {
        if (!Visible(widths, col))
            continue;
        report.header << cells.Text(col, 0);
        report.alignRight << (col >= FlangeDiameter);
        report.wraps << !IsNumberColumn(col);
    }
    for (int row = 1; row < cells.RowCount(); ++row) {
        if (!HasReel(cells, row))
            continue;
        const int index = static_cast<int>(report.rows.size());
        const ReelMarks rowMarks = marksOf(row);
        if (rowMarks.Has(ReelMark::Chosen))
            report.chosenRow = index;
        QStringList texts;
        for (int col = 0; col < cells.ColCount(); ++col) {
            if (!Visible(widths, col))
                continue;
            for (std::size_t kind = 0; kind < std::size(kCellMarks); ++kind) {
                const CellMark& mark = kCellMarks[kind];
                if (mark.column == col && rowMarks.Has(mark.mark)) {
                    report.marked[{index, static_cast<int>(texts.size())}] += mark.sign;
                    onSheet[kind] = true;
                }
            }
            texts << cells.Text(col, row);
        }
        report.rows << texts;
    }
    for (std::size_t kind = 0; kind < std::size(kCellMarks); ++kind) {
        if (onSheet[kind])
            report.legend << legendOf(kCellMarks[kind]);
    }
    return report;
}

} // namespace ReelGridExport
