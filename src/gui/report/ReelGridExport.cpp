#include "ReelGridExport.h"

#include "CellStore.h"
#include "DecimalNumber.h"
#include "GeneralFormat.h"
#include "ReelGridColumns.h"

namespace ReelGridExport {

namespace {

using namespace ReelGridColumns;

bool Visible(const QList<int>& widths, int col) {
    return widths.value(col) > 0;
}

bool HasReel(const CellStore& cells, int row) {
    return !cells.Text(Key, row).trimmed().isEmpty();
}

bool IsNumberColumn(int col) {
    return col == RowNumber || col >= FlangeDiameter;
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

QList<QStringList> SelectedTexts(const CellStore& cells, const QList<int>& widths, const QRect& selection) {
    QList<QStringList> rows;
    for (int row = selection.top(); row <= selection.bottom(); ++row) {
        QStringList texts;
        for (int col = selection.left(); col <= selection.right(); ++col) {
            if (Visible(widths, col))
                texts << cells.Text(col, row);
        }
        if (!texts.isEmpty())
            rows << texts;
    }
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
            fields << (IsNumberColumn(col) ? NumberField(value, separator) : FieldText(value, separator));
        }
        records << fields;
    }
    return records;
}

ReelReport ReportTable(const CellStore& cells, const QList<int>& widths, int chosenRow) {
    ReelReport report;
    for (int col = 0; col < cells.ColCount(); ++col) {
        if (!Visible(widths, col))
            continue;
        report.header << cells.Text(col, 0);
        report.widths << widths[col];
        report.alignRight << (col >= FlangeDiameter);
    }
    for (int row = 1; row < cells.RowCount(); ++row) {
        if (!HasReel(cells, row))
            continue;
        if (row == chosenRow)
            report.chosenRow = static_cast<int>(report.rows.size());
        QStringList texts;
        for (int col = 0; col < cells.ColCount(); ++col) {
            if (Visible(widths, col))
                texts << cells.Text(col, row);
        }
        report.rows << texts;
    }
    return report;
}

} // namespace ReelGridExport
