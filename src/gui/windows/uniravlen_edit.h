#pragma once

#include "EditorDialogBase.h"
#include "EditorDialogLayout.h"
#include "FieldValue.h"
#include "ReelRecord.h"

#include <QString>

#include <array>
#include <optional>

class QLineEdit;
class QPushButton;
class TfrmData;

// The editor dialog for one reel: a new one when ItemKey is "0", else the
// reel with that key. It checks the reel's values and stores them with one
// insert or update; it closes only by saving, by its exit button or by its
// close box.
class Tfrmravlen_edit : public TEditorDialog {
    Q_OBJECT

public:
    explicit Tfrmravlen_edit(TfrmData& data, QWidget* parent = nullptr);

    QString ItemKey;
    // The name the reel was saved with; empty until it is saved.
    const QString& SavedName() const { return m_savedName; }

    // Fills the fields from the stored reel (not for a new one), once. False
    // when no reel has the key any more (another user deleted it): the user
    // is told, and the dialog is not to be shown.
    bool FormShow();
    // Save: checks every value, then inserts or updates the reel and closes.
    void Button1Click();
    // Exit without saving.
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void CreateControls();
    void Save();
    // The checked value of the field in the table's row `index` as it is
    // stored (null for an unknown weight), with the values checked before it;
    // empty when the field was refused (the user has been told).
    std::optional<FieldValue> CheckedValue(int index, const ReelRecord& before);

    TfrmData& m_data;
    bool m_shown = false;
    QString m_savedName;
    bool m_filled = false;
    // the edits of the reel's values, in the layout table's order (edName first)
    std::array<QLineEdit*, EditorDialogLayout::kFieldCount> m_edits{};
    QLineEdit* edModel = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};
