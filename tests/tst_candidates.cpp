// A selection looked at twice, through the real window: the reels that would
// do beside the one chosen, any of them made the chosen one; the room to
// spare a selection asks for, refused when it is no percentage and kept for
// the next start; the note of how a length no reel holds could be split;
// and the chosen reel's ticket printed on a page or a label.

#include "CandidatesDialog.h"
#include "CatalogueFixture.h"
#include "DesktopDialogs.h"
#include "KeptValues.h"
#include "MainWindowHarness.h"
#include "ReelTicketReport.h"
#include "RegionalSettings.h"
#include "StatusPanels.h"
#include "TestCleanup.h"
#include "TestScript.h"
#include "WindingTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kNoReel = QStringLiteral("没有找到合适的电缆盘装载此电缆！\r请更新线盘参数或者增加新的线盘。");
const QString kSlogan = QStringLiteral("选盘精准 · 装盘放心");

// Grid rows 1 to 4. For a 40 mm cable, nested: φ1400 441 m, φ1200 307 m,
// φ1600 726 m, φ1000 172 m; barrels 710, 600, 800, 500 mm. Tares 125, 85,
// unknown, 50 kg; rated loads 1900, 2000, 2800 kg, unknown.
void AddFourReels(CatalogueFixture& fixture) {
    fixture.AddReel(KeptValues(QStringLiteral("φ1400"), 1400, 710, 750, 60, 0.95, 125, 1900, 2));
    fixture.AddReel(KeptValues(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95, 85, 2000, 3));
    fixture.AddReel(KeptValues(QStringLiteral("φ1600"), 1600, 800, 900, 60, 0.95, {}, 2800));
    fixture.AddReel(KeptValues(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95, 50, {}));
}

// A number as the user's settings write it.
QString Local(QString text) {
    return text.replace(u'.', RegionalSettings::DecimalSeparator());
}

QString FirstPanel(MainWindowHarness& h) {
    return h.window->findChild<StatusPanels*>(QStringLiteral("SB"))->ShownText(0);
}

template <typename T> T& Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("no control named %s", name);
    return *child;
}

// A selection of `length` m of a 40 mm cable wound nested, of `cableWeight`
// kg/km (empty: none), the bending rule of `bendingKind` checked (-1: the
// strictest kind, not checked), the load checked or not, with the spare.
void Select(MainWindowHarness& h, const QString& length, const QString& cableWeight = {}, int bendingKind = -1,
            bool loadCheck = false, const QString& spare = {}) {
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edDZ").setText(Local(cableWeight));
    h.Field("edCD").setText(Local(length));
    h.Radio("rbqr").click();
    auto& kind = Child<QComboBox>(*h.window, "cbLX");
    kind.setCurrentIndex(kind.findText(CableKindCaption(CableKind(std::max(0, bendingKind)))));
    Child<QCheckBox>(*h.window, "chkWQ").setChecked(bendingKind >= 0);
    Child<QCheckBox>(*h.window, "chkZZ").setChecked(loadCheck);
    Child<CandidatesDialog>(*h.window, "frmCandidates").SpareField().setText(Local(spare));
    QTest::mouseClick(&h.Button("btnCDSELECT"), Qt::LeftButton);
}

// The candidates' window opened from the grid's menu.
CandidatesDialog& OpenCandidates(MainWindowHarness& h) {
    QMenu* menu = h.OpenGridMenu(2, 1);
    if (!menu)
        qFatal("no grid menu");
    menu->findChild<QAction*>(QStringLiteral("actCandidates"))->trigger();
    menu->close();
    return Child<CandidatesDialog>(*h.window, "frmCandidates");
}

// The candidates listed, a row each, the cells joined by " | ".
QStringList Listed(CandidatesDialog& dialog) {
    auto& table = Child<QTableWidget>(dialog, "tblCandidates");
    QStringList rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < table.columnCount(); ++col)
            cells << (table.item(row, col) ? table.item(row, col)->text() : QString());
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

// The ticket of the chosen reel on the page at `page` of kTicketPages,
// printed to `pdf` from the grid's menu, the preview answered by printing.
void PrintTicket(MainWindowHarness& h, int page, const QString& pdf) {
    DesktopDialogs::SetPrintPreview([&](QWidget*, QPrinter& printer, const DesktopDialogs::PagePainter& paint) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint(printer);
        return true;
    });
    QMenu* menu = h.OpenGridMenu(2, 1);
    QVERIFY(menu);
    QMenu* tickets = menu->findChild<QMenu*>(QStringLiteral("mnuTicket"));
    QVERIFY(tickets);
    QVERIFY(tickets->isEnabled());
    tickets->findChild<QAction*>(QStringLiteral("actTicket") + QString::fromLatin1(kTicketPages[page].name))->trigger();
    menu->close();
    DesktopDialogs::SetPrintPreview({});
}

} // namespace

class TestCandidates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (const QString why = CatalogueFixture::ServerUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void cleanup() { NOTHING_LEFT_OVER(); }
    void candidatesListedAndChosen_data();
    void candidatesListedAndChosen();
    void candidatesGoWithTheChoice();
    void spare_data();
    void spare();
    void spareKeptForTheNextStart();
    void splitNote_data();
    void splitNote();
    void ticketWords_data();
    void ticketWords();
    void ticketPrinted_data();
    void ticketPrinted();
};

// The reel chosen and the next that would do, each with its length, how full
// the cable makes it, its flange and its gross weight; any of them made the
// chosen reel: the grid's mark, the status panel and the sheet follow.
void TestCandidates::candidatesListedAndChosen_data() {
    QTest::addColumn<int>("bendingKind");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("pick");    // the index made the chosen reel
    QTest::addColumn<int>("gridRow"); // its row in the grid
    QTest::addColumn<QString>("panel");
    // 150 m of 2000 kg/km: 300 kg of cable
    const QStringList all{"✔ φ1000 | 172m | 87.2% | 1000mm | 350kg", "φ1200 | 307m | 48.9% | 1200mm | 385kg",
                          "φ1400 | 441m | 34% | 1400mm | 425kg", "φ1600 | 726m | 20.7% | 1600mm | 300kg (皮重未知)"};
    QTest::newRow("every reel that holds it") << -1 << all << 2 << 1 << "选用线盘: φ1400 (441m) 毛重 425kg";
    QTest::newRow("the bending rule narrows them")
        << int(CableKind::SingleCoreUnarmoured)
        << QStringList{"✔ φ1400 | 441m | 34% | 1400mm | 425kg", "φ1600 | 726m | 20.7% | 1600mm | 300kg (皮重未知)"} << 1
        << 3 << "选用线盘: φ1600 (726m) 电缆重 300kg (皮重未知)";
    QTest::newRow("back to the first") << -1 << all << 0 << 4 << "选用线盘: φ1000 (172m) 毛重 350kg";
}

void TestCandidates::candidatesListedAndChosen() {
    QFETCH(int, bendingKind);
    QFETCH(QStringList, listed);
    QFETCH(int, pick);
    QFETCH(int, gridRow);
    QFETCH(QString, panel);
    CatalogueFixture fixture;
    AddFourReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    const QRect gridBefore = h.Grid().geometry();
    Select(h, QStringLiteral("150"), QStringLiteral("2000"), bendingKind);
    QVERIFY(h.notices.All().isEmpty());
    CandidatesDialog& dialog = OpenCandidates(h);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.isModal());
    QCOMPARE(h.Grid().geometry(), gridBefore); // the window's layout stays
    for (QString& row : listed)
        row = Local(row);
    QCOMPARE(Listed(dialog), listed);

    auto& table = Child<QTableWidget>(dialog, "tblCandidates");
    table.selectRow(pick);
    QTest::mouseClick(&Child<QPushButton>(dialog, "btnChoose"), Qt::LeftButton);
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(HighlightedRows(*h.window), QList<int>{gridRow});
    QCOMPARE(h.Grid().Row(), gridRow);
    QCOMPARE(FirstPanel(h), panel);
    QVERIFY(Listed(dialog).value(pick).startsWith(QStringLiteral("✔ ")));
    QCOMPARE(Listed(dialog).filter(QStringLiteral("✔")).size(), 1);
    QTemporaryDir dir;
    const QString sheet = h.PrintedText(dir.filePath(QStringLiteral("sheet.pdf")));
    QVERIFY2(sheet.contains(panel.left(panel.indexOf(u')') + 1)), qPrintable(sheet));
}

// The candidates stand on the choice: when it goes, they go with it.
void TestCandidates::candidatesGoWithTheChoice() {
    CatalogueFixture fixture;
    AddFourReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    Select(h, QStringLiteral("300"));
    CandidatesDialog& dialog = OpenCandidates(h);
    QCOMPARE(Listed(dialog).size(), 3);
    Child<QCheckBox>(*h.window, "chkKC").setChecked(true); // a choice made without the stock check no longer holds
    QCOMPARE(Listed(dialog), QStringList());
    QVERIFY(Child<QLabel>(dialog, "lbAbout").text().startsWith(QStringLiteral("尚未选盘")));
    QVERIFY(h.notices.All().isEmpty());
}

// The room to spare: the chosen reel holds the length and that much more;
// none, or 0, is the choice without it; anything but a percentage from 0 to
// 100 is refused with its notice, and nothing is chosen.
void TestCandidates::spare_data() {
    QTest::addColumn<QString>("spare");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QList<int>>("chosen"); // grid rows
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("notice");
    const QString refused = QStringLiteral("选盘余量录入错误！");
    QTest::newRow("none") << ""
                          << "307" << QList<int>{2} << "选用线盘: φ1200 (307m)"
                          << "";
    QTest::newRow("0") << "0"
                       << "307" << QList<int>{2} << "选用线盘: φ1200 (307m)"
                       << "";
    QTest::newRow("half a per cent") << "0.5"
                                     << "307" << QList<int>{1} << "选用线盘: φ1400 (441m) 余量0.5%"
                                     << "";
    QTest::newRow("10 %: 330 m") << "10"
                                 << "300" << QList<int>{1} << "选用线盘: φ1400 (441m) 余量10%"
                                 << "";
    QTest::newRow("100 %") << "100"
                           << "300" << QList<int>{3} << "选用线盘: φ1600 (726m) 余量100%"
                           << "";
    QTest::newRow("text") << "abc"
                          << "300" << QList<int>() << kSlogan << refused;
    QTest::newRow("below 0") << "-1"
                             << "300" << QList<int>() << kSlogan << refused;
    QTest::newRow("above 100") << "100.5"
                               << "300" << QList<int>() << kSlogan << refused;
}

void TestCandidates::spare() {
    QFETCH(QString, spare);
    QFETCH(QString, length);
    QFETCH(QList<int>, chosen);
    QFETCH(QString, panel);
    QFETCH(QString, notice);
    CatalogueFixture fixture;
    AddFourReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    Select(h, length, QString(), -1, false, spare);
    QCOMPARE(h.notices.Notices(), notice.isEmpty() ? QStringList() : QStringList{notice});
    QCOMPARE(HighlightedRows(*h.window), chosen);
    QCOMPARE(FirstPanel(h), Local(panel));
    if (!notice.isEmpty()) {
        auto& dialog = Child<CandidatesDialog>(*h.window, "frmCandidates");
        QVERIFY(dialog.isVisible()); // shown, its field at fault to be put right
        QCOMPARE(dialog.SpareField().text(), Local(spare));
    }
}

void TestCandidates::spareKeptForTheNextStart() {
    CatalogueFixture fixture;
    AddFourReels(fixture);
    {
        MainWindowHarness h(fixture);
        QVERIFY(h.Start());
        Select(h, QStringLiteral("300"), QString(), -1, false, QStringLiteral("10"));
        QCOMPARE(HighlightedRows(*h.window), QList<int>{1});
    }
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QCOMPARE(Child<CandidatesDialog>(*h.window, "frmCandidates").SpareField().text(), QStringLiteral("10"));
    QTest::mouseClick(&h.Button("btnCDSELECT"), Qt::LeftButton); // the length typed is not kept
    QCOMPARE(h.notices.Notices(), QStringList{QStringLiteral("请录入电缆长度！")});
}

// No reel holds the length: the notice as ever, and then the status panel
// says how it could be split; the sheet names it too. A selection that
// chooses replaces the note.
void TestCandidates::splitNote_data() {
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("cableWeight");
    QTest::addColumn<bool>("loadCheck");
    QTest::addColumn<int>("bendingKind");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("panel");
    QTest::newRow("halves") << "1000"
                            << "" << false << -1 << kNoReel << "可分2盘装载: φ1600 ×2（每盘500m）";
    QTest::newRow("thirds, a tenth up") << "2000"
                                        << "" << false << -1 << kNoReel << "可分3盘装载: φ1600 ×3（每盘666.7m）";
    QTest::newRow("the smallest reel that takes a half")
        << "800"
        << "" << false << -1 << kNoReel << "可分2盘装载: φ1400 ×2（每盘400m）";
    QTest::newRow("no reel passes the bending rule")
        << "1000"
        << "" << false << int(CableKind::SingleCoreArmoured) << kNoReel << kSlogan;
    // 300 m of 10000 kg/km is 3000 kg, more than any reel carries; halves are
    // 1500 kg, which φ1200 carries (φ1000 holds 150 m, but its rating is unknown)
    QTest::newRow("held whole, carried by none")
        << "300"
        << "10000" << true << -1 << "没有额定载重足够的电缆盘可以装载此电缆！\r请减少电缆长度或者增加新的线盘。"
        << "可分2盘装载: φ1200 ×2（每盘150m）";
}

void TestCandidates::splitNote() {
    QFETCH(QString, length);
    QFETCH(QString, cableWeight);
    QFETCH(bool, loadCheck);
    QFETCH(int, bendingKind);
    QFETCH(QString, notice);
    QFETCH(QString, panel);
    CatalogueFixture fixture;
    AddFourReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    Select(h, length, cableWeight, bendingKind, loadCheck);
    QCOMPARE(h.notices.Notices(), QStringList{notice});
    QCOMPARE(HighlightedRows(*h.window), QList<int>());
    QCOMPARE(FirstPanel(h), Local(panel));
    if (panel != kSlogan) {
        QTemporaryDir dir;
        const QString sheet = h.PrintedText(dir.filePath(QStringLiteral("sheet.pdf")));
        QVERIFY2(sheet.contains(panel.left(8)), qPrintable(sheet));
    }
    Select(h, QStringLiteral("300"));
    QCOMPARE(HighlightedRows(*h.window), QList<int>{2});
    QCOMPARE(h.window->findChild<StatusPanels*>(QStringLiteral("SB"))->Panels()[0].text,
             QStringLiteral("选用线盘: φ1200 (307m)"));
}

// A ticket's words from its values alone, as a drum schedule fills them in
// for a reel of several pieces: the weights of all the pieces, the checks
// passed or not, asked for or not, and a legend line for every sign used.
void TestCandidates::ticketWords_data() {
    QTest::addColumn<QList<double>>("pieces"); // m
    QTest::addColumn<double>("tare");          // -1: unknown
    QTest::addColumn<double>("rated");         // -1: unknown
    QTest::addColumn<double>("kgPerKm");       // -1: not given
    QTest::addColumn<int>("kind");             // -1: not known
    QTest::addColumn<QStringList>("facts");    // "caption=value" of some facts
    QTest::addColumn<QStringList>("checks");   // the checks' words, in order
    QTest::addColumn<QStringList>("legend");
    // φ1200: barrel 600 mm, 307 m nested; a 40 mm cable
    const int rule15 = int(CableKind::SingleCoreUnarmoured); // least barrel 600: fails
    const int rule12 = int(CableKind::MultiCoreUnarmoured);  // least barrel 480: passes
    QTest::newRow("all well") << QList<double>{120, 80.5} << 85.0 << 2000.0 << 2000.0 << rule12
                              << QStringList{"电缆总长=200.5m", "装满率=65.3%", "电缆重量=401kg", "毛重=486kg",
                                             "内胆直径=600mm"}
                              << QStringList{"合格 内胆直径600mm大于电缆直径的12倍(480mm)（选盘时已检查）",
                                             "合格 电缆重量不超过额定载重（选盘时未检查）"}
                              << QStringList();
    QTest::newRow("every sign") << QList<double>{200, 150} << -1.0 << 600.0 << 2000.0 << rule15
                                << QStringList{"电缆总长=350m", "装满率=114% ^", "毛重=700kg # !", "线盘皮重=皮重未知",
                                               "内胆直径=600mm *"}
                                << QStringList{"不合格 内胆直径600mm不大于电缆直径的15倍(600mm)（选盘时已检查）",
                                               "不合格 电缆重量超过额定载重（选盘时未检查）"}
                                << QStringList{"* 内胆直径不大于电缆直径的15倍(600mm)：弯曲半径不合格",
                                               "^ 电缆总长超过此线盘的装盘长度", "# 皮重未知：毛重只计电缆重量",
                                               "! 电缆重量超过额定载重"};
    QTest::newRow("a rating unknown") << QList<double>{300} << 85.0 << -1.0 << 1000.0 << rule12
                                      << QStringList{"毛重=385kg ?", "额定载重=额定载重未知"}
                                      << QStringList{"合格 内胆直径600mm大于电缆直径的12倍(480mm)（选盘时已检查）",
                                                     "无法检查 额定载重未知（选盘时未检查）"}
                                      << QStringList{"? 额定载重未知"};
    QTest::newRow("no cable weight: nothing weighed")
        << QList<double>{300} << 85.0 << 2000.0 << -1.0 << rule12 << QStringList{"电缆重量=—", "毛重=—"}
        << QStringList{"合格 内胆直径600mm大于电缆直径的12倍(480mm)（选盘时已检查）",
                       "未称重（未录入电缆单重）（选盘时未检查）"}
        << QStringList();
    // a plan's cable typed without its kind: no rule to pass or fail, no sign
    QTest::newRow("the kind unknown") << QList<double>{300} << 85.0 << 2000.0 << 1000.0 << -1
                                      << QStringList{"电缆类型=—", "内胆直径=600mm"}
                                      << QStringList{"无法检查 电缆类型未知（选盘时已检查）",
                                                     "合格 电缆重量不超过额定载重（选盘时未检查）"}
                                      << QStringList();
}

void TestCandidates::ticketWords() {
    QFETCH(QList<double>, pieces);
    QFETCH(double, tare);
    QFETCH(double, rated);
    QFETCH(double, kgPerKm);
    QFETCH(int, kind);
    QFETCH(QStringList, facts);
    QFETCH(QStringList, checks);
    QFETCH(QStringList, legend);
    ReelTicket ticket;
    ticket.reel = QStringLiteral("φ1200");
    ticket.dimensions = {1200, 600, 700, 50, 0.95};
    if (tare >= 0)
        ticket.tare = tare;
    if (rated >= 0)
        ticket.ratedLoad = rated;
    ticket.capacity = 307;
    ticket.cableDiameter = 40;
    if (kgPerKm >= 0)
        ticket.cableKgPerKm = kgPerKm;
    if (kind >= 0)
        ticket.kind = CableKind(kind);
    ticket.bendingChecked = true;
    for (int i = 0; i < pieces.size(); ++i)
        ticket.pieces.push_back({QStringLiteral("SO-%1").arg(i + 1), pieces[i]});
    const TicketText text = TicketTextOf(ticket, u'.');
    QStringList shown;
    for (const auto& [caption, value] : text.facts)
        shown << caption + u'=' + value;
    for (const QString& fact : facts)
        QVERIFY2(shown.contains(fact), qPrintable(fact + QStringLiteral(" not in ") + shown.join(u';')));
    QCOMPARE(text.pieces.size(), pieces.size());
    QCOMPARE(text.pieces.value(0).value(1), QStringLiteral("SO-1"));
    QStringList checked;
    for (const auto& check : text.checks)
        checked << check.second;
    QCOMPARE(checked, checks);
    QCOMPARE(text.legend, legend);
}

// The chosen reel's ticket from the grid's menu, on each page size: one
// page of that size, naming the reel, the cable, its length and weights,
// the checks, and what each sign on it means.
void TestCandidates::ticketPrinted_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("length");
    QTest::addColumn<int>("bendingKind"); // checked; -1: the 20× rule, not checked
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("A4, every check passed")
        << 0 << "300" << int(CableKind::MultiCoreUnarmoured)
        << QStringList{"线盘标签", "φ1200", "300m", "600kg", "685kg", "2000kg", "（选盘时已检查）", "电缆总长"}
        << QStringList{"标记说明"};
    QTest::newRow("100×150 mm, the tare unknown")
        << 1 << "700" << int(CableKind::MultiCoreUnarmoured)
        << QStringList{"φ1600", "700m", "1400kg #", "皮重未知：毛重只计电缆重量", "标记说明"} << QStringList{"* "};
    QTest::newRow("100×100 mm, a bending rule not checked")
        << 2 << "300" << -1 << QStringList{"φ1200", "600mm *", "弯曲半径不合格", "（选盘时未检查）", "标记说明"}
        << QStringList{"#"};
}

void TestCandidates::ticketPrinted() {
    QFETCH(int, page);
    QFETCH(QString, length);
    QFETCH(int, bendingKind);
    QFETCH(QStringList, words);
    QFETCH(QStringList, absent);
    for (const char* tool : {"pdftotext", "pdfinfo"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP("pdftotext and pdfinfo (Debian package poppler-utils) are needed to read the PDF; not installed");
    }
    CatalogueFixture fixture;
    AddFourReels(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    Select(h, length, QStringLiteral("2000"), bendingKind, true);
    if (bendingKind < 0) { // the 20× rule shown but not checked
        auto& kind = Child<QComboBox>(*h.window, "cbLX");
        QCOMPARE(kind.currentIndex(), kind.findText(CableKindCaption(CableKind::SingleCoreArmoured)));
    }
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(HighlightedRows(*h.window).size(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ticket.pdf"));
    PrintTicket(h, page, pdf);
    QVERIFY(h.notices.All().isEmpty());
    QVERIFY(QFile::exists(pdf));
    const QString info = ToolOutput(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    const double pointsPerMm = 72 / 25.4;
    QVERIFY(qAbs(size.captured(1).toDouble() - kTicketPages[page].widthMm * pointsPerMm) < 1);
    QVERIFY(qAbs(size.captured(2).toDouble() - kTicketPages[page].heightMm * pointsPerMm) < 1);
    const QString text = ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const QString& word : words)
        QVERIFY2(text.contains(Local(word)), qPrintable(word + QStringLiteral(" not in:\n") + text));
    for (const QString& word : absent)
        QVERIFY2(!text.contains(word), qPrintable(word + QStringLiteral(" in:\n") + text));
}

QTEST_MAIN(TestCandidates)
#include "tst_candidates.moc"
