#include "ToolTipText.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace {

// One line of the text as lines no wider than the width.
QStringList Wrapped(const QString& line, const QFont& font) {
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine part = layout.createLine(); part.isValid(); part = layout.createLine()) {
        part.setLineWidth(kToolTipWidth);
        lines << line.mid(part.textStart(), part.textLength());
    }
    layout.endLayout();
    return lines.isEmpty() ? QStringList{QString()} : lines;
}

} // namespace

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
        lines << Wrapped(line, font);
    }
    if (!wrapped && !Qt::mightBeRichText(text))
        return text;
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}
