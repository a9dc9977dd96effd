/*
 * Saves the main window's cable inputs to the per-user QSettings under fixed keys and puts them
 * back at start. Restore reads each value only where it can be used, then connects the controls
 * changed by mouse to Keep so that they are saved at once. Keep builds a snapshot through Values
 * and writes only the keys whose stored value differs. The text fields are not connected, so their
 * text is saved only when Keep is called from elsewhere.
 */
#include "RememberedInputs.h"

#include "AppIdentity.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace RememberedInputs {

namespace {

const QString kDiameter = QStringLiteral("Inputs/CableDiameter");
const QString kCableWeight = QStringLiteral("Inputs/CableWeight");
const QString kKind = QStringLiteral("Inputs/CableKind");
const QString kWinding = QStringLiteral("Inputs/Winding");
const QString kBendingCheck = QStringLiteral("Inputs/CheckBending");
const QString kLoadCheck = QStringLiteral("Inputs/CheckLoad");
const QString kStockCheck = QStringLiteral("Inputs/CheckStock");
const QString kSpare = QStringLiteral("Inputs/SparePercent");
// The winding is stored as one of these two words; Restore leaves both buttons untouched when the
// stored value is neither.
const QString kConservative = QStringLiteral("conservative");
const QString kNested = QStringLiteral("nested");

// The winding is read from the conservative button alone, so any other state is stored as nested.
QVariantMap Values(const Controls& controls) {
    return {{kDiameter, controls.diameter.text()},
            {kCableWeight, controls.cableWeight.text()},
            {kKind, controls.kind.currentIndex()},
            {kWinding, controls.conservative.isChecked() ? kConservative : kNested},
            {kBendingCheck, controls.bendingCheck.isChecked()},
            {kLoadCheck, controls.loadCheck.isChecked()},
            {kStockCheck, controls.stockCheck.isChecked()},
            {kSpare, controls.sparePercent.text()}};
}

} // namespace

void Restore(const Controls& controls) {
    const QSettings settings = AppIdentity::UserSettings();
    // A key never stored leaves the field's current text instead of emptying it.
    if (settings.contains(kDiameter))
        controls.diameter.setText(settings.value(kDiameter).toString());
    if (settings.contains(kCableWeight))
        controls.cableWeight.setText(settings.value(kCableWeight).toString());
    if (settings.contains(kSpare))
        controls.sparePercent.setText(settings.value(kSpare).toString());
    bool ok = false;
    // A missing or non-numeric value, or an index outside the combo (such as 5 with four kinds),
    // leaves the current kind.
    const int kind = settings.value(kKind).toInt(&ok);
    if (ok && kind >= 0 && kind < controls.kind.count())
        controls.kind.setCurrentIndex(kind);
    const QString winding = settings.value(kWinding).toString();
    if (winding == kConservative)
        controls.conservative.setChecked(true);
    else if (winding == kNested)
        controls.nested.setChecked(true);
    // Unlike the text fields, checks never stored are set to false.
    controls.bendingCheck.setChecked(settings.value(kBendingCheck, false).toBool());
    controls.loadCheck.setChecked(settings.value(kLoadCheck, false).toBool());
    controls.stockCheck.setChecked(settings.value(kStockCheck, false).toBool());

    // The connections are made after the values are restored, so restoring does not write the
    // settings back. The lambda copies Controls, which holds only references, so the widgets must
    // outlive these connections.
    auto keep = [controls] { Keep(controls); };
    QObject::connect(&controls.kind, &QComboBox::currentIndexChanged, keep);
    QObject::connect(&controls.conservative, &QRadioButton::toggled, keep);
    QObject::connect(&controls.bendingCheck, &QCheckBox::toggled, keep);
    QObject::connect(&controls.loadCheck, &QCheckBox::toggled, keep);
    QObject::connect(&controls.stockCheck, &QCheckBox::toggled, keep);
}

void Keep(const Controls& controls) {
    QSettings settings = AppIdentity::UserSettings();
    const QVariantMap values = Values(controls);
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        // Unchanged keys are not rewritten.
        if (settings.value(value.key()) != value.value())
            settings.setValue(value.key(), value.value());
    }
}

} // namespace RememberedInputs
