#pragma once

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// What the user typed and chose for the cable in the main window, kept for
// each user beside the grid's column widths and put back at the next start:
// the cable's diameter and weight, its kind, the winding, the checks and the
// room to spare a selection asks for.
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
    QCheckBox& stockCheck;
    QLineEdit& sparePercent;
};

// Puts back what the user had when the program last ended. A choice made
// with the mouse (the kind, the winding, a check) is kept at once.
void Restore(const Controls& controls);
// Keeps what the controls hold now; the window does so when it calculates
// or selects with them and when it closes. Only what changed is written.
void Keep(const Controls& controls);

} // namespace RememberedInputs
