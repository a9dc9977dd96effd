// A plant's reel list taken from a spreadsheet's CSV file: the same reels
// whatever the spreadsheet saved it as, every value checked as the editor
// checks it with a clear reason, all or nothing, names the catalogue has
// already updated or skipped; and through the window, from the grid's menu.

#include "CatalogueFixture.h"
#include "DesktopDialogs.h"
#include "KeptValues.h"
#include "MainWindowHarness.h"
#include "ReelImport.h"
#include "ServerSettings.h"
#include "SpreadsheetCsv.h"
#include "TestCleanup.h"
#include "uniData.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The columns as the window asks for them, written out here.
QList<ReelSheetColumn> Columns() {
    const QStringList mm{"mm", "毫米"};
    const QStringList kg{"kg", "公斤", "千克"};
    return {
        {ReelField::Name, {"线盘规格", "规格", "线盘名称", "名称"}, {}},
        {ReelField::Flange, {"线盘直径", "盘径", "侧板直径", "外径"}, mm},
        {ReelField::Barrel, {"内胆直径", "筒径", "内径", "筒体直径"}, mm},
        {ReelField::Width, {"内胆宽度", "内宽", "筒宽", "宽度"}, mm},
        {ReelField::Margin, {"装盘余量", "余量"}, mm},
        {ReelField::Coefficient, {"宽度系数", "系数"}, {}},
        {ReelField::Tare, {"线盘皮重", "皮重", "自重"}, kg},
        {ReelField::RatedLoad, {"额定载重", "载重", "承重"}, kg},
        {ReelField::Stock, {"库存", "库存数量", "数量"}, {}},
    };
}

// Every reel of the catalogue, by key, as "name|FWJ|FNJ|FKD|FYL|FXS|FPZ|FZZ|FKC".
QStringList Catalogue(CatalogueFixture& fixture) {
    QStringList reels;
    for (qint64 key : fixture.Keys()) {
        const QVariantMap row = fixture.ReadReel(key);
        QStringList values{row.value("FName").toString()};
        for (const char* column : {"FWJ", "FNJ", "FKD", "FYL", "FXS", "FPZ", "FZZ", "FKC"}) {
            const QVariant value = row.value(QLatin1String(column));
            values << (value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 15));
        }
        reels << values.join(u'|');
    }
    return reels;
}

const QStringList kThreeReels{"φ1200, 钢盘|1200|600|700|50|0.95|85|1300|3", "φ1400;木|1400|710|750|60|0.9|||0",
                              "φ1600 \"大\"|1600|800|900|60|0.95|160|2400|"};

const QString kHeader =
    QStringLiteral("线盘规格,线盘直径,内胆直径,内胆宽度,装盘余量,宽度系数,线盘皮重,额定载重,库存\n");
const QString kCommaList = kHeader + QStringLiteral("\"φ1200, 钢盘\",1200,600,700,50,0.95,85,1300,3\n"
                                                    "φ1400;木,1400,710,750,60,0.9,,,0\n"
                                                    "\"φ1600 \"\"大\"\"\",1600,800,900,60,0.95,160,2400,\n");

QByteArray Gb18030(const QString& text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// One reel list of many rows, every row good but the one given (0: none),
// whose barrel is as wide as its flange.
QByteArray LongList(int rows, int badRow) {
    QString text = kHeader;
    for (int i = 1; i <= rows; ++i)
        text += QStringLiteral("R%1,1200,%2,700,50,0.95,,,%3\n")
                    .arg(i, 4, 10, QChar(u'0'))
                    .arg(i == badRow ? 1200 : 600)
                    .arg(i % 7);
    return text.toUtf8();
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (const QString why = CatalogueFixture::ServerUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void cleanup() {
        DesktopDialogs::SetOpenFileChooser({});
        DesktopDialogs::SetSaveFileChooser({});
        NOTHING_LEFT_OVER();
    }
    void sameReelsEveryWay_data();
    void sameReelsEveryWay();
    void refusedWithItsReason_data();
    void refusedWithItsReason();
    void oneBadRowAmongAThousand();
    void knownNamesUpdatedOrSkipped_data();
    void knownNamesUpdatedOrSkipped();
    void storingFailsStoresNothing();
    void throughTheGridMenu();
    void refusedThroughTheGridMenu();
    void gridsOwnCsvReadsBack();
};

// Saved every way a spreadsheet saves it, the list gives the same reels.
void TestImport::sameReelsEveryWay_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("UTF-8, comma") << kCommaList.toUtf8();
    QTest::newRow("UTF-8 with BOM, CR LF")
        << QByteArray("\xEF\xBB\xBF") + QString(kCommaList).replace(u'\n', QStringLiteral("\r\n")).toUtf8();
    QTest::newRow("GB18030") << Gb18030(kCommaList);
    QTest::newRow("semicolon, decimal comma, units")
        << QStringLiteral("线盘规格;线盘直径(mm);内胆直径（mm）;内胆宽度 "
                          "mm;装盘余量/毫米;宽度系数;线盘皮重(kg);额定载重[公斤];库存(盘)\n"
                          "φ1200, 钢盘;1200;600;700;50;0,95;85;1300;3\n"
                          "\"φ1400;木\";1400;710;750;60;0,9;;;0\n"
                          "\"φ1600 \"\"大\"\"\";1600;800;900;60;0,95;160;2400;\n")
               .toUtf8();
    QTest::newRow("tab, other names in another order, GB18030")
        << Gb18030(QStringLiteral("库存\t规格\t盘径\t筒径\t内宽\t余量\t系数\t皮重\t载重\t序号\n"
                                  "3\tφ1200, 钢盘\t1200\t600\t700\t50\t0.95\t85\t1300\t1\n"
                                  "0\tφ1400;木\t1400\t710\t750\t60\t0.9\t\t\t2\n"
                                  "\t\"φ1600 \"\"大\"\"\"\t1600\t800\t900\t60\t0.95\t160\t2400\t3\n"));
    QTest::newRow("comma, decimal comma quoted, blanks around")
        << (kHeader + QStringLiteral("\"φ1200, 钢盘\", 1200 ,600,700,50,\"0,95\",85,1300,3\n"
                                     "\n"
                                     " φ1400;木 ,1400,710,750,60,\"0,9\",,,0\n"
                                     "\"φ1600 \"\"大\"\"\",1600,800,900,60,0.95,160,2400,,,\n"))
               .toUtf8();
}

void TestImport::sameReelsEveryWay() {
    QFETCH(QByteArray, bytes);
    CatalogueFixture fixture;
    TfrmData data;
    fixture.Open(data);
    ReelImport import(data.Store(), Columns());
    QVERIFY2(import.Read(bytes), qPrintable(SheetProblemsText(import.Problems())));
    QCOMPARE(import.NewCount(), 3);
    QVERIFY(import.KnownNames().isEmpty());
    const ReelImport::Outcome outcome = import.Store(false);
    QCOMPARE(outcome.added, 3);
    QCOMPARE(outcome.updated + outcome.skipped + outcome.gone, 0);
    QCOMPARE(Catalogue(fixture), kThreeReels);
}

// Every column refuses what the editor refuses, naming the row and why;
// nothing is stored.
void TestImport::refusedWithItsReason_data() {
    QTest::addColumn<QString>("rows"); // below the header and a good first row (row 2)
    QTest::addColumn<QString>("problems");
    QTest::newRow("letters") << "B,abc,710,750,60,0.9,,,"
                             << "第3行：线盘直径“abc”不是数字。";
    QTest::newRow("a unit in the cell") << "B,1400mm,710,750,60,0.9,,,"
                                        << "第3行：线盘直径“1400mm”不是数字。";
    QTest::newRow("a negative barrel") << "B,1400,-710,750,60,0.9,,,"
                                       << "第3行：内胆直径“-710”不能小于 0。";
    QTest::newRow("a zero flange") << "B,0,710,750,60,0.9,,,"
                                   << "第3行：线盘直径“0”必须大于 0。";
    QTest::newRow("a zero width") << "B,1400,710,0,60,0.9,,,"
                                  << "第3行：内胆宽度“0”必须大于 0。";
    QTest::newRow("a huge width") << "B,1400,710,1e400,60,0.9,,,"
                                  << "第3行：内胆宽度“1e400”太大。";
    QTest::newRow("beyond any number") << "B,1400,710,1e5000,60,0.9,,,"
                                       << "第3行：内胆宽度“1e5000”不是数字。";
    QTest::newRow("no name") << " ,1400,710,750,60,0.9,,,"
                             << "第3行：线盘规格为空。";
    QTest::newRow("no margin") << "B,1400,710,750,,0.9,,,"
                               << "第3行：装盘余量为空。";
    QTest::newRow("a barrel as large as the flange") << "B,1400,1400,750,60,0.9,,,"
                                                     << "第3行：内胆直径“1400”必须小于线盘直径 1400。";
    // (1400 - 710) / 2 = 345 mm between barrel and flange rim
    QTest::newRow("a margin that leaves no room")
        << "B,1400,710,750,345,0.9,,,"
        << "第3行：装盘余量“345”太大：必须小于（线盘直径 − 内胆直径）÷ 2 = 345。";
    QTest::newRow("a coefficient above one") << "B,1400,710,750,60,1.5,,,"
                                             << "第3行：宽度系数“1.5”必须大于 0 且不大于 1。";
    QTest::newRow("a negative tare") << "B,1400,710,750,60,0.9,-1,,"
                                     << "第3行：线盘皮重“-1”不能小于 0。";
    QTest::newRow("a rated load that is no number") << "B,1400,710,750,60,0.9,,1.3t,"
                                                    << "第3行：额定载重“1.3t”不是数字。";
    QTest::newRow("a stock with a fraction") << "B,1400,710,750,60,0.9,,,2.5"
                                             << "第3行：库存“2.5”不是整数。";
    QTest::newRow("a negative stock") << "B,1400,710,750,60,0.9,,,-2"
                                      << "第3行：库存“-2”不能小于 0。";
    QTest::newRow("a thousands separator or a decimal comma")
        << "B,\"1,400\",710,750,60,0.9,,,"
        << "第3行：线盘直径“1,400”中的逗号可能是小数点，也可能是千位分隔符：请写成 1400 或 1.4。";
    QTest::newRow("thousands and a point") << "B,\"1,400.5\",710,750,60,0.9,,,"
                                           << "第3行：线盘直径“1,400.5”不是数字：数字中不能有千位分隔符。";
    QTest::newRow("a decimal comma not quoted")
        << "B,1400,710,750,60,0,9,,,3"
        << "第3行：这一行有 10 个单元格，而表头只有 9 列：用逗号分隔的文件中，含逗号的内容（如小数逗号 "
           "12,5）要放在引号里。";
    QTest::newRow("a long text cut short")
        << "B,1400,710,750,60,0.9,,," + QString(60, u'x') << "第3行：库存“" + QString(40, u'x') + "…”不是数字。";
    QTest::newRow("a name twice, in another case") << "a ,1400,710,750,60,0.9,,,"
                                                   << "第3行：线盘规格“a”与第2行重复。";
    QTest::newRow("the first fault of a row, and of every row")
        << "B,x,-1,0,,5,,,\nC,1400,710,750,60,0.9,,,0.5\n\nD,,,,,,,,"
        << "第3行：线盘直径“x”不是数字。\n第4行：库存“0.5”不是整数。\n第6行：线盘直径为空。";
}

void TestImport::refusedWithItsReason() {
    QFETCH(QString, rows);
    QFETCH(QString, problems);
    CatalogueFixture fixture;
    fixture.AddReel(KeptValues(QStringLiteral("C0"), 1000, 500, 600, 50, 0.95));
    const QStringList before = Catalogue(fixture);
    TfrmData data;
    fixture.Open(data);
    ReelImport import(data.Store(), Columns());
    QVERIFY(!import.Read((kHeader + QStringLiteral("A,1200,600,700,50,0.95,,,\n") + rows).toUtf8()));
    QCOMPARE(SheetProblemsText(import.Problems()), problems);
    QCOMPARE(Catalogue(fixture), before);
}

// One bad row among a thousand: nothing is stored, and the problem names
// its row; a thousand good rows are stored at once.
void TestImport::oneBadRowAmongAThousand() {
    CatalogueFixture fixture;
    fixture.AddReel(KeptValues(QStringLiteral("C0"), 1000, 500, 600, 50, 0.95));
    const QStringList before = Catalogue(fixture);
    TfrmData data;
    fixture.Open(data);
    QStringList statements;
    data.Store().SetTrace([&](const QString& statement) { statements << statement; });
    {
        ReelImport import(data.Store(), Columns());
        QVERIFY(!import.Read(LongList(1000, 617)));
        // the header is row 1, so reel 617 is on row 618
        QCOMPARE(import.Problems(),
                 (QList<SheetProblem>{{618, QStringLiteral("内胆直径“1200”必须小于线盘直径 1200。")}}));
        QCOMPARE(Catalogue(fixture), before);
        QVERIFY2(statements.isEmpty(), qPrintable(statements.join(u'\n'))); // not even a look at the catalogue
    }
    ReelImport import(data.Store(), Columns());
    QVERIFY(import.Read(LongList(1000, 0)));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(import.Store(true).added, 1000);
    qInfo("1,000 reels stored in %lld ms", static_cast<long long>(clock.elapsed()));
    const QStringList after = Catalogue(fixture);
    QCOMPARE(after.size(), 1001);
    QCOMPARE(after[617], QStringLiteral("R0617|1200|600|700|50|0.95|||1"));
    // in one transaction: one begin and one commit for them all
    QCOMPARE(statements.count(QStringLiteral("begin")), 1);
    QCOMPARE(statements.count(QStringLiteral("commit")), 1);
}

// A reel whose name the catalogue has already (trimmed, in any case) is
// updated with the file's values, those of columns the file lacks kept, or
// left as it is; the others are added either way.
void TestImport::knownNamesUpdatedOrSkipped_data() {
    QTest::addColumn<bool>("update");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("update") << true
                            << QStringList{"φ1200|1250|600|700|50|0.9|85|1300|0", "C0|1000|500|600|50|0.95|||",
                                           "φ1200|1250|600|700|50|0.9|60||0", "φ1400|1400|710|750|60|0.95|||2"};
    QTest::newRow("skip") << false
                          << QStringList{"φ1200|1200|600|700|50|0.95|85|1300|3", "C0|1000|500|600|50|0.95|||",
                                         "φ1200|1200|600|700|50|0.95|60||", "φ1400|1400|710|750|60|0.95|||2"};
}

void TestImport::knownNamesUpdatedOrSkipped() {
    QFETCH(bool, update);
    QFETCH(QStringList, after);
    CatalogueFixture fixture;
    // the catalogue holds φ1200 twice: both are the file's reel
    fixture.AddReel(KeptValues(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95, 85, 1300, 3));
    fixture.AddReel(KeptValues(QStringLiteral("C0"), 1000, 500, 600, 50, 0.95));
    fixture.AddReel(KeptValues(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95, 60));
    TfrmData data;
    fixture.Open(data);
    ReelImport import(data.Store(), Columns());
    // no columns for the tare and the rated load
    QVERIFY(import.Read(QStringLiteral("线盘规格,线盘直径,内胆直径,内胆宽度,装盘余量,宽度系数,库存\n"
                                       " Φ1200 ,1250,600,700,50,0.9,0\n"
                                       "φ1400,1400,710,750,60,0.95,2\n")
                            .toUtf8()));
    QCOMPARE(import.KnownNames(), QStringList{"Φ1200"});
    QCOMPARE(import.NewCount(), 1);
    const ReelImport::Outcome outcome = import.Store(update);
    QCOMPARE(outcome.added, 1);
    QCOMPARE(outcome.updated, update ? 2 : 0);
    QCOMPARE(outcome.skipped, update ? 0 : 1);
    QCOMPARE(outcome.gone, 0);
    // the name as the catalogue had it, a changed one as the file writes it
    if (update) {
        after[0].replace(0, 5, QStringLiteral("Φ1200"));
        after[2].replace(0, 5, QStringLiteral("Φ1200"));
    }
    QCOMPARE(Catalogue(fixture), after);
}

// A store that fails in the middle of the import leaves nothing of it: not
// the reels added before, nor the one updated.
void TestImport::storingFailsStoresNothing() {
    CatalogueFixture fixture;
    fixture.AddReel(KeptValues(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95));
    if (CatalogueFixture::OnServer()) {
        fixture.Exec(QStringLiteral("create function t_boom() returns trigger language plpgsql as $$ begin "
                                    "if new.FName = 'boom' then raise exception 'boom refused'; end if; "
                                    "return new; end $$"));
        fixture.Exec(QStringLiteral("create trigger t_boom before insert on t_ravlen for each row execute "
                                    "function t_boom()"));
    } else {
        fixture.Exec(QStringLiteral("create trigger t_boom before insert on t_ravlen when new.FName = 'boom' "
                                    "begin select raise(abort, 'boom refused'); end"));
    }
    const QStringList before = Catalogue(fixture);
    TfrmData data;
    fixture.Open(data);
    ReelImport import(data.Store(), Columns());
    QVERIFY(import.Read((kHeader + QStringLiteral("a,1000,500,600,50,0.95,,,\n"
                                                  "φ1200,1250,600,700,50,0.95,,,\n"
                                                  "boom,1000,500,600,50,0.95,,,\n"))
                            .toUtf8()));
    QString error;
    try {
        import.Store(true);
    } catch (const ActionError& failed) {
        error = failed.text();
    }
    QVERIFY2(error.contains(QStringLiteral("boom refused")), qPrintable(error));
    QCOMPARE(Catalogue(fixture), before);
    // and the catalogue takes the next change
    data.Store().InsertReel(KeptValues(QStringLiteral("b"), 1000, 500, 600, 50, 0.95));
    QCOMPARE(Catalogue(fixture).size(), 2);
}

// From the grid's menu: the file chosen, the names the catalogue has asked
// about, the plan agreed to, the reels stored and shown, and what was done.
void TestImport::throughTheGridMenu() {
    CatalogueFixture fixture;
    fixture.AddReel(KeptValues(QStringLiteral("φ1400;木"), 1400, 700, 750, 60, 0.95, {}, {}, 5));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("线盘.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Gb18030(kCommaList));
    file.close();
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    DesktopDialogs::SetOpenFileChooser([&](QWidget*, const QString&, const QString&, const QString&) { return path; });
    h.notices.SetNextAnswer(true); // update φ1400;木
    h.notices.SetNextAnswer(true); // import
    QAction* import = h.window->findChild<QAction*>(QStringLiteral("actImportReels"));
    QVERIFY(import);
    QCOMPARE(import->text(), QStringLiteral("从CSV导入线盘…"));
    import->trigger();
    QCOMPARE(
        h.notices.Questions(),
        (QStringList{
            "线盘目录中已有 1 个同名线盘：φ1400;木。\r是否用文件中的数据更新这些线盘？选“否”则跳过它们，保持原样。",
            "从文件【线盘.csv】新增 2 个线盘，更新 1 个。\r是否导入？"}));
    QCOMPARE(h.notices.Notices(), QStringList{"已从文件【线盘.csv】新增 2 个线盘，更新 1 个。"});
    QCOMPARE(Catalogue(fixture), (QStringList{kThreeReels[1], kThreeReels[0], kThreeReels[2]}));
    QCOMPARE(h.Grid().RowCount(), 4);
    QCOMPARE(h.RowTexts(1).mid(2, 6), (QStringList{"φ1400;木", "1400mm", "710mm", "750mm", "60mm", "0.9"}));
    QCOMPARE(h.Grid().Cell(13, 1), QStringLiteral("0"));
    QCOMPARE(h.Grid().Cell(13, 2), QStringLiteral("3"));

    // the same file again, the names skipped this time, and then not agreed to
    h.notices.SetNextAnswer(false);
    h.notices.SetNextAnswer(false);
    import->trigger();
    QCOMPARE(h.notices.Questions().last(),
             QStringLiteral("从文件【线盘.csv】新增 0 个线盘，跳过 3 个同名线盘。\r是否导入？"));
    h.notices.Clear();
    QCOMPARE(Catalogue(fixture).size(), 3);
}

// A file with faults is refused whole: the notice lists the first ten rows
// at fault and how many more there are.
void TestImport::refusedThroughTheGridMenu() {
    CatalogueFixture fixture;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bad.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QString text = kHeader;
    for (int i = 1; i <= 24; ++i)
        text += QStringLiteral("R%1,1200,600,700,50,%2,,,\n")
                    .arg(i)
                    .arg(i % 2 ? QStringLiteral("0.95") : QStringLiteral("x"));
    file.write(text.toUtf8());
    file.close();
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    DesktopDialogs::SetOpenFileChooser([&](QWidget*, const QString&, const QString&, const QString&) { return path; });
    h.window->ImportReels();
    QStringList lines{"文件【bad.csv】有错误，没有导入任何线盘！"};
    for (int i = 2; i <= 20; i += 2)
        lines << QStringLiteral("第%1行：宽度系数“x”不是数字。").arg(i + 1);
    lines << QStringLiteral("……另有 2 处错误。");
    QCOMPARE(h.notices.Notices(), QStringList{lines.join(u'\r')});
    QCOMPARE(fixture.ReelCount(), 0);
    h.notices.Clear();
    // cancelled: nothing at all
    DesktopDialogs::SetOpenFileChooser(
        [](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
    h.window->ImportReels();
    QVERIFY(h.notices.All().isEmpty());
}

// The grid's own CSV file (units in brackets, the figures' columns beside)
// reads back as the same reels into an empty catalogue.
void TestImport::gridsOwnCsvReadsBack() {
    CatalogueFixture from;
    from.AddReel(KeptValues(QStringLiteral("=φ1200"), 1200, 600, 700, 50, 0.95, {}, {}, 4));
    from.AddReel(KeptValues(QStringLiteral("φ1400, 木"), 1400, 710, 750, 60, 0.9));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("grid.csv"));
    {
        MainWindowHarness h(from);
        QVERIFY(h.Start());
        h.Field("edWJ").setText(QStringLiteral("40"));
        h.window->btnCALCClick();
        DesktopDialogs::SetSaveFileChooser(
            [&](QWidget*, const QString&, const QString&, const QString&) { return path; });
        h.window->ExportCsv();
        QVERIFY(h.notices.All().isEmpty());
    }
    CatalogueFixture to;
    MainWindowHarness h(to);
    QVERIFY(h.Start());
    DesktopDialogs::SetOpenFileChooser([&](QWidget*, const QString&, const QString&, const QString&) { return path; });
    h.notices.SetNextAnswer(true);
    h.window->ImportReels();
    QCOMPARE(h.notices.Questions(), QStringList{"从文件【grid.csv】新增 2 个线盘。\r是否导入？"});
    QCOMPARE(h.notices.Notices(), QStringList{"已从文件【grid.csv】新增 2 个线盘。"});
    // without the apostrophe that kept a spreadsheet from running the name as a formula
    QCOMPARE(Catalogue(to), (QStringList{"=φ1200|1200|600|700|50|0.95|||4", "φ1400, 木|1400|710|750|60|0.9|||"}));
}

QTEST_MAIN(TestImport)
#include "tst_import.moc"
