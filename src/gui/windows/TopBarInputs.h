#pragma once

#include <QString>

#include <optional>

class QCheckBox;
class QLineEdit;

// The checks of what the user typed for a calculation or a selection: the
// cable's outer diameter (edWJ), its weight per km (edDZ) and the cable
// length (edCD). A refused input is answered with its notice, and the field
// at fault gets the focus.
class TopBarInputs {
public:
    TopBarInputs(QLineEdit& diameter, QLineEdit& cableWeight, QLineEdit& length);

    // The diameter must be there and be a number, not below zero.
    bool CheckDiameter() const;
    // The cable's weight may be left empty (no weights); else it must be a
    // number, not negative. Refused: none; else the weight, or none inside
    // for an empty field. `required`: an empty field is refused as well.
    std::optional<std::optional<double>> CheckCableWeight(bool required = false) const;
    // The length must be there and be a number, not below zero.
    bool CheckLength() const;
    // The length as typed, trimmed.
    QString Length() const;

private:
    static void Refuse(QLineEdit& field, const QString& notice);

    QLineEdit& edWJ;
    QLineEdit& edDZ;
    QLineEdit& edCD;
};
