#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>

#include <limits>

// Controls made with their names (the names the program and its tests find
// them by) and their looks.

inline QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QColor& color = QColor(),
                         bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

inline QFrame* MakeBevel(QWidget* parent, const char* name) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QString::fromLatin1(name));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

// A field that takes a text of any length: nothing typed or pasted is cut
// short without a word (a line edit keeps 32,767 characters at most unless
// told otherwise).
inline QLineEdit* Unlimited(QLineEdit* field) {
    field->setMaxLength(std::numeric_limits<int>::max());
    return field;
}

template <typename T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A flat button of the top bar: white bold text on the bar's shading (grey
// while disabled, as on a catalogue that may only be read), never taking the
// focus from the fields.
inline QToolButton* MakeFlatButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = Named(new QToolButton(parent), name);
    button->setText(text);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xa8, 0x98, 0x98));
    button->setPalette(palette);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    return button;
}
