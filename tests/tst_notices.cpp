// The real message boxes behind the notices: captions, icons, buttons, the
// question that only Yes or No can close, and the error report's full stop.

#include "ActionError.h"
#include "MessageBoxPresenter.h"
#include "ModalDriver.h"
#include "Notices.h"
#include "RecordingNotices.h"
#include "RecordingSystemLog.h"
#include "SystemLog.h"
#include "TestCleanup.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace {

struct Box {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    bool modalForAll = false;
};

Box Describe(QDialog& dialog) {
    auto& box = static_cast<QMessageBox&>(dialog);
    Box seen;
    seen.caption = box.windowTitle();
    seen.text = box.text();
    seen.icon = box.icon();
    for (QAbstractButton* button : box.buttons())
        seen.buttons << button->text();
    seen.defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
    seen.modalForAll = box.windowModality() == Qt::ApplicationModal;
    return seen;
}

QAbstractButton* ButtonNamed(QDialog& dialog, const QString& text) {
    for (QAbstractButton* button : static_cast<QMessageBox&>(dialog).buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class TestNotices : public QObject {
    Q_OBJECT

private slots:
    void init() { Notices::SetPresenter(&m_boxes); }
    void cleanup() {
        Notices::SetPresenter(nullptr);
        NOTHING_LEFT_OVER();
    }
    void eachKindOfMessage_data();
    void eachKindOfMessage();
    void questionOnlyYesOrNo();
    void questionEnterIsYes();
    void actionsRunAgainAfterAConflict_data();
    void actionsRunAgainAfterAConflict();
    void actionHeldUpBeyondTheLimitIsANotice_data();
    void actionHeldUpBeyondTheLimitIsANotice();
    void faultsGoToTheSystemLog_data();
    void faultsGoToTheSystemLog();
    void noPasswordInTheSystemLog_data();
    void noPasswordInTheSystemLog();
    void recorderKeepsWhatWasNotRead_data();
    void recorderKeepsWhatWasNotRead();
    void driverFailsOnADialogAfterItsOwn();

private:
    MessageBoxPresenter m_boxes;
};

// How each kind of message looks, answered with Enter.
void TestNotices::eachKindOfMessage_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("shown");
    // the carriage return shows as a line break
    QTest::newRow("notice") << "notice"
                            << "没有找到合适的电缆盘装载此电缆！\r请更新线盘参数或者增加新的线盘。"
                            << "Tolvane软件" << int(QMessageBox::Information) << QStringList{"确定"} << "确定"
                            << "没有找到合适的电缆盘装载此电缆！\n请更新线盘参数或者增加新的线盘。";
    QTest::newRow("question") << "question"
                              << "确实要删除线缆【φ1200】吗？"
                              << "Tolvane软件" << int(QMessageBox::NoIcon) << QStringList{"是(&Y)", "否(&N)"}
                              << "是(&Y)"
                              << "确实要删除线缆【φ1200】吗？";
    QTest::newRow("error report") << "error"
                                  << "Floating point overflow"
                                  << "电缆Kelvoro" << int(QMessageBox::Critical) << QStringList{"确定"} << "确定"
                                  << "Floating point overflow.";
}

void TestNotices::eachKindOfMessage() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    QFETCH(QString, defaultButton);
    QFETCH(QString, shown);
    Box seen;
    ModalDriver driver([&](QDialog& dialog) {
        seen = Describe(dialog);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    if (kind == QLatin1String("notice"))
        Notices::MessageNotice(text);
    else if (kind == QLatin1String("question"))
        QVERIFY(Notices::AskYesNo(text));
    else
        Notices::ReportError(text);
    QVERIFY(driver.Ran());
    QCOMPARE(seen.caption, caption);
    QCOMPARE(int(seen.icon), icon);
    std::sort(seen.buttons.begin(), seen.buttons.end());
    std::sort(buttons.begin(), buttons.end());
    QCOMPARE(seen.buttons, buttons);
    QCOMPARE(seen.defaultButton, defaultButton);
    QCOMPARE(seen.text, shown);
    QVERIFY(seen.modalForAll);
}

// Only Yes or No closes the question: Escape and the close box do nothing.
void TestNotices::questionOnlyYesOrNo() {
    bool openAfterEscape = false;
    bool openAfterClose = false;
    ModalDriver driver([&](QDialog& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        openAfterEscape = dialog.isVisible();
        dialog.close();
        openAfterClose = dialog.isVisible();
        ButtonNamed(dialog, QStringLiteral("否(&N)"))->click();
    });
    const bool yes = Notices::AskYesNo(QStringLiteral("确实要删除线缆【φ1200】吗？"));
    QVERIFY(driver.Ran());
    QVERIFY(!yes);
    QVERIFY(openAfterEscape);
    QVERIFY(openAfterClose);
}

void TestNotices::questionEnterIsYes() {
    ModalDriver driver([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
    QVERIFY(Notices::AskYesNo(QStringLiteral("?")));
    QVERIFY(driver.Ran());
}

void TestNotices::actionsRunAgainAfterAConflict_data() {
    QTest::addColumn<int>("conflicts"); // before the action gets through
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("reported");
    QTest::newRow("one conflict") << 1 << 2 << false;
    QTest::newRow("as many as may be tried again") << Notices::kActionAttempts - 1 << Notices::kActionAttempts << false;
    QTest::newRow("never gets through") << 100 << Notices::kActionAttempts << true;
}

// An action another user's transaction got in the way of runs again, and the
// user hears of it only when it never gets through.
void TestNotices::actionsRunAgainAfterAConflict() {
    QFETCH(int, conflicts);
    QFETCH(int, runs);
    QFETCH(bool, reported);
    RecordingNotices notices;
    int ran = 0;
    Notices::RunAction([&] {
        if (++ran <= conflicts)
            throw RetryableError(QStringLiteral("deadlock detected"));
    });
    QCOMPARE(ran, runs);
    QCOMPARE(notices.Errors(), reported ? QStringList{QStringLiteral("deadlock detected.")} : QStringList());
    // an ordinary error is reported at once
    ran = 0;
    notices.Clear();
    Notices::RunAction([&] {
        ++ran;
        throw ActionError(QStringLiteral("disk I/O error"));
    });
    QCOMPARE(ran, 1);
    QCOMPARE(notices.Errors(), QStringList{QStringLiteral("disk I/O error.")});
}

// Another user's lock held the action up beyond the limit, or the server cut
// its statement off at the statement limit: no fault and no second try, but
// a notice saying which, asking the user to try again, with the store's words
// on its second line.
void TestNotices::actionHeldUpBeyondTheLimitIsANotice_data() {
    QTest::addColumn<bool>("cutOff"); // the statement limit, not a lock's
    QTest::addColumn<QString>("notice");
    QTest::newRow("a lock held elsewhere")
        << false << "其他用户正在修改线盘，请稍后再试。\rcanceling statement due to lock timeout";
    QTest::newRow("the statement limit")
        << true
        << "服务器上的操作超过了语句时间限制（statement_timeout），已被中止，所做的修改已全部撤销。请稍后再试；"
           "如果经常如此，请告知数据库管理员。\rcanceling statement due to statement timeout";
}

void TestNotices::actionHeldUpBeyondTheLimitIsANotice() {
    QFETCH(bool, cutOff);
    QFETCH(QString, notice);
    RecordingNotices notices;
    int ran = 0;
    Notices::RunAction([&] {
        ++ran;
        if (cutOff)
            throw StatementTimeoutError(QStringLiteral("canceling statement due to statement timeout"));
        throw BusyError(QStringLiteral("canceling statement due to lock timeout"));
    });
    QCOMPARE(ran, 1);
    QCOMPARE(notices.Errors(), QStringList());
    QCOMPARE(notices.Notices(), QStringList{notice});
}

// What the user is shown as a fault goes to the system log as well, in one
// line with the user's login and the catalogue: the general error report,
// a refused start-up, an action undone by another user's lock or by the
// statement limit. A notice about the user's own input, or a question, does
// not.
void TestNotices::faultsGoToTheSystemLog_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("logged");
    QTest::newRow("error report") << "error"
                                  << "err 错误报告：no such table: t_ravlen.";
    QTest::newRow("refused start-up") << "refused"
                                      << "err 启动失败：数据库打开失败！ / could not connect to server";
    QTest::newRow("action undone by a lock limit")
        << "busy"
        << "warning 操作已撤销：其他用户正在修改线盘，请稍后再试。 / canceling statement due to lock timeout";
    QTest::newRow("action undone by the statement limit")
        << "timeout"
        << "warning 操作已撤销：服务器上的操作超过了语句时间限制（statement_timeout），已被中止，所做的修改已全部撤销。"
           "请稍后再试；如果经常如此，请告知数据库管理员。 / canceling statement due to statement timeout";
    QTest::newRow("a mistyped number") << "input"
                                       << "";
    QTest::newRow("a number missing") << "missing"
                                      << "";
    QTest::newRow("a question") << "question"
                                << "";
}

void TestNotices::faultsGoToTheSystemLog() {
    QFETCH(QString, what);
    QFETCH(QString, logged);
    RecordingNotices notices;
    RecordingSystemLog log;
    SystemLog::SetCatalogue(QStringLiteral("数据库服务器 host=db.plant dbname=ravlen（/etc/opt/ravlen/coil.server）"));
    if (what == QLatin1String("error")) {
        Notices::RunAction([] { throw ActionError(QStringLiteral("no such table: t_ravlen")); });
    } else if (what == QLatin1String("refused")) {
        Notices::RefuseStart(QStringLiteral("数据库打开失败！\rcould not connect to server"));
    } else if (what == QLatin1String("busy")) {
        Notices::RunAction([] { throw BusyError(QStringLiteral("canceling statement due to lock timeout")); });
    } else if (what == QLatin1String("timeout")) {
        Notices::RunAction(
            [] { throw StatementTimeoutError(QStringLiteral("canceling statement due to statement timeout")); });
    } else if (what == QLatin1String("input")) {
        Notices::MessageNotice(QStringLiteral("电缆外径录入错误！"));
    } else if (what == QLatin1String("missing")) {
        Notices::MessageNotice(QStringLiteral("请录入电缆外径！"));
    } else {
        notices.SetNextAnswer(false);
        Notices::AskYesNo(QStringLiteral("确实要删除线缆【φ1200】吗？"));
    }
    QCOMPARE(notices.All().size(), 1);
    notices.Clear();
    if (logged.isEmpty()) {
        QCOMPARE(log.Lines(), QStringList());
        return;
    }
    const passwd* user = getpwuid(geteuid());
    QVERIFY(user);
    QCOMPARE(log.Lines(),
             QStringList{logged + QStringLiteral(" [用户 %1；线盘目录 数据库服务器 host=db.plant dbname=ravlen"
                                                 "（/etc/opt/ravlen/coil.server）]")
                                      .arg(QString::fromLocal8Bit(user->pw_name))});
    SystemLog::SetCatalogue({});
}

// The server's or libpq's words may quote a connection string back; a
// password in it, in any of libpq's forms, never reaches the log.
void TestNotices::noPasswordInTheSystemLog_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");
    QTest::newRow("keyword") << "missing \"=\" after \"x\" in \"host=db password=secret x\""
                             << "missing \"=\" after \"x\" in \"host=db password=*** x\"";
    QTest::newRow("quoted") << "host=db password='se cret' user=alice"
                            << "host=db password=*** user=alice";
    QTest::newRow("spaces around =") << "host=db password = secret"
                                     << "host=db password = ***";
    QTest::newRow("key password") << "sslpassword=secret host=db"
                                  << "sslpassword=*** host=db";
    QTest::newRow("capitals") << "PASSWORD=secret"
                              << "PASSWORD=***";
    QTest::newRow("URI") << "invalid URI: postgresql://alice:secret@db.plant/ravlen"
                         << "invalid URI: postgresql://alice:***@db.plant/ravlen";
    QTest::newRow("URI query") << "postgres://db.plant/ravlen?user=alice&password=secret&sslmode=require"
                               << "postgres://db.plant/ravlen?user=alice&password=***&sslmode=require";
    QTest::newRow("the program's own refusal") << "连接字符串中不得写入密码（password、sslpassword）"
                                               << "连接字符串中不得写入密码（password、sslpassword）";
    QTest::newRow("a URI without password") << "postgresql://alice@db.plant/ravlen"
                                            << "postgresql://alice@db.plant/ravlen";
}

void TestNotices::noPasswordInTheSystemLog() {
    QFETCH(QString, text);
    QFETCH(QString, masked);
    QCOMPARE(SystemLog::Masked(text), masked);
    RecordingSystemLog log;
    SystemLog::Write(SystemLog::Fault::Error, text);
    QCOMPARE(log.Lines().size(), 1);
    QVERIFY2(!log.Lines().first().contains(QLatin1String("secret")), qPrintable(log.Lines().first()));
}

// The test support's own promises: what a test did not read of the notices
// is left over, whichever reader it used; a dialog that comes after the one
// a driver played fails the test instead of leaving it hanging.
void TestNotices::recorderKeepsWhatWasNotRead_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QStringList>("leftOver");
    QTest::newRow("the errors read: the notice and the question are not")
        << "errors" << QStringList{"notice", "question"};
    QTest::newRow("the questions read") << "questions" << QStringList{"notice", "error"};
    QTest::newRow("the notices read") << "notices" << QStringList{"question", "error"};
    QTest::newRow("all of it read") << "all" << QStringList();
}

void TestNotices::recorderKeepsWhatWasNotRead() {
    QFETCH(QString, reader);
    QFETCH(QStringList, leftOver);
    {
        RecordingNotices notices;
        notices.SetNextAnswer(false);
        Notices::MessageNotice(QStringLiteral("notice"));
        Notices::AskYesNo(QStringLiteral("question"));
        Notices::RunAction([] { throw ActionError(QStringLiteral("error")); });
        if (reader == QLatin1String("errors"))
            notices.Errors();
        else if (reader == QLatin1String("questions"))
            notices.Questions();
        else if (reader == QLatin1String("notices"))
            notices.Notices();
        else
            notices.All();
    }
    Notices::SetPresenter(&m_boxes);
    QStringList expected;
    for (const QString& text : leftOver) // the error report with its full stop
        expected << QStringLiteral("unread notice \"%1\"").arg(text == QLatin1String("error") ? "error." : text);
    QCOMPARE(TestCleanup::TakeLeftOver(), expected);
}

void TestNotices::driverFailsOnADialogAfterItsOwn() {
    QDialog first;
    first.setWindowTitle(QStringLiteral("first"));
    QDialog second;
    second.setWindowTitle(QStringLiteral("second"));
    ModalDriver driver([](QDialog& dialog) { dialog.accept(); });
    QCOMPARE(first.exec(), int(QDialog::Accepted));
    QVERIFY(driver.Ran());
    QEXPECT_FAIL("", "the second dialog was not expected: the driver fails the test and closes it", Continue);
    QCOMPARE(second.exec(), int(QDialog::Rejected)); // came back: closed, not left hanging
    QCOMPARE(driver.Seen(), (QStringList{"first", "second"}));
}

QTEST_MAIN(TestNotices)
#include "tst_notices.moc"
