#include "TestCleanup.h"

#include <QApplication>
#include <QWidget>

namespace {
QStringList g_unread;
} // namespace

namespace TestCleanup {

void ReportUnread(const QString& text) {
    g_unread << QStringLiteral("unread notice \"%1\"").arg(text);
}

QStringList TakeLeftOver() {
    QStringList leftOver = std::exchange(g_unread, {});
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            leftOver << QStringLiteral("open window %1 \"%2\"")
                            .arg(QString::fromLatin1(widget->metaObject()->className()), widget->windowTitle());
            widget->close(); // so that the next test starts clean
        }
    }
    return leftOver;
}

} // namespace TestCleanup
