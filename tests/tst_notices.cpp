// The real message boxes behind the notices: captions, icons, buttons, the
// question that only Yes or No can close, and the error report's full stop.

#include "ActionError.h"
#include "MessageBoxPresenter.h"
#include "ModalDriver.h"
#include "Notices.h"
#include "RecordingNotices.h"
#include "TestCleanup.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>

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
    void actionHeldUpBeyondTheLimitIsANotice();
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

// Another user's lock held the action up beyond the limit: no fault and no
// second try, but a notice asking the user to try again, with the store's
// words on its second line.
void TestNotices::actionHeldUpBeyondTheLimitIsANotice() {
    RecordingNotices notices;
    int ran = 0;
    Notices::RunAction([&] {
        ++ran;
        throw BusyError(QStringLiteral("canceling statement due to lock timeout"));
    });
    QCOMPARE(ran, 1);
    QCOMPARE(notices.Errors(), QStringList());
    QCOMPARE(notices.Notices(), QStringList{QStringLiteral(
                                    "其他用户正在修改线盘，请稍后再试。\rcanceling statement due to lock timeout")});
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
