#include "TableText.h"

namespace {

QString Quoted(const QString& field) {
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

bool HasAny(const QString& field, QStringView characters) {
    for (QChar c : characters) {
        if (field.contains(c))
            return true;
    }
    return false;
}

QString Joined(const QList<QStringList>& rows, QChar fieldSeparator, const QString& rowEnd, QStringView special,
               bool endLastRow) {
    QString text;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += fieldSeparator;
            text += HasAny(row[c], special) ? Quoted(row[c]) : row[c];
        }
        if (endLastRow || r + 1 < rows.size())
            text += rowEnd;
    }
    return text;
}

const QString kFormulaStarts = QStringLiteral("=+-@\t\r");

} // namespace

QString FormulaGuarded(const QString& text) {
    return !text.isEmpty() && kFormulaStarts.contains(text.front()) ? u'\'' + text : text;
}

QString FormulaUnguarded(const QString& text) {
    return text.size() >= 2 && text.front() == u'\'' && kFormulaStarts.contains(text[1]) ? text.mid(1) : text;
}

QByteArray CsvFile(const QList<QStringList>& records) {
    return QByteArrayLiteral("\xEF\xBB\xBF") + Joined(records, u',', QStringLiteral("\r\n"), u",\"\r\n", true).toUtf8();
}

QString TabSeparatedText(const QList<QStringList>& rows) {
    return Joined(rows, u'\t', QStringLiteral("\n"), u"\t\"\r\n", false);
}
