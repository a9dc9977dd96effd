#include "Notices.h"

#include "ActionError.h"
#include "AppIdentity.h"
#include "ErrorReportText.h"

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
    Presenter(text).ErrorReport(AppIdentity::kTitle, ErrorReportText(text));
}

ActionOutcome RunAction(const std::function<void()>& action) {
    for (int attempt = 1;; ++attempt) {
        try {
            action();
            return ActionOutcome::Done;
        } catch (const RetryableError& error) {
            // another user's work on a shared catalogue got in the way, and
            // the store undid this action's part: it is simply run again
            if (attempt < kActionAttempts)
                continue;
            ReportError(error.text());
        } catch (const CancelledError&) {
            return ActionOutcome::Cancelled;
        } catch (const StatementTimeoutError& error) {
            MessageNotice(kTimeLimitNotice + u'\r' + error.text());
        } catch (const BusyError& error) {
            MessageNotice(kBusyNotice + u'\r' + error.text());
        } catch (const TwofoldError& error) {
            ReportError(error.first());
            ReportError(error.text());
        } catch (const ActionError& error) {
            ReportError(error.text());
        } catch (const std::bad_alloc&) {
            ReportError(QStringLiteral("Out of memory"));
        }
        return ActionOutcome::Failed;
    }
}

} // namespace Notices
