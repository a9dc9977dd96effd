#pragma once

#include "ServerConnection.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;
class WaitNote;

// What the window does while an action waits for the catalogue server.
// The connection waits in the window's event loop, with the socket watched:
// the window repaints, moves and takes typing all the while. Meanwhile the
// pointer is the busy cursor, and the controls that would start another
// action or change what this one goes by (buttons, check boxes, the cable
// kind, the grid with its menu) are disabled, so that nothing starts twice
// and nothing typed is lost; the fields stay open to typing. After about a
// second a note says what the action waits for, with 取消 (and Esc), which
// has the server cancel the statement: the action's part is undone, as when
// a lock is not granted in time. Closing the window meanwhile cancels too,
// and closes it once the action has ended.
//
// The action runs in the window it began in: the main window, or a dialog
// of it (the editor saving a reel).
class ActionWait : public QObject {
    Q_OBJECT

public:
    ActionWait(QWidget& window, ServerConnection& server);
    ~ActionWait() override;
    ActionWait(const ActionWait&) = delete;
    ActionWait& operator=(const ActionWait&) = delete;

    // What the action is, for the note ("计算装盘长度").
    void SetAction(const QString& what) { m_action = what; }
    bool Waiting() const { return m_waiting; }
    // Gives up the wait: the server cancels the statement.
    void Cancel();

    // The note comes this long after the action began to wait.
    static constexpr int kNoteAfterMs = 1000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Begin();
    void End();
    ServerConnection::WaitOutcome Loop(int socket, int timeoutMs);
    void ShowNote();
    void UpdateNote();
    // Seconds since the statement was sent.
    int SecondsWaited() const;

    QWidget& m_window;
    ServerConnection& m_server;
    QString m_action;
    bool m_waiting = false;
    bool m_cancelling = false;
    QElapsedTimer m_since;
    QTimer m_noteTimer;
    QTimer m_tick;
    QPointer<QWidget> m_scope; // the window the action runs in
    QPointer<WaitNote> m_note;
    QList<QPointer<QWidget>> m_disabled;
    QPointer<QWidget> m_focusBefore;
    QPointer<QWidget> m_focusMoved; // where disabling the control moved the focus
    QPointer<QWidget> m_closeAfter; // a window closed while the action waited
};
