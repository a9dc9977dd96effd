#include "ToolTipText.h"

#include "WrappedLines.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextDocument>

QString ToolTipText(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    QStringList lines;
    bool wrapped = false;
    for (const QString& line : text.split(u'\n')) {
        if (metrics.horizontalAdvance(line) <= kToolTipWidth) {
            lines << line;
            continue;
        }
        wrapped = true;
        lines << WrappedLines(line, font, kToolTipWidth);
    }
    if (!wrapped && !Qt::mightBeRichText(text))
        return text;
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}
