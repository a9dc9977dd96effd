#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDialog;

// Plays the user in the next modal dialog a command opens. The interaction
// runs once the dialog is up; a dialog still open afterwards is closed, so a
// failing test never hangs. The driver watches
// until it has played its dialog (NoDialogExpected: for as long as it lives);
// when the dialog it waits for has not come after kPatienceMs, it ends the
// test run at once with a message saying so.
class ModalDriver {
public:
    using Interaction = std::function<void(QDialog& dialog)>;

    static constexpr int kPatienceMs = 20000;

    // Schedule the interaction; call before the command that shows the dialog.
    explicit ModalDriver(Interaction interaction);
    ~ModalDriver();

    bool Ran() const { return m_ran; }
    // Window titles of every modal dialog seen.
    const QStringList& Seen() const { return m_seen; }

private:
    void Poll();
    void PollLater();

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
