#pragma once

#include "BendingRule.h"
#include "CalculationRun.h"
#include "ReelTable.h"
#include "ReelTicket.h"
#include "RememberedInputs.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ActionWait;
class CatalogueWatch;
class CandidatesDialog;
class CellFindField;
class CellGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class ReelGridMenu;
class ReelTableView;
class ShadedPanel;
class StatusPanels;
class TfrmData;
class TopBarCable;
class TopBarInputs;

// The main window: the reel grid with the cable-diameter field above it, the
// calculation and selection controls on the right, and the commands that keep
// the catalogue. What the grid shows is the reel table (ReelTable): the
// window fills it from the catalogue and from its runs, and the grid paints it.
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

    // On a server: what others added, changed or deleted since the grid was
    // loaded is brought into it once the window is idle (no action under
    // way, no dialog open), as a reload after an edit brings it: the rows in
    // view stay, the current reel stays current, the figures of runs are
    // cleared with their highlights. The status bar says what changed. A
    // run's figures are no change.
    void ReloadWhenIdle();
    // Whether the window is idle: no action waits for the server or has a
    // run open, no dialog or menu is up.
    bool IsIdle() const;
    // How the window learns of others' changes; none on a catalogue file.
    const CatalogueWatch* Watch() const { return m_watch.get(); }

    const QString& ExeDir() const { return m_exeDir; }
    // The listed reels, the run their figures belong to and what each row means.
    const ReelTable& Table() const { return m_table; }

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

    // The grid's figures taken away: the selected cells to the clipboard as
    // a spreadsheet pastes them (also under their column headers), the whole
    // grid to a CSV file or, after a print preview, the printer (also to
    // PDF). Each asks where to, and says when it cannot; a file written is
    // named in the first status panel for a few seconds.
    void CopySelection();
    void CopyWithHeaders();
    void ExportCsv();
    void PrintGrid();

    // Reels taken from a spreadsheet's CSV file (the grid's menu): the file
    // checked row by row as the editor checks a reel, refused whole with the
    // first rows at fault, reels of names the catalogue has already updated
    // or left as they are as the user chooses, and all of it stored at once
    // after the user agrees.
    void ImportReels();

    // The half cross-section of a reel of the last calculation with its
    // cable wound on it, in a dialog of its own; `row` is the reel's grid row.
    void ShowWindingPicture(int row);

    // The cable list (电缆库), from the top bar's button, the grid's menu or
    // Ctrl+L; afterwards the top bar offers the cables as they are then.
    void ShowCableList();

    // The plan window (装盘计划), from the grid's menu or Ctrl+J: one for the
    // main window, brought to the front when it is open already.
    void ShowPlan();
    // The reels that would do beside the one chosen, in a window of their
    // own beside this one (the grid's menu, Ctrl+K), with the room to spare
    // a selection asks for; any of them can be made the chosen reel.
    void ShowCandidates();
    // Makes the candidate at this index of the choice's list the chosen
    // reel: the grid's mark, the status panel and the sheet follow.
    void ChooseCandidate(int index);
    // The chosen reel's ticket (线盘标签) on a page of kTicketPages, after a
    // print preview, to a printer or a PDF file; none without a chosen reel.
    void PrintTicket(int page);
    std::optional<ReelTicket> ChosenTicket() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    // The inputs the user's settings keep from one session to the next.
    RememberedInputs::Controls Inputs() const;
    void ArrangeControls();
    void SetTabOrder();
    void UpdateRadioTabStops();
    void SBClick();
    void CreateBendingControls();
    // The cable chosen from the catalogue in the top bar, and the cable list.
    void CreateCableControls();
    // Where the catalogue keeps no cables, their controls are disabled and say why.
    void EnableCableControls();
    void FitKindBox();
    // On a catalogue server: what the window does while a statement waits
    // (ActionWait), and whether the connection is encrypted, in the status
    // bar's last panel.
    void ShowServerConnection();
    // Where the program may not write all of the catalogue: the status bar
    // says so and why, the buttons for what it may not do are disabled with
    // the reason as their tooltip; a file this user may only read says what
    // to do about it.
    void ShowAccess();
    // Fills the grid with the reels `list` gives, as LoadReelGrid does.
    void FillGrid(const std::function<void(const std::function<void(const ReelRecord&)>&)>& list);
    // Reads the reels again and, where others changed them, reloads the grid
    // keeping the view; says what changed.
    void ReloadForColleagues(unsigned tables);
    // The reels as others left them, into the grid, and the cables into the
    // top bar; each says what changed (nothing: empty).
    QString ReloadReelsForColleagues();
    QString ReloadCablesForColleagues();
    // Runs a user action on the catalogue; `what` names it in the note while
    // it waits for a server, and in the status bar when the user gave up.
    void Act(const QString& what, const std::function<void()>& action);
    CableKind ChosenCableKind() const;
    WindingKind ChosenWinding() const;

    // The heading of a printed table: the run the figures belong to.
    QStringList RunDetails() const;
    QString SuggestedFileName(const QString& suffix) const;
    // Names a file just written in the first status panel, for a while.
    void ShowWritten(const QString& path);
    void CopyRange(bool withHeaders);

    // The calculation run behind the calculate button; false when an input
    // was refused (the user has been told).
    bool CalculateAllReels();
    // The reels listed in the grid, top to bottom, with their rows.
    std::vector<ListedReel> ListedReels() const;
    // Winds the listed reels; when the run fails, what the catalogue kept of
    // it is shown before the failure goes on to its report.
    void Wind(CalculationRun& run);
    // Takes the run into the table and shows it: its figures, the bending
    // marks for the kind of cable chosen and the full reels' weights.
    void ShowRun(const CalculationRun& run, std::optional<double> cableWeight = std::nullopt);
    void SelectReel();
    // Brings the table's changes into the grid, and names the chosen reel in
    // the first status panel (else its usual text).
    void ShowTable();
    // The choice no longer holds (what it stood on changed): no highlight,
    // and the sheet names no chosen reel. The figures stay as they are.
    void ClearChoice();
    void CreateCandidateControls();
    // The room to spare typed (per cent, 0 when empty); none when refused
    // (the user has been told).
    std::optional<double> CheckSpare();
    // The choice's candidates, split, spare and checks, from a selection.
    void DescribeChoice(ReelTable::Choice& choice, const ReelChoice& chosen) const;
    // The candidates' window shows the choice as it is now.
    void RefreshCandidates();
    // The chosen row current and in view, with its length and weight.
    void ShowChosenRow(const ReelTable::Choice& choice);
    // After a print: false, with the user told, when it failed; a file
    // written is named in the first status panel.
    bool Printed(const QPrinter& printer, int pages);
    // The first status panel's words for the choice shown, e.g.
    // "选用线盘: φ1200 (307m)"; the printed sheet names it the same way.
    QString ChosenReelText() const;
    // Names the choice shown in the first status panel, else says its usual words.
    void ShowChoiceInStatusBar();
    // The words the pointer finds on a cell the table marks.
    QString MarkHint(int col, int row) const;
    // The row-number column as wide as the largest row number needs.
    void FitRowNumbers(int rows);
    // Shows a fresh editor dialog for a reel ("0": a new one), then reloads.
    void EditReel(const QString& key, const QString& caption);
    QString CurrentKey() const;
    // A stored value in a grid cell, in its text form followed by the suffix.
    void ShowField(int col, int row, const FieldValue& value, const QString& suffix = QString());

    TfrmData& m_data;
    QString m_exeDir;
    ReelTable m_table;
    std::unique_ptr<ReelTableView> m_view; // the table in the grid
    ActionWait* m_wait = nullptr;          // on a catalogue server
    std::unique_ptr<CatalogueWatch> m_watch;
    unsigned m_othersChanged = 0; // CatalogueWatch::Tables heard of, not yet taken in
    int m_acting = 0;             // user actions under way
    QTimer* m_idleCheck = nullptr;
    QElapsedTimer m_sinceOthersReload;
    QString m_exportFolder;

    ShadedPanel* AdvPanel1 = nullptr; // top bar
    ShadedPanel* AdvPanel2 = nullptr; // its right end with the two buttons
    QWidget* AdvPanel3 = nullptr;     // right-hand panel
    CellGrid* AdvGrid = nullptr;
    CellFindField* edFind = nullptr;
    ReelGridMenu* m_gridMenu = nullptr;
    StatusPanels* SB = nullptr;
    std::unique_ptr<TopBarInputs> m_inputs;
    TopBarCable* m_cable = nullptr;
    CandidatesDialog* m_candidates = nullptr;

    QLabel* Label1 = nullptr;
    QLineEdit* edWJ = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* edDZ = nullptr;
    QLabel* Label10 = nullptr;
    QCheckBox* chkZZ = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* edXH = nullptr;
    QToolButton* btnCables = nullptr;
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
    QCheckBox* chkKC = nullptr;
    QFrame* Bevel2 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* cbLX = nullptr;
    QCheckBox* chkWQ = nullptr;
    QLabel* lbMinNJ = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
};
