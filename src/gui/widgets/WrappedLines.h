#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// A text broken into lines no wider than `width` in the font, at word
// boundaries where it can be and anywhere where it cannot (a long name
// without spaces still fits). Never empty: an empty text is one empty line.
QStringList WrappedLines(const QString& text, const QFont& font, double width);
