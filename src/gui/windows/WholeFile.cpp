/*
 * Writes through QSaveFile and commits only after every byte is written; any failing step reports
 * the path and Qt's error text, then returns false.
 */
#include "WholeFile.h"

#include "Notices.h"

#include <QSaveFile>

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Notices::MessageNotice(QStringLiteral("无法保存文件【") + path + QStringLiteral("】！\r") + file.errorString());
        return false;
    }
    return true;
}
