// Ravlen: which cable reel can take this cable?

#include "MessageBoxPresenter.h"
#include "Notices.h"
#include "RavlenProgram.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// The program's folder is shared by every user of an installation, who may
// write there (the catalogue lives in it), so Qt must load no plugin from it.
// Qt adds an application's own folder to its plugin folders when the
// application is constructed, and then leaves out only folders it knew
// before and was told to drop. So the folder is made known to Qt (through
// QT_PLUGIN_PATH, restored at once) and dropped, before the application
// exists: Qt's own plugin folder and the user's QT_PLUGIN_PATH stay.
void KeepPluginsOutOfProgramFolder() {
    const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (folder.isEmpty())
        return;
    const bool wasSet = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray userPaths = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(folder) + (userPaths.isEmpty() ? "" : ":" + userPaths));
    QStringList paths = QCoreApplication::libraryPaths();
    if (wasSet)
        qputenv("QT_PLUGIN_PATH", userPaths);
    else
        qunsetenv("QT_PLUGIN_PATH");
    paths.removeAll(folder);
    QCoreApplication::setLibraryPaths(paths);
}

} // namespace

int main(int argc, char* argv[]) {
    KeepPluginsOutOfProgramFolder();
    QApplication app(argc, argv);
    RavlenProgram::PrepareApplication();
    MessageBoxPresenter messageBoxes;
    Notices::SetPresenter(&messageBoxes);

    RavlenProgram program(QCoreApplication::applicationDirPath());
    if (!program.Start())
        return 1;
    program.frmRavlen.show();
    return app.exec();
}
