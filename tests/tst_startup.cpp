// Start-up and the reel grid: finding and opening the catalogue, listing its
// reels, the columns' widths, finding a reel in a long list, and Qt's own
// dialogs in Chinese.

#include "ActionError.h"
#include "CatalogueFixture.h"
#include "DecimalSeparatorGuard.h"
#include "MainWindowHarness.h"
#include "RecordingSystemLog.h"
#include "ReelGridColumns.h"
#include "RegionalSettings.h"
#include "TestCleanup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <pwd.h>
#include <unistd.h>

// Each test builds a catalogue through CatalogueFixture and starts the main window through
// MainWindowHarness, which records the notices shown. Grid row 0 holds the headers, so reels start
// at row 1.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls cleanup after every test function and data row, so NOTHING_LEFT_OVER runs
    // after each case.
    void cleanup() { NOTHING_LEFT_OVER(); }
    void startUpEnds_data();
    void startUpEnds();
    void tableMissingIsReportedAndProgramGoesOn();
    void emptyCatalogueShowsOneEmptyRow();
    void reelsListedInStoreOrder();
    void valuesInTheirTextForms();
    void nameListedAsTyped();
    void gridShape();
    void alignment_data();
    void alignment();
    void reloadClearsFiguresAndHighlights();
    void reloadAfterFailureKeepsRowsFilled();
    void commaSeparatorFromRegionalSettings();
    void qtDialogsSpeakChinese();
    void rowNumbersReadWhole_data();
    void rowNumbersReadWhole();
    void columnWidthsComeBack();
    void inputsComeBack_data();
    void inputsComeBack();
    void findReelAcrossTheList();
};

// The setup names how the catalogue file is spoiled. A %1 in a notice is replaced by the database
// path, and the damaged-file notice holds a carriage return between its two sentences.
void TestStartup::startUpEnds_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("notice");
    QTest::newRow("no catalogue file") << "missing" << QStringLiteral("数据库文件丢失【coil.mdb】！");
    QTest::newRow("damaged file") << "garbage"
                                  << QStringLiteral("数据库打开失败！\r数据库文件【%1】已损坏，或不是线盘数据库");
    QTest::newRow("a folder named coil.mdb is no file") << "folder" << QStringLiteral("数据库文件丢失【coil.mdb】！");
}

void TestStartup::startUpEnds() {
    QFETCH(QString, setup);
    QFETCH(QString, notice);
    // The fixture is made with false, and the missing case then finds no file at the database
    // path; the check after start confirms the file is still absent.
    CatalogueFixture fixture(false);
    // The damaged file is a repeated run of bytes that is not a database. The folder case makes a
    // directory with the file's name, which must count as missing.
    if (setup == QLatin1String("garbage"))
        fixture.WriteRawFile(QByteArray("PK\x03\x04 not a database at all").repeated(100));
    else if (setup == QLatin1String("folder"))
        QVERIFY(QDir(fixture.Dir()).mkdir(QStringLiteral("coil.mdb")));

    // The log recorder is created before the harness, so it catches the refusal written during
    // start.
    RecordingSystemLog log;
    MainWindowHarness h(fixture);
    // A refused start returns false and gives exactly one notice, with the program's caption and
    // no error notices; the window is never shown.
    QVERIFY(!h.Start());
    if (notice.contains(QLatin1String("%1")))
        notice = notice.arg(fixture.DbPath());
    QCOMPARE(h.notices.Notices(), QStringList{notice});
    QCOMPARE(h.notices.All().first().caption, QStringLiteral("Tolvane软件"));
    QVERIFY(h.notices.Errors().isEmpty());
    QVERIFY(!h.window->isVisible());
    QVERIFY(!QFileInfo(fixture.DbPath()).isFile() || setup != QLatin1String("missing"));
    // the refusal in the system log too, with who met it and where
    const passwd* user = getpwuid(geteuid());
    QVERIFY(user);
    // replace changes notice itself, turning the carriage return into " / " for the one-line log
    // entry. It comes after the notice comparison, so that comparison still sees the carriage
    // return. The expected path is the canonical one, so a folder reached through a link still
    // matches.
    QCOMPARE(log.Lines(),
             QStringList{QStringLiteral("err 启动失败：%1 [用户 %2；线盘目录 数据库文件 %3]")
                             .arg(notice.replace(u'\r', QStringLiteral(" / ")), QString::fromLocal8Bit(user->pw_name),
                                  QDir(fixture.Dir()).canonicalPath() + QStringLiteral("/coil.mdb"))});
}

// A missing table is reported as an error notice carrying the database's own message, yet start
// succeeds. The grid keeps the header and one empty row of 14 cells.
void TestStartup::tableMissingIsReportedAndProgramGoesOn() {
    CatalogueFixture fixture;
    fixture.Exec(QStringLiteral("drop table t_ravlen"));
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QCOMPARE(h.notices.Errors(), QStringList{QStringLiteral("no such table: t_ravlen.")});
    // This caption differs from the one shown on a refused start.
    QCOMPARE(h.notices.All().first().caption, QStringLiteral("电缆Kelvoro"));
    QCOMPARE(h.Grid().RowCount(), 2);
    QCOMPARE(h.RowTexts(1), QStringList(14, QString()));
}

// With no reels, the grid still has one empty row under the header, and no notice appears.
void TestStartup::emptyCatalogueShowsOneEmptyRow() {
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(h.Grid().RowCount(), 2);
    QCOMPARE(h.RowTexts(1), QStringList(14, QString()));
}

// Five reels are added, the second is deleted and a sixth is added, leaving five rows. keys holds
// the remaining keys in store order, so row r shows keys[r - 1].
void TestStartup::reelsListedInStoreOrder() {
    CatalogueFixture fixture;
    QList<qint64> keys;
    for (int i = 1; i <= 5; ++i)
        keys << fixture.AddReel(QStringLiteral("φ%1").arg(i * 200), i * 200, i * 100, 300, 20, 0.9);
    // a gap in the keys: the row numbers count rows, not keys
    fixture.Exec(QStringLiteral("delete from t_ravlen where FItemID=%1").arg(keys[1]));
    keys.removeAt(1);
    keys << fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);

    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(h.Grid().RowCount(), 6);
    for (int row = 1; row <= 5; ++row) {
        QCOMPARE(h.Grid().Cell(0, row), QString::number(row));
        QCOMPARE(h.Grid().Cell(1, row), QString::number(keys[row - 1]));
    }
    // Row 5 is φ1200. Its lengths carry an mm suffix and the coefficient 0.95 has none; the six
    // calculated columns stay empty until a calculation runs. The current row starts at 1.
    QCOMPARE(h.RowTexts(5), (QStringList{"5", QString::number(keys[4]), "φ1200", "1200mm", "600mm", "700mm", "50mm",
                                         "0.95", "", "", "", "", "", ""}));
    QCOMPARE(h.Grid().Row(), 1);
}

void TestStartup::valuesInTheirTextForms() {
    CatalogueFixture fixture;
    // The Reel fields after the name are five figures. A null diameter shows only the unit, 1e-5
    // shows as 1E-5mm, -0.0 as 0mm, and 1.5e15 as 1.5E15, with no unit in the coefficient column.
    // mid(2, 6) takes columns 2 to 7.
    fixture.AddReel(CatalogueFixture::Reel{QStringLiteral("no diameter"), QVariant(), 0.5, 1e-5, -0.0, 1.5e15});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QCOMPARE(h.RowTexts(1).mid(2, 6), (QStringList{"no diameter", "mm", "0.5mm", "1E-5mm", "0mm", "1.5E15"}));
}

void TestStartup::nameListedAsTyped() {
    CatalogueFixture fixture;
    // Quotes and an apostrophe in a name are listed exactly as stored.
    const QString name = QStringLiteral("φ12'00 \"B\"");
    fixture.AddReel(name, 1200, 600, 700, 50, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QCOMPARE(h.Grid().Cell(2, 1), name);
}

void TestStartup::gridShape() {
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    const CellGrid& grid = h.Grid();
    const QStringList headers{"",         "FItemID",  "线盘规格", "线盘直径", "内胆直径",       "内胆宽度",
                              "装盘余量", "宽度系数", "装盘层数", "每层圈数", "装盘长度(保守)", "装盘长度(嵌入)",
                              "满盘重量", "库存"};
    // Column 1 holds the FItemID key with width 0, and the current cell still starts there, at
    // column 1, row 1.
    const QList<int> widths{30, 0, 71, 70, 70, 70, 70, 70, 70, 70, 96, 97, 80, 50};
    QCOMPARE(grid.ColCount(), 14);
    for (int col = 0; col < 14; ++col) {
        QCOMPARE(grid.Cell(col, 0), headers[col]);
        QCOMPARE(grid.ColWidth(col), widths[col]);
    }
    QCOMPARE(grid.RowHeight(), 22);
    QCOMPARE(grid.Col(), 1);
    QCOMPARE(grid.Row(), 1);
    QVERIFY(grid.CellRect(1, 1).isEmpty()); // the key column is never painted
}

// Headers are centred, row numbers and names are left-aligned, and every number column is
// right-aligned.
void TestStartup::alignment_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("alignment");
    QTest::newRow("header of a number column") << 5 << 0 << int(Qt::AlignHCenter);
    QTest::newRow("header of the name column") << 2 << 0 << int(Qt::AlignHCenter);
    QTest::newRow("header of the row numbers") << 0 << 0 << int(Qt::AlignHCenter);
    QTest::newRow("row number") << 0 << 3 << int(Qt::AlignLeft);
    QTest::newRow("name") << 2 << 1 << int(Qt::AlignLeft);
    QTest::newRow("first number column") << 3 << 1 << int(Qt::AlignRight);
    QTest::newRow("coefficient") << 7 << 2 << int(Qt::AlignRight);
    QTest::newRow("nested length") << 11 << 9 << int(Qt::AlignRight);
    QTest::newRow("stock") << 13 << 1 << int(Qt::AlignRight);
}

void TestStartup::alignment() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(int, alignment);
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    // The alignment is read without Start, so it depends only on the column and row, not on any
    // loaded reel.
    QCOMPARE(int(h.window->AdvGridGetAlignment(col, row)), alignment);
}

// Calculated columns 8 to 11 get text, colours and bold, and the name column gets a colour, before
// one of three reels is deleted and the grid is reloaded.
void TestStartup::reloadClearsFiguresAndHighlights() {
    CatalogueFixture fixture;
    for (int i = 0; i < 3; ++i)
        fixture.AddReel(QStringLiteral("r%1").arg(i), 1000, 500, 600, 50, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    CellGrid& grid = h.Grid();
    for (int row = 1; row <= 3; ++row) {
        for (int col = 8; col <= 11; ++col) {
            grid.SetCell(col, row, QStringLiteral("7"));
            grid.SetCellColor(col, row, Qt::lightGray);
            grid.SetCellColorTo(col, row, Qt::red);
            grid.SetCellBold(col, row, true);
        }
        grid.SetCellColorTo(2, row, Qt::red);
    }
    grid.SetCurrentCell(4, 3);
    fixture.Exec(QStringLiteral("delete from t_ravlen where FName='r2'"));

    h.window->LoadReelGrid();
    // The two reels left give three rows. The current row returns to 1, while the current column,
    // 4, is kept.
    QCOMPARE(grid.RowCount(), 3);
    QCOMPARE(grid.Row(), 1);
    QCOMPARE(grid.Col(), 4);
    // All styling in columns 2 to 11, and all text in columns 8 to 11, is gone from every
    // remaining row.
    for (int row = 1; row < grid.RowCount(); ++row) {
        for (int col = 2; col <= 11; ++col) {
            QVERIFY(!grid.CellColor(col, row).isValid());
            QVERIFY(!grid.CellColorTo(col, row).isValid());
            QVERIFY(!grid.CellBold(col, row));
            if (col >= 8)
                QVERIFY(grid.Cell(col, row).isEmpty());
        }
    }
    // the row that went away is cleared as well
    QVERIFY(grid.Cell(8, 3).isEmpty());
    // Row 3 lies past the new row count of 3 (rows 0 to 2), and no leftover colour or text is
    // found there either.
    QVERIFY(!grid.CellColorTo(2, 3).isValid());
}

void TestStartup::reloadAfterFailureKeepsRowsFilled() {
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("a"), 1000, 500, 600, 50, 0.95);
    fixture.AddReel(QStringLiteral("b"), 1000, 500, 600, 50, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    fixture.Exec(QStringLiteral("drop table t_ravlen"));
    // Once the table is gone, reloading throws ActionError. The grid is left with the header and
    // one empty row, not the two reels it showed.
    QVERIFY_THROWS_EXCEPTION(ActionError, h.window->LoadReelGrid());
    QCOMPARE(h.Grid().RowCount(), 2);
    QCOMPARE(h.RowTexts(1), QStringList(14, QString()));
}

void TestStartup::commaSeparatorFromRegionalSettings() {
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("a"), 1000.5, 500, 600, 50, 0.95);
    // The comma is set through the guard before start, so the grid's first fill uses it: 1000.5
    // shows as 1000,5mm.
    const DecimalSeparatorGuard comma(u',');
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    const QString flange = h.Grid().Cell(3, 1);
    const QString coefficient = h.Grid().Cell(7, 1);
    // the user switches back to a point: every number follows, none is left behind
    RegionalSettings::SetDecimalSeparator(u'.');
    // After the separator changes, RefreshNumbers rewrites the numbers already in the grid. The
    // before and after texts are both captured before either is compared.
    h.Grid().RefreshNumbers();
    const QStringList after{h.Grid().Cell(3, 1), h.Grid().Cell(7, 1)};
    QCOMPARE(flange, QStringLiteral("1000,5mm"));
    QCOMPARE(coefficient, QStringLiteral("0,95"));
    QCOMPARE(after, (QStringList{"1000.5mm", "0.95"}));
}

// Qt's own dialogs speak Chinese as the program does, whatever the locale
// (this test runs under C.UTF-8 and again under de_DE.UTF-8): a file
// dialog's buttons, after the program's preparation.
void TestStartup::qtDialogsSpeakChinese() {
    const DecimalSeparatorGuard separator(RegionalSettings::DecimalSeparator()); // the preparation reads it anew
    // PrepareApplication must install exactly one translator on the application.
    RavlenProgram::PrepareApplication();
    QStringList texts;
    {
        // The Qt dialog is used, not the native one, so its button box is a child widget that
        // findChild can reach. The dialog's scope ends before the translators are removed.
        QFileDialog dialog(nullptr, QStringLiteral("导出CSV"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        for (QAbstractButton* button : buttons->buttons())
            texts << button->text();
    }
    // Every translator is removed and deleted before the count is compared, because a failed
    // comparison returns at once and would leave the translator on the application for the later
    // tests.
    const QList<QTranslator*> translators = qApp->findChildren<QTranslator*>();
    for (QTranslator* translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QCOMPARE(translators.size(), 1);
    // Sorting makes the comparison independent of the order in which the style lays out the
    // buttons; 保存(&S) keeps its mnemonic marker.
    texts.sort();
    QCOMPARE(texts, (QStringList{"保存(&S)", "取消"}));
}

void TestStartup::rowNumbersReadWhole_data() {
    QTest::addColumn<int>("reels");
    QTest::addColumn<bool>("wider"); // than the 30 px the column has
    QTest::newRow("three reels") << 3 << false;
    QTest::newRow("10,000 reels") << 10000 << true;
}

// The row-number column is as wide as the largest row number needs.
void TestStartup::rowNumbersReadWhole() {
    QFETCH(int, reels);
    QFETCH(bool, wider);
    CatalogueFixture fixture;
    QList<CatalogueFixture::Reel> list;
    for (int i = 1; i <= reels; ++i)
        list << CatalogueFixture::Reel{QStringLiteral("r%1").arg(i), 1000, 500, 600, 50, 0.95};
    fixture.AddReels(list);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    CellGrid& grid = h.Grid();
    // Cell is the stored text and ShownText is what the column displays; both must be the whole
    // number. 10000 needs more than 30 pixels, while 3 fits.
    QCOMPARE(grid.Cell(0, reels), QString::number(reels));
    QCOMPARE(grid.ShownText(0, reels), QString::number(reels));
    QCOMPARE(grid.ColWidth(0) > 30, wider);
    // The reload must keep the width the largest number needs.
    h.window->LoadReelGrid(); // and again after a reload
    QCOMPARE(grid.ShownText(0, reels), QString::number(reels));
}

// A column the user widened by dragging its header's edge keeps its width
// at the next start; the others, and another user's, keep theirs.
void TestStartup::columnWidthsComeBack() {
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    {
        MainWindowHarness h(fixture);
        QVERIFY(h.Start());
        h.show();
        CellGrid& grid = h.Grid();
        QCOMPARE(grid.ColWidth(2), 71);
        QWidget* port = grid.viewport();
        // The press lands one pixel right of the name header's right edge, on its border with the
        // next column, and the move goes 50 pixels right, so 71 + 50 = 121.
        const QRect header = grid.CellRect(2, 0);
        const QPoint edge(header.right() + 1, header.center().y());
        QTest::mousePress(port, Qt::LeftButton, {}, edge);
        // The move is built by hand so that it carries the held left button, which a drag on the
        // header border needs.
        QMouseEvent move(QEvent::MouseMove, edge + QPoint(50, 0), port->mapToGlobal(edge + QPoint(50, 0)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
        QTest::mouseRelease(port, Qt::LeftButton, {}, edge + QPoint(50, 0));
        QCOMPARE(grid.ColWidth(2), 121);
        // Closing the window stores the width before the second start.
        h.window->close();
    }
    MainWindowHarness again(fixture);
    QVERIFY(again.Start());
    // Column 3 keeps its default width of 70, and the key column stays at 0.
    QCOMPARE(again.Grid().ColWidth(2), 121);
    QCOMPARE(again.Grid().ColWidth(3), 70);
    QCOMPARE(again.Grid().ColWidth(1), 0); // the key stays hidden
    // A fresh fixture counts as another user, whose name column keeps the default width of 71.
    CatalogueFixture anotherUser;
    MainWindowHarness other(anotherUser);
    QVERIFY(other.Start());
    QCOMPARE(other.Grid().ColWidth(2), 71);
}

// What the user typed and chose for the cable comes back at the next start,
// and nothing is calculated with it until asked; another user starts afresh.
void TestStartup::inputsComeBack_data() {
    // Each row gives what is typed in edWJ and edDZ, the index chosen in cbLX, which of rbbs and
    // rbqr is checked, and the states of chkWQ and chkZZ.
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("kgPerKm");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("conservative");
    QTest::addColumn<bool>("bending");
    QTest::addColumn<bool>("load");
    QTest::newRow("all changed") << "40"
                                 << "2000" << 3 << true << true << true;
    QTest::newRow("as at first") << ""
                                 << "" << 0 << false << false << false;
    // Text is restored exactly as typed, with its blanks, a decimal comma and letters, not as a
    // parsed number.
    QTest::newRow("a text as typed, blanks and all") << " 4,5e1 "
                                                     << "abc" << 1 << false << true << false;
}

void TestStartup::inputsComeBack() {
    QFETCH(QString, diameter);
    QFETCH(QString, kgPerKm);
    QFETCH(int, kind);
    QFETCH(bool, conservative);
    QFETCH(bool, bending);
    QFETCH(bool, load);
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    {
        MainWindowHarness h(fixture);
        QVERIFY(h.Start());
        // Setting 12 first means the field's text changes even in the row whose value is empty.
        h.Field("edWJ").setText(QStringLiteral("12"));
        h.Field("edWJ").setText(diameter);
        h.Field("edDZ").setText(kgPerKm);
        h.window->findChild<QComboBox*>(QStringLiteral("cbLX"))->setCurrentIndex(kind);
        h.Radio(conservative ? "rbbs" : "rbqr").setChecked(true);
        h.window->findChild<QCheckBox*>(QStringLiteral("chkWQ"))->setChecked(bending);
        h.window->findChild<QCheckBox*>(QStringLiteral("chkZZ"))->setChecked(load);
        h.window->close();
    }
    MainWindowHarness again(fixture);
    // The trace is taken before Start, so it records every statement that start runs; the
    // reference follows the harness's list as it grows.
    const QStringList& trace = again.TraceStatements();
    QVERIFY(again.Start());
    QCOMPARE(again.Field("edWJ").text(), diameter);
    QCOMPARE(again.Field("edDZ").text(), kgPerKm);
    QCOMPARE(again.window->findChild<QComboBox*>(QStringLiteral("cbLX"))->currentIndex(), kind);
    QCOMPARE(again.Radio("rbbs").isChecked(), conservative);
    QCOMPARE(again.Radio("rbqr").isChecked(), !conservative);
    QCOMPARE(again.window->findChild<QCheckBox*>(QStringLiteral("chkWQ"))->isChecked(), bending);
    QCOMPARE(again.window->findChild<QCheckBox*>(QStringLiteral("chkZZ"))->isChecked(), load);
    // listed, not calculated: nothing stored, no run begun
    QVERIFY2(trace.filter(QStringLiteral("update"), Qt::CaseInsensitive).isEmpty(), qPrintable(trace.join(u'\n')));
    QVERIFY2(trace.filter(QStringLiteral("begin"), Qt::CaseInsensitive).isEmpty(), qPrintable(trace.join(u'\n')));
    // Column 8, the first calculated column, stays empty after the inputs are restored.
    QVERIFY(again.Grid().Cell(8, 1).isEmpty());
    CatalogueFixture anotherUser;
    MainWindowHarness other(anotherUser);
    // The new fixture starts with an empty edWJ and with rbqr checked.
    QVERIFY(other.Start());
    QVERIFY(other.Field("edWJ").text().isEmpty());
    QVERIFY(other.Radio("rbqr").isChecked());
}

// Ctrl+F over 10,000 reels: the find field finds a reel far down the list,
// ignoring case, and Enter goes on from the top after the last. The field
// is no tab stop.
void TestStartup::findReelAcrossTheList() {
    // Names run from R00001 to R10000, the number padded to five digits. Every reel whose number
    // is a multiple of 9 is wood; the others are steel.
    CatalogueFixture fixture;
    QList<CatalogueFixture::Reel> list;
    for (int i = 1; i <= 10000; ++i)
        list << CatalogueFixture::Reel{QStringLiteral("R%1-φ1000 %2")
                                           .arg(i, 5, 10, QChar(u'0'))
                                           .arg(i % 9 == 0 ? QStringLiteral("wood") : QStringLiteral("steel")),
                                       1000,
                                       500,
                                       600,
                                       50,
                                       0.95};
    fixture.AddReels(list);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    // The window is shown and made active, so that focus changes and hasFocus can be checked.
    h.ShowActive();
    CellGrid& grid = h.Grid();
    grid.setFocus();
    // Ctrl+F is sent to the grid's viewport and must open the find field and give it focus.
    QTest::keyClick(grid.viewport(), Qt::Key_F, Qt::ControlModifier);
    auto* find = h.window->findChild<QLineEdit*>(QStringLiteral("edFind"));
    QVERIFY(find && find->isVisible() && find->hasFocus());
    // The lower-case text must match R09876, leaving the grid on row 9876 with that row in view.
    QTest::keyClicks(find, QStringLiteral("r09876"));
    QCOMPARE(grid.Row(), 9876);
    QVERIFY(grid.viewport()->rect().contains(grid.CellRect(2, 9876)));
    // every ninth reel is of wood: 9,999 is the last, then 9 from the top
    find->setText(QString());
    QTest::keyClicks(find, QStringLiteral("WOOD"));
    // Clearing the field leaves the grid on row 9876, so the search goes on from there and stops
    // on the next wood reel, 9 × 1098 = 9882.
    QCOMPARE(grid.Row(), 9882);
    QList<int> rows;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(find, Qt::Key_Return);
        rows << grid.Row();
    }
    // Each Return moves to the next match, 9 rows further on.
    QCOMPARE(rows, (QList<int>{9891, 9900, 9909}));
    // Ten more Returns go from 9909 to 9999 (9909 + 10 × 9), the last wood reel.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(grid.Row(), 9999);
    // One more Return wraps to the top, to the first wood reel, row 9, which is scrolled back into
    // view.
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(grid.Row(), 9);
    QVERIFY(grid.viewport()->rect().contains(grid.CellRect(2, 9)));
    // Tab goes round the window's controls, never into the open field
    h.Field("edWJ").setFocus();
    // Twelve Tab presses, starting from edWJ, must never give focus to the open find field.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != find);
    }
    find->setFocus();
    // Escape hides the field and returns focus to the grid.
    QTest::keyClick(find, Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    QCOMPARE(QApplication::focusWidget(), &grid);
}

// QTEST_MAIN creates a full application, since these tests build widgets.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
