#pragma once

#include "CableFields.h"
#include "DrumPlan.h"
#include "DrumSchedule.h"
#include "PlanSheets.h"
#include "ReelTicket.h"
#include "SpreadsheetCsv.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class CableCatalogue;
class CatalogueStore;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStringListModel;
class QTabWidget;
class QTableWidget;

// The plan window (装盘计划): a list of cable pieces (order, cable from the
// catalogue or its figures typed, length, count, whether it may be cut, a
// note) and the options of the schedule; the schedule and the drum list the
// catalogue's reels give for it, in two tabs. A plan is a CSV file with a
// header; rows come typed, pasted from a spreadsheet (Ctrl+V) or imported
// from a CSV file, and every bad row is named with why, nothing else
// changed. The reels' capacities are worked out in memory: the catalogue's
// stored figures and the main window stay as they are.
class TfrmPlan : public QWidget {
    Q_OBJECT

public:
    // `cables` gives the catalogue's cables; none where it keeps none.
    TfrmPlan(CatalogueStore& store, std::function<CableCatalogue*()> cables, QWidget* parent = nullptr);

    // The plan's file: a new, empty plan; one opened (asking for the file
    // when none is given); saved where it was opened, or where the user says.
    // Each asks first when the plan has changes not saved. False when it did
    // not happen (the user said no, or has been told why).
    bool NewPlan();
    bool OpenPlan(const QString& path = QString());
    bool SavePlan();
    bool SavePlanAs(const QString& path = QString());
    // Rows of a CSV file added under the plan's, all of them or, when a row
    // is at fault, none.
    bool ImportCsv(const QString& path = QString());
    // Rows pasted from the clipboard (Ctrl+V), added the same way.
    bool PasteRows(const QString& text);
    void AddRow();
    void DeleteRows();

    // Works the schedule out for the rows; false when a row was refused (the
    // user has been told which and why) or the catalogue could not be read.
    bool MakeSchedule();

    // The results taken away: the shown tab's table to the clipboard, both
    // tables to a CSV file, the shown tab's table to the printer or a PDF.
    void CopyResult();
    bool ExportCsv(const QString& path = QString());
    void Print();

    // The plan's rows as texts, in the columns' order.
    QList<QStringList> Rows() const;
    bool IsModified() const { return isWindowModified(); }
    const QString& FilePath() const { return m_path; }

    // The last schedule, with the reels it was made from.
    const DrumSchedule& Schedule() const { return m_schedule; }
    const std::vector<PlanReel>& Reels() const { return m_reels; }
    // The reel of the schedule in the schedule tab's current row, for a
    // page of its own (the reel ticket); none where the row is no reel's.
    std::optional<int> CurrentScheduledReel() const;
    // The ticket of a reel of the last schedule (an index into its reels),
    // under the options it was made with.
    std::optional<ReelTicket> ScheduledTicket(int reel) const;
    // Prints the ticket of the current row's reel on a page of kTicketPages.
    void PrintTicket(int page);

    // The plan's details for a heading: the file, the date, the options.
    QStringList Details() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    PlanOptions Options() const;
    // Asks whether to save a plan with changes; false when it stays open.
    bool MayDiscard();
    // The plan file the user names (asked for where none is given), read;
    // none when no file was named or it cannot be read (the user was told).
    struct ReadFile {
        QString path;
        DrumPlan::Sheet sheet;
    };
    std::optional<ReadFile> AskAndRead(const QString& given, const QString& caption, const QString& filter);
    void SetRows(const QList<QStringList>& rows);
    void AppendRows(const QList<SheetRow>& rows);
    bool TakeRows(const QList<SheetRow>& rows, const QList<SheetProblem>& problems, const QString& what);
    std::vector<CableRecord> Cables() const;
    void ReloadCableNames();
    void SetModified(bool modified);
    void ShowSheet(QTableWidget& table, const PlanSheets::Sheet& sheet);
    QString SuggestedPath(const QString& suffix) const;

    CatalogueStore& m_store;
    std::function<CableCatalogue*()> m_cables;
    QString m_path;
    QString m_folder;
    DrumSchedule m_schedule;
    PlanOptions m_scheduleOptions; // those the last schedule was made with
    std::vector<PlanReel> m_reels;
    PlanSheets::Sheet m_scheduleSheet;
    PlanSheets::Sheet m_drumSheet;
    bool m_filling = false; // rows being set by the program, not the user

    QTableWidget* m_rows = nullptr;
    QStringListModel* m_cableNames = nullptr;
    QRadioButton* m_conservative = nullptr;
    QRadioButton* m_nested = nullptr;
    QLineEdit* m_allowance = nullptr;
    QLineEdit* m_fill = nullptr;
    QCheckBox* m_share = nullptr;
    QCheckBox* m_bending = nullptr;
    QCheckBox* m_load = nullptr;
    QCheckBox* m_stock = nullptr;
    QTabWidget* m_results = nullptr;
    QTableWidget* m_scheduleTable = nullptr;
    QTableWidget* m_drumTable = nullptr;
    QLabel* m_summary = nullptr;
};
