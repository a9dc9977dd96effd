#pragma once

#include <QFont>
#include <QString>

// A tooltip for a text of any length: the text as it is where it is short,
// else broken into lines no wider than kToolTipWidth pixels in the font (at
// word boundaries where it can be, anywhere where it cannot). What is not
// shown as it is goes as markup with the text escaped, so that a name is
// never taken for markup itself.
constexpr int kToolTipWidth = 480;

QString ToolTipText(const QString& text, const QFont& font);
