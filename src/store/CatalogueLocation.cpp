#include "CatalogueLocation.h"

#include "ActionError.h"
#include "CatalogueFiles.h"
#include "uniData.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The file a link points to, where it is there; the path itself otherwise.
QString RealPath(const QString& path) {
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? path : real;
}

} // namespace

CatalogueLocation CatalogueLocation::In(const QString& folder) {
    const QDir dir(folder);
    CatalogueLocation location;
    const QString server = dir.filePath(CatalogueFiles::kServer);
    if (QFileInfo(server).isFile()) {
        location.onServer = true;
        location.path = RealPath(server);
        try {
            location.connection = QString::fromUtf8(TfrmData::ReadServerFile(server).Value("dbname"));
        } catch (const ActionError& error) {
            location.problem = error.text();
        }
        return location;
    }
    const QString file = dir.filePath(CatalogueFiles::kCatalogue);
    location.path = RealPath(file);
    if (!QFileInfo(file).isFile())
        location.problem = QStringLiteral("数据库文件丢失【%1】！").arg(CatalogueFiles::kCatalogue);
    return location;
}

QString CatalogueLocation::Described() const {
    if (!onServer)
        return QStringLiteral("数据库文件 ") + path;
    if (connection.isEmpty())
        return QStringLiteral("数据库服务器（%1）").arg(path);
    return QStringLiteral("数据库服务器 %1（%2）").arg(connection, path);
}
