#include "ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
constexpr int kPollMs = 10;
} // namespace

ModalDriver::ModalDriver(Interaction interaction)
    : m_interaction(std::move(interaction)), m_patience(kPatienceMs), m_token(std::make_shared<bool>(true)) {
    PollLater();
}

ModalDriver::~ModalDriver() {
    m_token.reset();
}

void ModalDriver::PollLater() {
    QTimer::singleShot(kPollMs, [this, token = std::weak_ptr<bool>(m_token)] {
        if (token.lock())
            Poll();
    });
}

void ModalDriver::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) {
        m_seen << modal->windowTitle();
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!m_interaction)
            QTest::qFail(qPrintable(QStringLiteral("a dialog nobody expected: ") + modal->windowTitle()), __FILE__,
                         __LINE__);
        if (dialog && m_interaction && !m_ran) {
            m_ran = true;
            m_interaction(*dialog);
        }
        // whatever is still open now was not closed by the user being played
        if (modal->isVisible()) {
            if (dialog)
                dialog->reject();
            else
                modal->close();
        }
        if (m_ran)
            return; // played its dialog; later ones belong to other drivers
    } else if (m_interaction && !m_ran && m_patience.hasExpired()) {
        qFatal("ModalDriver: the dialog to play did not come within %d ms", kPatienceMs);
    }
    PollLater();
}
