#pragma once

#include <QPushButton>

// A push button that a keyboard user presses with Enter as well as with
// Space once it has the focus. (Outside a dialog Qt's push buttons take only
// Space.)
class CommandButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
