/*
 * Implements the drum-plan window, where the user edits the plan rows, runs the scheduler and
 * passes its results on. Rows enter the table by typing, by pasting, by CSV import or by opening a
 * plan file. Pasted and imported rows are checked against the cable catalogue before any are
 * added. MakeSchedule reads the table, the catalogue and the reel store, then keeps the schedule,
 * the reels and the options it used in members. CopyResult, ExportCsv, Print and PrintTicket all
 * work from those kept members. The window's modified flag rests on m_filling, which hides the
 * table's own refills from the itemChanged handler. MayDiscard guards new, open and close.
 */
#include "PlanWindow.h"

#include "AppIdentity.h"
#include "CableCatalogue.h"
#include "CableList.h"
#include "CatalogueStore.h"
#include "DecimalNumber.h"
#include "DesktopDialogs.h"
#include "DrumPlan.h"
#include "Notices.h"
#include "PrintJob.h"
#include "ReelTicketReport.h"
#include "RegionalSettings.h"
#include "TableText.h"
#include "WholeFile.h"
#include "WindingTexts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCompleter>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QRadioButton>
#include <QSplitter>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// How many of a refused file's or paste's rows the notice lists.
constexpr int kProblemsShown = 10;

// This is the background colour of a result cell that carries a check sign.
const QColor kMarkedFill(0xFF, 0xD8, 0xA8);

// The cable column offers the catalogue's names as the user types, any part
// of the name, upper or lower case alike.
class CableDelegate : public QStyledItemDelegate {
public:
    // The names model belongs to the window, and ReloadCableNames refills it. Every editor opened
    // later offers the current names.
    CableDelegate(QStringListModel& names, QObject* parent) : QStyledItemDelegate(parent), m_names(names) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line editor in the Cable column gets completion. The completer's parent is the
        // editor, so it is destroyed with the editor.
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && index.column() == DrumPlan::Cable) {
            auto* completer = new QCompleter(&m_names, line);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setFilterMode(Qt::MatchContains);
            line->setCompleter(completer);
        }
        return editor;
    }

private:
    QStringListModel& m_names;
};

QString ProblemsText(const QList<SheetProblem>& problems) {
    QString text = SheetProblemsText(problems, kProblemsShown);
    // Notices in this window use '\r' as the line break, as in the messages that join their texts
    // with "\r". So the problem list is brought into the same form.
    text.replace(u'\n', u'\r');
    return text;
}

QToolButton* Button(QWidget* parent, const char* name, const QString& text, const QString& tip = QString()) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    // When no tip is given, the tooltip repeats the caption.
    button->setToolTip(tip.isEmpty() ? text : tip);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

std::optional<double> OptionNumber(const QString& text, double lowest, double highest) {
    const QString trimmed = text.trimmed();
    // A null separator means the text is refused before any parsing.
    const QChar separator = SheetDecimalSeparator(trimmed);
    if (separator.isNull())
        return std::nullopt;
    const auto value = ParseDecimal(trimmed, separator);
    // The test is written as a negated in-range test, so anything that is not inside [lowest,
    // highest] is refused, a NaN included. For example, "0" passes for the allowance range 0–1000
    // but fails for the fill range 1–100.
    if (!value || !(*value >= lowest && *value <= highest))
        return std::nullopt;
    return static_cast<double>(*value);
}

} // namespace

TfrmPlan::TfrmPlan(CatalogueStore& store, std::function<CableCatalogue*()> cables, QWidget* parent)
    : QWidget(parent, Qt::Window), m_store(store), m_cables(std::move(cables)) {
    setObjectName(QStringLiteral("frmPlan"));
    // The window deletes itself when closed, so nothing may keep a pointer to it after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    CreateControls();
    ReloadCableNames();
    // An empty plan still shows one blank row, because SetRows adds a row when none remain.
    SetRows({});
    SetModified(false);
    resize(1100, 720);
}

void TfrmPlan::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);
    const struct {
        const char* name;
        QString text;
        QKeySequence keys;
        std::function<void()> run;
    } commands[] = {
        {"btnNewPlan", QStringLiteral("新建"), QKeySequence::New, [this] { NewPlan(); }},
        {"btnOpenPlan", QStringLiteral("打开…"), QKeySequence::Open, [this] { OpenPlan(); }},
        {"btnSavePlan", QStringLiteral("保存"), QKeySequence::Save, [this] { SavePlan(); }},
        {"btnSavePlanAs", QStringLiteral("另存为…"), QKeySequence(), [this] { SavePlanAs(); }},
        {"btnImportPlan", QStringLiteral("从CSV导入…"), QKeySequence(), [this] { ImportCsv(); }},
        {"btnAddRow", QStringLiteral("添加行"), QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { AddRow(); }},
        {"btnDeleteRows", QStringLiteral("删除行"), QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { DeleteRows(); }},
        {"btnSchedule", QStringLiteral("装盘"), QKeySequence(Qt::Key_F5), [this] { MakeSchedule(); }},
        {"btnCopyResult", QStringLiteral("复制结果"), QKeySequence(), [this] { CopyResult(); }},
        {"btnExportResult", QStringLiteral("导出CSV…"), QKeySequence(), [this] { ExportCsv(); }},
        {"btnPrintResult", QStringLiteral("打印…"), QKeySequence::Print, [this] { Print(); }},
    };
    // Each command is reachable by its button and, if it has keys, by a window-wide shortcut that
    // runs the same function. The keys are also shown in the tooltip.
    for (const auto& command : commands) {
        QToolButton* button =
            Button(this, command.name, command.text,
                   command.keys.isEmpty()
                       ? command.text
                       : command.text + QStringLiteral(" (") + command.keys.toString(QKeySequence::NativeText) + u')');
        bar->addWidget(button);
        connect(button, &QToolButton::clicked, this, command.run);
        if (!command.keys.isEmpty()) {
            auto* action = new QAction(this);
            action->setShortcut(command.keys);
            action->setShortcutContext(Qt::WindowShortcut);
            connect(action, &QAction::triggered, this, command.run);
            addAction(action);
        }
    }
    // the ticket of the schedule's current reel, on the page size picked
    QToolButton* ticket =
        Button(this, "btnPlanTicket", QStringLiteral("线盘标签"), QStringLiteral("为装盘表中当前行的线盘打印线盘标签"));
    ticket->setPopupMode(QToolButton::InstantPopup);
    auto* sizes = new QMenu(ticket);
    // Each page size gets its own menu entry, which passes its index in kTicketPages to
    // PrintTicket.
    for (int page = 0; page < static_cast<int>(std::size(kTicketPages)); ++page) {
        QAction* size = sizes->addAction(QString::fromUtf16(kTicketPages[page].caption) + QStringLiteral("…"));
        size->setObjectName(QStringLiteral("actPlanTicket") + QString::fromLatin1(kTicketPages[page].name));
        connect(size, &QAction::triggered, this, [this, page] { PrintTicket(page); });
    }
    ticket->setMenu(sizes);
    bar->addWidget(ticket);
    bar->addStretch();

    auto* options = new QGroupBox(QStringLiteral("装盘选项"), this);
    auto* optionRow = new QHBoxLayout(options);
    m_conservative = new QRadioButton(QStringLiteral("保守"), options);
    m_conservative->setObjectName(QStringLiteral("rbPlanBS"));
    m_conservative->setChecked(true);
    m_nested = new QRadioButton(QStringLiteral("嵌入"), options);
    m_nested->setObjectName(QStringLiteral("rbPlanQR"));
    optionRow->addWidget(m_conservative);
    optionRow->addWidget(m_nested);
    optionRow->addWidget(new QLabel(QStringLiteral("每段余量(m):"), options));
    m_allowance = new QLineEdit(QStringLiteral("0"), options);
    m_allowance->setObjectName(QStringLiteral("edAllowance"));
    m_allowance->setMaximumWidth(60);
    optionRow->addWidget(m_allowance);
    optionRow->addWidget(new QLabel(QStringLiteral("装满上限(%):"), options));
    m_fill = new QLineEdit(QStringLiteral("100"), options);
    m_fill->setObjectName(QStringLiteral("edFillLimit"));
    m_fill->setMaximumWidth(60);
    optionRow->addWidget(m_fill);
    m_share = new QCheckBox(QStringLiteral("同一电缆多段可装一盘"), options);
    m_share->setObjectName(QStringLiteral("chkShare"));
    m_bending = new QCheckBox(QStringLiteral("检查弯曲半径"), options);
    m_bending->setObjectName(QStringLiteral("chkPlanWQ"));
    m_load = new QCheckBox(QStringLiteral("检查额定载重"), options);
    m_load->setObjectName(QStringLiteral("chkPlanZZ"));
    m_stock = new QCheckBox(QStringLiteral("只用库存线盘"), options);
    m_stock->setObjectName(QStringLiteral("chkPlanKC"));
    for (QCheckBox* box : {m_share, m_bending, m_load, m_stock})
        optionRow->addWidget(box);
    optionRow->addStretch();
    layout->addWidget(options);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(splitter, 1);
    m_rows = new QTableWidget(0, DrumPlan::ColumnCount, splitter);
    m_rows->setObjectName(QStringLiteral("tblPlan"));
    m_rows->setHorizontalHeaderLabels(DrumPlan::Header());
    m_rows->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_rows->horizontalHeader()->setStretchLastSection(true);
    m_rows->setColumnWidth(DrumPlan::Cable, 220);
    m_cableNames = new QStringListModel(this);
    m_rows->setItemDelegate(new CableDelegate(*m_cableNames, m_rows));
    m_rows->horizontalHeaderItem(DrumPlan::Cable)
        ->setToolTip(QStringLiteral("电缆库中的型号；不填时录入电缆外径、单重和类型"));
    m_rows->horizontalHeaderItem(DrumPlan::MayCut)->setToolTip(QStringLiteral("是：装不下时可分成等长的几段"));
    // Refills done by SetRows and AppendRows set m_filling, so only the user's own edits mark the
    // plan modified.
    connect(m_rows, &QTableWidget::itemChanged, this, [this] {
        if (!m_filling)
            SetModified(true);
    });
    auto* paste = new QAction(m_rows);
    paste->setShortcut(QKeySequence::Paste);
    // The paste shortcut works only while the plan table has focus, so pasting into the option
    // fields is not turned into plan rows.
    paste->setShortcutContext(Qt::WidgetShortcut);
    connect(paste, &QAction::triggered, this, [this] { PasteRows(QApplication::clipboard()->text()); });
    m_rows->addAction(paste);
    splitter->addWidget(m_rows);

    auto* results = new QWidget(splitter);
    auto* resultsLayout = new QVBoxLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    m_summary = new QLabel(results);
    m_summary->setObjectName(QStringLiteral("lbPlanSummary"));
    resultsLayout->addWidget(m_summary);
    m_results = new QTabWidget(results);
    m_results->setObjectName(QStringLiteral("tabResults"));
    m_scheduleTable = new QTableWidget(m_results);
    m_scheduleTable->setObjectName(QStringLiteral("tblSchedule"));
    m_drumTable = new QTableWidget(m_results);
    m_drumTable->setObjectName(QStringLiteral("tblDrums"));
    for (QTableWidget* table : {m_scheduleTable, m_drumTable}) {
        // The result tables are read-only, because their content is rebuilt from the kept sheets.
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->horizontalHeader()->setStretchLastSection(true);
    }
    m_results->addTab(m_scheduleTable, QStringLiteral("装盘表"));
    m_results->addTab(m_drumTable, QStringLiteral("线盘清单"));
    resultsLayout->addWidget(m_results);
    splitter->addWidget(results);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
}

void TfrmPlan::SetModified(bool modified) {
    setWindowModified(modified);
    // "[*]" is where Qt shows the window-modified marker in the title.
    const QString name = m_path.isEmpty() ? QStringLiteral("未命名") : QFileInfo(m_path).fileName();
    setWindowTitle(QStringLiteral("装盘计划 - %1[*]").arg(name));
}

std::vector<CableRecord> TfrmPlan::Cables() const {
    // An empty function, or one that gives no catalogue, yields an empty list rather than a
    // failure.
    CableCatalogue* cables = m_cables ? m_cables() : nullptr;
    return cables ? CablesByName(cables->ListCables()) : std::vector<CableRecord>{};
}

void TfrmPlan::ReloadCableNames() {
    QStringList names;
    // Reading the catalogue runs through Notices::RunAction, so a failure there leaves the
    // completion list short instead of breaking the window.
    Notices::RunAction([&] {
        for (const CableRecord& cable : Cables())
            names << cable[CableField::Name].text();
    });
    m_cableNames->setStringList(names);
}

QList<QStringList> TfrmPlan::Rows() const {
    QList<QStringList> rows;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        QStringList cells;
        bool empty = true;
        for (int col = 0; col < DrumPlan::ColumnCount; ++col) {
            const QTableWidgetItem* item = m_rows->item(row, col);
            cells << (item ? item->text() : QString());
            // A row counts as empty only if every cell is blank after trimming.
            empty = empty && cells.back().trimmed().isEmpty();
        }
        // Blank rows are dropped here, so a saved plan has no empty lines. MakeSchedule reads the
        // table directly instead, to keep the row numbers.
        if (!empty)
            rows << cells;
    }
    return rows;
}

void TfrmPlan::SetRows(const QList<QStringList>& rows) {
    // The flag is set around clearing the table, so that step cannot mark the plan modified.
    m_filling = true;
    m_rows->setRowCount(0);
    m_filling = false;
    QList<SheetRow> sheetRows;
    for (const QStringList& row : rows)
        sheetRows << SheetRow{0, row};
    AppendRows(sheetRows);
    if (m_rows->rowCount() == 0)
        AddRow();
}

void TfrmPlan::AppendRows(const QList<SheetRow>& rows) {
    m_filling = true;
    // a last row left empty takes the first of them
    int row = m_rows->rowCount();
    // Blank rows at the end are reused. For example, with three rows of which the last two are
    // blank, `row` stops at 1 and the new rows are written from row 1 on.
    while (row > 0) {
        bool empty = true;
        for (int col = 0; col < DrumPlan::ColumnCount && empty; ++col)
            empty = !m_rows->item(row - 1, col) || m_rows->item(row - 1, col)->text().trimmed().isEmpty();
        if (!empty)
            break;
        --row;
    }
    // This may also shrink the table: trailing blank rows beyond the new ones are removed.
    m_rows->setRowCount(row + static_cast<int>(rows.size()));
    for (const SheetRow& sheetRow : rows) {
        for (int col = 0; col < DrumPlan::ColumnCount; ++col)
            m_rows->setItem(row, col, new QTableWidgetItem(FormulaUnguarded(sheetRow.cells.value(col))));
        ++row;
    }
    m_filling = false;
}

void TfrmPlan::AddRow() {
    m_rows->insertRow(m_rows->rowCount());
    m_rows->setCurrentCell(m_rows->rowCount() - 1, 0);
}

// The selection decides which rows to delete, and only without a selection is the current row
// deleted.
void TfrmPlan::DeleteRows() {
    QList<int> rows;
    for (const QTableWidgetSelectionRange& range : m_rows->selectedRanges()) {
        for (int row = range.topRow(); row <= range.bottomRow(); ++row)
            rows << row;
    }
    if (rows.isEmpty() && m_rows->currentRow() >= 0)
        rows << m_rows->currentRow();
    // Rows are sorted high to low, so removing one row does not shift the indexes of those still
    // to go. Duplicates from overlapping ranges are removed, so no row is deleted twice.
    std::sort(rows.rbegin(), rows.rend());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        m_rows->removeRow(row);
    if (!rows.isEmpty())
        SetModified(true);
    // The table is never left with no rows. Deleting the last row adds a blank one.
    if (m_rows->rowCount() == 0)
        AddRow();
}

bool TfrmPlan::TakeRows(const QList<SheetRow>& rows, const QList<SheetProblem>& problems, const QString& what) {
    // The rows are taken all or nothing: a reading problem, a catalogue problem or an empty result
    // adds no row at all.
    if (!problems.isEmpty()) {
        Notices::MessageNotice(what + QStringLiteral("有错误，没有加入任何行！\r") + ProblemsText(problems));
        return false;
    }
    // the rows are checked as the schedule checks them, by their own lines
    std::vector<CableRecord> cables;
    bool read = false;
    Notices::RunAction([&] {
        cables = Cables();
        read = true;
    });
    // `read` is set only as the lambda's last step. If the catalogue could not be read, the method
    // stops here and adds nothing.
    if (!read)
        return false;
    const DrumPlan::Checked checked = DrumPlan::Check(rows, cables);
    if (!checked.problems.isEmpty()) {
        Notices::MessageNotice(what + QStringLiteral("有错误，没有加入任何行！\r") + ProblemsText(checked.problems));
        return false;
    }
    if (checked.pieces.empty()) {
        Notices::MessageNotice(what + QStringLiteral("中没有装盘计划的行。"));
        return false;
    }
    AppendRows(rows);
    SetModified(true);
    return true;
}

bool TfrmPlan::PasteRows(const QString& text) {
    const DrumPlan::Sheet sheet = DrumPlan::ReadPasted(text);
    return TakeRows(sheet.rows, sheet.problems, QStringLiteral("粘贴的内容"));
}

std::optional<TfrmPlan::ReadFile> TfrmPlan::AskAndRead(const QString& given, const QString& caption,
                                                       const QString& filter) {
    // An empty `given` asks for the file. A path passed in skips the dialog.
    const QString path = given.isEmpty() ? DesktopDialogs::AskOpenFileName(this, caption, m_folder, filter) : given;
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Notices::MessageNotice(QStringLiteral("无法读取文件【") + path + QStringLiteral("】！\r") + file.errorString());
        return std::nullopt;
    }
    // The remembered folder changes only after the file has opened.
    m_folder = QFileInfo(path).absolutePath();
    return ReadFile{path, DrumPlan::ReadCsv(file.readAll())};
}

// Unlike OpenPlan, importing adds to the current rows instead of replacing them, and it checks
// them against the catalogue first.
bool TfrmPlan::ImportCsv(const QString& given) {
    const std::optional<ReadFile> read =
        AskAndRead(given, QStringLiteral("从CSV导入装盘计划"), QStringLiteral("CSV 文件 (*.csv *.txt);;所有文件 (*)"));
    return read && TakeRows(read->sheet.rows, read->sheet.problems,
                            QStringLiteral("文件【%1】").arg(QFileInfo(read->path).fileName()));
}

bool TfrmPlan::MayDiscard() {
    if (!IsModified())
        return true;
    const QString name = m_path.isEmpty() ? QStringLiteral("未命名") : QFileInfo(m_path).fileName();
    // Answering no discards the changes. Answering yes returns the result of the save, so a
    // cancelled or failed save keeps the plan.
    if (Notices::AskYesNo(QStringLiteral("装盘计划【%1】已修改，是否保存？").arg(name)))
        return SavePlan();
    return true;
}

bool TfrmPlan::NewPlan() {
    if (!MayDiscard())
        return false;
    m_path.clear();
    SetRows({});
    // Emptying the kept schedule also makes ExportCsv and Print do nothing, and CopyResult finds
    // no rows.
    m_schedule = {};
    m_scheduleSheet = {};
    m_drumSheet = {};
    ShowSheet(*m_scheduleTable, {});
    ShowSheet(*m_drumTable, {});
    m_summary->clear();
    SetModified(false);
    return true;
}

bool TfrmPlan::OpenPlan(const QString& given) {
    if (!MayDiscard())
        return false;
    const std::optional<ReadFile> read =
        AskAndRead(given, QStringLiteral("打开装盘计划"), QStringLiteral("装盘计划 (*.csv);;所有文件 (*)"));
    if (!read)
        return false;
    const QString& path = read->path;
    const DrumPlan::Sheet& sheet = read->sheet;
    // A file with any reading problem is not opened, and the current plan and path stay as they
    // were.
    if (!sheet.problems.isEmpty()) {
        Notices::MessageNotice(QStringLiteral("文件【%1】有错误，没有打开！\r").arg(QFileInfo(path).fileName()) +
                               ProblemsText(sheet.problems));
        return false;
    }
    m_path = path;
    QList<QStringList> rows;
    for (const SheetRow& row : sheet.rows)
        rows << row.cells;
    SetRows(rows);
    // This comes after SetRows, so filling the table from the file leaves the plan unmodified.
    SetModified(false);
    return true;
}

bool TfrmPlan::SavePlan() {
    // An untitled plan has an empty path, so this asks for a name the way "Save as" does.
    return SavePlanAs(m_path);
}

bool TfrmPlan::SavePlanAs(const QString& given) {
    const QString path = given.isEmpty() ? DesktopDialogs::AskSaveFileName(this, QStringLiteral("保存装盘计划"),
                                                                           SuggestedPath(QStringLiteral(".csv")),
                                                                           QStringLiteral("装盘计划 (*.csv)"))
                                         : given;
    if (path.isEmpty())
        return false;
    // m_path and the modified flag change only after the write succeeded.
    if (!WriteWholeFile(path, DrumPlan::WriteCsv(Rows())))
        return false;
    m_path = path;
    m_folder = QFileInfo(path).absolutePath();
    SetModified(false);
    return true;
}

PlanOptions TfrmPlan::Options() const {
    PlanOptions options;
    options.winding = m_nested->isChecked() ? WindingKind::Nested : WindingKind::Conservative;
    options.share = m_share->isChecked();
    options.bending = m_bending->isChecked();
    options.load = m_load->isChecked();
    options.stock = m_stock->isChecked();
    // Text that is not a valid number falls back to 0 or 100. MakeSchedule refuses such text
    // before it uses these values, so the fallbacks only matter for Details.
    options.allowance = OptionNumber(m_allowance->text(), 0, 1000).value_or(0);
    options.fillPercent = OptionNumber(m_fill->text(), 1, 100).value_or(100);
    return options;
}

bool TfrmPlan::MakeSchedule() {
    if (!OptionNumber(m_allowance->text(), 0, 1000)) {
        Notices::MessageNotice(QStringLiteral("每段余量录入错误！应为 0 到 1000 之间的米数。"));
        m_allowance->setFocus();
        return false;
    }
    if (!OptionNumber(m_fill->text(), 1, 100)) {
        Notices::MessageNotice(QStringLiteral("装满上限录入错误！应为 1 到 100 之间的百分数。"));
        m_fill->setFocus();
        return false;
    }
    QList<SheetRow> rows;
    // Every table row is read, blank ones included. Each gets its 1-based table row number, so
    // problems name the row the user sees.
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        SheetRow sheetRow{row + 1, {}};
        for (int col = 0; col < DrumPlan::ColumnCount; ++col)
            sheetRow.cells << (m_rows->item(row, col) ? m_rows->item(row, col)->text() : QString());
        rows << sheetRow;
    }
    bool read = false;
    std::vector<CableRecord> cables;
    std::vector<PlanReel> reels;
    Notices::RunAction([&] {
        cables = Cables();
        reels = DrumPlan::ReadReels(m_store, RegionalSettings::DecimalSeparator());
        read = true;
    });
    // The reels and the catalogue are read together. If either fails, the earlier schedule stays
    // as it was.
    if (!read)
        return false;
    const DrumPlan::Checked checked = DrumPlan::Check(rows, cables);
    if (!checked.problems.isEmpty()) {
        Notices::MessageNotice(QStringLiteral("装盘计划有错误，没有装盘！\r") + ProblemsText(checked.problems));
        return false;
    }
    if (checked.pieces.empty()) {
        Notices::MessageNotice(QStringLiteral("装盘计划中没有电缆，请录入订单号、电缆和长度。"));
        return false;
    }
    // The reels and options are kept with the schedule. A ticket printed later shows the settings
    // of this run, even if the controls have since changed.
    m_reels = std::move(reels);
    m_scheduleOptions = Options();
    m_schedule = MakeDrumSchedule(checked.pieces, m_reels, m_scheduleOptions);
    const QChar separator = RegionalSettings::DecimalSeparator();
    m_scheduleSheet = PlanSheets::ScheduleSheet(m_schedule, m_reels, separator);
    m_drumSheet = PlanSheets::DrumListSheet(m_schedule, m_reels, separator);
    ShowSheet(*m_scheduleTable, m_scheduleSheet);
    ShowSheet(*m_drumTable, m_drumSheet);
    // Counts are summed per piece, so a row with a count of 3 adds three pieces. The unplaced
    // total is counted the same way.
    int pieces = 0;
    for (const PlanPiece& piece : checked.pieces)
        pieces += piece.count;
    int left = 0;
    for (const UnplacedPiece& piece : m_schedule.unplaced)
        left += piece.count;
    m_summary->setText(QStringLiteral("%1段电缆，%2种电缆，共%3盘%4")
                           .arg(pieces)
                           .arg(m_schedule.cables.size())
                           .arg(m_schedule.reels.size())
                           .arg(left > 0 ? QStringLiteral("；%1段未能装盘，原因见装盘表末尾").arg(left) : QString()));
    return true;
}

void TfrmPlan::ShowSheet(QTableWidget& table, const PlanSheets::Sheet& sheet) {
    table.clear();
    table.setColumnCount(static_cast<int>(sheet.header.size()));
    table.setHorizontalHeaderLabels(sheet.header);
    table.setRowCount(static_cast<int>(sheet.rows.size()));
    for (int row = 0; row < sheet.rows.size(); ++row) {
        const bool total = sheet.totals.contains(row);
        // Each table cell is built from the sheet row, so table rows match sheet rows one to one.
        for (int col = 0; col < sheet.rows[row].size(); ++col) {
            auto* item = new QTableWidgetItem(sheet.rows[row][col]);
            if (sheet.alignRight.value(col))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (total) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            const auto marked = sheet.marked.find({row, col});
            if (marked != sheet.marked.end()) {
                // A marked cell gets its signs appended, the fill colour, and the whole legend as
                // its tooltip.
                item->setText(item->text() + marked->second);
                item->setBackground(kMarkedFill);
                item->setToolTip(sheet.legend.join(u'\n'));
            }
            table.setItem(row, col, item);
        }
    }
    // resizeColumnsToContents runs after the signs are appended, so columns also fit the marked
    // cells.
    table.resizeColumnsToContents();
}

std::optional<int> TfrmPlan::CurrentScheduledReel() const {
    const int row = m_scheduleTable->currentRow();
    if (row < 0 || row >= m_scheduleSheet.rows.size())
        return std::nullopt;
    bool number = false;
    // Column 0 of a reel row holds its schedule position plus one. Subtotal and unplaced rows hold
    // text there, which does not parse as a number. For example, "3" gives reel index 2, while a
    // subtotal row gives nothing.
    const int reel = m_scheduleSheet.rows[row].value(0).toInt(&number);
    if (!number || reel < 1 || reel > static_cast<int>(m_schedule.reels.size()))
        return std::nullopt;
    return reel - 1;
}

std::optional<ReelTicket> TfrmPlan::ScheduledTicket(int index) const {
    if (index < 0 || index >= static_cast<int>(m_schedule.reels.size()))
        return std::nullopt;
    const ScheduledReel& scheduled = m_schedule.reels[static_cast<std::size_t>(index)];
    // at() is used for the reel and the cable, so an index outside its vector throws instead of
    // reading stray memory.
    const PlanReel& reel = m_reels.at(static_cast<std::size_t>(scheduled.reel));
    const PlanCable& cable = m_schedule.cables.at(static_cast<std::size_t>(scheduled.cable)).cable;
    ReelTicket ticket;
    ticket.key = reel.key;
    ticket.reel = reel.name;
    ticket.dimensions = reel.dimensions;
    ticket.tare = reel.tare;
    ticket.ratedLoad = reel.ratedLoad;
    ticket.stock = reel.stock;
    ticket.winding = m_scheduleOptions.winding;
    ticket.capacity = scheduled.capacity;
    ticket.cable = cable.name;
    ticket.cableDiameter = cable.diameter;
    ticket.cableKgPerKm = cable.kgPerKm;
    ticket.kind = cable.kind;
    for (const PlacedPiece& piece : scheduled.pieces) {
        QString order = piece.order;
        if (piece.parts > 1) // a part of a cut piece says which
            order += QStringLiteral("（%1/%2段）").arg(piece.part).arg(piece.parts);
        ticket.pieces.push_back({order, piece.length});
    }
    ticket.bendingChecked = m_scheduleOptions.bending;
    ticket.loadChecked = m_scheduleOptions.load;
    ticket.stockChecked = m_scheduleOptions.stock;
    // The ticket is dated the day it is printed, not the day of the schedule.
    ticket.date = QDate::currentDate();
    return ticket;
}

void TfrmPlan::PrintTicket(int page) {
    const std::optional<int> current = CurrentScheduledReel();
    const std::optional<ReelTicket> ticket = current ? ScheduledTicket(*current) : std::nullopt;
    if (!ticket) {
        Notices::MessageNotice(QStringLiteral("请先在装盘表中选择一个线盘！\r线盘标签为装盘表当前行的线盘打印。"));
        return;
    }
    // The page index is clamped to the table of ticket pages, so an index beyond it uses the last
    // size.
    const TicketPage& size = kTicketPages[std::clamp<std::size_t>(page, 0, std::size(kTicketPages) - 1)];
    QPrinter printer(QPrinter::HighResolution);
    SetTicketPage(printer, size);
    // The suggested file name holds the reel's number and at most 60 characters of its name.
    // Slashes of either kind become underscores, so the name cannot add folders.
    QString suffix = QStringLiteral("_线盘标签_%1_%2.pdf").arg(*current + 1).arg(ticket->reel.left(60));
    suffix.replace(u'/', u'_').replace(u'\\', u'_');
    const QString suggested = SuggestedPath(suffix);
    PrintJob::SuggestFile(printer, suggested);
    int pages = 0;
    const QChar separator = RegionalSettings::DecimalSeparator();
    // PreviewAndPrint returning false means nothing was printed, so no result is reported.
    if (!DesktopDialogs::PreviewAndPrint(
            this, printer, [&](QPrinter& target) { pages = PrintReelTicket(*ticket, target, separator); }))
        return;
    PrintJob::PrintedOrTold(printer, pages);
}

QStringList TfrmPlan::Details() const {
    // The options are read from the controls now, not from the last run.
    const PlanOptions options = Options();
    const QChar separator = RegionalSettings::DecimalSeparator();
    auto yesNo = [](bool on) { return on ? QStringLiteral("是") : QStringLiteral("否"); };
    return {QStringLiteral("计划文件: ") +
                (m_path.isEmpty() ? QStringLiteral("未命名") : QFileInfo(m_path).fileName()) +
                (IsModified() ? QStringLiteral("（未保存）") : QString()),
            QStringLiteral("日期: ") + QDate::currentDate().toString(Qt::ISODate),
            QStringLiteral("绕法: ") + WindingCaption(options.winding),
            QStringLiteral("每段余量: ") + QString::number(options.allowance).replace(u'.', separator) + u'm',
            QStringLiteral("装满上限: ") + QString::number(options.fillPercent).replace(u'.', separator) + u'%',
            QStringLiteral("同盘多段: ") + yesNo(options.share),
            QStringLiteral("检查弯曲半径: ") + yesNo(options.bending),
            QStringLiteral("检查额定载重: ") + yesNo(options.load),
            QStringLiteral("只用库存线盘: ") + yesNo(options.stock)};
}

void TfrmPlan::CopyResult() {
    // Tab 0 is the schedule and any other tab is the drum list. A sheet with no rows leaves the
    // clipboard unchanged.
    const PlanSheets::Sheet& sheet = m_results->currentIndex() == 0 ? m_scheduleSheet : m_drumSheet;
    if (sheet.rows.isEmpty())
        return;
    QList<QStringList> rows{sheet.header};
    for (int row = 0; row < sheet.rows.size(); ++row) {
        QStringList cells = sheet.rows[row];
        for (int col = 0; col < cells.size(); ++col) {
            // The signs go into the copied text, because the clipboard has no cell colours.
            if (const auto marked = sheet.marked.find({row, col}); marked != sheet.marked.end())
                cells[col] += marked->second;
        }
        rows << cells;
    }
    QApplication::clipboard()->setText(TabSeparatedText(rows));
}

QString TfrmPlan::SuggestedPath(const QString& suffix) const {
    const QString folder = DesktopDialogs::StartFolder(m_folder);
    // An untitled plan suggests a name built from today's ISO date, and a saved plan suggests its
    // own base name.
    const QString base = m_path.isEmpty() ? QStringLiteral("装盘计划_") + QDate::currentDate().toString(Qt::ISODate)
                                          : QFileInfo(m_path).completeBaseName();
    return QDir(folder).filePath(base + suffix);
}

bool TfrmPlan::ExportCsv(const QString& given) {
    // Nothing is exported until a schedule with at least one cable exists.
    if (m_schedule.cables.empty())
        return false;
    const QString path = given.isEmpty() ? DesktopDialogs::AskSaveFileName(this, QStringLiteral("导出装盘表和线盘清单"),
                                                                           SuggestedPath(QStringLiteral("_装盘表.csv")),
                                                                           QStringLiteral("CSV 文件 (*.csv)"))
                                         : given;
    if (path.isEmpty())
        return false;
    // numbers with a point, as every CSV file of the program writes them
    QList<QStringList> records;
    for (const QString& detail : Details())
        records << QStringList{FormulaGuarded(detail)};
    // Both sheets are rebuilt with '.' here, instead of reusing the kept ones that use the
    // regional separator.
    for (const auto& [title, sheet] :
         {std::pair{QStringLiteral("装盘表"), PlanSheets::ScheduleSheet(m_schedule, m_reels, u'.')},
          std::pair{QStringLiteral("线盘清单"), PlanSheets::DrumListSheet(m_schedule, m_reels, u'.')}}) {
        // Each sheet starts with a blank record, its title and its header.
        records << QStringList{} << QStringList{title} << sheet.header;
        for (int row = 0; row < sheet.rows.size(); ++row) {
            QStringList cells;
            for (int col = 0; col < sheet.rows[row].size(); ++col) {
                QString cell = sheet.rows[row][col];
                if (const auto marked = sheet.marked.find({row, col}); marked != sheet.marked.end())
                    cell += marked->second;
                // Every exported cell, details and legend included, goes through FormulaGuarded.
                cells << FormulaGuarded(cell);
            }
            records << cells;
        }
        for (const QString& line : sheet.legend)
            records << QStringList{FormulaGuarded(line)};
    }
    if (!WriteWholeFile(path, CsvFile(records)))
        return false;
    m_folder = QFileInfo(path).absolutePath();
    return true;
}

void TfrmPlan::Print() {
    if (m_schedule.cables.empty())
        return;
    // The open result tab decides what is printed: tab 1 prints the drum list, any other tab the
    // schedule.
    const bool drums = m_results->currentIndex() == 1;
    QPrinter printer(QPrinter::HighResolution);
    // Pages are printed in landscape for the wide tables.
    printer.setPageOrientation(QPageLayout::Landscape);
    const QString suggested = SuggestedPath(drums ? QStringLiteral("_线盘清单.pdf") : QStringLiteral("_装盘表.pdf"));
    PrintJob::SuggestFile(printer, suggested);
    const ReelReport report = PlanSheets::Report(
        drums ? m_drumSheet : m_scheduleSheet,
        AppIdentity::kTitle + (drums ? QStringLiteral(" 线盘清单") : QStringLiteral(" 装盘表")), Details());
    int pages = 0;
    if (!DesktopDialogs::PreviewAndPrint(this, printer,
                                         [&](QPrinter& target) { pages = PrintReelReport(report, target); }))
        return;
    PrintJob::PrintedOrTold(printer, pages);
}

void TfrmPlan::closeEvent(QCloseEvent* event) {
    // A close is refused only when the user chose to save and the save did not happen.
    if (MayDiscard())
        event->accept();
    else
        event->ignore();
}
