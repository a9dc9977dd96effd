#include "ActionWait.h"

#include "CellGrid.h"
#include "WaitNote.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSocketNotifier>

ActionWait::ActionWait(QWidget& window, ServerConnection& server)
    : QObject(&window), m_window(window), m_server(server), m_action(QStringLiteral("操作")) {
    m_noteTimer.setSingleShot(true);
    m_noteTimer.setTimerType(Qt::PreciseTimer); // "after a second" means it
    connect(&m_noteTimer, &QTimer::timeout, this, &ActionWait::ShowNote);
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &ActionWait::UpdateNote);
    m_server.SetWaitSignal([this](bool waiting) {
        if (waiting)
            Begin();
        else
            End();
    });
    m_server.SetWaitLoop([this](int socket, int timeoutMs) { return Loop(socket, timeoutMs); });
}

ActionWait::~ActionWait() {
    m_server.SetWaitSignal(nullptr);
    m_server.SetWaitLoop(nullptr);
    if (m_waiting)
        End();
}

namespace {

// A control that starts an action, or changes what one goes by.
bool StartsOrSteers(const QWidget* widget) {
    // a field that offers the catalogue's names (电缆型号) reads them, and
    // one chosen sets the cable's figures: it steers the action too
    const auto* field = qobject_cast<const QLineEdit*>(widget);
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const CellGrid*>(widget) || (field && field->completer());
}

} // namespace

void ActionWait::Begin() {
    m_waiting = true;
    m_cancelling = false;
    // the statement was sent kWaitSignalMs ago
    m_since.start();
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    m_scope = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &m_window;
    m_focusBefore = QApplication::focusWidget();
    for (QWidget* control : m_scope->findChildren<QWidget*>()) {
        if (StartsOrSteers(control) && !control->testAttribute(Qt::WA_ForceDisabled)) {
            control->setEnabled(false);
            m_disabled << control;
        }
    }
    m_focusMoved = QApplication::focusWidget() != m_focusBefore ? QApplication::focusWidget() : nullptr;
    qApp->installEventFilter(this);
    m_noteTimer.start(kNoteAfterMs - ServerConnection::kWaitSignalMs);
}

void ActionWait::End() {
    m_waiting = false;
    m_noteTimer.stop();
    m_tick.stop();
    qApp->removeEventFilter(this);
    delete m_note;
    for (const QPointer<QWidget>& control : m_disabled) {
        if (control)
            control->setEnabled(true);
    }
    m_disabled.clear();
    // the focus the disabled control gave away comes back, unless the user
    // has put it somewhere meanwhile
    if (m_focusBefore && m_focusBefore->isEnabled() && QApplication::focusWidget() == m_focusMoved)
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    QGuiApplication::restoreOverrideCursor();
    if (m_closeAfter) {
        // once the action has ended; one that waits again defers it again
        QTimer::singleShot(0, m_closeAfter.data(), &QWidget::close);
        m_closeAfter = nullptr;
    }
}

ServerConnection::WaitOutcome ActionWait::Loop(int socket, int timeoutMs) {
    QEventLoop loop;
    QSocketNotifier readable(socket, QSocketNotifier::Read);
    QTimer limit;
    limit.setSingleShot(true);
    bool ready = false;
    bool timedOut = false;
    connect(&readable, &QSocketNotifier::activated, &loop, [&] {
        ready = true;
        loop.quit();
    });
    connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    if (timeoutMs >= 0)
        limit.start(timeoutMs);
    // a program that is ending leaves every event loop at once: neither
    loop.exec();
    if (ready)
        return ServerConnection::WaitOutcome::Readable;
    if (timedOut)
        return ServerConnection::WaitOutcome::TimedOut;
    return ServerConnection::WaitOutcome::CannotWait;
}

int ActionWait::SecondsWaited() const {
    return int((m_since.elapsed() + ServerConnection::kWaitSignalMs) / 1000);
}

void ActionWait::ShowNote() {
    if (!m_waiting || !m_scope)
        return;
    m_note = new WaitNote(m_scope);
    connect(m_note, &WaitNote::CancelClicked, this, &ActionWait::Cancel);
    UpdateNote();
    m_note->show();
    m_note->raise();
    m_tick.start();
}

void ActionWait::UpdateNote() {
    if (!m_note || m_cancelling)
        return;
    m_note->SetText(QStringLiteral("%1：正在等待数据库服务器的答复（已等待 %2 秒）。\n"
                                   "可能有其他用户正在修改这些线盘。取消（Esc）则什么都不保存。")
                        .arg(m_action)
                        .arg(SecondsWaited()));
}

void ActionWait::Cancel() {
    if (!m_waiting || m_cancelling)
        return;
    m_cancelling = true;
    m_server.Cancel();
    if (m_note)
        m_note->SetCancelling(QStringLiteral("%1：正在取消……").arg(m_action));
}

bool ActionWait::eventFilter(QObject* watched, QEvent* event) {
    if (!m_waiting)
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Cancel();
        return true;
    }
    if (event->type() == QEvent::Close && (watched == &m_window || watched == m_scope)) {
        // the window goes once the action has ended: it still runs in it
        m_closeAfter = static_cast<QWidget*>(watched);
        event->ignore();
        Cancel();
        return true;
    }
    return false;
}
