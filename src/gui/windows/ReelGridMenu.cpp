#include "ReelGridMenu.h"

#include "CellFindField.h"
#include "CellGrid.h"
#include "ReelGridColumns.h"
#include "ReelTicketReport.h"
#include "TrimmedText.h"

#include <QAction>
#include <QMenu>

ReelGridMenu::ReelGridMenu(QWidget& window, CellGrid& grid, CellFindField& find, Commands commands)
    : QObject(&window), m_grid(grid), m_find(find), m_commands(std::move(commands)) {
    m_menu = new QMenu(&window);
    m_menu->setObjectName(QStringLiteral("AdvGridMenu"));

    QAction* copy = AddAction("actCopy", QStringLiteral("复制"), &ReelGridMenu::Copy);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut); // Ctrl+C in the fields copies their text
    grid.addAction(copy);
    AddAction("actCopyWithHeaders", QStringLiteral("复制(含表头)"), &ReelGridMenu::CopyWithHeaders);
    QAction* selectAll = AddAction("actSelectAll", QStringLiteral("全选"), &ReelGridMenu::SelectAll);
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut); // Ctrl+A in the fields selects their text
    grid.addAction(selectAll);
    QAction* findAction = AddAction("actFind", QStringLiteral("查找…"), &ReelGridMenu::Find);
    findAction->setShortcut(QKeySequence::Find);
    findAction->setShortcutContext(Qt::WindowShortcut);
    window.addAction(findAction);
    m_menu->addSeparator();
    AddAction("actExportCsv", QStringLiteral("导出CSV…"), &ReelGridMenu::ExportCsv);
    AddAction("actImportReels", QStringLiteral("从CSV导入线盘…"), &ReelGridMenu::ImportReels);
    QAction* print = AddAction("actPrint", QStringLiteral("打印…"), &ReelGridMenu::Print);
    print->setShortcut(QKeySequence::Print);
    print->setShortcutContext(Qt::WindowShortcut);
    window.addAction(print);
    m_menu->addSeparator();
    m_picture = AddAction("actPicture", QStringLiteral("绕线示意图…"), &ReelGridMenu::Picture);
    m_menu->addSeparator();
    QAction* cables = AddAction("actCables", QStringLiteral("电缆库…"), &ReelGridMenu::Cables);
    cables->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    cables->setShortcutContext(Qt::WindowShortcut);
    window.addAction(cables);
    QAction* plan = AddAction("actPlan", QStringLiteral("装盘计划…"), &ReelGridMenu::Plan);
    plan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    plan->setShortcutContext(Qt::WindowShortcut);
    window.addAction(plan);
    m_menu->addSeparator();
    QAction* candidates = AddAction("actCandidates", QStringLiteral("备选线盘…"), &ReelGridMenu::Candidates);
    candidates->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    candidates->setShortcutContext(Qt::WindowShortcut);
    window.addAction(candidates);
    m_ticket = m_menu->addMenu(QStringLiteral("线盘标签"));
    m_ticket->setObjectName(QStringLiteral("mnuTicket"));
    for (int page = 0; page < static_cast<int>(std::size(kTicketPages)); ++page) {
        QAction* size = m_ticket->addAction(QString::fromUtf16(kTicketPages[page].caption) + QStringLiteral("…"));
        size->setObjectName(QStringLiteral("actTicket") + QString::fromLatin1(kTicketPages[page].name));
        connect(size, &QAction::triggered, this, [this, page] { m_commands.ticket(page); });
    }
    connect(&grid, &CellGrid::ContextMenuWanted, this, &ReelGridMenu::Popup);
}

QAction* ReelGridMenu::AddAction(const char* name, const QString& text, void (ReelGridMenu::*run)()) {
    auto* action = new QAction(text, m_menu);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcutVisibleInContextMenu(true);
    connect(action, &QAction::triggered, this, run);
    m_menu->addAction(action);
    return action;
}

void ReelGridMenu::Popup(const QPoint& globalPos, int row) {
    m_row = row;
    m_picture->setEnabled(row > 0 && !TrimmedText(m_grid.Cell(ReelGridColumns::Key, row)).isEmpty());
    m_ticket->setEnabled(m_commands.reelChosen());
    m_menu->popup(globalPos);
}

void ReelGridMenu::SelectAll() {
    m_grid.SelectAll();
}

void ReelGridMenu::Find() {
    m_find.Open();
}
