#pragma once

#include "CableFields.h"

#include <QDialog>

#include <vector>

class CableCatalogue;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The cable list (电缆库): every cable of the catalogue sorted by name, with
// a find field that keeps to the cables whose name holds the text typed
// (upper or lower case alike), and the commands that keep them: add, edit
// and delete in the cable editor, import from and export to a CSV file.
// Everything works from the keyboard: typing finds, the arrow keys move in
// the list (also from the find field), Enter edits, Insert adds, Delete
// deletes, Ctrl+F goes back to the find field, Escape closes; each button
// has its Alt key.
class TfrmCableList : public QDialog {
    Q_OBJECT

public:
    TfrmCableList(CableCatalogue& cables, QWidget* parent = nullptr);

    // Reads the cables again and lists them; the cable with `key` (else the
    // one current before) stays current where it is still listed.
    void Reload(qint64 key = 0);
    // The key of the current row's cable; 0 when none.
    qint64 CurrentKey() const;
    // A catalogue whose cables this user may not change: the cables are
    // listed, found and exported, and the commands that would change them
    // are disabled, their tooltip saying `why`.
    void KeepOnlyRead(const QString& why);

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnImportClick();
    void btnExportClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    // Lists the cables the find field keeps to.
    void ShowCables(qint64 current);
    // Shows a fresh editor for a cable (0: a new one), then lists again with
    // the cable saved current.
    void EditCable(qint64 key, const QString& caption);

    CableCatalogue& m_cables;
    QString m_onlyRead;             // why the cables may not be changed; empty: they may
    std::vector<CableRecord> m_all; // sorted by name
    QLineEdit* edFind = nullptr;
    QTableWidget* lvCables = nullptr;
    QLabel* lbCount = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnClose = nullptr;
};
