// Takes the README's screenshots of the program at work on the sample
// catalogue, offscreen:
//   screenshots <catalogue file> <output folder>
// The catalogue is copied first; the one given is not changed.

#include "CellGrid.h"
#include "FailOnNotice.h"
#include "RavlenProgram.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

void Save(const QPixmap& shot, const QString& folder, const char* name) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    if (!shot.save(path))
        qFatal("cannot write %s", qPrintable(path));
    std::printf("%s\n", qPrintable(path));
}

template <typename T> T& Child(QWidget& window, const char* name) {
    auto* child = window.findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("no control %s", name);
    return *child;
}

void Drag(CellGrid& grid, QPoint from, QPoint to) {
    QWidget* port = grid.viewport();
    const QPoint a = grid.CellRect(from.x(), from.y()).center();
    const QPoint b = grid.CellRect(to.x(), to.y()).center();
    QMouseEvent press(QEvent::MouseButtonPress, a, port->mapToGlobal(a), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(port, &press);
    QMouseEvent move(QEvent::MouseMove, b, port->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(port, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, b, port->mapToGlobal(b), Qt::LeftButton, {}, {});
    QApplication::sendEvent(port, &release);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: screenshots <catalogue file> <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir scratch;
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), scratch.filePath(QStringLiteral("coil.mdb"))))
        qFatal("cannot copy the catalogue");
    RavlenProgram::PrepareApplication();
    const FailOnNotice noMessages;
    RavlenProgram program(scratch.path());
    if (!program.Start())
        return 1;
    TfrmRavlen& window = program.frmRavlen;
    window.show();
    QApplication::processEvents();
    CellGrid& grid = Child<CellGrid>(window, "AdvGrid");

    Save(window.grab(), out, "main-window.png");

    Child<QLineEdit>(window, "edWJ").setText(QStringLiteral("40"));
    Child<QLineEdit>(window, "edCD").setText(QStringLiteral("300"));
    window.btnCDSELECTClick();
    QApplication::processEvents();
    Save(window.grab(), out, "selection.png");

    // the grid's menu over a dragged range of figures
    Drag(grid, {8, 3}, {11, 5});
    const QPoint at = grid.CellRect(10, 5).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        qFatal("the grid's menu did not come up");
    QApplication::processEvents();
    QPixmap withMenu = window.grab();
    {
        QPainter painter(&withMenu);
        painter.drawPixmap(window.mapFromGlobal(menu->pos()), menu->grab());
    }
    Save(withMenu, out, "grid-menu.png");
    menu->close();

    // a 40 mm single-core armoured cable: barrels up to 800 mm are too small
    Child<QComboBox>(window, "cbLX").setCurrentIndex(0);
    Child<QCheckBox>(window, "chkWQ").setChecked(true);
    grid.SetCurrentCell(1, 1);
    window.btnCDSELECTClick();
    QApplication::processEvents();
    Save(window.grab(), out, "bending.png");

    // the winding picture of φ1200
    int row = 1;
    while (row < grid.RowCount() && grid.Cell(2, row) != QStringLiteral("φ1200"))
        ++row;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("the picture did not come up");
        QApplication::processEvents();
        Save(dialog->grab(), out, "winding-picture.png");
        dialog->accept();
    });
    window.ShowWindingPicture(row);
    return 0;
}
