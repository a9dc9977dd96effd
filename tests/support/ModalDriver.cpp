#include "ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int kPollMs = 10;

// The drivers alive, oldest first.
std::vector<ModalDriver*>& Living() {
    static std::vector<ModalDriver*> drivers;
    return drivers;
}

} // namespace

ModalDriver::ModalDriver(Interaction interaction)
    : m_interaction(std::move(interaction)), m_patience(kPatienceMs), m_token(std::make_shared<bool>(true)) {
    Living().push_back(this);
    PollLater();
}

ModalDriver::~ModalDriver() {
    m_token.reset();
    Living().erase(std::remove(Living().begin(), Living().end(), this), Living().end());
}

void ModalDriver::PollLater() {
    QTimer::singleShot(kPollMs, [this, token = std::weak_ptr<bool>(m_token)] {
        if (token.lock())
            Poll();
    });
}

void ModalDriver::Poll() {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) {
        // the dialog belongs to the oldest driver still waiting for one
        const auto& living = Living();
        const auto owner = std::find_if(living.begin(), living.end(), [](ModalDriver* d) { return d->Waiting(); });
        if (owner == living.end() || *owner == this) {
            m_seen << modal->windowTitle();
            auto* dialog = qobject_cast<QDialog*>(modal.data());
            if (owner == living.end()) {
                QTest::qFail(qPrintable(QStringLiteral("a dialog nobody expected: ") + modal->windowTitle()), __FILE__,
                             __LINE__);
            } else if (dialog) {
                m_ran = true;
                m_interaction(*dialog);
            }
            // whatever is still open now was not closed by the user being played
            if (modal && modal->isVisible()) {
                if (auto* still = qobject_cast<QDialog*>(modal.data()))
                    still->reject();
                else
                    modal->close();
            }
        }
    } else if (Waiting() && m_patience.hasExpired()) {
        qFatal("ModalDriver: the dialog to play did not come within %d ms", kPatienceMs);
    }
    PollLater();
}
