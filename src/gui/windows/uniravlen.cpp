/*
 * The main window of the reel catalogue. CreateControls builds the top bar, the grid, the right
 * panel and the status bar, and FormShow then opens the catalogue and fills the grid. Each user
 * action runs through Act, which counts itself in m_acting, runs the action through
 * Notices::RunAction and reports a cancel. Afterwards ReloadWhenIdle takes in changes that others
 * made on the server: the watch thread reports them as queued calls that OR table bits into
 * m_othersChanged. FillGrid empties and refills m_table and the grid rows together, and edits and
 * deletes keep the user's place through GridView and Restore. m_idleCheck is used only once
 * m_othersChanged holds bits, and only the server watch set up in ShowServerConnection sets them.
 */
#include "uniravlen.h"

#include "NamedControls.h"

#include "AccessWords.h"
#include "ActionError.h"
#include "ActionWait.h"
#include "AppIdentity.h"
#include "BgrColor.h"
#include "CandidatesDialog.h"
#include "CatalogueFiles.h"
#include "CellFindField.h"
#include "CellGrid.h"
#include "CommandButton.h"
#include "GeneralFormat.h"
#include "KeyPassphraseDialog.h"
#include "MainWindowLayout.h"
#include "NoteLabel.h"
#include "Notices.h"
#include "ReelChanges.h"
#include "ReelGridColumns.h"
#include "ReelGridMenu.h"
#include "ReelGridWidths.h"
#include "ReelTableView.h"
#include "RegionalSettings.h"
#include "RememberedInputs.h"
#include "ServerProtectionWords.h"
#include "ShadedPanel.h"
#include "StatusPanels.h"
#include "TopBarInputs.h"
#include "TrimmedText.h"
#include "WebPage.h"
#include "WindingTexts.h"
#include "WindowFont.h"
#include "uniData.h"
#include "uniravlen_edit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// the line pitch of 8 pt Tahoma, for which the note's box was drawn
constexpr int kNoteLinePitch = 13;

// How long a passing note stays in the status bar.
constexpr int kStatusNoteMs = 10000;

// How soon a window that was not idle looks again whether it is.
constexpr int kIdleCheckMs = 200;

// The least time between two reloads for others' changes.
constexpr qint64 kOthersReloadGapMs = 500;

// Where the grid was before a reload: its current cell and its first row
// shown, so that the reload can leave it the same.
struct GridView {
    int col;
    int row;
    int top;
};

// Taken before a refill, because the refill resets the current row and the scroll position.
GridView ViewOf(CellGrid& grid) {
    return {grid.Col(), grid.Row(), grid.verticalScrollBar()->value()};
}

// The rows stay where they were on screen; the row to show becomes current
// and comes into view where it is not.
void Restore(CellGrid& grid, const GridView& view, int row) {
    // The scroll position goes first, so GoToCell moves the view only when the row lies outside
    // the rows restored.
    grid.verticalScrollBar()->setValue(view.top);
    grid.GoToCell(view.col, row);
}

// This is display text only. The window shows it in Label7, and nothing in this file computes with
// these multiples.
const QString kBendingRadiusNote = QStringLiteral("单芯电缆：\n"
                                                  "        铠装型: 线盘内胆直径大于20倍的电缆直径\n"
                                                  "        非铠装: 线盘内胆直径大于15倍的电缆直径\n"
                                                  "\n"
                                                  "多芯电缆：\n"
                                                  "        铠装型: 线盘内胆直径大于15倍的电缆直径\n"
                                                  "        非铠装: 线盘内胆直径大于12倍的电缆直径");

} // namespace

TfrmRavlen::TfrmRavlen(TfrmData& data, const QString& exeDir, QWidget* parent) : QWidget(parent), m_data(data) {
    // The directory is stored with native separators and always ends in a separator, so file names
    // can be appended directly; for example, "C:/app" becomes "C:\app\" on Windows.
    m_exeDir = QDir::toNativeSeparators(QDir::cleanPath(exeDir));
    if (!m_exeDir.endsWith(QDir::separator()))
        m_exeDir += QDir::separator();
    setObjectName(QStringLiteral("frmRavlen"));
    setWindowTitle(AppIdentity::kWindowCaption);
    setFont(WindowFont());
    QPalette face = palette();
    face.setColor(QPalette::Window, palette().color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    // The controls must exist before anything below places, orders or restores them by pointer or
    // by object name.
    CreateControls();
    resize(MainWindowLayout::kClientWidth, MainWindowLayout::kClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The outer size includes the window frame, so the whole framed window is centred on the
        // primary screen's available area, not just the client part.
        QRect frame(QPoint(), QSize(MainWindowLayout::kOuterWidth, MainWindowLayout::kOuterHeight));
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Runs after resize, so the fixed places from MainWindowLayout are set on widgets that already
    // have their parents sized.
    ArrangeControls();
    FitKindBox();
    SetTabOrder();
    // Comes last because Inputs() dereferences controls and m_candidates, all of which must exist
    // by now; edWJ then takes the focus over anything restored.
    RememberedInputs::Restore(Inputs());
    edWJ->setFocus();
}

TfrmRavlen::~TfrmRavlen() {
    // its thread calls back into the window: it ends first
    m_watch.reset();
}

void TfrmRavlen::CreateControls() {
    using namespace ReelGridColumns;
    // BgrColor takes a value in blue-green-red order.
    const QColor yellow = BgrColor(0x00FFFF);

    AdvPanel1 = Named(new ShadedPanel(BgrColor(0xC0C0C0), BgrColor(0x000040), this), "AdvPanel1");
    AdvPanel2 = Named(new ShadedPanel(BgrColor(0xC0C0C0), BgrColor(0x000040), AdvPanel1), "AdvPanel2");
    AdvPanel3 = Named(new QWidget(this), "AdvPanel3");
    AdvGrid = Named(new CellGrid(this), "AdvGrid");
    SB = Named(new StatusPanels(this), "SB");

    Label1 = MakeLabel(AdvPanel1, "Label1", QStringLiteral("电缆外径:"), yellow, true);
    edWJ = Unlimited(Named(new QLineEdit(AdvPanel1), "edWJ"));
    QFont big = WindowFont();
    big.setPixelSize(16);
    big.setBold(true);
    edWJ->setFont(big);
    Label2 = MakeLabel(AdvPanel1, "Label2", QStringLiteral("mm"), yellow);
    Label9 = MakeLabel(AdvPanel1, "Label9", QStringLiteral("电缆单重:"), yellow, true);
    edDZ = Unlimited(Named(new QLineEdit(AdvPanel1), "edDZ"));
    edDZ->setFont(big);
    Label10 = MakeLabel(AdvPanel1, "Label10", QStringLiteral("kg/km"), yellow);
    chkZZ = Named(new QCheckBox(QStringLiteral("选盘时检查额定载重"), AdvPanel1), "chkZZ");
    QPalette yellowText = chkZZ->palette();
    yellowText.setColor(QPalette::WindowText, yellow);
    chkZZ->setPalette(yellowText);

    btnnewpan = MakeFlatButton(AdvPanel2, "btnnewpan", QStringLiteral("新增线盘"));
    btndelpan = MakeFlatButton(AdvPanel2, "btndelpan", QStringLiteral("删除线盘"));

    btnCALC = Named(new CommandButton(QStringLiteral("计算装盘长度(所有线盘)"), AdvPanel3), "btnCALC");
    Bevel1 = MakeBevel(AdvPanel3, "Bevel1");
    Label3 = MakeLabel(AdvPanel3, "Label3", QStringLiteral("依据电缆长度选择电缆盘:"), BgrColor(0x408000));
    Label4 = MakeLabel(AdvPanel3, "Label4", QStringLiteral("电缆长度:"), QColor(), true);
    edCD = Unlimited(Named(new QLineEdit(AdvPanel3), "edCD"));
    QFont boldFont = WindowFont();
    boldFont.setBold(true);
    edCD->setFont(boldFont);
    Label5 = MakeLabel(AdvPanel3, "Label5", QStringLiteral("m"));
    rbbs = Named(new QRadioButton(WindingCaption(WindingKind::Conservative), AdvPanel3), "rbbs");
    rbqr = Named(new QRadioButton(WindingCaption(WindingKind::Nested), AdvPanel3), "rbqr");
    rbqr->setChecked(true);
    btnCDSELECT = Named(new CommandButton(QStringLiteral("计算可使用的电缆盘"), AdvPanel3), "btnCDSELECT");
    chkKC = Named(new QCheckBox(QStringLiteral("选盘时只选有库存的线盘"), AdvPanel3), "chkKC");
    // a choice made with the check or without it no longer holds once it is switched
    connect(chkKC, &QCheckBox::toggled, this, &TfrmRavlen::ClearChoice);
    Bevel2 = MakeBevel(AdvPanel3, "Bevel2");
    CreateBendingControls();
    Label6 = MakeLabel(AdvPanel3, "Label6", QStringLiteral("电缆装盘弯曲半径要求:"), BgrColor(0x000080));
    Label7 = Named(new NoteLabel(kBendingRadiusNote, kNoteLinePitch, AdvPanel3), "Label7");

    for (QLabel* label : {Label1, Label2, Label9, Label10, Label3, Label4, Label5, Label6, Label7})
        label->setFocusPolicy(Qt::NoFocus);

    // Made only after the three fields exist, since it keeps references to them.
    m_inputs = std::make_unique<TopBarInputs>(*edWJ, *edDZ, *edCD);
    m_view = std::make_unique<ReelTableView>(*AdvGrid);

    AdvGrid->SetColCount(Count);
    // Row 0 holds the headers and row 1 is the first reel row, so even an empty catalogue shows
    // one blank data row.
    AdvGrid->SetRowCount(2);
    AdvGrid->SetRowHeight(kRowHeight);
    for (int col = 0; col < Count; ++col) {
        AdvGrid->SetColWidth(col, kColumns[col].width);
        AdvGrid->SetColNumeric(col, IsNumberColumn(col));
        AdvGrid->SetCell(col, 0, Header(col));
    }
    // the name stays beside the row numbers while the figures scroll sideways
    AdvGrid->SetFrozenCols(Name - RowNumber);
    // Remembered widths are applied after the defaults so they override them; the hook that
    // records new widths is connected only afterwards.
    ReelGridWidths::Restore(*AdvGrid);
    connect(AdvGrid, &CellGrid::ColumnResized, this, [](int col, int width) { ReelGridWidths::Remember(col, width); });
    edFind = Named(new CellFindField(*AdvGrid, Name), "edFind");
    edFind->setPlaceholderText(QStringLiteral("查找") + Header(Name));
    // The actions are passed by position, so their order must match the order ReelGridMenu takes
    // them in. The last one reports whether a ticket can be printed.
    m_gridMenu = new ReelGridMenu(*this, *AdvGrid, *edFind,
                                  {[this] { CopySelection(); }, [this] { CopyWithHeaders(); }, [this] { ExportCsv(); },
                                   [this] { ImportReels(); }, [this] { PrintGrid(); },
                                   [this](int row) { ShowWindingPicture(row); }, [this] { ShowCableList(); },
                                   [this] { ShowPlan(); },
                                   [this] { ShowCandidates(); }, [this](int page) { PrintTicket(page); },
                                   [this] { return ChosenTicket().has_value(); }});
    AdvGrid->SetHintSource([this](int col, int row) { return MarkHint(col, row); });
    AdvGrid->SetCurrentCell(Key, 1);
    AdvGrid->SetAlignmentCallback([this](int col, int row) { return AdvGridGetAlignment(col, row); });
    // The separator is read on each call, so RefreshNumbers after a locale change redraws numbers
    // with the new one.
    AdvGrid->SetNumberFormatter(
        [](double value) { return FormatGeneral(value, RegionalSettings::DecimalSeparator()); });

    // Panel 1 later carries the access words and the passing notes, and panel 2 carries the server
    // connection's protection.
    SB->SetPanels(
        {{250, AppIdentity::kSlogan, true}, {450, AppIdentity::kGreeting, true}, {100, AppIdentity::kContact, false}});
    SB->setFocusPolicy(Qt::NoFocus);
    connect(SB, &StatusPanels::Clicked, this, &TfrmRavlen::SBClick);

    connect(btnCALC, &QPushButton::clicked, this, &TfrmRavlen::btnCALCClick);
    connect(btnCDSELECT, &QPushButton::clicked, this, &TfrmRavlen::btnCDSELECTClick);
    connect(btnnewpan, &QToolButton::clicked, this, &TfrmRavlen::btnnewpanClick);
    connect(btndelpan, &QToolButton::clicked, this, &TfrmRavlen::btndelpanClick);
    connect(AdvGrid, &CellGrid::DoubleClicked, this, &TfrmRavlen::AdvGridDblClick);
    connect(rbbs, &QRadioButton::toggled, this, &TfrmRavlen::UpdateRadioTabStops);
    connect(rbqr, &QRadioButton::toggled, this, &TfrmRavlen::UpdateRadioTabStops);
    // the full reels' weights follow the winding checked, from the figures shown
    connect(rbqr, &QRadioButton::toggled, this, [this] {
        m_table.Weigh(ChosenWinding());
        ShowTable();
    });
    // Run once here because rbqr starts checked and no toggled signal has fired yet.
    UpdateRadioTabStops();
    CreateCableControls();
    CreateCandidateControls();
}

void TfrmRavlen::ArrangeControls() {
    // findChild matches the object names set through Named. A width of 0 means the widget keeps
    // its natural size and is only moved.
    for (const MainWindowLayout::Place& place : MainWindowLayout::kPlaces) {
        auto* widget = findChild<QWidget*>(QString::fromLatin1(place.name));
        Q_ASSERT(widget);
        if (place.width == 0) {
            widget->adjustSize();
            widget->move(place.x, place.y);
        } else {
            widget->setGeometry(place.x, place.y, place.width, place.height);
        }
    }
}

void TfrmRavlen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the five containers are moved. Their children keep the places ArrangeControls gave them
    // inside.
    const MainWindowLayout::Regions regions = MainWindowLayout::RegionsFor(size());
    AdvPanel1->setGeometry(regions.topBar);
    AdvPanel2->setGeometry(regions.topBarButtons);
    AdvGrid->setGeometry(regions.grid);
    AdvPanel3->setGeometry(regions.rightPanel);
    SB->setGeometry(regions.statusBar);
}

// Both radio buttons are in the chain, but UpdateRadioTabStops leaves Tab stopping only on the
// checked one.
void TfrmRavlen::SetTabOrder() {
    QWidget::setTabOrder(edWJ, edDZ);
    QWidget::setTabOrder(edDZ, edXH);
    QWidget::setTabOrder(edXH, AdvGrid);
    QWidget::setTabOrder(AdvGrid, btnCALC);
    QWidget::setTabOrder(btnCALC, edCD);
    QWidget::setTabOrder(edCD, btnCDSELECT);
    QWidget::setTabOrder(btnCDSELECT, rbbs);
    QWidget::setTabOrder(rbbs, rbqr);
    QWidget::setTabOrder(rbqr, chkKC);
    QWidget::setTabOrder(chkKC, cbLX);
    QWidget::setTabOrder(cbLX, chkWQ);
    QWidget::setTabOrder(chkWQ, chkZZ);
}

// Of the two radio buttons only the checked one is reached with Tab.
void TfrmRavlen::UpdateRadioTabStops() {
    for (QRadioButton* radio : {rbbs, rbqr})
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

RememberedInputs::Controls TfrmRavlen::Inputs() const {
    // Restore and Keep share this one list, so what is saved on close is read back in the same
    // order at the next start.
    return {*edWJ, *edDZ, *cbLX, *rbbs, *rbqr, *chkWQ, *chkZZ, *chkKC, m_candidates->SpareField()};
}

void TfrmRavlen::closeEvent(QCloseEvent* event) {
    // The inputs are saved before the base class handles the close, so they are kept even when the
    // window goes away.
    RememberedInputs::Keep(Inputs());
    QWidget::closeEvent(event);
}

void TfrmRavlen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        RegionalSettings::ReadFromSystem();
        // Cells keep their numeric values (see ShowField), so a refresh can redraw them with the
        // new separator without rereading the catalogue.
        AdvGrid->RefreshNumbers();
    }
    QWidget::changeEvent(event);
}

void TfrmRavlen::SBClick() {
    WebPage::Open(QUrl(AppIdentity::kMakerUrl));
}

// Returns false only after the user has been told why the catalogue could not be opened. The
// passphrase hook is set first because opening may already connect.
bool TfrmRavlen::FormShow() {
    using namespace ReelGridColumns;
    // the passphrase of an encrypted client key, asked for when libpq needs it
    ServerConnection::SetKeyPassphraseAsk(&AskKeyPassphrase);
    const CatalogueOpening opening = m_data.OpenIn(m_exeDir);
    switch (opening.outcome) {
    case CatalogueOpening::Outcome::Opened:
        break;
    case CatalogueOpening::Outcome::FileMissing:
        Notices::RefuseStart(QStringLiteral("数据库文件丢失【%1】！").arg(CatalogueFiles::kCatalogue));
        return false;
    case CatalogueOpening::Outcome::FileFailed:
    case CatalogueOpening::Outcome::ServerFailed:
        Notices::RefuseStart(QStringLiteral("数据库打开失败！\r") + opening.reason);
        return false;
    }
    // while a statement waits for another user's lock, on the server or on
    // the file, the pointer says so; on a server the window stays in use
    // meanwhile (ActionWait, below)
    m_data.SetWaitSignal([](bool waiting) {
        // Each waiting=true pushes onto Qt's override-cursor stack and each false pops it, so
        // these signals must come in pairs.
        if (waiting)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
    // These two columns get their default widths again, overriding any widths restored in
    // CreateControls.
    for (int col : {RowNumber, Key})
        AdvGrid->SetColWidth(col, kColumns[col].width);
    if (!m_data.Store().Fields().Contains(ReelField::RatedLoad)) {
        // a catalogue file made before the weights came, which may not be written
        chkZZ->setEnabled(false);
        chkZZ->setToolTip(QStringLiteral("线盘数据库文件中没有额定载重字段，且此文件不能写入，因此无法检查额定载重。"));
    }
    if (!m_data.Store().Fields().Contains(ReelField::Stock)) {
        // a catalogue file made before the stock came, which may not be written
        chkKC->setEnabled(false);
        chkKC->setToolTip(QStringLiteral("线盘数据库文件中没有库存字段，且此文件不能写入，因此无法按库存选盘。"));
    }
    EnableCableControls();
    // Only a server catalogue gets ActionWait, the watch and the protection panel; with a file,
    // m_wait stays unset.
    if (m_data.OnServer())
        ShowServerConnection();
    ShowAccess();
    // The first load goes through Act, so a failure is reported the same way as for any user
    // action.
    Act(QStringLiteral("读取线盘"), [this] { LoadReelGrid(); });
    return true;
}

void TfrmRavlen::ShowAccess() {
    const CatalogueAccess access = m_data.Store().Access();
    // With no limit, the buttons, the import action and the status panel stay as they were built.
    if (access.limit == CatalogueAccess::Limit::None)
        return;
    const AccessWords words = DescribeAccess(access);
    SB->SetPanelText(1, words.panel);
    SB->SetPanelToolTip(1, words.why);
    // Each button is disabled only where its own right is missing, and its tooltip tells the user
    // why.
    for (const auto& [button, allowed] : {std::pair{btnnewpan, access.addsReels}, {btndelpan, access.deletesReels}}) {
        if (!allowed) {
            button->setEnabled(false);
            button->setToolTip(words.why);
        }
    }
    // an import adds reels and changes those it has
    if (!access.addsReels || !access.changesReels) {
        auto* import = findChild<QAction*>(QStringLiteral("actImportReels"));
        import->setEnabled(false);
        import->setToolTip(words.why);
    }
    // what a user who may only read the file can do about it, once
    if (access.limit == CatalogueAccess::Limit::ReadOnlyFile)
        Notices::MessageNotice(access.reason);
}

void TfrmRavlen::ShowServerConnection() {
    // while a statement waits on the server (for another user's lock, say)
    // the window stays in use, and says so
    m_wait = new ActionWait(*this, m_data.Server());
    // others' changes, heard on the watch's thread, are taken in here
    m_idleCheck = new QTimer(this);
    // Single-shot timer: each start schedules exactly one more look, and ReloadWhenIdle decides
    // whether to start it again.
    m_idleCheck->setSingleShot(true);
    connect(m_idleCheck, &QTimer::timeout, this, &TfrmRavlen::ReloadWhenIdle);
    // The callback runs on the watch's thread. The queued invoke moves the work onto the window's
    // thread, so m_othersChanged is only touched there. ORing the bits merges several reports that
    // arrive before one reload.
    m_watch = m_data.WatchServer([this](unsigned tables) {
        QMetaObject::invokeMethod(
            this,
            [this, tables] {
                m_othersChanged |= tables;
                ReloadWhenIdle();
            },
            Qt::QueuedConnection);
    });
    const ServerProtectionWords protection = DescribeProtection(m_data.Server().ConnectionProtection());
    SB->SetPanelText(2, protection.panel);
    SB->SetPanelToolTip(2, protection.toolTip);
}

void TfrmRavlen::Act(const QString& what, const std::function<void()>& action) {
    // This tells ActionWait what to name if the user has to wait on a lock during this action.
    if (m_wait)
        m_wait->SetAction(what);
    // The counter keeps IsIdle false for the whole action, including any Act nested inside it, so
    // no reload for others interrupts it.
    ++m_acting;
    const Notices::ActionOutcome outcome = Notices::RunAction(action);
    --m_acting;
    if (outcome == Notices::ActionOutcome::Cancelled)
        SB->ShowMessage(1, QStringLiteral("已取消%1：这次操作的修改全部撤销，没有保存任何修改。").arg(what),
                        kStatusNoteMs);
    // Changes heard during the action were held back; this takes them in now that the action is
    // over.
    ReloadWhenIdle();
}

bool TfrmRavlen::IsIdle() const {
    // Idle means no action is running, no wait on the server, no calculation run in the store, and
    // no modal dialog or popup open.
    return m_acting == 0 && !(m_wait && m_wait->Waiting()) && !m_data.Store().InRun() &&
           !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

void TfrmRavlen::ReloadWhenIdle() {
    if (!m_othersChanged)
        return;
    // Not while the user acts; and when many change reels at once, the
    // grid is read again twice a second at most, with all they changed.
    const qint64 sinceLast = m_sinceOthersReload.isValid() ? m_sinceOthersReload.elapsed() : kOthersReloadGapMs;
    if (!IsIdle() || sinceLast < kOthersReloadGapMs) {
        // If the window is busy, it looks again in 200 ms. If it is idle but the last reload was,
        // say, 200 ms ago, the timer waits the remaining 300 ms.
        m_idleCheck->start(IsIdle() ? int(kOthersReloadGapMs - sinceLast) : kIdleCheckMs);
        return;
    }
    // The bits are taken and cleared before reloading, so changes reported from here on gather for
    // the next round.
    const unsigned tables = m_othersChanged;
    m_othersChanged = 0;
    m_sinceOthersReload.start();
    // The reload counts as busy too, so any ReloadWhenIdle reached during it only schedules a
    // later look.
    ++m_acting;
    ReloadForColleagues(tables);
    --m_acting;
}

void TfrmRavlen::ReloadForColleagues(unsigned tables) {
    QStringList notes;
    if (tables & CatalogueWatch::Reels)
        notes << ReloadReelsForColleagues();
    if (tables & CatalogueWatch::Cables)
        notes << ReloadCablesForColleagues();
    // A reload with nothing to tell returns an empty note, and empty notes are dropped before
    // joining.
    notes.removeAll(QString());
    if (!notes.isEmpty())
        SB->ShowMessage(1, notes.join(QStringLiteral("；")), kStatusNoteMs);
}

QString TfrmRavlen::ReloadReelsForColleagues() {
    std::vector<ReelRecord> reels;
    if (m_wait)
        m_wait->SetAction(QStringLiteral("读取同事修改的线盘"));
    try {
        // The whole listing is read into memory first, so the comparison and the refill work from
        // the same rows.
        m_data.Store().ListReels([&](const ReelRecord& reel) { reels.push_back(reel); });
    } catch (const ActionError&) {
        return {}; // the next action the user starts says what is wrong
    }
    // This compares against m_table, which still holds the reels from before this listing.
    const ColleagueChanges changes = CompareReels(m_table, reels);
    if (changes.IsEmpty())
        return {}; // its own change, or the same values saved again
    const GridView view = ViewOf(*AdvGrid);
    const QString current = CurrentKey();
    FillGrid([&](const std::function<void(const ReelRecord&)>& each) {
        for (const ReelRecord& reel : reels)
            each(reel);
    });
    // The row is 0 when no key was current or the reel is gone. The old row is then used, capped
    // at the last data row; for example, a current row of 10 with 8 reels left (RowCount 9)
    // becomes row 8.
    const int row = current.isEmpty() ? 0 : ReelGridColumns::RowOfKey(AdvGrid->Cells(), current);
    Restore(*AdvGrid, view, row > 0 ? row : std::min(view.row, AdvGrid->RowCount() - 1));
    return ColleaguesNote(changes);
}

void TfrmRavlen::LoadReelGrid() {
    FillGrid([this](const std::function<void(const ReelRecord&)>& each) { m_data.Store().ListReels(each); });
}

void TfrmRavlen::FillGrid(const std::function<void(const std::function<void(const ReelRecord&)>&)>& list) {
    using namespace ReelGridColumns;
    CellGrid& grid = *AdvGrid;
    CellGrid::UpdateHold hold(grid);
    // m_table is refilled in step with the rows, so the nth reel added matches grid row n.
    m_table.Clear();
    lbMinNJ->clear();

    // rows past the first go anyway; clearing them before would be wasted
    grid.SetRowCount(2);
    grid.ClearRows(1, 1);
    grid.SetRow(1);
    m_view->Forget();

    // Units are looked up once per column, not once per cell. The entries before Key stay empty
    // and are never used.
    QString units[Count];
    for (int col = Key; col < Count; ++col)
        units[col] = Unit(col);
    int n = 0;
    list([&](const ReelRecord& reel) {
        // The first reel reuses the cleared row 1, and each later reel adds a row. With no reels,
        // n stays 0 and row 1 stays blank.
        ++n;
        if (n > 1)
            grid.AddRow();
        grid.SetIntegerCell(RowNumber, n, n);
        for (int col = Key; col < Count; ++col) {
            const std::optional<ReelField> field = FieldOf(col);
            // Only the fields in kListedFields are shown; the other columns of the row stay empty.
            if (field && kListedFields.Contains(*field))
                ShowField(col, n, reel[*field], units[col]);
        }
        m_table.Add(reel);
    });
    FitRowNumbers(n);
    ShowTable();
}

void TfrmRavlen::FitRowNumbers(int rows) {
    using namespace ReelGridColumns;
    // The column is widened to fit the largest row number, for example "1234" for 1234 reels, and
    // never shrinks below its default width.
    const int needed = AdvGrid->WidthToFit(QString::number(std::max(rows, 1)), true);
    AdvGrid->SetColWidth(RowNumber, std::max(kColumns[RowNumber].width, needed));
}

// Numbers keep their value until the cell is shown.
void TfrmRavlen::ShowField(int col, int row, const FieldValue& value, const QString& suffix) {
    switch (value.type()) {
    case FieldValue::Type::Integer:
        AdvGrid->SetIntegerCell(col, row, value.integer(), suffix);
        break;
    case FieldValue::Type::Float:
        AdvGrid->SetNumberCell(col, row, value.number(), suffix);
        break;
    case FieldValue::Type::Text:
        AdvGrid->SetCell(col, row, value.text(), suffix);
        break;
    case FieldValue::Type::Null:
        AdvGrid->SetCell(col, row, QString(), suffix);
        break;
    }
}

QString TfrmRavlen::CurrentKey() const {
    // Returns empty on a row without a key, such as the blank row of an empty grid; the callers
    // then do nothing.
    return TrimmedText(AdvGrid->Cell(ReelGridColumns::Key, AdvGrid->Row()));
}

void TfrmRavlen::EditReel(const QString& key, const QString& caption) {
    using namespace ReelGridColumns;
    const GridView view = ViewOf(*AdvGrid);
    // The keys listed before the dialog opens let a newly added reel be told apart from the rest
    // afterwards.
    QSet<QString> before;
    for (const ListedReel& listed : ListedReels())
        before.insert(listed.key);
    Tfrmravlen_edit frmravlen_edit(m_data, this);
    frmravlen_edit.ItemKey = key;
    frmravlen_edit.setWindowTitle(caption);
    // the reel is read before the dialog opens: one deleted elsewhere is
    // said so at once, and the grid loses its row
    bool open = false;
    // The key "0" stands for a new reel throughout this method.
    const QString what = key == QLatin1String("0") ? QStringLiteral("新增线盘") : QStringLiteral("编辑线盘");
    Act(what, [&] { open = frmravlen_edit.FormShow(); });
    // The dialog runs only if FormShow succeeded inside Act; a failed or cancelled read leaves
    // open false.
    const bool saved = open && frmravlen_edit.exec() == QDialog::Accepted;
    // The grid is reloaded whether or not anything was saved, so changes made elsewhere in the
    // meantime show as well.
    Act(what, [this] { LoadReelGrid(); });

    int row = view.row;
    if (key != QLatin1String("0")) {
        // An edited reel is found again by its key. If it is gone, the row is 0 and the old row is
        // used instead.
        row = RowOfKey(AdvGrid->Cells(), key);
    } else if (saved) {
        // the reel just added: a key the grid did not list before, with the
        // name saved; of several (others add reels too), the newest
        qint64 newest = 0;
        for (const ListedReel& listed : ListedReels()) {
            // Keys compare as numbers, and a key that does not parse counts as 0, so it is never
            // picked. For example, with keys {5, 7} before and a new 8 and 9 after, where only 9
            // has the saved name, row goes to 9's row.
            const qint64 number = listed.key.toLongLong();
            if (!before.contains(listed.key) && number > newest &&
                TrimmedText(AdvGrid->Cell(Name, listed.row)) == frmravlen_edit.SavedName()) {
                newest = number;
                row = listed.row;
            }
        }
    }
    Restore(*AdvGrid, view, row > 0 ? row : view.row);
}

void TfrmRavlen::btnnewpanClick() {
    EditReel(QStringLiteral("0"), QStringLiteral("线盘参数 - 新增"));
}

void TfrmRavlen::AdvGridDblClick() {
    const QString key = CurrentKey();
    if (key.isEmpty())
        return;
    EditReel(key, QStringLiteral("线盘参数 - 编辑"));
}

void TfrmRavlen::btndelpanClick() {
    const QString key = CurrentKey();
    if (key.isEmpty())
        return;
    const QString name = TrimmedText(AdvGrid->Cell(ReelGridColumns::Name, AdvGrid->Row()));
    // Nothing is deleted unless the user confirms the name shown on the current row.
    if (!Notices::AskYesNo(QStringLiteral("确实要删除线缆【") + name + QStringLiteral("】吗？")))
        return;
    const GridView view = ViewOf(*AdvGrid);
    // The delete and the reload run as one Act, so an error in either is reported once, under one
    // action name.
    Act(QStringLiteral("删除线盘"), [&] {
        m_data.Store().DeleteReel(key);
        LoadReelGrid();
    });
    Restore(*AdvGrid, view, view.row); // the row that took its place, or the last
}

Qt::Alignment TfrmRavlen::AdvGridGetAlignment(int col, int row) const {
    // Headers are centred; columns from FlangeDiameter onward are right-aligned and the ones
    // before it left-aligned.
    if (row == 0)
        return Qt::AlignHCenter;
    if (col >= ReelGridColumns::FlangeDiameter)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}
