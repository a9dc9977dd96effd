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
const QString kConservative = QStringLiteral("conservative");
const QString kNested = QStringLiteral("nested");

void Keep(const QString& key, const QVariant& value) {
    QSettings settings = AppIdentity::UserSettings();
    settings.setValue(key, value);
}

} // namespace

void RestoreAndKeep(const Controls& controls) {
    const QSettings settings = AppIdentity::UserSettings();
    if (settings.contains(kDiameter))
        controls.diameter.setText(settings.value(kDiameter).toString());
    if (settings.contains(kCableWeight))
        controls.cableWeight.setText(settings.value(kCableWeight).toString());
    bool ok = false;
    const int kind = settings.value(kKind).toInt(&ok);
    if (ok && kind >= 0 && kind < controls.kind.count())
        controls.kind.setCurrentIndex(kind);
    const QString winding = settings.value(kWinding).toString();
    if (winding == kConservative)
        controls.conservative.setChecked(true);
    else if (winding == kNested)
        controls.nested.setChecked(true);
    controls.bendingCheck.setChecked(settings.value(kBendingCheck, false).toBool());
    controls.loadCheck.setChecked(settings.value(kLoadCheck, false).toBool());

    QObject::connect(&controls.diameter, &QLineEdit::textChanged, [](const QString& text) { Keep(kDiameter, text); });
    QObject::connect(&controls.cableWeight, &QLineEdit::textChanged,
                     [](const QString& text) { Keep(kCableWeight, text); });
    QObject::connect(&controls.kind, &QComboBox::currentIndexChanged, [](int index) { Keep(kKind, index); });
    QObject::connect(&controls.conservative, &QRadioButton::toggled,
                     [](bool on) { Keep(kWinding, on ? kConservative : kNested); });
    QObject::connect(&controls.bendingCheck, &QCheckBox::toggled, [](bool on) { Keep(kBendingCheck, on); });
    QObject::connect(&controls.loadCheck, &QCheckBox::toggled, [](bool on) { Keep(kLoadCheck, on); });
}

} // namespace RememberedInputs
