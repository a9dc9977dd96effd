// For the crash-safety test only: starts the program on the catalogue in the
// given folder, shows the main window, prints "running" and then works the
// catalogue without pause (calculation runs, and now and then a reel saved
// again through the editor with its own values) until it is killed. It says
// "writing" each time it begins a write transaction.

#include "CellGrid.h"
#include "FailOnNotice.h"
#include "RavlenProgram.h"
#include "ScratchSettings.h"
#include "uniravlen_edit.h"

#include <QApplication>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    RavlenProgram::PrepareApplication();
    const ScratchSettings settings;
    const FailOnNotice noMessages; // any message means the run went wrong before the kill
    RavlenProgram program(QString::fromLocal8Bit(argv[1]));
    if (!program.Start())
        return 1;
    TfrmData& data = program.frmData;
    TfrmRavlen& window = program.frmRavlen;
    window.show();
    QApplication::processEvents();
    auto* grid = window.findChild<CellGrid*>(QStringLiteral("AdvGrid"));
    auto* diameter = window.findChild<QLineEdit*>(QStringLiteral("edWJ"));
    // tell the test whenever a write begins, so it can kill the program in the middle of one
    data.CONN.SetTrace([](const QString& step) {
        if (step == QLatin1String("begin")) {
            std::printf("writing\n");
            std::fflush(stdout);
        }
    });
    std::printf("running\n");
    std::fflush(stdout);
    for (int round = 0;; ++round) {
        diameter->setText(QString::number(20 + round % 40));
        window.btnCALCClick();
        if (round % 3 == 0) {
            const int row = 1 + (round * 7919) % (grid->RowCount() - 1);
            Tfrmravlen_edit editor(data, &window);
            editor.ItemKey = grid->Cell(1, row);
            editor.FormShow();
            editor.Button1Click();
        }
        QApplication::processEvents();
    }
}
