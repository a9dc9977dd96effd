#pragma once

#include <QString>

#include <functional>

// Every notice, question and error report of the program goes through one
// presenter, and the captions are chosen here. The entry installs the message
// boxes; tests install a presenter that records what would have been shown
// and answers questions for the user. With none installed a message ends the
// process, saying what it was.
class NoticePresenter {
public:
    virtual ~NoticePresenter() = default;
    // Information icon, an OK button.
    virtual void Notice(const QString& caption, const QString& text) = 0;
    // No icon, Yes (the default) and No; no other way to close it. True for Yes.
    virtual bool Question(const QString& caption, const QString& text) = 0;
    // Stop icon, an OK button.
    virtual void ErrorReport(const QString& caption, const QString& text) = 0;
};

namespace Notices {

// Installs the presenter (nullptr: none).
void SetPresenter(NoticePresenter* presenter);

// A notice to the user, captioned "Tolvane软件".
void MessageNotice(const QString& text);

// A Yes/No question with the same caption; true for Yes.
bool AskYesNo(const QString& text);

// The general error report for an error the program does not check for,
// captioned with the application title "电缆Kelvoro". It goes to the system
// log as well.
void ReportError(const QString& text);

// The notice that the program cannot start on its catalogue (none there, one
// it cannot open, a server it cannot use), written to the system log as well.
void RefuseStart(const QString& text);

// Runs one user action. An ActionError stops that action and goes to the
// general error report; the program carries on. After a RetryableError (the
// action's part was undone because another user's work got in the way) the
// action runs again, up to kActionAttempts times in all, and is reported
// only when it never gets through. A BusyError (another user held what the
// action needed longer than the catalogue's time limit, and the action's
// part was undone) is no fault of the program: a notice asks the user to try
// again later, with the store's words on its second line, and the system log
// keeps what was undone. A StatementTimeoutError (the server cut the action's
// statement off at its time limit) gets a notice of its own, saying so.
constexpr int kActionAttempts = 5;
inline const QString kBusyNotice = QStringLiteral("其他用户正在修改线盘，请稍后再试。");
inline const QString kTimeLimitNotice =
    QStringLiteral("服务器上的操作超过了语句时间限制（statement_timeout），已被中止，所做的修改已全部撤销。"
                   "请稍后再试；如果经常如此，请告知数据库管理员。");
void RunAction(const std::function<void()>& action);

} // namespace Notices
