// The plan window (装盘计划) as a planner uses it: a week's order lines
// pasted, the schedule checked against the main window's own figures, the
// results taken away, the plan saved and opened again, bad rows refused.

#include "CableFields.h"
#include "CatalogueFixture.h"
#include "DesktopDialogs.h"
#include "DrumPlan.h"
#include "KeptValues.h"
#include "MainWindowHarness.h"
#include "PlanWindow.h"
#include "ReelGridColumns.h"
#include "TableText.h"
#include "TestCleanup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>

namespace {

// Builds a catalogue cable record keyed by CableField. A whole diameter such as 56 goes in as the
// qint64 56, and only a fractional one stays a double, so the plan meets both value types for the
// diameter.
CableRecord Cable(const QString& name, double diameter, double weight, const QString& kind) {
    CableRecord cable;
    cable[CableField::Name] = name;
    // a whole diameter as an integer, as a store may hand it back
    if (diameter == std::floor(diameter))
        cable[CableField::Diameter] = static_cast<qint64>(diameter);
    else
        cable[CableField::Diameter] = diameter;
    cable[CableField::Weight] = weight;
    cable[CableField::Kind] = kind;
    return cable;
}

// Five cables, each of a different name. FortyLines cycles through them by i % 5, so each gets
// eight order lines. The single-cable tests take entries 0 and 1 by index.
const CableRecord kCables[] = {
    Cable(QStringLiteral("YJV22-0.6/1kV 3×240+1×120"), 56, 10800, QStringLiteral("多芯铠装")),
    Cable(QStringLiteral("YJV-0.6/1kV 3×95+1×50"), 38, 4200, QStringLiteral("多芯非铠装")),
    Cable(QStringLiteral("KVV-450/750V 10×1.5"), 15, 380, QStringLiteral("多芯非铠装")),
    Cable(QStringLiteral("YJV-8.7/15kV 1×300"), 40, 3600, QStringLiteral("单芯非铠装")),
    Cable(QStringLiteral("VV-0.6/1kV 4×16"), 24, 900, QStringLiteral("多芯非铠装")),
};

// Six reel sizes from φ1000 to φ2800, added in the same order by every test, so each schedule has
// the same sizes to choose from.
void AddReels(CatalogueFixture& fixture) {
    fixture.AddReel(KeptValues(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95, 150, 2000, 20));
    fixture.AddReel(KeptValues(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95, 220, 3000, 20));
    fixture.AddReel(KeptValues(QStringLiteral("φ1600"), 1600, 800, 900, 60, 0.95, 420, 6000, 20));
    fixture.AddReel(KeptValues(QStringLiteral("φ2000"), 2000, 1000, 1120, 80, 0.92, 680, 9000, 20));
    fixture.AddReel(KeptValues(QStringLiteral("φ2500"), 2500, 1400, 1400, 100, 0.9, 1100, 15000, 20));
    fixture.AddReel(KeptValues(QStringLiteral("φ2800"), 2800, 1500, 1500, 100, 0.9, 1500, 20000, 20));
}

// Forty order lines of the five cables, under a header as a spreadsheet
// copies them; one is longer than any reel holds and may be cut.
QString FortyLines() {
    // Header row of six tab-separated columns as a spreadsheet copies them. Every data row leaves
    // the last column, 备注, empty.
    QStringList lines{QStringLiteral("订单号\t电缆型号\t长度(m)\t段数\t可分段\t备注")};
    for (int i = 0; i < 40; ++i) {
        // Lengths run 120 + (i·137) mod 1500, so from 120 to 1619 m. For example, i = 10 gives 120
        // + 1370 = 1490, and i = 11 gives 120 + 1507 mod 1500 = 127. Line i = 5 would give 805 but
        // is replaced by 9000, and only that line is marked 是 in the fifth column.
        const int length = i == 5 ? 9000 : 120 + (i * 137) % 1500;
        // The order number is padded to two digits, D01 to D40, which the print check later
        // searches for.
        lines << QStringLiteral("D%1\t%2\t%3\t1\t%4\t")
                     .arg(i + 1, 2, 10, QChar(u'0'))
                     .arg(kCables[i % 5][CableField::Name].text())
                     .arg(length)
                     .arg(i == 5 ? QStringLiteral("是") : QStringLiteral("否"));
    }
    // Joined with newlines and no trailing newline, so the pasted text ends on its last data row.
    return lines.join(u'\n');
}

// Triggers the main window's actPlan action, then looks for the plan window among the main
// window's children. It stops the whole run if none is found, since every later step needs the
// window.
TfrmPlan& OpenPlan(MainWindowHarness& h) {
    h.window->findChild<QAction*>(QStringLiteral("actPlan"))->trigger();
    auto* plan = h.window->findChild<TfrmPlan*>(QStringLiteral("frmPlan"));
    if (!plan)
        qFatal("no plan window");
    return *plan;
}

// A table's texts, row by row.
QList<QStringList> Texts(const QTableWidget& table) {
    // Missing items read as empty strings. This keeps every row the table's full width, so tables
    // with gaps still compare cell by cell.
    QList<QStringList> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < table.columnCount(); ++col)
            cells << (table.item(row, col) ? table.item(row, col)->text() : QString());
        rows << cells;
    }
    return rows;
}

// The main window's conservative length of every reel, by its name, after a
// calculation for the diameter.
std::map<QString, double> MainWindowLengths(MainWindowHarness& h, double diameter) {
    // Recalculates through the main window's own controls: the cable diameter goes in edWJ, rbbs
    // is chosen, then the calculate handler runs. This rewrites the grid, so callers compare grid
    // snapshots before using it.
    h.Field("edWJ").setText(QString::number(diameter));
    h.Radio("rbbs").setChecked(true);
    h.window->btnCALCClick();
    std::map<QString, double> lengths;
    CellGrid& grid = h.Grid();
    // Row 0 is skipped and rows from 1 are read as reels. If two rows carry the same name, the
    // later row's length wins.
    for (int row = 1; row < grid.RowCount(); ++row) {
        QString text = grid.Cell(ReelGridColumns::LengthConservative, row);
        text.remove(u'm');
        lengths[grid.Cell(ReelGridColumns::Name, row)] = text.toDouble();
    }
    return lengths;
}

// Installs a print-preview hook that renders straight into the PDF file instead of showing a
// preview, prints, and then removes the hook.
QString PdfText(TfrmPlan& plan, const QString& pdf) {
    DesktopDialogs::SetPrintPreview([&](QWidget*, QPrinter& printer, const DesktopDialogs::PagePainter& paint) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint(printer);
        return true;
    });
    plan.Print();
    DesktopDialogs::SetPrintPreview({});
    QProcess pdftotext;
    // pdftotext -layout writes the text to standard output ("-"). If it has not finished within 60
    // s, the result is an empty string, so the caller's contains checks fail.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000))
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// An unreadable or missing file yields an empty byte array rather than an error.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPlan : public QObject {
    Q_OBJECT

private slots:
    // Skips every test in the class when ServerUnavailable returns a reason, using that reason as
    // the skip message.
    void initTestCase() {
        if (const QString why = CatalogueFixture::ServerUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    // Clears the print hook again in case a test failed between setting and clearing it, before
    // checking that nothing is left over.
    void cleanup() {
        DesktopDialogs::SetPrintPreview({});
        NOTHING_LEFT_OVER();
    }
    void fortyPiecesOfFiveCables();
    void badRowsChangeNothing_data();
    void badRowsChangeNothing();
    void importIsAllOrNothing();
    void unsavedCloseAsks_data();
    void unsavedCloseAsks();
};

void TestPlan::fortyPiecesOfFiveCables() {
    CatalogueFixture fixture;
    AddReels(fixture);
    for (const CableRecord& cable : kCables)
        fixture.AddCable(cable);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    // Snapshots the first reel's stored row and every grid row before the plan window is used, so
    // the test can show that scheduling changed neither.
    const QVariantMap storedBefore = fixture.ReadReel(fixture.Keys().front());
    QStringList gridBefore;
    for (int row = 1; row < h.Grid().RowCount(); ++row)
        gridBefore << h.RowTexts(row).join(u'|');

    TfrmPlan& plan = OpenPlan(h);
    // Ctrl+V in the list, from the clipboard
    QApplication::clipboard()->setText(FortyLines());
    auto* table = plan.findChild<QTableWidget*>(QStringLiteral("tblPlan"));
    const QList<QAction*> actions = table->actions();
    const auto paste = std::find_if(actions.begin(), actions.end(),
                                    [](QAction* action) { return action->shortcut() == QKeySequence::Paste; });
    QVERIFY(paste != actions.end());
    (*paste)->trigger();
    // Forty rows: the header line is not counted as a plan row.
    QCOMPARE(plan.Rows().size(), 40);
    QVERIFY(plan.IsModified());
    // chkShare is ticked before the schedule is made.
    plan.findChild<QCheckBox*>(QStringLiteral("chkShare"))->setChecked(true);
    QVERIFY(plan.MakeSchedule());
    const DrumSchedule& schedule = plan.Schedule();
    QCOMPARE(schedule.cables.size(), std::size_t(5));
    QVERIFY(schedule.unplaced.empty());

    // the main window and the catalogue's figures are as they were
    QStringList gridAfter;
    for (int row = 1; row < h.Grid().RowCount(); ++row)
        gridAfter << h.RowTexts(row).join(u'|');
    // This comparison must come before MainWindowLengths, which recalculates and rewrites the
    // grid.
    QCOMPARE(gridAfter, gridBefore);
    QCOMPARE(fixture.ReadReel(fixture.Keys().front()), storedBefore);

    // every reel holds its pieces by the main window's own figures
    double pieceTotal = 0;
    int pieceCount = 0;
    for (std::size_t c = 0; c < schedule.cables.size(); ++c) {
        // For each scheduled cable, the main window is recalculated at that cable's diameter. Each
        // reel assigned to the cable (reel.cable is an index into schedule.cables) must then wind
        // no more than the conservative length and report exactly that capacity.
        const std::map<QString, double> lengths = MainWindowLengths(h, schedule.cables[c].cable.diameter);
        for (const ScheduledReel& reel : schedule.reels) {
            if (reel.cable != int(c))
                continue;
            const QString name = plan.Reels()[std::size_t(reel.reel)].name;
            QVERIFY2(reel.wound <= lengths.at(name),
                     qPrintable(
                         QStringLiteral("%1 holds %2 m, %3 m on it").arg(name).arg(lengths.at(name)).arg(reel.wound)));
            QCOMPARE(reel.capacity, lengths.at(name));
            for (const PlacedPiece& piece : reel.pieces) {
                pieceTotal += piece.length;
                ++pieceCount;
            }
        }
        // The cable's reel count may not fall below its lowerBound.
        QVERIFY(schedule.cables[c].lowerBound <= schedule.cables[c].reels);
    }
    // forty pieces, the long one cut
    QVERIFY(pieceCount > 40);
    double planned = 0;
    for (int i = 0; i < 40; ++i)
        planned += i == 5 ? 9000 : 120 + (i * 137) % 1500;
    QVERIFY(std::abs(pieceTotal - planned) < 1e-6);

    // the drum list adds up: its counts per cable, per size and in all
    const QList<QStringList> drums = Texts(*plan.findChild<QTableWidget*>(QStringLiteral("tblDrums")));
    int byCable = 0;
    int bySize = 0;
    // Starts at -1, so a drum list without a 合计 row fails the comparison below.
    int total = -1;
    // Rows labelled 全部 are summed as the per-size counts, the 合计 row gives the grand total, and
    // every other row counts per cable. All three must equal the number of scheduled reels.
    for (const QStringList& row : drums) {
        if (row[0] == QStringLiteral("全部"))
            bySize += row[2].toInt();
        else if (row[0] == QStringLiteral("合计"))
            total = row[2].toInt();
        else
            byCable += row[2].toInt();
    }
    const int reels = int(schedule.reels.size());
    QCOMPARE(byCable, reels);
    QCOMPARE(bySize, reels);
    QCOMPARE(total, reels);

    // copied as spreadsheets paste it: the header and every row
    plan.CopyResult();
    const QString copied = QApplication::clipboard()->text();
    // Copied lines are counted as newlines + 1: one header line plus one line per schedule row,
    // with no trailing newline.
    QCOMPARE(copied.count(u'\n') + 1, 1 + plan.findChild<QTableWidget*>(QStringLiteral("tblSchedule"))->rowCount());
    QVERIFY(copied.startsWith(QStringLiteral("盘号\t电缆\t线盘规格")));

    // export and print carry it
    QTemporaryDir dir;
    // Saving as a file clears the modified flag and puts the file name in the window title. The
    // export and print below are expected to name the plan file.
    QVERIFY(plan.SavePlanAs(dir.filePath(QStringLiteral("第50周.csv"))));
    QVERIFY(!plan.IsModified());
    QVERIFY(plan.windowTitle().contains(QStringLiteral("第50周.csv")));
    const QString csvPath = dir.filePath(QStringLiteral("结果.csv"));
    QVERIFY(plan.ExportCsv(csvPath));
    const QString csv = QString::fromUtf8(FileBytes(csvPath));
    QVERIFY(csv.contains(QStringLiteral("计划文件: 第50周.csv")));
    const QList<QStringList> scheduleRows = Texts(*plan.findChild<QTableWidget*>(QStringLiteral("tblSchedule")));
    // Column 3 of every schedule row must appear somewhere in the exported CSV.
    for (const QStringList& row : scheduleRows)
        QVERIFY2(csv.contains(row[3]), qPrintable(row[3]));
    QVERIFY(csv.contains(QStringLiteral("合计,,%1").arg(reels)));
    const QString printed = PdfText(plan, dir.filePath(QStringLiteral("装盘表.pdf")));
    QVERIFY(printed.contains(QStringLiteral("装盘表")));
    QVERIFY(printed.contains(QStringLiteral("第50周.csv")));
    QVERIFY(printed.contains(QStringLiteral("【保守】")));
    for (int i = 1; i <= 40; ++i)
        QVERIFY2(printed.contains(QStringLiteral("D%1").arg(i, 2, 10, QChar(u'0'))), qPrintable(QString::number(i)));
    // Switching to tab 1 makes Print produce the drum list instead of the schedule, so what is
    // printed follows the current tab.
    plan.findChild<QTabWidget*>(QStringLiteral("tabResults"))->setCurrentIndex(1);
    const QString printedDrums = PdfText(plan, dir.filePath(QStringLiteral("线盘清单.pdf")));
    QVERIFY(printedDrums.contains(QStringLiteral("线盘清单")));
    QVERIFY(printedDrums.contains(QStringLiteral("合计")));

    // a ticket for a reel of the schedule: every piece on it with its order
    // number and length, the cable's name and the reel's capacity
    std::size_t most = 0;
    for (std::size_t i = 0; i < schedule.reels.size(); ++i) {
        if (schedule.reels[i].pieces.size() > schedule.reels[most].pieces.size())
            most = i;
    }
    const ScheduledReel& shared = schedule.reels[most];
    QVERIFY(shared.pieces.size() > 1);
    auto* scheduleTable = plan.findChild<QTableWidget*>(QStringLiteral("tblSchedule"));
    plan.findChild<QTabWidget*>(QStringLiteral("tabResults"))->setCurrentIndex(0);
    // Column 0 shows reel numbers from 1, so reel index most is the row showing most + 1.
    // CurrentScheduledReel must report the 0-based index.
    for (int row = 0; row < scheduleTable->rowCount(); ++row) {
        if (scheduleTable->item(row, 0) && scheduleTable->item(row, 0)->text() == QString::number(most + 1))
            scheduleTable->setCurrentCell(row, 2);
    }
    QCOMPARE(plan.CurrentScheduledReel(), std::optional<int>(int(most)));
    const QString ticketPdf = dir.filePath(QStringLiteral("标签.pdf"));
    // The same PDF hook as PdfText, inlined because the ticket is printed through the
    // actPlanTicketA4 action rather than Print.
    DesktopDialogs::SetPrintPreview([&](QWidget*, QPrinter& printer, const DesktopDialogs::PagePainter& paint) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(ticketPdf);
        paint(printer);
        return true;
    });
    plan.findChild<QAction*>(QStringLiteral("actPlanTicketA4"))->trigger();
    DesktopDialogs::SetPrintPreview({});
    QProcess ticketText;
    ticketText.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ticketPdf, QStringLiteral("-")});
    QVERIFY(ticketText.waitForFinished(60000));
    const QString ticket = QString::fromUtf8(ticketText.readAllStandardOutput());
    QVERIFY2(ticket.contains(QStringLiteral("线盘标签")), qPrintable(ticket));
    QVERIFY(ticket.contains(schedule.cables[std::size_t(shared.cable)].cable.name));
    QVERIFY(ticket.contains(plan.Reels()[std::size_t(shared.reel)].name));
    QVERIFY(ticket.contains(QStringLiteral("【保守】")));
    for (const PlacedPiece& piece : shared.pieces) {
        QVERIFY2(ticket.contains(piece.order), qPrintable(piece.order));
        // Each piece's length must appear as its QString::number form followed by m.
        QVERIFY2(ticket.contains(QString::number(piece.length) + u'm'), qPrintable(QString::number(piece.length)));
    }
    // An index one past the last scheduled reel yields no ticket.
    QVERIFY(!plan.ScheduledTicket(int(schedule.reels.size())));

    // the saved plan opens the same
    const QList<QStringList> rows = plan.Rows();
    // NewPlan empties the rows. Reopening the saved file must then restore exactly the rows held
    // before, and leave the plan unmodified.
    QVERIFY(plan.NewPlan());
    QCOMPARE(plan.Rows().size(), 0);
    QVERIFY(plan.OpenPlan(dir.filePath(QStringLiteral("第50周.csv"))));
    QCOMPARE(plan.Rows(), rows);
    QVERIFY(!plan.IsModified());
    plan.close();
}

void TestPlan::badRowsChangeNothing_data() {
    // Each row pairs pasted text with the notice it must produce.
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("told");
    const QString header = QStringLiteral("订单号\t电缆型号\t长度\t段数\n");
    const QString cable = kCables[0][CableField::Name].text();
    auto row = [&](const QString& length, const QString& count = QStringLiteral("1")) {
        return header + QStringLiteral("A1\t%1\t300\t1\nA2\t%1\t%2\t%3").arg(cable, length, count);
    };
    QTest::newRow("empty length") << row(QString()) << QStringLiteral("第3行：长度为空");
    QTest::newRow("zero length") << row(QStringLiteral("0")) << QStringLiteral("第3行：长度「0」必须大于 0");
    QTest::newRow("negative length") << row(QStringLiteral("-50")) << QStringLiteral("第3行：长度「-50」必须大于 0");
    // 1E9 parses as a number but must be refused as too large rather than as text.
    QTest::newRow("huge length") << row(QStringLiteral("1E9")) << QStringLiteral("第3行：长度「1E9」太大");
    QTest::newRow("text length") << row(QStringLiteral("三百")) << QStringLiteral("第3行：长度「三百」");
    QTest::newRow("zero count") << row(QStringLiteral("300"), QStringLiteral("0"))
                                << QStringLiteral("第3行：段数「0」必须至少为 1");
    QTest::newRow("fractional count") << row(QStringLiteral("300"), QStringLiteral("2.5"))
                                      << QStringLiteral("第3行：段数「2.5」不是整数");
    QTest::newRow("huge count") << row(QStringLiteral("300"), QStringLiteral("99999999"))
                                << QStringLiteral("第3行：段数「99999999」太大");
    QTest::newRow("cable not in the catalogue") << header + QStringLiteral("A1\tYJV 9×999\t300\t1")
                                                << QStringLiteral("第2行：电缆型号「YJV 9×999」不在电缆库中");
    QTest::newRow("no cable, no diameter")
        << header + QStringLiteral("A1\t\t300\t1") << QStringLiteral("第2行：电缆外径为空");
    // no header: in the window's order, the text an order number, no figures, no length
    QTest::newRow("unrelated text") << QStringLiteral("明天开会\n请带上笔记本")
                                    << QStringLiteral("第1行：电缆外径为空（没有电缆型号时必须录入）；长度为空");
}

// A paste with a bad row, and a schedule of typed rows with one, name the
// row and why; the plan's rows and its schedule stay as they were.
void TestPlan::badRowsChangeNothing() {
    QFETCH(QString, pasted);
    QFETCH(QString, told);
    CatalogueFixture fixture;
    AddReels(fixture);
    fixture.AddCable(kCables[0]);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    TfrmPlan& plan = OpenPlan(h);
    // A headerless row in the window's column order. It holds a good schedule, so the refused
    // attempts that follow have rows and a schedule to keep.
    QVERIFY(plan.PasteRows(QStringLiteral("B1\t%1\t\t\t\t500\t2").arg(kCables[0][CableField::Name].text())));
    QVERIFY(plan.MakeSchedule());
    const QList<QStringList> rows = plan.Rows();
    auto* scheduleTable = plan.findChild<QTableWidget*>(QStringLiteral("tblSchedule"));
    const QList<QStringList> shown = Texts(*scheduleTable);

    // A refused paste gives exactly one notice, naming the line and the reason, and leaves the
    // rows unchanged.
    QVERIFY(!plan.PasteRows(pasted));
    QStringList notices = h.notices.Notices();
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].contains(told), qPrintable(notices[0]));
    QCOMPARE(plan.Rows(), rows);
    h.notices.Clear();

    // the same rows typed: the schedule refuses them and keeps the last one
    const DrumPlan::Sheet sheet = DrumPlan::ReadPasted(pasted);
    auto* table = plan.findChild<QTableWidget*>(QStringLiteral("tblPlan"));
    for (const SheetRow& row : sheet.rows) {
        const int at = table->rowCount();
        table->insertRow(at);
        for (int col = 0; col < row.cells.size(); ++col)
            table->setItem(at, col, new QTableWidgetItem(row.cells[col]));
    }
    // When reading yields no rows, nothing is typed and only the paste refusal is checked.
    if (!sheet.rows.isEmpty()) {
        // Making a schedule from the bad rows fails with one notice containing 没有装盘, and the
        // schedule table keeps its earlier texts.
        QVERIFY(!plan.MakeSchedule());
        notices = h.notices.Notices();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices[0].contains(QStringLiteral("没有装盘")), qPrintable(notices[0]));
        QCOMPARE(Texts(*scheduleTable), shown);
    }
    // Clears the modified flag so closing does not raise the unsaved-changes question.
    plan.setWindowModified(false);
    plan.close();
}

// A CSV file with a bad row adds nothing and says which line; a good one,
// in GB18030 with semicolons and decimal commas, adds its rows.
void TestPlan::importIsAllOrNothing() {
    CatalogueFixture fixture;
    AddReels(fixture);
    fixture.AddCable(kCables[1]);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    TfrmPlan& plan = OpenPlan(h);
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    const QString name = kCables[1][CableField::Name].text();
    QFile badFile(bad);
    QVERIFY(badFile.open(QIODevice::WriteOnly));
    badFile.write(QStringLiteral("订单号,电缆型号,长度(m)\nC1,%1,300\nC2,%1,-3\nC3,%1,200\n").arg(name).toUtf8());
    badFile.close();
    QVERIFY(!plan.ImportCsv(bad));
    const QStringList notices = h.notices.Notices();
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].contains(QStringLiteral("第3行：长度「-3」必须大于 0")), qPrintable(notices[0]));
    QCOMPARE(plan.Rows().size(), 0);

    const QString good = dir.filePath(QStringLiteral("good.csv"));
    QFile goodFile(good);
    QVERIFY(goodFile.open(QIODevice::WriteOnly));
    // The good file differs in every format detail: GB18030 bytes, semicolons as separators, and
    // decimal commas, so 38,5 and 300,5 must read as 38.5 and 300.5.
    QStringEncoder gb18030("GB18030");
    goodFile.write(gb18030(QStringLiteral("订单号;电缆外径(mm);电缆单重;长度(m);段数;可分段\nC1;38,5;4200;300,5;2;否\n"
                                          "C2;38,5;4200;5000;1;是\n")));
    goodFile.close();
    QVERIFY(plan.ImportCsv(good));
    QCOMPARE(plan.Rows().size(), 2);
    QVERIFY(plan.MakeSchedule());
    QCOMPARE(plan.Schedule().cables.size(), std::size_t(1));
    // Both rows give the diameter 38.5 themselves. The catalogue's only cable, kCables[1], has 38,
    // so the schedule's one cable takes its diameter from the file.
    QCOMPARE(plan.Schedule().cables[0].cable.diameter, 38.5);
    QVERIFY(plan.Schedule().unplaced.empty());
    plan.setWindowModified(false);
    plan.close();
}

void TestPlan::unsavedCloseAsks_data() {
    // The answer given to the unsaved-changes question.
    QTest::addColumn<bool>("save");
    QTest::newRow("saved when asked") << true;
    QTest::newRow("left unsaved") << false;
}

void TestPlan::unsavedCloseAsks() {
    QFETCH(bool, save);
    CatalogueFixture fixture;
    AddReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    // A pointer rather than a reference, because the window is expected to be destroyed after
    // closing. QPointer then becomes null.
    TfrmPlan* plan = &OpenPlan(h);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("计划.csv"));
    // A row without a cable name, with 40 in its third cell and 100 in the Length cell. It is
    // saved and its bytes kept for comparison.
    QVERIFY(plan->PasteRows(QStringLiteral("E1\t\t40\t\t\t100")));
    QVERIFY(plan->SavePlanAs(path));
    const QByteArray saved = FileBytes(path);
    // Editing a cell in the table must mark the plan modified.
    plan->findChild<QTableWidget*>(QStringLiteral("tblPlan"))
        ->item(0, DrumPlan::Length)
        ->setText(QStringLiteral("250"));
    QVERIFY(plan->IsModified());
    // Queues the answer to the question that close raises.
    h.notices.SetNextAnswer(save);
    QPointer<TfrmPlan> alive(plan);
    // Close succeeds with either answer. Exactly one question is asked, and it names the plan
    // file.
    QVERIFY(plan->close());
    const QStringList questions = h.notices.Questions();
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions[0].contains(QStringLiteral("计划.csv")));
    // Waits until the window has actually been destroyed.
    QTRY_VERIFY(alive.isNull());
    // Reads the file back: a yes answer saved 250, a no answer leaves 100 and the exact bytes of
    // the earlier save.
    const DrumPlan::Sheet reread = DrumPlan::ReadCsv(FileBytes(path));
    QCOMPARE(reread.rows.size(), 1);
    QCOMPARE(reread.rows[0].cells[DrumPlan::Length], save ? QStringLiteral("250") : QStringLiteral("100"));
    if (!save)
        QCOMPARE(FileBytes(path), saved);
}

// Builds the test executable's main around TestPlan.
QTEST_MAIN(TestPlan)
#include "tst_plan.moc"
