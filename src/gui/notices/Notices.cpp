#include "Notices.h"

#include "ActionError.h"
#include "AppIdentity.h"
#include "ErrorReportText.h"
#include "SystemLog.h"

namespace {

NoticePresenter* g_presenter = nullptr;

NoticePresenter& Presenter(const QString& text) {
    if (!g_presenter)
        qFatal("no presenter for the message: %s", qPrintable(text));
    return *g_presenter;
}

} // namespace

namespace Notices {

void SetPresenter(NoticePresenter* presenter) {
    g_presenter = presenter;
}

void MessageNotice(const QString& text) {
    Presenter(text).Notice(AppIdentity::kNoticeCaption, text);
}

bool AskYesNo(const QString& text) {
    return Presenter(text).Question(AppIdentity::kNoticeCaption, text);
}

void ReportError(const QString& text) {
    const QString report = ErrorReportText(text);
    SystemLog::Write(SystemLog::Fault::Error, report);
    Presenter(text).ErrorReport(AppIdentity::kTitle, report);
}

void RefuseStart(const QString& text) {
    SystemLog::Write(SystemLog::Fault::Refused, text);
    MessageNotice(text);
}

namespace {

// An action a time limit undid: the notice, with the store's words on its
// second line, kept in the system log as well.
void NoticeUndone(const QString& notice, const BusyError& error) {
    const QString text = notice + u'\r' + error.text();
    SystemLog::Write(SystemLog::Fault::Undone, text);
    MessageNotice(text);
}

} // namespace

void RunAction(const std::function<void()>& action) {
    for (int attempt = 1;; ++attempt) {
        try {
            action();
            return;
        } catch (const RetryableError& error) {
            // another user's work on a shared catalogue got in the way, and
            // the store undid this action's part: it is simply run again
            if (attempt < kActionAttempts)
                continue;
            ReportError(error.text());
            return;
        } catch (const StatementTimeoutError& error) {
            NoticeUndone(kTimeLimitNotice, error);
            return;
        } catch (const BusyError& error) {
            NoticeUndone(kBusyNotice, error);
            return;
        } catch (const TwofoldError& error) {
            ReportError(error.first());
            ReportError(error.text());
            return;
        } catch (const ActionError& error) {
            ReportError(error.text());
            return;
        } catch (const std::bad_alloc&) {
            ReportError(QStringLiteral("Out of memory"));
            return;
        }
    }
}

} // namespace Notices
