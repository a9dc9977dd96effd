#pragma once

#include "CableEditorLayout.h"
#include "CableFields.h"
#include "EditorDialogBase.h"

#include <QString>

#include <array>
#include <optional>

class CableCatalogue;
class QComboBox;
class QPushButton;
class QWidget;

// The editor dialog for one cable of the cable list: a new one when ItemKey
// is 0, else the cable with that key. It checks each value as the reel
// editor does, each field with its own notice, and the name against every
// other cable's; it stores the cable with one insert or update and closes
// only by saving, by its exit button or by its close box (TEditorDialog).
class TfrmCableEdit : public TEditorDialog {
    Q_OBJECT

public:
    TfrmCableEdit(CableCatalogue& cables, QWidget* parent = nullptr);

    qint64 ItemKey = 0;
    // The name the cable was saved with; empty until it is saved.
    const QString& SavedName() const { return m_savedName; }

    // Fills the fields from the stored cable (not for a new one). False when
    // no cable has the key any more (another user deleted it): the user is
    // told, and the dialog is not to be shown.
    bool FormShow();
    // Save: checks every value, then inserts or updates the cable and closes.
    void Button1Click();
    // Exit without saving.
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void Save();
    // The checked value of the field in the layout's row `index`; empty when
    // it was refused (the user has been told).
    std::optional<FieldValue> CheckedValue(int index);

    CableCatalogue& m_cables;
    QString m_savedName;
    bool m_shown = false;
    // the controls of the cable's values, in the layout table's order
    std::array<QWidget*, CableEditorLayout::kFieldCount> m_controls{};
    QComboBox* cbLX = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};
