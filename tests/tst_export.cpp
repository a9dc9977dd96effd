// Taking the figures away, through the real grid and its menu: the selected
// cells to the clipboard, the whole grid to a CSV file read back by a real
// CSV reader, and to a PDF through the print path, read back by pdftotext.

#include "CatalogueFixture.h"
#include "DecimalSeparatorGuard.h"
#include "MainWindowHarness.h"
#include "ModalDriver.h"
#include "ReadOnlyFile.h"
#include "TestCleanup.h"

#include "DesktopDialogs.h"
#include "TestCleanup.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Reel {
    QString name;
    double wj, nj, kd, yl, xs;
};

// For a 40 mm cable: φ1000 5/14/156/172, φ1200 6/16/277/307, φ1600 8/21/650/726.
const QList<Reel> kThreeReels = {
    {QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95},
    {QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95},
    {QStringLiteral("φ1600"), 1600, 800, 900, 60, 0.95},
};

// Names with every character a CSV file or the clipboard must take care of.
const QString kAwkwardName = QStringLiteral("φ1,200 \"钢\"\n第二行\t制表;'x'");

void AddReels(CatalogueFixture& fixture, const QList<Reel>& reels) {
    for (const Reel& reel : reels)
        fixture.AddReel(reel.name, reel.wj, reel.nj, reel.kd, reel.yl, reel.xs);
}

void Drag(CellGrid& grid, QPoint from, QPoint to) {
    QWidget* port = grid.viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, grid.CellRect(from.x(), from.y()).center());
    const QPoint end = grid.CellRect(to.x(), to.y()).center();
    QMouseEvent move(QEvent::MouseMove, end, port->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, {}, end);
}

// Picks an item of the menu with the mouse.
bool Choose(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return true;
        }
    }
    return false;
}

// A CSV file read by Python's csv module, the way a spreadsheet program reads it.
QList<QStringList> ReadCsv(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
                  path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        qFatal("python3 could not read %s: %s", qPrintable(path), python.readAllStandardError().constData());
    QList<QStringList> records;
    for (const QJsonValue& record : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue& field : record.toArray())
            fields << field.toString();
        records << fields;
    }
    return records;
}

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString& path) {
    for (const QString& line : Run(QStringLiteral("pdfinfo"), {path}).split(u'\n')) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}

const QStringList kCsvHeader{
    "",         "线盘规格", "线盘直径[mm]", "内胆直径[mm]",      "内胆宽度[mm]",     "装盘余量[mm]",
    "宽度系数", "装盘层数", "每层圈数",     "装盘长度(保守)[m]", "装盘长度(嵌入)[m]"};

} // namespace

class TestExport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuOfTheGrid();
    void copyDraggedRange();
    void copyLeavesOutTheKey();
    void copyThroughTheMenuQuotesAwkwardNames();
    void csvExport_data();
    void csvExport();
    void csvFileThatCannotBeWritten_data();
    void csvFileThatCannotBeWritten();
    void printToPdf_data();
    void printToPdf();
    void printToAFileThatCannotBeWritten();

private:
    QTemporaryDir m_out;
    QString m_chosenFile; // what the file dialog answers next
    QString m_suggested;  // what it was offered
    QString m_pdf;        // where printing goes
};

void TestExport::init() {
    m_chosenFile.clear();
    m_suggested.clear();
    m_pdf.clear();
    DesktopDialogs::SetSaveFileChooser([this](QWidget*, const QString&, const QString& suggested, const QString&) {
        m_suggested = suggested;
        return m_chosenFile;
    });
    DesktopDialogs::SetPrinterChooser([this](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdf);
        return !m_pdf.isEmpty();
    });
    QGuiApplication::clipboard()->clear();
}

void TestExport::cleanup() {
    DesktopDialogs::SetSaveFileChooser({});
    DesktopDialogs::SetPrinterChooser({});
    NOTHING_LEFT_OVER();
}

void TestExport::menuOfTheGrid() {
    CatalogueFixture fixture;
    AddReels(fixture, kThreeReels);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    QMenu* menu = h.OpenGridMenu(3, 2);
    QVERIFY(menu);
    QStringList items;
    QStringList shortcuts;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        items << action->text();
        shortcuts << action->shortcut().toString(QKeySequence::PortableText);
    }
    QCOMPARE(items, (QStringList{"复制", "导出CSV…", "打印…", "绕线示意图…"}));
    QCOMPARE(shortcuts, (QStringList{"Ctrl+C", "", "Ctrl+P", ""}));
    menu->close();
    // the right-click moved nothing, and a double-click still opens the editor
    QCOMPARE(h.Grid().Row(), 1);
    QString caption;
    ModalDriver edit([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        dialog.reject();
    });
    QTest::mouseDClick(h.Grid().viewport(), Qt::LeftButton, {}, h.Grid().CellRect(3, 2).center());
    QVERIFY(edit.Ran());
    QCOMPARE(caption, QStringLiteral("线盘参数 - 编辑"));
}

void TestExport::copyDraggedRange() {
    CatalogueFixture fixture;
    AddReels(fixture, kThreeReels);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    Drag(h.Grid(), {9, 1}, {11, 2});
    h.Grid().setFocus();
    QTest::keyClick(h.Grid().viewport(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("14\t156m\t172m\n16\t277m\t307m"));
    Drag(h.Grid(), {2, 3}, {4, 3});
    QTest::keyClick(h.Grid().viewport(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("φ1600\t1600mm\t800mm"));
    // Ctrl+C in a field copies the field's text, not the grid
    h.Field("edWJ").selectAll();
    QTest::keyClick(&h.Field("edWJ"), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("40"));
    QVERIFY(h.notices.All().isEmpty());
}

// A range reaching into the zero-wide key column: the keys stay behind.
void TestExport::copyLeavesOutTheKey() {
    CatalogueFixture fixture;
    AddReels(fixture, kThreeReels);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    QCOMPARE(h.Grid().Col(), 1); // at start the current cell is in the key column
    QTest::mouseClick(h.Grid().viewport(), Qt::LeftButton, Qt::ShiftModifier, h.Grid().CellRect(3, 2).center());
    QCOMPARE(h.Grid().Selection(), QRect(QPoint(1, 1), QPoint(3, 2)));
    h.window->CopySelection();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("φ1000\t1000mm\nφ1200\t1200mm"));
}

void TestExport::copyThroughTheMenuQuotesAwkwardNames() {
    CatalogueFixture fixture;
    AddReels(fixture, {{kAwkwardName, 1200, 600, 700, 50, 0.95}});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    Drag(h.Grid(), {2, 1}, {3, 1});
    QVERIFY(Choose(h.OpenGridMenu(2, 1), QStringLiteral("复制")));
    QString quoted = kAwkwardName;
    quoted.replace(u'"', QStringLiteral("\"\""));
    QCOMPARE(QGuiApplication::clipboard()->text(), u'"' + quoted + QStringLiteral("\"\t1200mm"));
}

void TestExport::csvExport_data() {
    QTest::addColumn<QList<Reel>>("reels");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("diameter"); // empty: no calculation
    QTest::addColumn<QList<QStringList>>("records");
    QTest::newRow("figures") << kThreeReels << QChar(u'.') << "40"
                             << QList<QStringList>{
                                    kCsvHeader,
                                    {"1", "φ1000", "1000", "500", "600", "50", "0.95", "5", "14", "156", "172"},
                                    {"2", "φ1200", "1200", "600", "700", "50", "0.95", "6", "16", "277", "307"},
                                    {"3", "φ1600", "1600", "800", "900", "60", "0.95", "8", "21", "650", "726"}};
    QTest::newRow("before any calculation: empty figures")
        << QList<Reel>{kThreeReels[1]} << QChar(u'.') << ""
        << QList<QStringList>{kCsvHeader, {"1", "φ1200", "1200", "600", "700", "50", "0.95", "", "", "", ""}};
    QTest::newRow("decimal comma on screen, point in the file")
        << QList<Reel>{{QStringLiteral("φ12,5"), 1200.5, 600, 700, 50, 0.95}} << QChar(u',') << "1e-16"
        << QList<QStringList>{kCsvHeader,
                              {"1", "φ12,5", "1200.5", "600", "700", "50", "0.95", "2.5025E18", "6.65E18",
                               "4.44520961189378E37", "5.04086769988755E37"}};
    QTest::newRow("every awkward character in a name")
        << QList<Reel>{{kAwkwardName, 1200, 600, 700, 50, 0.95}} << QChar(u'.') << ""
        << QList<QStringList>{kCsvHeader, {"1", kAwkwardName, "1200", "600", "700", "50", "0.95", "", "", "", ""}};
    QTest::newRow("empty catalogue: the header alone")
        << QList<Reel>{} << QChar(u'.') << "40" << QList<QStringList>{kCsvHeader};
}

void TestExport::csvExport() {
    QFETCH(QList<Reel>, reels);
    QFETCH(QChar, separator);
    QFETCH(QString, diameter);
    QFETCH(QList<QStringList>, records);
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        QSKIP("python3 (Debian package python3) is needed to read the file back; it is not installed");
    const DecimalSeparatorGuard user(separator);
    CatalogueFixture fixture;
    AddReels(fixture, reels);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    if (!diameter.isEmpty()) {
        h.Field("edWJ").setText(diameter);
        h.window->btnCALCClick();
    }
    m_chosenFile = m_out.filePath(QStringLiteral("reels.csv"));
    QVERIFY(Choose(h.OpenGridMenu(3, 1), QStringLiteral("导出CSV…")));
    QVERIFY(h.notices.All().isEmpty());

    // a name for the file that says what is in it
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const QString name = diameter.isEmpty() ? QStringLiteral("线盘装盘长度_") + day + QStringLiteral(".csv")
                                            : QStringLiteral("线盘装盘长度_%1mm_%2.csv").arg(diameter, day);
    QCOMPARE(QFileInfo(m_suggested).fileName(), name);
    QVERIFY(QFileInfo(m_suggested).isAbsolute());

    QFile file(m_chosenFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(ReadCsv(m_chosenFile), records);
    QCOMPARE(QDir(m_out.path()).entryList(QDir::Files), QStringList{"reels.csv"}); // nothing else left behind
}

void TestExport::csvFileThatCannotBeWritten_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("a folder that does not exist") << "missing";
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("a file that may not be replaced") << "read-only";
}

// A clear notice, and nothing lost: an older file stays as it was, and no
// half-written file is left behind.
void TestExport::csvFileThatCannotBeWritten() {
    QFETCH(QString, where);
    CatalogueFixture fixture;
    AddReels(fixture, kThreeReels);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QTemporaryDir folder;
    QString path;
    std::unique_ptr<ReadOnlyFile> readOnly;
    if (where == QLatin1String("missing")) {
        path = folder.filePath(QStringLiteral("no such folder/reels.csv"));
    } else if (where == QLatin1String("folder")) {
        path = folder.filePath(QStringLiteral("reels.csv"));
        QVERIFY(QDir().mkdir(path));
    } else {
        path = folder.filePath(QStringLiteral("reels.csv"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older export\n");
        old.close();
        readOnly = std::make_unique<ReadOnlyFile>(path);
        if (!readOnly->Works())
            QSKIP("this file system lets us replace the file whatever we do");
    }
    m_chosenFile = path;
    h.window->ExportCsv();
    QCOMPARE(h.notices.Notices().size(), 1);
    QVERIFY2(h.notices.Notices().first().startsWith(QStringLiteral("无法保存文件【") + path + QStringLiteral("】！\r")),
             qPrintable(h.notices.Notices().first()));
    QVERIFY(h.notices.Errors().isEmpty());
    readOnly.reset();
    if (where == QLatin1String("read-only")) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("an older export\n"));
    }
    QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("reels.csv"));
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u',')));
}

void TestExport::printToPdf_data() {
    QTest::addColumn<int>("reels");
    QTest::newRow("one page") << 10;
    QTest::newRow("several pages") << 120;
}

void TestExport::printToPdf() {
    QFETCH(int, reels);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext and pdfinfo (Debian package poppler-utils) are needed to read the PDF; not installed");
    CatalogueFixture fixture;
    fixture.Exec(QStringLiteral("BEGIN"));
    QStringList names;
    for (int i = 0; i < reels; ++i) {
        names << QStringLiteral("φ%1-%2").arg(1000 + 10 * i).arg(i);
        fixture.AddReel(names.last(), 1000 + 10 * i, 500, 600, 50, 0.95);
    }
    fixture.Exec(QStringLiteral("COMMIT"));
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edCD").setText(QStringLiteral("200"));
    h.window->btnCDSELECTClick();
    QVERIFY(h.notices.All().isEmpty());
    int chosen = 0;
    for (int row = 1; row < h.Grid().RowCount(); ++row) {
        if (h.Grid().CellColorTo(2, row) == QColor(255, 0, 0))
            chosen = row;
    }
    QVERIFY(chosen > 0);

    m_pdf = m_out.filePath(QStringLiteral("reels-%1.pdf").arg(reels));
    h.Grid().setFocus();
    QTest::keyClick(h.Grid().viewport(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(h.notices.All().isEmpty());
    QVERIFY(QFileInfo(m_pdf).size() > 0);

    const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_pdf, QStringLiteral("-")});
    const int pages = PdfPages(m_pdf);
    QVERIFY(text.contains(QStringLiteral("电缆外径: 40mm")));
    QVERIFY(text.contains(QStringLiteral("绕法: 【嵌入】")));
    QVERIFY(text.contains(QStringLiteral("电缆长度: 200m")));
    QVERIFY(text.contains(QStringLiteral("日期: ") + QDate::currentDate().toString(Qt::ISODate)));
    QVERIFY(text.contains(QStringLiteral("选用线盘: ") + h.Grid().Cell(2, chosen)));
    // every reel with every figure, on a line of its own
    const QStringList lines = text.split(u'\n');
    for (int row = 1; row < h.Grid().RowCount(); ++row) {
        QStringList cells;
        for (int col : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
            cells << QRegularExpression::escape(h.Grid().Cell(col, row));
        const QRegularExpression line(QStringLiteral("^\\s*%1\\s+").arg(row) + cells.join(QStringLiteral("\\s+")));
        QVERIFY2(!lines.filter(line).isEmpty(), qPrintable(names[row - 1]));
    }
    // the header row on every page, and more pages for more reels
    QCOMPARE(text.count(QStringLiteral("装盘长度(嵌入)")), pages);
    if (reels <= 10)
        QCOMPARE(pages, 1);
    else
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
}

void TestExport::printToAFileThatCannotBeWritten() {
    CatalogueFixture fixture;
    AddReels(fixture, kThreeReels);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    m_pdf = m_out.filePath(QStringLiteral("no such folder/reels.pdf"));
    h.window->PrintGrid();
    QCOMPARE(h.notices.Notices(), QStringList{QStringLiteral("打印失败【") + m_pdf + QStringLiteral("】！")});
    QVERIFY(!QFile::exists(m_pdf));
}

QTEST_MAIN(TestExport)
#include "TestCleanup.h"
#include "tst_export.moc"
