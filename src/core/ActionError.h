#pragma once

#include <QString>

#include <exception>

// An error that stops the user action in progress. Its text is what the user is
// shown in the general error report; the program itself carries on.
class ActionError : public std::exception {
public:
    explicit ActionError(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}

    const QString& text() const noexcept { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// An error after which the whole action may simply be run again: another
// user's work on a shared catalogue got in the way (a deadlock, a
// serialization failure), and the store has undone this action's part.
class RetryableError : public ActionError {
public:
    using ActionError::ActionError;
};

// An action that waited longer than the catalogue's time limit for what
// another user's transaction holds: the store undid this action's part as a
// whole, and the user may simply try again later. text() is the store's own
// words.
class BusyError : public ActionError {
public:
    using ActionError::ActionError;
};

// A statement the server cut off: it ran longer than the catalogue's
// statement limit (or an administrator cancelled it). The store undid the
// action's part as a whole; it is no other user's lock, so the user is told
// so in words of its own.
class StatementTimeoutError : public BusyError {
public:
    using BusyError::BusyError;
};

// An action that failed, and then failed again while keeping what it had done
// before: both are reported, the first failure first. text() is the second.
class TwofoldError : public ActionError {
public:
    TwofoldError(QString first, QString second) : ActionError(std::move(second)), m_first(std::move(first)) {}

    const QString& first() const noexcept { return m_first; }

private:
    QString m_first;
};
