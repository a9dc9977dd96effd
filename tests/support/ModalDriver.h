#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDialog;

// Plays the user in the next modal dialog a command opens. The interaction
// runs once the dialog is up; a dialog still open afterwards is closed, so a
// failing test never hangs. While drivers live, every modal dialog that
// comes up goes to the oldest of them that has yet to play its own; one that
// comes when none is waiting for it (after the driver has played its dialog,
// or while only NoDialogExpected watches) fails the test and is closed, so
// an unexpected dialog never leaves the test hanging either. When the dialog
// a driver waits for has not come after kPatienceMs, it ends the test run at
// once with a message saying so.
class ModalDriver {
public:
    using Interaction = std::function<void(QDialog& dialog)>;

    static constexpr int kPatienceMs = 20000;

    // Schedule the interaction; call before the command that shows the dialog.
    explicit ModalDriver(Interaction interaction);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    bool Ran() const { return m_ran; }
    // Window titles of every modal dialog it saw come up.
    const QStringList& Seen() const { return m_seen; }

private:
    void Poll();
    void PollLater();
    bool Waiting() const { return m_interaction && !m_ran; }

    Interaction m_interaction;
    bool m_ran = false;
    QStringList m_seen;
    QDeadlineTimer m_patience;
    std::shared_ptr<bool> m_token;
};

// Watches that no modal dialog opens at all: one that does fails the test,
// and is closed.
class NoDialogExpected : public ModalDriver {
public:
    NoDialogExpected() : ModalDriver(nullptr) {}
};
