#pragma once

#include <QDialog>

#include <vector>

class QKeyEvent;
class QPushButton;

// What the editor dialogs of the catalogue (a reel's, a cable's) do alike:
// their values top to bottom and then their two buttons, Save and Exit, in
// the order of Tab; Enter in a field moves on to the next control and Enter
// on a button presses it; Escape does nothing, so that nothing typed is lost
// by a slip: the dialog closes only by its buttons or its close box.
class TEditorDialog : public QDialog {
    Q_OBJECT

protected:
    using QDialog::QDialog;

    // A button of the dialog's foot, at x on its row y, the editor's size;
    // never pressed by Enter elsewhere in the dialog.
    QPushButton* MakeButton(const char* name, const QString& text, int x, int y);
    // The controls in the order of Tab, each with the keys above.
    void ChainControls(const std::vector<QWidget*>& controls);

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Enter and Escape, seen before the control they were typed into.
    bool FormKeyPress(QWidget* target, QKeyEvent* event);
};
