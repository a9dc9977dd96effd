#include "RecordingNotices.h"

#include "TestCleanup.h"

#include <QTest>

RecordingNotices::RecordingNotices() {
    Notices::SetPresenter(this);
}

RecordingNotices::~RecordingNotices() {
    Notices::SetPresenter(nullptr);
    for (qsizetype i = m_read; i < m_shown.size(); ++i)
        TestCleanup::ReportUnread(m_shown[i].text);
    if (!m_answers.isEmpty())
        TestCleanup::ReportUnread(
            QStringLiteral("%1 answer(s) queued for questions that never came").arg(m_answers.size()));
}

void RecordingNotices::Notice(const QString& caption, const QString& text) {
    m_shown.append({Kind::Notice, caption, text});
}

bool RecordingNotices::Question(const QString& caption, const QString& text) {
    m_shown.append({Kind::Question, caption, text});
    if (m_answers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("a question nobody answered: ") + text), __FILE__, __LINE__);
        return false;
    }
    return m_answers.takeFirst();
}

void RecordingNotices::ErrorReport(const QString& caption, const QString& text) {
    m_shown.append({Kind::ErrorReport, caption, text});
}

const QList<RecordingNotices::Shown>& RecordingNotices::All() const {
    m_read = m_shown.size();
    return m_shown;
}

QStringList RecordingNotices::Texts(Kind kind) const {
    QStringList texts;
    for (const Shown& shown : All()) {
        if (shown.kind == kind)
            texts << shown.text;
    }
    return texts;
}

void RecordingNotices::Clear() {
    m_shown.clear();
    m_read = 0;
}
