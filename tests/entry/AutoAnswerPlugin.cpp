// Loaded into the real program by Qt itself (QT_QPA_GENERIC_PLUGINS), for the
// test of the entry: it plays the user at the program's message boxes and
// tells the test what they said.
//
// On standard error, one line per event:
//   box <icon> <caption> <text>   a message box came up (answered with its
//                                 default button)
//   window <name>: <caption>      the main window came on screen (then closed);
//                                 <name> is the application's name, which is
//                                 also its window class
//   calculate <diameter>          the cable diameter was typed and the
//                                 calculation button pressed
//   xid <number>                  the main window's native window (X11)
// With RAVLEN_TEST_DIAMETER set, the main window gets that cable diameter and
// a calculation before it closes; with RAVLEN_TEST_HOLD_MS it stays on screen
// that many milliseconds first, for a look at its native window.

#include <QApplication>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

QByteArray OneLine(const QString& text) {
    QString line = text;
    line.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return line.toUtf8();
}

const char* IconName(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Information:
        return "information";
    case QMessageBox::Warning:
        return "warning";
    case QMessageBox::Critical:
        return "critical";
    case QMessageBox::Question:
        return "question";
    default:
        return "none";
    }
}

class AutoAnswer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow())
            return false;
        if (auto* box = qobject_cast<QMessageBox*>(widget)) {
            std::fprintf(stderr, "box %s %s %s\n", IconName(box->icon()), OneLine(box->windowTitle()).constData(),
                         OneLine(box->text()).constData());
            std::fflush(stderr);
            QPointer<QMessageBox> answered(box);
            QTimer::singleShot(0, box, [answered] {
                if (!answered)
                    return;
                if (QAbstractButton* button = answered->defaultButton())
                    button->click();
                else
                    answered->accept();
            });
        } else if (widget->objectName() == QLatin1String("frmRavlen")) {
            std::fprintf(stderr, "window %s: %s\n", OneLine(QCoreApplication::applicationName()).constData(),
                         OneLine(widget->windowTitle()).constData());
            std::fflush(stderr);
            QPointer<QWidget> shown(widget);
            const int holdMs = qEnvironmentVariableIntValue("RAVLEN_TEST_HOLD_MS");
            if (holdMs > 0) {
                std::fprintf(stderr, "xid %llu\n", static_cast<unsigned long long>(widget->winId()));
                std::fflush(stderr);
            }
            QTimer::singleShot(holdMs, widget, [shown] {
                if (!shown)
                    return;
                Calculate(*shown);
                if (shown)
                    shown->close();
            });
        }
        return false;
    }

private:
    // Types the cable diameter the test asked for and presses the
    // calculation button, as a user would.
    static void Calculate(QWidget& window) {
        const QString diameter = qEnvironmentVariable("RAVLEN_TEST_DIAMETER");
        if (diameter.isEmpty())
            return;
        auto* field = window.findChild<QLineEdit*>(QStringLiteral("edWJ"));
        auto* button = window.findChild<QPushButton*>(QStringLiteral("btnCALC"));
        if (!field || !button) {
            std::fprintf(stderr, "calculate: no diameter field or calculation button\n");
            return;
        }
        field->setText(diameter);
        std::fprintf(stderr, "calculate %s\n", OneLine(diameter).constData());
        std::fflush(stderr);
        button->click(); // returns once the message boxes it brings are answered
    }
};

} // namespace

class AutoAnswerPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "autoanswer.json")

public:
    QObject* create(const QString& key, const QString&) override {
        if (key.compare(QLatin1String("ravlenautoanswer"), Qt::CaseInsensitive) != 0)
            return nullptr;
        auto* answer = new AutoAnswer; // Qt owns and deletes what a generic plugin makes
        qApp->installEventFilter(answer);
        return answer;
    }
};

#include "AutoAnswerPlugin.moc"
