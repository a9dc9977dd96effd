#pragma once

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// What the user typed and chose for the cable in the main window, kept for
// each user beside the grid's column widths and put back at the next start:
// the cable's diameter and weight, its kind, the winding and both checks.
// Nothing is calculated with them until the user asks.
namespace RememberedInputs {

struct Controls {
    QLineEdit& diameter;
    QLineEdit& cableWeight;
    QComboBox& kind;
    QRadioButton& conservative;
    QRadioButton& nested;
    QCheckBox& bendingCheck;
    QCheckBox& loadCheck;
};

// Puts back what the user had when the program last ended, then keeps each
// change as it is made (a program that is killed loses nothing of them).
void RestoreAndKeep(const Controls& controls);

} // namespace RememberedInputs
