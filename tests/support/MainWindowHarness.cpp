#include "MainWindowHarness.h"

#include "DesktopDialogs.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QTest>

namespace {
template <typename T> T& Child(const QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("no control named %s", name);
    return *child;
}
} // namespace

MainWindowHarness::UserSettings::UserSettings(const CatalogueFixture& fixture) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, fixture.UserSettingsDir());
}

MainWindowHarness::MainWindowHarness(CatalogueFixture& fixture)
    : userSettings(fixture), program(fixture.Dir()), data(program.frmData), window(&program.frmRavlen) {}

bool MainWindowHarness::Start() {
    return program.Start();
}

void MainWindowHarness::show() {
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qFatal("the main window did not show");
}

void MainWindowHarness::ShowActive() {
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        qFatal("the main window did not become active");
}

CellGrid& MainWindowHarness::Grid() const {
    return Child<CellGrid>(*window, "AdvGrid");
}

QLineEdit& MainWindowHarness::Field(const char* name) const {
    return Child<QLineEdit>(*window, name);
}

QPushButton& MainWindowHarness::Button(const char* name) const {
    return Child<QPushButton>(*window, name);
}

QRadioButton& MainWindowHarness::Radio(const char* name) const {
    return Child<QRadioButton>(*window, name);
}

QList<int> HighlightedRows(const TfrmRavlen& window) {
    QList<int> rows;
    const ReelTable& table = window.Table();
    for (int row = 1; row <= table.Count(); ++row) {
        if (table.Row(row).marks.Has(ReelMark::Chosen))
            rows << row;
    }
    return rows;
}

QStringList MainWindowHarness::RowTexts(int row) const {
    QStringList texts;
    for (int col = 0; col < Grid().ColCount(); ++col)
        texts << Grid().Cell(col, row);
    return texts;
}

const QStringList& MainWindowHarness::TraceStatements() {
    data.Store().SetTrace([this](const QString& statement) { m_statements << statement; });
    return m_statements;
}

QMenu* MainWindowHarness::OpenGridMenu(int col, int row) {
    QWidget* port = Grid().viewport();
    const QPoint at = Grid().CellRect(col, row).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
    QApplication::sendEvent(port, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QString MainWindowHarness::PrintedText(const QString& pdf) {
    DesktopDialogs::SetPrintPreview([&](QWidget*, QPrinter& printer, const DesktopDialogs::PagePainter& paint) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint(printer);
        return true;
    });
    window->PrintGrid();
    DesktopDialogs::SetPrintPreview({});
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000))
        return QStringLiteral("(pdftotext did not finish)");
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}
