/*
 * Gives the catalogue editors their shared Enter and Escape handling. ChainControls sets the Tab
 * order and installs this dialog as the event filter on each control, so FormKeyPress sees keys
 * before the control does; keyPressEvent covers keys that reach the dialog itself.
 */
#include "EditorDialogBase.h"

#include "EditorDialogLayout.h"

#include <QKeyEvent>
#include <QPushButton>

QPushButton* TEditorDialog::MakeButton(const char* name, const QString& text, int x, int y) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, EditorDialogLayout::kButtonWidth, EditorDialogLayout::kButtonHeight);
    // Neither default nor auto-default, so Enter never presses a button through QDialog;
    // FormKeyPress decides instead.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void TEditorDialog::ChainControls(const std::vector<QWidget*>& controls) {
    // Writing i + 1 < size avoids an unsigned underflow on an empty list.
    for (size_t i = 0; i + 1 < controls.size(); ++i)
        setTabOrder(controls[i], controls[i + 1]);
    for (QWidget* control : controls)
        control->installEventFilter(this);
}

bool TEditorDialog::FormKeyPress(QWidget* target, QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = qobject_cast<QPushButton*>(target))
            button->click();
        else
            focusNextChild();
        return true;
    case Qt::Key_Escape:
        // Swallowing Escape keeps QDialog from rejecting and closing the dialog.
        return true;
    default:
        return false;
    }
}

bool TEditorDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on widgets are handled here; every other event passes on unchanged.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType())
        return FormKeyPress(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

void TEditorDialog::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyPress(focusWidget(), event))
        QDialog::keyPressEvent(event);
}
