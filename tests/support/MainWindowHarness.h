#pragma once

#include "CatalogueFixture.h"
#include "CellGrid.h"
#include "RavlenProgram.h"
#include "RecordingNotices.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

// The program started on a fixture's catalogue the way the entry starts it,
// with notices recorded, and with the user's settings kept beside the
// fixture's catalogue (never in the real user's).
// The rows the reel table marks as chosen by a selection.
QList<int> HighlightedRows(const TfrmRavlen& window);

struct MainWindowHarness {
    explicit MainWindowHarness(CatalogueFixture& fixture);

    // Points the user's settings at the fixture's, before the window reads them.
    struct UserSettings {
        explicit UserSettings(const CatalogueFixture& fixture);
    };

    // Runs the start-up; true when the window may be shown.
    bool Start();
    // Shows the window and waits until it is on screen.
    void show();
    // Shows the window as the active one, with the keyboard focus in it.
    void ShowActive();

    CellGrid& Grid() const;
    QLineEdit& Field(const char* name) const;
    QPushButton& Button(const char* name) const;
    QRadioButton& Radio(const char* name) const;
    // Right-clicks a grid cell; the menu that came up, or null.
    QMenu* OpenGridMenu(int col, int row);
    // Texts of one grid row, every column.
    QStringList RowTexts(int row) const;
    // The window's sheet printed to a PDF file at `pdf`, as pdftotext reads
    // it with its layout (the print preview answered by printing).
    QString PrintedText(const QString& pdf);
    // From now on, every statement the program sends to its catalogue, the
    // file or the server, a transaction's begin and commit among them; the
    // list lives as long as the harness.
    const QStringList& TraceStatements();

    UserSettings userSettings;
    RecordingNotices notices;
    RavlenProgram program;
    TfrmData& data;
    TfrmRavlen* const window;

private:
    QStringList m_statements;
};
