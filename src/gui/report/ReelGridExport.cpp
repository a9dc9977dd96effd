#include "ReelGridExport.h"

#include "CellGrid.h"
#include "DecimalNumber.h"
#include "GeneralFormat.h"
#include "ReelGridColumns.h"

namespace ReelGridExport {

namespace {

using namespace ReelGridColumns;

bool Visible(const CellGrid& grid, int col) {
    return grid.ColWidth(col) > 0;
}

bool HasReel(const CellGrid& grid, int row) {
    return !grid.Cell(Key, row).trimmed().isEmpty();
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

QList<QStringList> SelectedTexts(const CellGrid& grid) {
    const QRect range = grid.Selection();
    QList<QStringList> rows;
    for (int row = range.top(); row <= range.bottom(); ++row) {
        QStringList texts;
        for (int col = range.left(); col <= range.right(); ++col) {
            if (Visible(grid, col))
                texts << grid.Cell(col, row);
        }
        if (!texts.isEmpty())
            rows << texts;
    }
    return rows;
}

QList<QStringList> CsvRecords(const CellGrid& grid, QChar separator) {
    QList<QStringList> records;
    QStringList header;
    for (int col = 0; col < grid.ColCount(); ++col) {
        if (!Visible(grid, col))
            continue;
        const QString unit = col < Count ? Unit(col) : QString();
        header << grid.Cell(col, 0) + (unit.isEmpty() ? QString() : u'[' + unit + u']');
    }
    records << header;
    for (int row = 1; row < grid.RowCount(); ++row) {
        if (!HasReel(grid, row))
            continue;
        QStringList fields;
        for (int col = 0; col < grid.ColCount(); ++col) {
            if (!Visible(grid, col))
                continue;
            const FieldValue value = grid.CellValue(col, row);
            fields << (IsNumberColumn(col) ? NumberField(value, separator) : FieldText(value, separator));
        }
        records << fields;
    }
    return records;
}

ReelReport ReportTable(const CellGrid& grid, int chosenRow) {
    ReelReport report;
    for (int col = 0; col < grid.ColCount(); ++col) {
        if (!Visible(grid, col))
            continue;
        report.header << grid.Cell(col, 0);
        report.widths << grid.ColWidth(col);
        report.alignRight << (col >= FlangeDiameter);
    }
    for (int row = 1; row < grid.RowCount(); ++row) {
        if (!HasReel(grid, row))
            continue;
        if (row == chosenRow)
            report.chosenRow = static_cast<int>(report.rows.size());
        QStringList texts;
        for (int col = 0; col < grid.ColCount(); ++col) {
            if (Visible(grid, col))
                texts << grid.Cell(col, row);
        }
        report.rows << texts;
    }
    return report;
}

} // namespace ReelGridExport
