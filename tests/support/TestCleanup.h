#pragma once

#include <QString>
#include <QStringList>

// What a test must not leave behind, checked in its cleanup(): a notice it
// never read, a top-level window still open.
namespace TestCleanup {

// A recorded notice the test never read, reported when its recorder goes.
void ReportUnread(const QString& text);

// Empties what was reported and returns it, with every visible top-level
// window (by class and title) after it; empty when nothing was left.
QStringList TakeLeftOver();

} // namespace TestCleanup

// In a test class's cleanup(): fails the test that left something behind.
#define NOTHING_LEFT_OVER()                                                                                            \
    do {                                                                                                               \
        const QStringList leftOver = TestCleanup::TakeLeftOver();                                                      \
        QVERIFY2(leftOver.isEmpty(), qPrintable(QStringLiteral("left over: ") + leftOver.join(QStringLiteral("; ")))); \
    } while (false)
