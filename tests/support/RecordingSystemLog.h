#pragma once

#include "SystemLog.h"

#include <QStringList>

#include <syslog.h>

// Takes the program's system log lines while it lives, instead of syslog:
// each as "<priority> <line>", the priority as syslog names it ("err",
// "warning").
class RecordingSystemLog {
public:
    RecordingSystemLog() {
        SystemLog::SetSink([this](int priority, const QByteArray& line) {
            const char* name = priority == LOG_ERR ? "err" : priority == LOG_WARNING ? "warning" : "other";
            m_lines << QString::fromLatin1(name) + u' ' + QString::fromUtf8(line);
        });
    }
    ~RecordingSystemLog() { SystemLog::SetSink(nullptr); }
    RecordingSystemLog(const RecordingSystemLog&) = delete;
    RecordingSystemLog& operator=(const RecordingSystemLog&) = delete;

    const QStringList& Lines() const { return m_lines; }
    void Clear() { m_lines.clear(); }

private:
    QStringList m_lines;
};
