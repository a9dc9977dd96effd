// Takes the README's screenshots of the program at work on the sample
// catalogue, and on a long one made from it, offscreen:
//   screenshots <catalogue file> <output folder>
// The catalogue is copied first; the one given is not changed. The user's
// settings (column widths) are those of a user who never changed them.

#include "CellFindField.h"
#include "CellGrid.h"
#include "DesktopDialogs.h"
#include "FailOnNotice.h"
#include "PlanWindow.h"
#include "RavlenProgram.h"
#include "ScratchSettings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

void Save(const QPixmap& shot, const QString& folder, const char* name) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    if (!shot.save(path))
        qFatal("cannot write %s", qPrintable(path));
    std::printf("%s\n", qPrintable(path));
}

// Prints through the print preview to a PDF file, and draws its first page
// as <name>.png in the folder.
void DrawPrinted(const std::function<void()>& print, const QString& pdf, const QString& folder, const char* name,
                 int dpi) {
    DesktopDialogs::SetPrintPreview([&](QWidget*, QPrinter& printer, const DesktopDialogs::PagePainter& paint) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint(printer);
        return true;
    });
    print();
    DesktopDialogs::SetPrintPreview({});
    const QString png = QDir(folder).filePath(QString::fromLatin1(name));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                                QStringLiteral("-singlefile"), pdf, png});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        qFatal("pdftoppm did not draw %s", name);
    std::printf("%s.png\n", qPrintable(png));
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

// Adds reels of every size from φ800 to φ2500 after the sample's ten, named
// G0001 on, so that the one chosen for a long cable is far down the list.
void AddManyReels(const QString& catalogue, int count) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("many"));
        db.setDatabaseName(catalogue);
        if (!db.open() || !db.transaction())
            qFatal("cannot open %s", qPrintable(catalogue));
        QSqlQuery insert(db);
        insert.prepare(
            QStringLiteral("insert into t_ravlen(FName,FWJ,FNJ,FKD,FYL,FXS,FModelID) values(?,?,?,?,?,?,'0')"));
        for (int i = 1; i <= count; ++i) {
            const int flange = 800 + (i * 370) % 1700 / 10 * 10;
            insert.addBindValue(QStringLiteral("G%1-φ%2").arg(i, 4, 10, QChar(u'0')).arg(flange));
            insert.addBindValue(flange);
            insert.addBindValue(flange / 2);
            insert.addBindValue(flange * 11 / 20);
            insert.addBindValue(50);
            insert.addBindValue(0.95);
            if (!insert.exec())
                qFatal("cannot add a reel: %s", qPrintable(insert.lastError().text()));
        }
        if (!db.commit())
            qFatal("cannot add the reels");
    }
    QSqlDatabase::removeDatabase(QStringLiteral("many"));
}

void SendKeys(QWidget* to, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &press);
    }
}

// The sample catalogue with 2,000 reels more: a selection far down the list,
// and the find field over the grid.
void LongCatalogue(const QString& sample, const QString& out) {
    QTemporaryDir scratch;
    const QString catalogue = scratch.filePath(QStringLiteral("coil.mdb"));
    if (!QFile::copy(sample, catalogue))
        qFatal("cannot copy the catalogue");
    AddManyReels(catalogue, 2000);
    RavlenProgram program(scratch.path());
    if (!program.Start())
        qFatal("the long catalogue did not open");
    TfrmRavlen& window = program.frmRavlen;
    window.show();
    QApplication::processEvents();
    Child<QLineEdit>(window, "edWJ").setText(QStringLiteral("40"));
    Child<QLineEdit>(window, "edCD").setText(QStringLiteral("1000"));
    window.btnCDSELECTClick();
    QApplication::processEvents();
    Save(window.grab(), out, "long-catalogue.png");

    // typed into the field itself: on a display without a window manager
    // the window may never become active, and nothing then has the focus
    CellFindField& find = Child<CellFindField>(window, "edFind");
    find.Open();
    SendKeys(&find, QStringLiteral("g1507"));
    QApplication::processEvents();
    Save(window.grab(), out, "find-field.png");
    window.close();
}

// The one notice a picture is taken after; any other ends the run as
// FailOnNotice does.
class ExpectedNotice : public NoticePresenter {
public:
    explicit ExpectedNotice(QString text) : m_text(std::move(text)) {}
    void Notice(const QString&, const QString& text) override {
        if (text != m_text || m_seen)
            qFatal("unexpected notice: %s", qPrintable(text));
        m_seen = true;
    }
    bool Question(const QString&, const QString& text) override { qFatal("unexpected question: %s", qPrintable(text)); }
    void ErrorReport(const QString&, const QString& text) override {
        qFatal("unexpected error report: %s", qPrintable(text));
    }
    bool Seen() const { return m_seen; }

private:
    QString m_text;
    bool m_seen = false;
};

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
    FailOnNotice noMessages;
    {
        const ScratchSettings longCatalogueSettings; // its inputs are not the next window's
        LongCatalogue(QString::fromLocal8Bit(argv[1]), out);
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.filePath(QStringLiteral("settings")));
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

    // the full reels' weights for a heavy cable of 4500 kg/km, and the
    // selection keeping to the reels rated to carry 300 m of it
    Child<QCheckBox>(window, "chkWQ").setChecked(false);
    Child<QLineEdit>(window, "edDZ").setText(QStringLiteral("4500"));
    Child<QCheckBox>(window, "chkZZ").setChecked(true);
    const QSize usual = window.size();
    window.resize(usual.width() + 60, usual.height()); // the grid's last column in view
    window.btnCDSELECTClick();
    QApplication::processEvents();
    Save(window.grab(), out, "weights.png");
    window.resize(usual);
    Child<QLineEdit>(window, "edDZ").clear();
    Child<QCheckBox>(window, "chkZZ").setChecked(false);

    // the cable list of the sample catalogue
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!list)
            qFatal("the cable list did not come up");
        QApplication::processEvents();
        Save(list->grab(), out, "cable-list.png");
        list->accept();
    });
    window.ShowCableList();

    // a cable chosen by part of its name, what the top bar offers for it,
    // then a selection with the figures it filled and both checks
    QApplication::setActiveWindow(&window);
    auto& cable = Child<QLineEdit>(window, "edXH");
    cable.setFocus();
    SendKeys(&cable, QStringLiteral("240"));
    QApplication::processEvents();
    QAbstractItemView* offered = cable.completer()->popup();
    if (!offered->isVisible())
        qFatal("the cables were not offered");
    QPixmap withOffer = window.grab();
    {
        QPainter painter(&withOffer);
        painter.drawPixmap(window.mapFromGlobal(offered->mapToGlobal(QPoint())), offered->grab());
    }
    Save(withOffer, out, "cable-offered.png");
    QAbstractItemModel* names = cable.completer()->completionModel();
    for (int row = 0; row < names->rowCount(); ++row) {
        if (names->index(row, 0).data().toString() == QStringLiteral("YJV22-0.6/1kV 3×240+1×120"))
            cable.completer()->popup()->setCurrentIndex(names->index(row, 0));
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(offered, &enter);
    QApplication::processEvents();
    if (cable.text() != QStringLiteral("YJV22-0.6/1kV 3×240+1×120"))
        qFatal("the cable was not chosen");
    Child<QCheckBox>(window, "chkWQ").setChecked(true);
    Child<QCheckBox>(window, "chkZZ").setChecked(true);
    window.resize(usual.width() + 60, usual.height());
    window.btnCDSELECTClick();
    QApplication::processEvents();
    Save(window.grab(), out, "cable-chosen.png");
    window.resize(usual);
    Child<QCheckBox>(window, "chkWQ").setChecked(false);
    Child<QCheckBox>(window, "chkZZ").setChecked(false);

    // the reels that would do beside the one chosen for 150 m of a 40 mm
    // cable of 2000 kg/km, in their own window (typed: no cable of the list)
    auto& diameter = Child<QLineEdit>(window, "edWJ");
    diameter.setFocus();
    diameter.selectAll();
    SendKeys(&diameter, QStringLiteral("40"));
    Child<QComboBox>(window, "cbLX").setCurrentIndex(3);
    Child<QLineEdit>(window, "edDZ").setText(QStringLiteral("2000"));
    auto& length = Child<QLineEdit>(window, "edCD");
    length.setText(QStringLiteral("150"));
    window.btnCDSELECTClick();
    window.ShowCandidates();
    auto& candidates = Child<QDialog>(window, "frmCandidates");
    QApplication::processEvents();
    Save(candidates.grab(), out, "candidates.png");
    candidates.close();

    // 4000 m: no reel holds it; the notice, then the split note
    {
        ExpectedNotice noReel(QStringLiteral("没有找到合适的电缆盘装载此电缆！\r请更新线盘参数或者增加新的线盘。"));
        Notices::SetPresenter(&noReel);
        length.setText(QStringLiteral("4000"));
        window.btnCDSELECTClick();
        Notices::SetPresenter(&noMessages);
        if (!noReel.Seen())
            qFatal("no notice for 4000 m");
    }
    QApplication::processEvents();
    Save(window.grab(), out, "split-note.png");

    // the chosen reel's ticket on a 100 × 150 mm label, drawn from its PDF
    length.setText(QStringLiteral("150"));
    window.btnCDSELECTClick();
    QTemporaryDir pdfDir;
    DrawPrinted([&] { window.PrintTicket(1); }, pdfDir.filePath(QStringLiteral("ticket.pdf")), out, "ticket", 110);
    Child<QLineEdit>(window, "edDZ").clear();

    // a week's orders in the plan window, its schedule, and its printed sheet
    window.ShowPlan();
    auto& plan = Child<TfrmPlan>(window, "frmPlan");
    const QString orders = QStringLiteral("订单号\t电缆型号\t长度(m)\t段数\t可分段\t备注\n"
                                          "W50-01\tYJV22-0.6/1kV 3×240+1×120\t450\t2\t否\t\n"
                                          "W50-02\tYJV22-0.6/1kV 3×240+1×120\t1600\t1\t是\t变电站进线\n"
                                          "W50-03\tYJV-0.6/1kV 3×120+1×70\t800\t3\t否\t\n"
                                          "W50-04\tYJV-0.6/1kV 3×120+1×70\t250\t2\t否\t\n"
                                          "W50-05\tKVV-450/750V 10×1.5\t500\t4\t否\t控制回路\n"
                                          "W50-06\tYJV-8.7/15kV 1×300\t1200\t1\t否\t\n"
                                          "W50-07\tYJV-8.7/15kV 1×300\t300\t2\t否\t\n"
                                          "W50-08\tVV-0.6/1kV 3×50+1×25\t600\t2\t否\t\n"
                                          "W50-09\tYJV22-0.6/1kV 3×240+1×120\t2400\t1\t否\t整盘交货\n");
    if (!plan.PasteRows(orders))
        qFatal("the orders were not taken");
    Child<QCheckBox>(plan, "chkShare").setChecked(true);
    Child<QCheckBox>(plan, "chkPlanWQ").setChecked(true);
    if (!plan.MakeSchedule())
        qFatal("no schedule");
    QApplication::processEvents();
    Save(plan.grab(), out, "plan.png");
    DrawPrinted([&] { plan.Print(); }, scratch.filePath(QStringLiteral("plan.pdf")), out, "plan-sheet", 80);
    plan.setWindowModified(false);
    plan.close();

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
