#pragma once

#include "Notices.h"

#include <QList>
#include <QString>
#include <QStringList>

// Stands in for the message boxes while it lives: records every notice,
// question and error report, and answers questions from a queue the test
// fills with SetNextAnswer. A question nobody queued an answer for fails the
// test (and is answered No, which changes nothing). Whatever it recorded must
// be read by the test or cleared: All() reads everything, the readers of one
// kind read only what they return (reading the errors leaves an ordinary
// notice unread). One left unread when it goes is reported to NothingLeftOver
// (TestCleanup.h), which fails the test.
class RecordingNotices : public NoticePresenter {
public:
    enum class Kind { Notice, Question, ErrorReport };
    struct Shown {
        Kind kind;
        QString caption;
        QString text;
    };

    RecordingNotices();
    ~RecordingNotices() override;

    void Notice(const QString& caption, const QString& text) override;
    bool Question(const QString& caption, const QString& text) override;
    void ErrorReport(const QString& caption, const QString& text) override;

    void SetNextAnswer(bool yes) { m_answers.append(yes); }
    const QList<Shown>& All() const;
    // The texts shown, in order, of one kind.
    QStringList Texts(Kind kind) const;
    QStringList Notices() const { return Texts(Kind::Notice); }
    QStringList Errors() const { return Texts(Kind::ErrorReport); }
    QStringList Questions() const { return Texts(Kind::Question); }
    void Clear();

private:
    QList<Shown> m_shown;
    QList<bool> m_answers;
    mutable QList<bool> m_read; // of each of m_shown, whether the test has seen it
};
