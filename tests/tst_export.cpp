// Taking the figures away, through the real grid and its menu: the selected
// cells to the clipboard, the whole grid to a CSV file read back by a real
// CSV reader, and to a PDF through the print path, read back by pdftotext
// and, to see that nothing is cut, drawn by pdftoppm.

#include "CatalogueFixture.h"
#include "DecimalSeparatorGuard.h"
#include "MainWindowHarness.h"
#include "ModalDriver.h"
#include "ReadOnlyFile.h"
#include "StatusPanels.h"
#include "TestCleanup.h"
#include "TestScript.h"

#include "DesktopDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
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

// A program started on a catalogue of its own with these reels.
struct ExportWindow {
    explicit ExportWindow(const QList<Reel>& reels) : h((AddReels(fixture, reels), fixture)) {}
    // Starts it and shows the window; with a diameter, calculates every reel for it.
    bool Start(const QString& diameter = QString()) {
        if (!h.Start())
            return false;
        h.show();
        if (!diameter.isEmpty()) {
            h.Field("edWJ").setText(diameter);
            h.window->btnCALCClick();
        }
        return true;
    }
    bool StartHidden() { return h.Start(); }

    CatalogueFixture fixture;
    MainWindowHarness h;
};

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

int PdfPages(const QString& path) {
    for (const QString& line : ToolOutput(QStringLiteral("pdfinfo"), {path}).split(u'\n')) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}

// The words of a PDF page with their boxes, in points (pdftotext -bbox).
struct Word {
    QString text;
    QRectF box;
};

QList<Word> Words(const QString& pdf, int page) {
    const QString xhtml = ToolOutput(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                      QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> words;
    for (const QRegularExpressionMatch& match : word.globalMatch(xhtml)) {
        const QPointF from(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF to(match.captured(3).toDouble(), match.captured(4).toDouble());
        words << Word{match.captured(5), QRectF(from, to)};
    }
    return words;
}

// The table's vertical lines on a PDF page, in points: the columns of the
// page drawn by pdftoppm that are dark over a long run, as no letter is;
// each with the run it covers.
QList<QLineF> VerticalLines(const QString& pdf, int page, const QString& folder) {
    constexpr int kDpi = 144;
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    ToolOutput(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), pdf, prefix});
    const QImage image(prefix + QStringLiteral(".png"));
    const double points = 72.0 / kDpi;
    QList<QLineF> lines;
    for (int x = 0; x < image.width(); ++x) {
        int run = 0;
        int longest = 0;
        int end = 0;
        for (int y = 0; y < image.height(); ++y) {
            run = qGray(image.pixel(x, y)) < 200 ? run + 1 : 0;
            if (run > longest) {
                longest = run;
                end = y;
            }
        }
        if (longest >= 60)
            lines << QLineF(x * points, (end - longest + 1) * points, x * points, end * points);
    }
    return lines;
}

// The words of a page that a line of the table runs through: texts cut at
// a cell's edge, or standing out of their cell.
QStringList WordsAcrossLines(const QString& pdf, int page, const QString& folder) {
    const QList<QLineF> lines = VerticalLines(pdf, page, folder);
    QStringList across;
    for (const Word& word : Words(pdf, page)) {
        for (const QLineF& line : lines) {
            const bool besideRun = word.box.bottom() > line.y1() && word.box.top() < line.y2();
            if (besideRun && line.x1() > word.box.left() + 0.5 && line.x1() < word.box.right() - 0.5) {
                across << word.text;
                break;
            }
        }
    }
    if (lines.isEmpty())
        across << QStringLiteral("(no table lines found)");
    return across;
}

QString FirstPanel(MainWindowHarness& h) {
    return h.window->findChild<StatusPanels*>(QStringLiteral("SB"))->ShownText(0);
}

const QString kSlogan = QStringLiteral("选盘精准 · 装盘放心");

const QStringList kCsvHeader{
    "",         "线盘规格", "线盘直径[mm]",      "内胆直径[mm]",      "内胆宽度[mm]", "装盘余量[mm]", "宽度系数",
    "装盘层数", "每层圈数", "装盘长度(保守)[m]", "装盘长度(嵌入)[m]", "满盘重量[kg]", "库存"};

} // namespace

class TestExport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuOfTheGrid();
    void copyDraggedRange();
    void selectAllAndCopyWithHeaders();
    void formulasStayTexts_data();
    void formulasStayTexts();
    void copyLeavesOutTheKey();
    void copyThroughTheMenuQuotesAwkwardNames();
    void csvExport_data();
    void csvExport();
    void csvFileThatCannotBeWritten_data();
    void csvFileThatCannotBeWritten();
    void printToPdf_data();
    void printToPdf();
    void nothingCutOnPaper_data();
    void nothingCutOnPaper();
    void sheetNamesNoChoiceThatNoLongerHolds();
    void printShowsAPreviewFirst();
    void writtenFileNamedInTheStatusBar();
    void printToAFileThatCannotBeWritten();

private:
    QTemporaryDir m_out;
    QString m_chosenFile;       // what the file dialog answers next
    QString m_suggested;        // what it was offered
    QString m_pdf;              // where printing goes
    QStringList m_printOffered; // the print job's name and the file the printer was set to
};

void TestExport::init() {
    m_chosenFile.clear();
    m_suggested.clear();
    m_pdf.clear();
    m_printOffered.clear();
    DesktopDialogs::SetSaveFileChooser([this](QWidget*, const QString&, const QString& suggested, const QString&) {
        m_suggested = suggested;
        return m_chosenFile;
    });
    // the user looks at the preview and prints to the PDF file m_pdf
    DesktopDialogs::SetPrintPreview([this](QWidget*, QPrinter& printer, const DesktopDialogs::PagePainter& paint) {
        m_printOffered = {printer.docName(), printer.outputFileName()};
        if (m_pdf.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdf);
        paint(printer);
        return true;
    });
    QGuiApplication::clipboard()->clear();
}

void TestExport::cleanup() {
    DesktopDialogs::SetSaveFileChooser({});
    DesktopDialogs::SetPrintPreview({});
    NOTHING_LEFT_OVER();
}

void TestExport::menuOfTheGrid() {
    ExportWindow w(kThreeReels);
    QVERIFY(w.Start());
    MainWindowHarness& h = w.h;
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
    QCOMPARE(items, (QStringList{"复制", "复制(含表头)", "全选", "查找…", "导出CSV…", "从CSV导入线盘…", "打印…",
                                 "绕线示意图…", "电缆库…", "装盘计划…", "备选线盘…", "线盘标签"}));
    QCOMPARE(shortcuts,
             (QStringList{"Ctrl+C", "", "Ctrl+A", "Ctrl+F", "", "", "Ctrl+P", "", "Ctrl+L", "Ctrl+J", "Ctrl+K", ""}));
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
    ExportWindow w(kThreeReels);
    QVERIFY(w.Start(QStringLiteral("40")));
    MainWindowHarness& h = w.h;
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

// Ctrl+A selects every reel's cells; the menu copies a range under its
// column headers. In a field Ctrl+A selects the field's text.
void TestExport::selectAllAndCopyWithHeaders() {
    ExportWindow w(kThreeReels);
    QVERIFY(w.Start(QStringLiteral("40")));
    MainWindowHarness& h = w.h;
    h.Grid().setFocus();
    QTest::keyClick(h.Grid().viewport(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(h.Grid().viewport(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             // the full reel's weight and the stock last, empty: no cable weight was typed, no reel counted
             QStringLiteral("φ1000\t1000mm\t500mm\t600mm\t50mm\t0.95\t5\t14\t156m\t172m\t\t\n"
                            "φ1200\t1200mm\t600mm\t700mm\t50mm\t0.95\t6\t16\t277m\t307m\t\t\n"
                            "φ1600\t1600mm\t800mm\t900mm\t60mm\t0.95\t8\t21\t650m\t726m\t\t"));
    Drag(h.Grid(), {9, 2}, {11, 3});
    QVERIFY(Choose(h.OpenGridMenu(10, 2), QStringLiteral("复制(含表头)")));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("每层圈数\t装盘长度(保守)\t装盘长度(嵌入)\n16\t277m\t307m\n21\t650m\t726m"));
    // the menu's 全选 too, and in a field Ctrl+A is the field's
    QVERIFY(Choose(h.OpenGridMenu(10, 2), QStringLiteral("全选")));
    QCOMPARE(h.Grid().Selection(), QRect(QPoint(1, 1), QPoint(13, 3)));
    h.Field("edWJ").setFocus();
    h.Field("edWJ").setCursorPosition(0);
    QTest::keyClick(&h.Field("edWJ"), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(h.Field("edWJ").selectedText(), QStringLiteral("40"));
    QVERIFY(h.notices.All().isEmpty());
}

void TestExport::formulasStayTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("inCsv");
    QTest::addColumn<QString>("copied"); // the name, then the margin, as pasted
    const QString link = QStringLiteral("=HYPERLINK(\"http://x.example\",\"click\")");
    QTest::newRow("a formula") << link << u'\'' + link
                               << QStringLiteral("\"'=HYPERLINK(\"\"http://x.example\"\",\"\"click\"\")\"\t-50mm");
    QTest::newRow("plus") << "+1"
                          << "'+1"
                          << "'+1\t-50mm";
    QTest::newRow("minus") << "-1"
                           << "'-1"
                           << "'-1\t-50mm";
    QTest::newRow("at") << "@SUM(A1)"
                        << "'@SUM(A1)"
                        << "'@SUM(A1)\t-50mm";
    QTest::newRow("a tab first") << "\tφ1200"
                                 << "'\tφ1200"
                                 << "\"'\tφ1200\"\t-50mm";
    QTest::newRow("a carriage return first") << "\rφ1200"
                                             << "'\rφ1200"
                                             << "\"'\rφ1200\"\t-50mm";
    QTest::newRow("an equals sign later") << "φ=1200"
                                          << "φ=1200"
                                          << "φ=1200\t-50mm";
}

// A name a spreadsheet would run as a formula is written as text, in the
// CSV file and on the clipboard; a negative number stays a number.
void TestExport::formulasStayTexts() {
    QFETCH(QString, name);
    QFETCH(QString, inCsv);
    QFETCH(QString, copied);
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        QSKIP("python3 (Debian package python3) is needed to read the file back; it is not installed");
    ExportWindow w({{name, 1200, 600, 700, -50, 0.95}});
    QVERIFY(w.Start());
    MainWindowHarness& h = w.h;
    QTemporaryDir folder;
    m_chosenFile = folder.filePath(QStringLiteral("formulas.csv"));
    h.window->ExportCsv();
    const QList<QStringList> records = ReadCsv(m_chosenFile);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[1].mid(1, 6), (QStringList{inCsv, "1200", "600", "700", "-50", "0.95"}));
    Drag(h.Grid(), {2, 1}, {6, 1});
    h.Grid().setFocus();
    QTest::keyClick(h.Grid().viewport(), Qt::Key_C, Qt::ControlModifier);
    const QStringList cells = QGuiApplication::clipboard()->text().split(QStringLiteral("\t1200mm\t600mm\t700mm\t"));
    QCOMPARE(cells.join(u'\t'), copied);
    QVERIFY(h.notices.All().isEmpty());
}

// A range reaching into the zero-wide key column: the keys stay behind.
void TestExport::copyLeavesOutTheKey() {
    ExportWindow w(kThreeReels);
    QVERIFY(w.Start());
    MainWindowHarness& h = w.h;
    QCOMPARE(h.Grid().Col(), 1); // at start the current cell is in the key column
    QTest::mouseClick(h.Grid().viewport(), Qt::LeftButton, Qt::ShiftModifier, h.Grid().CellRect(3, 2).center());
    QCOMPARE(h.Grid().Selection(), QRect(QPoint(1, 1), QPoint(3, 2)));
    h.window->CopySelection();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("φ1000\t1000mm\nφ1200\t1200mm"));
}

void TestExport::copyThroughTheMenuQuotesAwkwardNames() {
    ExportWindow w({{kAwkwardName, 1200, 600, 700, 50, 0.95}});
    QVERIFY(w.Start());
    MainWindowHarness& h = w.h;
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
    QTest::newRow("figures")
        << kThreeReels << QChar(u'.') << "40"
        << QList<QStringList>{kCsvHeader,
                              {"1", "φ1000", "1000", "500", "600", "50", "0.95", "5", "14", "156", "172", "", ""},
                              {"2", "φ1200", "1200", "600", "700", "50", "0.95", "6", "16", "277", "307", "", ""},
                              {"3", "φ1600", "1600", "800", "900", "60", "0.95", "8", "21", "650", "726", "", ""}};
    QTest::newRow("before any calculation: empty figures")
        << QList<Reel>{kThreeReels[1]} << QChar(u'.') << ""
        << QList<QStringList>{kCsvHeader, {"1", "φ1200", "1200", "600", "700", "50", "0.95", "", "", "", "", "", ""}};
    QTest::newRow("decimal comma on screen, point in the file")
        << QList<Reel>{{QStringLiteral("φ12,5"), 1200.5, 600, 700, 50, 0.95}} << QChar(u',') << "1e-16"
        << QList<QStringList>{kCsvHeader,
                              {"1", "φ12,5", "1200.5", "600", "700", "50", "0.95", "2.5025E18", "6.65E18",
                               "4.44520961189378E37", "5.04086769988755E37", "", ""}};
    QTest::newRow("every awkward character in a name")
        << QList<Reel>{{kAwkwardName, 1200, 600, 700, 50, 0.95}} << QChar(u'.') << ""
        << QList<QStringList>{kCsvHeader,
                              {"1", kAwkwardName, "1200", "600", "700", "50", "0.95", "", "", "", "", "", ""}};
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
    ExportWindow w(reels);
    QVERIFY(w.Start());
    MainWindowHarness& h = w.h;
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
    ExportWindow w(kThreeReels);
    QVERIFY(w.StartHidden());
    MainWindowHarness& h = w.h;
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
    QTest::addColumn<int>("kind"); // 0: 20 times, barrels of 500 mm too small for 40 mm; 3: 12 times, none
    QTest::newRow("one page, barrels marked") << 10 << 0;
    QTest::newRow("several pages, no barrel marked") << 120 << 3;
}

void TestExport::printToPdf() {
    QFETCH(int, reels);
    QFETCH(int, kind);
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
    h.window->findChild<QComboBox*>(QStringLiteral("cbLX"))->setCurrentIndex(kind);
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edCD").setText(QStringLiteral("200"));
    h.window->btnCDSELECTClick();
    QVERIFY(h.notices.All().isEmpty());
    const QList<int> highlighted = HighlightedRows(*h.window);
    QVERIFY(!highlighted.isEmpty());
    const int chosen = highlighted.last();

    m_pdf = m_out.filePath(QStringLiteral("reels-%1.pdf").arg(reels));
    h.Grid().setFocus();
    QTest::keyClick(h.Grid().viewport(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(h.notices.All().isEmpty());
    QVERIFY(QFileInfo(m_pdf).size() > 0);
    // a name for the file that says what is in it, as the CSV's
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const QString offered = QStringLiteral("线盘装盘长度_40mm_%1.pdf").arg(day);
    QCOMPARE(m_printOffered.value(0), offered);
    if (!m_printOffered.value(1).isEmpty())
        QCOMPARE(QFileInfo(m_printOffered.value(1)).fileName(), offered);

    const QString text =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_pdf, QStringLiteral("-")});
    const int pages = PdfPages(m_pdf);
    QVERIFY(text.contains(QStringLiteral("电缆外径: 40mm")));
    QVERIFY(text.contains(QStringLiteral("绕法: 【嵌入】")));
    QVERIFY(text.contains(QStringLiteral("电缆长度: 200m")));
    QVERIFY(text.contains(kind == 0 ? QStringLiteral("电缆类型: 单芯铠装 (20倍)")
                                    : QStringLiteral("电缆类型: 多芯非铠装 (12倍)")));
    QVERIFY(text.contains(QStringLiteral("日期: ") + day));
    QVERIFY(
        text.contains(QStringLiteral("选用线盘: %1 (%2)").arg(h.Grid().Cell(2, chosen), h.Grid().Cell(11, chosen))));
    const QString legend = QStringLiteral("* 内胆直径不大于电缆直径的20倍(800mm)：弯曲半径不合格");
    QCOMPARE(text.contains(legend), kind == 0);
    // every reel with every figure, on a line of its own; a barrel too small
    // for the cable marked as in the grid
    const QStringList lines = text.split(u'\n');
    for (int row = 1; row < h.Grid().RowCount(); ++row) {
        QStringList cells;
        for (int col : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
            cells << QRegularExpression::escape(h.Grid().Cell(col, row)) +
                         (col == 4 && kind == 0 ? QStringLiteral("\\*") : QString());
        const QRegularExpression line(QStringLiteral("^\\s*%1\\s+").arg(row) + cells.join(QStringLiteral("\\s+")));
        QVERIFY2(!lines.filter(line).isEmpty(), qPrintable(names[row - 1]));
    }
    if (kind != 0)
        QVERIFY(!text.contains(QStringLiteral("mm*")));
    // the header row on every page, and more pages for more reels
    QCOMPARE(text.count(QStringLiteral("装盘长度(嵌入)")), pages);
    if (reels <= 10)
        QCOMPARE(pages, 1);
    else
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
}

void TestExport::nothingCutOnPaper_data() {
    QTest::addColumn<int>("reels");
    QTest::addColumn<int>("nameLength"); // of the one long name; 0: none
    QTest::newRow("10,000 reels") << 10000 << 0;
    QTest::newRow("a name of 2,000 characters wraps") << 30 << 2000;
}

// Every row number and every name reads whole, and no line of the table
// runs through a word: the row numbers of five digits, the names, and the
// longest name wrapped within its row.
void TestExport::nothingCutOnPaper() {
    QFETCH(int, reels);
    QFETCH(int, nameLength);
    for (const char* tool : {"pdftotext", "pdftoppm", "pdfinfo"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP("pdftotext, pdftoppm and pdfinfo (Debian package poppler-utils) are needed; not installed");
    }
    QList<Reel> list;
    QStringList names;
    for (int i = 1; i <= reels; ++i) {
        names << QStringLiteral("R%1-φ%2").arg(i, 5, 10, QChar(u'0')).arg(1000 + i % 200 * 10);
        list << Reel{names.last(), 1000.0 + i % 200 * 10, 500, 600, 50, 0.95};
    }
    if (nameLength > 0) {
        QString name;
        for (int i = 0; name.size() < nameLength; ++i)
            name += QStringLiteral("钢木线盘%1 ").arg(i);
        names[10] = name.left(nameLength).trimmed();
        list[10].name = names[10];
    }
    CatalogueFixture fixture;
    fixture.Exec(QStringLiteral("BEGIN"));
    AddReels(fixture, list);
    fixture.Exec(QStringLiteral("COMMIT"));
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    m_pdf = m_out.filePath(QStringLiteral("whole-%1.pdf").arg(reels));
    h.window->PrintGrid();
    QVERIFY(h.notices.All().isEmpty());

    const QString text =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_pdf, QStringLiteral("-")});
    QStringList found;
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+(R\\d{5}-φ\\d+)\\s"));
    for (const QString& line : text.split(u'\n')) {
        const QRegularExpressionMatch match = row.match(line);
        if (match.hasMatch())
            found << match.captured(1) + u' ' + match.captured(2);
    }
    QStringList expected;
    for (int i = 1; i <= reels; ++i) {
        if (nameLength == 0 || i != 11)
            expected << QString::number(i) + u' ' + names[i - 1];
    }
    QCOMPARE(found, expected);
    if (nameLength > 0) { // its lines one after the other, as drawn
        QString flat = ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), m_pdf, QStringLiteral("-")});
        flat.remove(QRegularExpression(QStringLiteral("\\s")));
        QString name = names[10];
        QVERIFY(flat.contains(name.remove(u' ')));
    }
    const int pages = PdfPages(m_pdf);
    for (int page : {1, (pages + 1) / 2, pages})
        QCOMPARE(WordsAcrossLines(m_pdf, page, m_out.path()), QStringList());
}

// A choice kept to the bending rule names no reel on the sheet once another
// kind of cable is chosen. For 50 mm, 12 times: a barrel above 600 mm, so
// φ1400 (barrel 710) is the smallest that may take 150 m.
void TestExport::sheetNamesNoChoiceThatNoLongerHolds() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (Debian package poppler-utils) is needed to read the PDF; not installed");
    ExportWindow w({{QStringLiteral("φ1400"), 1400, 710, 750, 60, 0.95},
                    {QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95},
                    {QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95}});
    QVERIFY(w.StartHidden());
    MainWindowHarness& h = w.h;
    auto* kind = h.window->findChild<QComboBox*>(QStringLiteral("cbLX"));
    kind->setCurrentIndex(3);
    h.window->findChild<QCheckBox*>(QStringLiteral("chkWQ"))->setChecked(true);
    h.Field("edWJ").setText(QStringLiteral("50"));
    h.Field("edCD").setText(QStringLiteral("150"));
    h.window->btnCDSELECTClick();
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(h.Grid().CellColorTo(2, 1), QColor(255, 0, 0));
    QVERIFY2(FirstPanel(h).startsWith(QStringLiteral("选用线盘: φ1400 (")), qPrintable(FirstPanel(h)));
    kind->setCurrentIndex(0);
    QCOMPARE(FirstPanel(h), kSlogan);
    m_pdf = m_out.filePath(QStringLiteral("kind.pdf"));
    h.window->PrintGrid();
    QVERIFY(h.notices.All().isEmpty());
    const QString text =
        ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_pdf, QStringLiteral("-")});
    QVERIFY(!text.contains(QStringLiteral("选用线盘")));
    QVERIFY(text.contains(QStringLiteral("电缆长度: —")));
    QVERIFY(text.contains(QStringLiteral("电缆类型: 单芯铠装 (20倍)")));
    QVERIFY(text.contains(QStringLiteral("710mm*"))); // under 20 times every barrel is too small
}

// 打印… shows the pages in a print preview first, which tells their count;
// cancelled there, nothing is printed.
void TestExport::printShowsAPreviewFirst() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (Debian package poppler-utils) is needed to read the PDF; not installed");
    CatalogueFixture fixture;
    QList<Reel> list;
    for (int i = 0; i < 120; ++i)
        list << Reel{QStringLiteral("φ%1").arg(1000 + i), 1000.0 + i, 500, 600, 50, 0.95};
    fixture.Exec(QStringLiteral("BEGIN"));
    AddReels(fixture, list);
    fixture.Exec(QStringLiteral("COMMIT"));
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    m_pdf = m_out.filePath(QStringLiteral("previewed.pdf"));
    h.window->PrintGrid();
    const int pages = PdfPages(m_pdf);
    QVERIFY(pages >= 3);
    QVERIFY(QFile::remove(m_pdf));
    const QString status = FirstPanel(h);

    DesktopDialogs::SetPrintPreview({}); // the real preview
    QString title;
    int previewed = 0;
    bool isPreview = false;
    ModalDriver look([&](QDialog& dialog) {
        title = dialog.windowTitle();
        isPreview = qobject_cast<QPrintPreviewDialog*>(&dialog) != nullptr;
        if (auto* preview = dialog.findChild<QPrintPreviewWidget*>())
            previewed = preview->pageCount();
        dialog.reject();
    });
    h.Grid().setFocus();
    QTest::keyClick(h.Grid().viewport(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(look.Ran());
    QVERIFY(isPreview);
    QCOMPARE(title, QStringLiteral("打印预览"));
    QCOMPARE(previewed, pages);
    QVERIFY(!QFile::exists(m_pdf));
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(FirstPanel(h), status); // nothing written, nothing named
}

// A file written is named in the first status panel for a few seconds;
// then the panel says again what it said.
void TestExport::writtenFileNamedInTheStatusBar() {
    ExportWindow w(kThreeReels);
    QVERIFY(w.StartHidden());
    MainWindowHarness& h = w.h;
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edCD").setText(QStringLiteral("300"));
    h.window->btnCDSELECTClick();
    const QString choice = QStringLiteral("选用线盘: φ1200 (307m)");
    QCOMPARE(FirstPanel(h), choice);
    m_chosenFile = m_out.filePath(QStringLiteral("named.csv"));
    h.window->ExportCsv();
    QCOMPARE(FirstPanel(h), QStringLiteral("已保存: ") + QDir::toNativeSeparators(m_chosenFile));
    m_pdf = m_out.filePath(QStringLiteral("named.pdf"));
    h.window->PrintGrid();
    QCOMPARE(FirstPanel(h), QStringLiteral("已保存: ") + QDir::toNativeSeparators(m_pdf));
    QTRY_COMPARE_WITH_TIMEOUT(FirstPanel(h), choice, 10000);
    QTest::qWait(1000);
    QCOMPARE(FirstPanel(h), choice);
    QVERIFY(h.notices.All().isEmpty());
}

void TestExport::printToAFileThatCannotBeWritten() {
    ExportWindow w(kThreeReels);
    QVERIFY(w.StartHidden());
    MainWindowHarness& h = w.h;
    m_pdf = m_out.filePath(QStringLiteral("no such folder/reels.pdf"));
    h.window->PrintGrid();
    QCOMPARE(h.notices.Notices(), QStringList{QStringLiteral("打印失败【") + m_pdf + QStringLiteral("】！")});
    QVERIFY(!QFile::exists(m_pdf));
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
