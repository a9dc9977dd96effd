#pragma once

#include "BendingRule.h"
#include "ReelRecord.h"
#include "ReelResult.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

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
    // order, or one empty row; calculated columns and highlights are cleared.
    void LoadReelGrid();

    const QString& ExeDir() const { return m_exeDir; }
    const QString& DbPath() const { return m_dbPath; }

    Qt::Alignment AdvGridGetAlignment(int col, int row) const;

    // The winding figures of one reel for the cable diameter in edWJ. Each
    // reads the reel afresh, stores its figure and returns it as text.
    QString CalcLayers(const QString& key);
    QString CalcTurns(const QString& key);
    QString CalcLengthConservative(const QString& key);
    QString CalcLengthNested(const QString& key);

    // Calculates every reel listed in the grid (the calculate button).
    void btnCALCClick();

    // The key of the reel with the smallest stored length (conservative or
    // nested, by the checked radio button) that is not less than x metres;
    // 0 when no reel holds x. Only the reels the run just wound compete (by
    // grid row, as WindAllReels gives them), and with chkWQ ticked only
    // those whose barrel the cable may be bent around.
    qint64 SelectReelForLength(double x, const std::vector<std::optional<ReelDimensions>>& wound);

    // Keeping the catalogue: add a reel, edit the current row's reel (a
    // double-click on the grid), delete it after asking. The grid is reloaded
    // after each.
    void btnnewpanClick();
    void AdvGridDblClick();
    void btndelpanClick();

    // Recalculates every reel and highlights the smallest that holds the
    // cable length in edCD (the select button).
    void btnCDSELECTClick();

    // The grid's figures taken away: the selected cells to the clipboard as
    // a spreadsheet pastes them, the whole grid to a CSV file or the printer
    // (also to PDF). Each asks where to, and says when it cannot.
    void CopySelection();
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
    // Marks the barrel diameter of every reel of the last calculation that
    // fails the bending-radius rule of the chosen kind of cable, and shows
    // the least barrel the rule allows; clears both when there is no
    // calculation to go by.
    void MarkBendingRule();
    CableKind ChosenCableKind() const;
    void ShowGridMenu(const QPoint& globalPos, int row);
    // The heading of a printed table: the run the figures belong to.
    QStringList RunDetails() const;
    QString SuggestedFileName(const QString& suffix) const;

    // The whole result for the reel with the key, from the reel as stored now
    // and the diameter in edWJ. Each figure routine reads the reel afresh; a
    // reel read as before with the same diameter has the same result, which
    // is then not worked out again.
    const ReelResult& WindListedReel(const QString& key);
    // Stores one figure of a result and returns its text; a figure that met a
    // floating-point failure raises it instead.
    QString StoreFigure(ReelFigure which, const WindingFigure& figure, const QString& key);
    long double CableDiameter();
    void ShowField(int col, int row, const FieldValue& value, const QString& suffix = QString());
    // The diameter in edWJ must be there and be a number; otherwise the user
    // is told, edWJ gets the focus, and the answer is false.
    bool CheckDiameter();
    // The calculation run behind the calculate button; false when the
    // diameter was refused (the user has been told).
    bool CalculateAllReels();
    // The run in two steps, so that a selection can choose inside the run's
    // transaction: wind every listed reel (null when the diameter was
    // refused), then make the figures stay and show them.
    struct PendingRun;
    using PendingRunPtr = std::unique_ptr<PendingRun>;
    PendingRunPtr WindAllReels();
    // False when the store had undone the run itself: nothing is shown.
    bool FinishRun(PendingRun& run);
    void ShowRun(std::vector<std::optional<ReelDimensions>> wound);
    // Asks for a field's correction: a notice, then the focus on the field.
    static void RefuseInput(QLineEdit* field, const QString& notice);
    void SelectReel();
    // Shows a fresh editor dialog for a reel ("0": a new one), then reloads.
    void EditReel(const QString& key, const QString& caption);
    QString CurrentKey() const;

    TfrmData& m_data;
    QString m_exeDir;
    QString m_dbPath;
    QString m_connText;

    // the diameter text as last read, and its number
    QString m_diameterText;
    QChar m_diameterSeparator;
    long double m_diameter = 0;
    bool m_diameterRead = false;

    // the last reel wound, with what it was wound from
    struct Wound {
        ReelDimensions reel;
        double d;
        QChar separator;
        ReelResult result;
    };
    std::optional<Wound> m_wound;

    // What the figures in the grid belong to, for what is printed or saved:
    // the diameter of the last calculation run and, after a selection, its
    // length, winding and chosen reel (empty key: none). A reload clears it.
    struct ShownRun {
        QString diameter;
        double d = 0;
        std::vector<std::optional<ReelDimensions>> reels; // by grid row: those the run wound
        QString length;
        WindingKind winding = WindingKind::Nested;
        QString chosenKey;
        bool selected = false;
    };
    std::optional<ShownRun> m_shownRun;
    QString m_exportFolder;

    QMenu* m_gridMenu = nullptr;
    int m_menuRow = 0; // the grid row the menu was opened on
    QAction* actCopy = nullptr;
    QAction* actExportCsv = nullptr;
    QAction* actPrint = nullptr;
    QAction* actPicture = nullptr;

    ShadedPanel* AdvPanel1 = nullptr; // top bar
    ShadedPanel* AdvPanel2 = nullptr; // its right end with the two buttons
    QWidget* AdvPanel3 = nullptr;     // right-hand panel
    CellGrid* AdvGrid = nullptr;
    StatusPanels* SB = nullptr;

    QLabel* Label1 = nullptr;
    QLineEdit* edWJ = nullptr;
    QLabel* Label2 = nullptr;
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
