#include "SystemLog.h"

#include <QRegularExpression>

#include <pwd.h>
#include <syslog.h>
#include <unistd.h>

namespace {

QString g_catalogue;
SystemLog::Sink g_sink;

QString Login() {
    if (const passwd* user = getpwuid(geteuid()))
        return QString::fromLocal8Bit(user->pw_name);
    return QStringLiteral("uid %1").arg(geteuid());
}

void ToSyslog(int priority, const QByteArray& line) {
    // the identifier administrators filter on, with the process id
    static const bool opened = [] {
        openlog("ravlen", LOG_PID, LOG_USER);
        return true;
    }();
    Q_UNUSED(opened);
    syslog(priority, "%s", line.constData());
}

} // namespace

namespace SystemLog {

void SetCatalogue(const QString& catalogue) {
    g_catalogue = catalogue;
}

QString Masked(QString text) {
    // key=value pairs of a connection string, quoted or not, and a URI's
    // password between its user and host, or in its query
    static const QRegularExpression keyword(
        QStringLiteral(R"((\b(?:ssl)?password\s*=\s*)('(?:[^'\\]|\\.)*'?|[^\s&]*))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression uri(QStringLiteral(R"((postgres(?:ql)?://[^:/@\s]*:)[^@\s]*@)"),
                                        QRegularExpression::CaseInsensitiveOption);
    text.replace(keyword, QStringLiteral("\\1***"));
    text.replace(uri, QStringLiteral("\\1***@"));
    return text;
}

void Write(Fault fault, const QString& text) {
    QString what;
    int priority = LOG_ERR;
    switch (fault) {
    case Fault::Refused:
        what = QStringLiteral("启动失败");
        break;
    case Fault::Error:
        what = QStringLiteral("错误报告");
        break;
    case Fault::Undone:
        what = QStringLiteral("操作已撤销");
        priority = LOG_WARNING;
        break;
    }
    // one line: the notice's line breaks become " / "
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    line.replace(u'\r', QStringLiteral(" / ")).replace(u'\n', QStringLiteral(" / "));
    line = QStringLiteral("%1：%2 [用户 %3；线盘目录 %4]")
               .arg(what, line, Login(), g_catalogue.isEmpty() ? QStringLiteral("未知") : g_catalogue);
    const QByteArray utf8 = Masked(line).toUtf8();
    if (g_sink)
        g_sink(priority, utf8);
    else
        ToSyslog(priority, utf8);
}

void SetSink(Sink sink) {
    g_sink = std::move(sink);
}

} // namespace SystemLog
