// The reels on hand through the real window: the stock in the editor and in
// the grid's last column, taken along by the clipboard, the CSV file and the
// printed sheet; the selection that keeps to the reels on hand, with its own
// notice when that is why none was chosen; and the check remembered. A
// catalogue file made before the stock came: tst_weight's olderCatalogueFile.

#include "CatalogueFixture.h"
#include "DesktopDialogs.h"
#include "EditorDriver.h"
#include "KeptValues.h"
#include "MainWindowHarness.h"
#include "ModalDriver.h"
#include "StatusPanels.h"
#include "TestCleanup.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

constexpr int kStockColumn = 13;

// For a 40 mm cable, nested: φ1000 172 m, φ1200 307 m, φ1400 441 m.
ReelRecord Phi1000(std::optional<double> stock) {
    return KeptValues(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95, {}, {}, stock);
}
ReelRecord Phi1200(std::optional<double> stock) {
    return KeptValues(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95, {}, {}, stock);
}
ReelRecord Phi1400(std::optional<double> stock) {
    return KeptValues(QStringLiteral("φ1400"), 1400, 710, 750, 60, 0.95, {}, {}, stock);
}

// What the first status panel shows.
QString FirstPanel(MainWindowHarness& h) {
    return h.window->findChild<StatusPanels*>(QStringLiteral("SB"))->ShownText(0);
}

QCheckBox& StockCheck(MainWindowHarness& h) {
    return *h.window->findChild<QCheckBox*>(QStringLiteral("chkKC"));
}

} // namespace

class TestStock : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (const QString why = CatalogueFixture::ServerUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void cleanup() {
        DesktopDialogs::SetSaveFileChooser({});
        DesktopDialogs::SetPrintPreview({});
        NOTHING_LEFT_OVER();
    }
    void editorKeepsTheStock_data();
    void editorKeepsTheStock();
    void stockTakenAway();
    void selectionKeepsToReelsOnHand_data();
    void selectionKeepsToReelsOnHand();
    void checkIsRememberedAndClearsTheChoice();
};

// The stock is optional: empty is stored as not counted; anything else must
// be a whole number, not negative, that the catalogue keeps exactly.
void TestStock::editorKeepsTheStock_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored"); // invalid: refused
    QTest::addColumn<QString>("shown");   // in the grid
    QTest::newRow("a count") << " 12 " << QVariant(12.0) << "12";
    QTest::newRow("left empty: not counted") << "" << QVariant(QMetaType(QMetaType::Double)) << "";
    QTest::newRow("none on hand") << "0" << QVariant(0.0) << "0";
    QTest::newRow("an exponent that is whole") << "1e3" << QVariant(1000.0) << "1000";
    QTest::newRow("the largest count kept exactly")
        << "9007199254740991" << QVariant(9007199254740991.0) << "9.00719925474099E15";
    QTest::newRow("negative") << "-1" << QVariant() << "";
    QTest::newRow("a fraction") << "2.5" << QVariant() << "";
    QTest::newRow("with a unit") << "3个" << QVariant() << "";
    QTest::newRow("beyond what is kept exactly") << "9007199254740993" << QVariant() << "";
    QTest::newRow("beyond the double range") << "1e400" << QVariant() << "";
}

void TestStock::editorKeepsTheStock() {
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QString focused;
    ModalDriver add([&](QDialog& dialog) {
        EditorDriver::Paste(dialog, {"φ1200", "1200", "600", "700", "50", "0.95"});
        EditorDriver::FieldOf(dialog, "edKC").setText(typed);
        QTest::mouseClick(&EditorDriver::ButtonOf(dialog, "Button1"), Qt::LeftButton);
        // the dialog's own focus child: the application's depends on which
        // window the platform made active, which a busy machine may delay
        focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
        if (dialog.isVisible())
            QTest::mouseClick(&EditorDriver::ButtonOf(dialog, "Button2"), Qt::LeftButton);
    });
    QTest::mouseClick(h.window->findChild<QToolButton*>(QStringLiteral("btnnewpan")), Qt::LeftButton);
    QVERIFY(add.Ran());
    if (!stored.isValid()) {
        QCOMPARE(h.notices.Notices(), QStringList{QStringLiteral("库存录入错误！")});
        QCOMPARE(focused, QStringLiteral("edKC"));
        QCOMPARE(fixture.ReelCount(), 0);
        return;
    }
    QVERIFY(h.notices.All().isEmpty());
    const QVariant kept = fixture.ReadReel(fixture.Keys().first()).value("FKC");
    QCOMPARE(kept.isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(kept.toDouble(), stored.toDouble());
    QCOMPARE(h.Grid().Cell(kStockColumn, 1), shown);
    QCOMPARE(h.Grid().Cell(kStockColumn, 0), QStringLiteral("库存"));

    // and the editor reads it back
    QString read;
    ModalDriver edit([&](QDialog& dialog) {
        read = EditorDriver::FieldOf(dialog, "edKC").text();
        QTest::mouseClick(&EditorDriver::ButtonOf(dialog, "Button2"), Qt::LeftButton);
    });
    h.Grid().SetCurrentCell(2, 1);
    h.window->AdvGridDblClick();
    QVERIFY(edit.Ran());
    QCOMPARE(read, shown);
}

// The clipboard, the CSV file and the printed sheet carry the stock as the
// grid shows it.
void TestStock::stockTakenAway() {
    CatalogueFixture fixture;
    fixture.AddReel(Phi1200(7));
    fixture.AddReel(Phi1400({}));
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    h.ShowActive();
    h.Grid().setFocus();
    QTest::keyClick(h.Grid().viewport(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(h.Grid().viewport(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("φ1200\t1200mm\t600mm\t700mm\t50mm\t0.95\t6\t16\t277m\t307m\t\t7\n"
                            "φ1400\t1400mm\t710mm\t750mm\t60mm\t0.95\t7\t17\t396m\t441m\t\t"));

    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("stock.csv"));
    DesktopDialogs::SetSaveFileChooser([&](QWidget*, const QString&, const QString&, const QString&) { return path; });
    h.window->ExportCsv();
    QVERIFY(h.notices.All().isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QVERIFY2(lines.value(0).trimmed().endsWith(QByteArray("满盘重量[kg],库存")), lines.value(0).constData());
    QVERIFY2(lines.value(1).trimmed().endsWith(",307,,7"), lines.value(1).constData());
    QVERIFY2(lines.value(2).trimmed().endsWith(",441,,"), lines.value(2).constData());

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (Debian package poppler-utils) is needed to read the PDF; not installed");
    const QString pdf = out.filePath(QStringLiteral("stock.pdf"));
    DesktopDialogs::SetPrintPreview([&](QWidget*, QPrinter& printer, const DesktopDialogs::PagePainter& paint) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint(printer);
        return true;
    });
    h.window->PrintGrid();
    QVERIFY(h.notices.All().isEmpty());
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(60000));
    const QStringList text = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\n');
    auto lineWith = [&](const QString& words) {
        for (const QString& line : text) {
            if (line.contains(words))
                return line.trimmed();
        }
        return QString();
    };
    QVERIFY2(lineWith(QStringLiteral("线盘规格")).endsWith(QStringLiteral("库存")), qPrintable(text.join(u'\n')));
    QVERIFY2(lineWith(QStringLiteral("φ1200")).contains(QRegularExpression(QStringLiteral("307m +7$"))),
             qPrintable(text.join(u'\n')));
    QVERIFY2(lineWith(QStringLiteral("φ1400")).endsWith(QStringLiteral("441m")), qPrintable(text.join(u'\n')));
}

// With 选盘时只选有库存的线盘 ticked the selection takes the smallest reel on
// hand that holds the cable; a reel not counted passes only without it.
void TestStock::selectionKeepsToReelsOnHand_data() {
    QTest::addColumn<QList<int>>("stocks"); // φ1000, φ1200, φ1400; -1: not counted
    QTest::addColumn<QString>("length");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("chosen"); // the first status panel, or the notice
    const QString noStock =
        QStringLiteral("能装下此电缆的线盘都没有库存！\r请在线盘参数中录入库存，或者取消“选盘时只选有库存的线盘”。");
    QTest::newRow("unticked: the smallest that holds it")
        << QList<int>{3, 0, 2} << "300" << false << QStringLiteral("选用线盘: φ1200 (307m)");
    QTest::newRow("ticked: none of φ1200 on hand")
        << QList<int>{3, 0, 2} << "300" << true << QStringLiteral("选用线盘: φ1400 (441m)");
    QTest::newRow("ticked: one on hand") << QList<int>{3, 1, 2} << "300" << true
                                         << QStringLiteral("选用线盘: φ1200 (307m)");
    QTest::newRow("ticked: the only reels that hold it not on hand")
        << QList<int>{3, 0, -1} << "300" << true << noStock;
    QTest::newRow("unticked: not counted passes")
        << QList<int>{3, 0, -1} << "400" << false << QStringLiteral("选用线盘: φ1400 (441m)");
    QTest::newRow("ticked, but nothing holds the length at all")
        << QList<int>{3, 0, 2} << "500" << true
        << QStringLiteral("没有找到合适的电缆盘装载此电缆！\r请更新线盘参数或者增加新的线盘。");
}

void TestStock::selectionKeepsToReelsOnHand() {
    QFETCH(QList<int>, stocks);
    QFETCH(QString, length);
    QFETCH(bool, checked);
    QFETCH(QString, chosen);
    auto stock = [&](int i) { return stocks[i] < 0 ? std::optional<double>() : std::optional<double>(stocks[i]); };
    CatalogueFixture fixture;
    fixture.AddReel(Phi1000(stock(0)));
    fixture.AddReel(Phi1200(stock(1)));
    fixture.AddReel(Phi1400(stock(2)));
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edCD").setText(length);
    StockCheck(h).setChecked(checked);
    QTest::mouseClick(&h.Button("btnCDSELECT"), Qt::LeftButton);
    if (chosen.startsWith(QStringLiteral("选用线盘"))) {
        QVERIFY(h.notices.All().isEmpty());
        QCOMPARE(FirstPanel(h), chosen);
    } else {
        QCOMPARE(h.notices.Notices(), QStringList{chosen});
        QVERIFY(HighlightedRows(*h.window).isEmpty());
    }
}

// The check is kept for the user like the others, off until ticked; a
// choice made with it or without it goes when it is switched.
void TestStock::checkIsRememberedAndClearsTheChoice() {
    CatalogueFixture fixture;
    fixture.AddReel(Phi1200(0));
    fixture.AddReel(Phi1400(2));
    {
        MainWindowHarness h(fixture);
        QVERIFY(h.Start());
        QVERIFY(!StockCheck(h).isChecked());
        QVERIFY(StockCheck(h).isEnabled());
        h.Field("edWJ").setText(QStringLiteral("40"));
        h.Field("edCD").setText(QStringLiteral("300"));
        QTest::mouseClick(&h.Button("btnCDSELECT"), Qt::LeftButton);
        QCOMPARE(HighlightedRows(*h.window), QList<int>{1});
        StockCheck(h).setChecked(true);
        QVERIFY(HighlightedRows(*h.window).isEmpty());
        QVERIFY(!FirstPanel(h).startsWith(QStringLiteral("选用线盘")));
        QTest::mouseClick(&h.Button("btnCDSELECT"), Qt::LeftButton);
        QCOMPARE(HighlightedRows(*h.window), QList<int>{2});
        h.window->close();
    }
    MainWindowHarness again(fixture);
    QVERIFY(again.Start());
    QVERIFY(StockCheck(again).isChecked());
    QVERIFY(again.notices.All().isEmpty());
}

QTEST_MAIN(TestStock)
#include "tst_stock.moc"
