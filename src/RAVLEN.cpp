// Ravlen: which cable reel can take this cable?

#include "MessageBoxPresenter.h"
#include "Notices.h"
#include "RavlenProgram.h"

#include <QApplication>

#include <cstring>

int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        // on a workstation's terminal, over ssh too: no display needed
        QCoreApplication app(argc, argv);
        return RavlenProgram::PrintVersion(QCoreApplication::applicationDirPath());
    }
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
