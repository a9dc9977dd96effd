#pragma once

#include "BendingRule.h"
#include "CalculationRun.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class CellFindField;
class CellGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QMenu;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class ShadedPanel;
class StatusPanels;
class TfrmData;

// The main window: the reel grid with the cable-diameter field above it, the
// calculation and selection controls on the right, and the commands that keep
// the catalogue.
class TfrmRavlen : public QWidget {
    Q_OBJECT

public:
    // `exeDir` is the folder the catalogue is looked for in (the file coil.mdb,
    // or coil.server naming a catalogue server): the executable's own folder
    // in the program.
    TfrmRavlen(TfrmData& data, const QString& exeDir, QWidget* parent = nullptr);
    ~TfrmRavlen() override;

    // Runs once before the window is first shown: finds and opens the
    // catalogue (on the server coil.server names, else the file coil.mdb)
    // and lists its reels. False when the program must end (the user has
    // been told why).
    bool FormShow();

    // Refills the grid from the catalogue: one row per reel in the store's
    // order, or one empty row; calculated columns and highlights are cleared,
    // and row 1 is current.
    void LoadReelGrid();

    const QString& ExeDir() const { return m_exeDir; }

    Qt::Alignment AdvGridGetAlignment(int col, int row) const;

    // Calculates every reel listed in the grid (the calculate button).
    void btnCALCClick();

    // Keeping the catalogue: add a reel, edit the current row's reel (a
    // double-click on the grid), delete it after asking. The grid is reloaded
    // after each, and then shows, current, the reel added, the reel edited,
    // or the row that took the deleted reel's place.
    void btnnewpanClick();
    void AdvGridDblClick();
    void btndelpanClick();

    // Recalculates every reel and highlights the smallest that holds the
    // cable length in edCD (the select button); its row becomes current and
    // comes into view, and the first status panel names it.
    void btnCDSELECTClick();

    // The find field over the grid (Ctrl+F), for a reel by its name.
    void OpenFindField();

    // The grid's figures taken away: the selected cells to the clipboard as
    // a spreadsheet pastes them (also under their column headers), the whole
    // grid to a CSV file or, after a print preview, the printer (also to
    // PDF). Each asks where to, and says when it cannot; a file written is
    // named in the first status panel for a few seconds.
    void CopySelection();
    void CopyWithHeaders();
    void SelectAllCells();
    void ExportCsv();
    void PrintGrid();

    // The half cross-section of a reel of the last calculation with its
    // cable wound on it, in a dialog of its own; `row` is the reel's grid row.
    void ShowWindingPicture(int row);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void ArrangeControls();
    void SetTabOrder();
    void UpdateRadioTabStops();
    void SBClick();
    void CreateGridMenu();
    void CreateBendingControls();
    void FitKindBox();
    // On a catalogue server: whether the connection is encrypted, in the
    // status bar's last panel.
    void ShowServerConnection();
    // Marks the barrel diameter of every reel of the last calculation that
    // fails the bending-radius rule of the chosen kind of cable, and shows
    // the least barrel the rule allows; clears both when there is no
    // calculation to go by.
    void MarkBendingRule();
    // The words on a marked barrel cell: its barrel against the least the
    // rule allows. Worked out when the pointer rests on it.
    QString BendingHint(int row) const;
    // The reel of the shown run on a row, where its barrel is below the
    // least the rule allows; none elsewhere.
    const WoundReel* TooSmallReel(int row, double minimum) const;
    CableKind ChosenCableKind() const;
    void ShowGridMenu(const QPoint& globalPos, int row);
    // The heading of a printed table: the run the figures belong to.
    QStringList RunDetails() const;
    QString SuggestedFileName(const QString& suffix) const;
    // Names a file just written in the first status panel, for a while.
    void ShowWritten(const QString& path);
    void CopyRange(bool withHeaders);

    // The diameter in edWJ must be there and be a number; otherwise the user
    // is told, edWJ gets the focus, and the answer is false.
    bool CheckDiameter();
    // The cable's weight in edDZ (kg/km) may be left empty (no weights); else
    // it must be a number, not negative. False when it is refused (the user
    // has been told); `weight` holds it, or nothing for an empty field.
    bool CheckCableWeight(std::optional<double>& weight);
    // The full reels' weights in the grid's last column, for the run shown
    // and the winding checked now; empty when the run had no cable weight.
    void ShowWeights();
    // The calculation run behind the calculate button; false when the
    // diameter was refused (the user has been told).
    bool CalculateAllReels();
    // The reels listed in the grid, top to bottom, with their rows.
    std::vector<ListedReel> ListedReels() const;
    // Winds the listed reels; when the run fails, what the catalogue kept of
    // it is shown before the failure goes on to its report.
    void Wind(CalculationRun& run);
    // Shows the figures the catalogue holds of the run and, when the run is
    // complete, remembers what they belong to (with the cable's weight).
    void ShowRun(const CalculationRun& run, std::optional<double> cableWeight = std::nullopt);
    WindingKind ChosenWinding() const;
    // Asks for a field's correction: a notice, then the focus on the field.
    static void RefuseInput(QLineEdit* field, const QString& notice);
    void SelectReel();
    // Paints the highlight of the reel m_shownRun chose, and nothing else
    // red, and names it in the first status panel (else its usual text).
    void ShowChoice();
    // The choice no longer holds (what it stood on changed): no highlight,
    // and the sheet names no chosen reel. The figures stay as they are.
    void ClearChoice();
    // The first status panel's words for the chosen reel, e.g.
    // "选用线盘: φ1200 (307m)"; the printed sheet names it the same way.
    QString ChosenReelText(int row) const;
    // The row-number column as wide as the largest row number needs.
    void FitRowNumbers(int rows);
    // Shows a fresh editor dialog for a reel ("0": a new one), then reloads.
    void EditReel(const QString& key, const QString& caption);
    QString CurrentKey() const;
    // A stored value in a grid cell, in its text form followed by the suffix.
    void ShowField(int col, int row, const FieldValue& value, const QString& suffix = QString());

    TfrmData& m_data;
    QString m_exeDir;
    // What the figures in the grid belong to, for what is printed or saved:
    // the diameter of the last calculation run and the cable's weight it had
    // (if any), and after a selection, its length, winding and chosen reel
    // (empty key: none). A reload clears it.
    struct ShownRun {
        QString diameter;
        double d = 0;
        std::optional<double> cableWeight;           // kg/km
        std::vector<std::optional<WoundReel>> reels; // by grid row: those the run wound
        QString length;
        double lengthMetres = 0;
        WindingKind winding = WindingKind::Nested;
        QString chosenKey;
        bool selected = false;
    };
    std::optional<ShownRun> m_shownRun;
    bool m_weightsShown = false; // whether the grid's last column holds weights
    int m_highlightRow = 0;      // the grid row painted as chosen; 0: none
    QString m_exportFolder;

    QMenu* m_gridMenu = nullptr;
    int m_menuRow = 0; // the grid row the menu was opened on
    QAction* actCopy = nullptr;
    QAction* actCopyWithHeaders = nullptr;
    QAction* actSelectAll = nullptr;
    QAction* actFind = nullptr;
    QAction* actExportCsv = nullptr;
    QAction* actPrint = nullptr;
    QAction* actPicture = nullptr;

    ShadedPanel* AdvPanel1 = nullptr; // top bar
    ShadedPanel* AdvPanel2 = nullptr; // its right end with the two buttons
    QWidget* AdvPanel3 = nullptr;     // right-hand panel
    CellGrid* AdvGrid = nullptr;
    CellFindField* edFind = nullptr;
    StatusPanels* SB = nullptr;

    QLabel* Label1 = nullptr;
    QLineEdit* edWJ = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* edDZ = nullptr;
    QLabel* Label10 = nullptr;
    QCheckBox* chkZZ = nullptr;
    QToolButton* btnnewpan = nullptr;
    QToolButton* btndelpan = nullptr;
    QPushButton* btnCALC = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* edCD = nullptr;
    QLabel* Label5 = nullptr;
    QRadioButton* rbbs = nullptr;
    QRadioButton* rbqr = nullptr;
    QPushButton* btnCDSELECT = nullptr;
    QFrame* Bevel2 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* cbLX = nullptr;
    QCheckBox* chkWQ = nullptr;
    QLabel* lbMinNJ = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
};
