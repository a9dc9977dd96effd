#include "RecordingNotices.h"

#include "TestCleanup.h"

#include <QTest>

RecordingNotices::RecordingNotices() {
    Notices::SetPresenter(this);
}

RecordingNotices::~RecordingNotices() {
    Notices::SetPresenter(nullptr);
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        if (!m_read[i])
            TestCleanup::ReportUnread(m_shown[i].text);
    }
    if (!m_answers.isEmpty())
        TestCleanup::ReportUnread(
            QStringLiteral("%1 answer(s) queued for questions that never came").arg(m_answers.size()));
}

void RecordingNotices::Notice(const QString& caption, const QString& text) {
    m_shown.append({Kind::Notice, caption, text});
    m_read.append(false);
}

bool RecordingNotices::Question(const QString& caption, const QString& text) {
    m_shown.append({Kind::Question, caption, text});
    m_read.append(false);
    if (m_answers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("a question nobody answered: ") + text), __FILE__, __LINE__);
        return false;
    }
    return m_answers.takeFirst();
}

void RecordingNotices::ErrorReport(const QString& caption, const QString& text) {
    m_shown.append({Kind::ErrorReport, caption, text});
    m_read.append(false);
}

const QList<RecordingNotices::Shown>& RecordingNotices::All() const {
    m_read.fill(true);
    return m_shown;
}

QStringList RecordingNotices::Texts(Kind kind) const {
    QStringList texts;
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        if (m_shown[i].kind == kind) {
            texts << m_shown[i].text;
            m_read[i] = true;
        }
    }
    return texts;
}

void RecordingNotices::Clear() {
    m_shown.clear();
    m_read.clear();
}
