// Ravlen: which cable reel can take this cable?

#include "MessageBoxPresenter.h"
#include "Notices.h"
#include "RavlenProgram.h"

#include <QApplication>

int main(int argc, char* argv[]) {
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
