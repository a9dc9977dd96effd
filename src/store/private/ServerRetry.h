#pragma once

#include "ActionError.h"

#include <QThread>

// Trying again what another user's transaction on a catalogue server got in
// the way of (a deadlock, a serialization failure: RetryableError).
namespace ServerRetry {

// A short, growing pause before a statement is tried again, so that the
// transaction in the way can finish.
inline void PauseBeforeAttempt(int attempt) {
    QThread::msleep(static_cast<unsigned long>(5 * attempt));
}

// Runs `transaction`, and runs it again as a whole while another user's
// transaction gets in its way, `attempts` times at most. After any failure
// `undo` undoes on the server what it holds of the transaction, before the
// failure goes on (the last RetryableError, or any other).
template <typename Run, typename Undo>
auto Transaction(int attempts, Run transaction, Undo undo) -> decltype(transaction()) {
    for (int attempt = 1;; ++attempt) {
        try {
            return transaction();
        } catch (const RetryableError&) {
            undo();
            if (attempt >= attempts)
                throw;
            PauseBeforeAttempt(attempt);
        } catch (const ActionError&) {
            undo();
            throw;
        }
    }
}

} // namespace ServerRetry
