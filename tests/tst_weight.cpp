// The reel's weight through the real window: its tare and rated load in the
// editor, the cable's weight per km, the full reel's weight in the grid's
// last column with its marks, the selection that keeps to reels rated for
// the cable, and a catalogue file made before the weights came. Figures are
// worked out by hand.

#include "BgrColor.h"
#include "CatalogueFixture.h"
#include "CellGrid.h"
#include "EditorDriver.h"
#include "KeptValues.h"
#include "MainWindowHarness.h"
#include "ModalDriver.h"
#include "ReadOnlyFile.h"
#include "ReelGridColumns.h"
#include "StatusPanels.h"
#include "TestCleanup.h"
#include "WindingPictureDialog.h"

#include "DesktopDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

const QColor kOrange = BgrColor(0x0080FF);
constexpr int kWeightColumn = 12;

QList<qint64> AddReels(CatalogueFixture& fixture, const QList<ReelRecord>& reels) {
    QList<qint64> keys;
    for (const ReelRecord& reel : reels)
        keys << fixture.AddReel(reel);
    return keys;
}

// For a 40 mm cable: φ1000 156 m / 172 m, φ1200 277 m / 307 m, φ1400 396 m /
// 441 m (conservative / nested); barrels 500, 600 and 710 mm. Tare and rated
// load in kg; none given: unknown.
const ReelRecord kPhi1000 = KeptValues(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95, 55.5);
const ReelRecord kPhi1200 = KeptValues(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95, 85, 600);
const ReelRecord kPhi1400 = KeptValues(QStringLiteral("φ1400"), 1400, 710, 750, 60, 0.95, 125, 1900);
// For a 40 mm cable: 4 layers, 11.875 turns, 83.57 m conservative, (3 × 0.134 / 4 + 1) × 83 = 91.34 m nested.
const ReelRecord kPhi800 = KeptValues(QStringLiteral("φ800"), 800, 400, 500, 40, 0.95, std::nullopt, 100);

QCheckBox& CheckBox(MainWindowHarness& h, const char* name) {
    return *h.window->findChild<QCheckBox*>(QString::fromLatin1(name));
}

void TypeAndSave(QDialog& dialog, const QStringList& values, const QString& tare, const QString& rated) {
    EditorDriver::Paste(dialog, values);
    EditorDriver::FieldOf(dialog, "edPZ").setText(tare);
    EditorDriver::FieldOf(dialog, "edZZ").setText(rated);
    QTest::mouseClick(&EditorDriver::ButtonOf(dialog, "Button1"), Qt::LeftButton);
}

} // namespace

class TestWeight : public QObject {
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
    void editorKeepsTheWeights_data();
    void editorKeepsTheWeights();
    void weightColumn_data();
    void weightColumn();
    void cableWeightRefused_data();
    void cableWeightRefused();
    void selectionWithTheLoadCheck_data();
    void selectionWithTheLoadCheck();
    void onlyUnknownRatingsHoldIt();
    void statusPanelKeepsTheReelAndItsLength_data();
    void statusPanelKeepsTheReelAndItsLength();
    void chosenReelInSight_data();
    void chosenReelInSight();
    void weightsTakenAway();
    void sheetMarksEachKind_data();
    void sheetMarksEachKind();
    void pictureGivesTheWeights_data();
    void pictureGivesTheWeights();
    void olderCatalogueFile_data();
    void olderCatalogueFile();
};

// The two weights are optional: empty is stored as unknown; anything else
// must be a number, not negative, checked after the six reel values.
void TestWeight::editorKeepsTheWeights_data() {
    QTest::addColumn<QString>("tare");
    QTest::addColumn<QString>("rated");
    QTest::addColumn<QVariantList>("stored"); // FPZ, FZZ; empty: refused
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("focus");
    QTest::newRow("both") << "85.5"
                          << " 1300 " << QVariantList{85.5, 1300.0} << ""
                          << "";
    QTest::newRow("both left empty: unknown") << ""
                                              << "" << QVariantList{QVariant(), QVariant()} << ""
                                              << "";
    QTest::newRow("zero is a weight") << "0"
                                      << "0" << QVariantList{0.0, 0.0} << ""
                                      << "";
    QTest::newRow("a negative tare") << "-1"
                                     << "" << QVariantList() << "线盘皮重录入错误！"
                                     << "edPZ";
    QTest::newRow("a rated load that is no number") << ""
                                                    << "1,3t" << QVariantList() << "额定载重录入错误！"
                                                    << "edZZ";
    QTest::newRow("the tare is checked first") << "x"
                                               << "-5" << QVariantList() << "线盘皮重录入错误！"
                                               << "edPZ";
}

void TestWeight::editorKeepsTheWeights() {
    QFETCH(QString, tare);
    QFETCH(QString, rated);
    QFETCH(QVariantList, stored);
    QFETCH(QString, notice);
    QFETCH(QString, focus);
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QString focused;
    ModalDriver add([&](QDialog& dialog) {
        TypeAndSave(dialog, {"φ1200", "1200", "600", "700", "50", "0.95"}, tare, rated);
        // the dialog's own focus child: the application's depends on which
        // window the platform made active, which a busy machine may delay
        focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
        if (dialog.isVisible())
            QTest::mouseClick(&EditorDriver::ButtonOf(dialog, "Button2"), Qt::LeftButton);
    });
    QTest::mouseClick(h.window->findChild<QToolButton*>(QStringLiteral("btnnewpan")), Qt::LeftButton);
    QVERIFY(add.Ran());
    QCOMPARE(h.notices.Notices(), notice.isEmpty() ? QStringList() : QStringList{notice});
    if (stored.isEmpty()) {
        QCOMPARE(focused, focus);
        QCOMPARE(fixture.ReelCount(), 0);
        return;
    }
    const qint64 key = fixture.Keys().first();
    const QVariantMap row = fixture.ReadReel(key);
    auto value = [&](const char* column) { // a null of any type as the null the table gives
        const QVariant value = row.value(QLatin1String(column));
        return value.isNull() ? QVariant() : value;
    };
    QCOMPARE((QVariantList{value("FPZ"), value("FZZ")}), stored);

    // and the editor reads them back, as their text forms
    QStringList shown;
    ModalDriver edit([&](QDialog& dialog) {
        shown << EditorDriver::FieldOf(dialog, "edPZ").text() << EditorDriver::FieldOf(dialog, "edZZ").text();
        QTest::mouseClick(&EditorDriver::ButtonOf(dialog, "Button2"), Qt::LeftButton);
    });
    h.Grid().SetCurrentCell(2, 1);
    h.window->AdvGridDblClick();
    QVERIFY(edit.Ran());
    QStringList expected;
    for (const QVariant& value : stored)
        expected << (value.isNull() ? QString() : QString::number(value.toDouble()));
    QCOMPARE(shown, expected);
}

// The full reel's weight: the reel's own and the cable's for the length of
// the winding checked, in whole kilograms; orange where the cable weighs more
// than the reel is rated for. Changing the winding weighs again from the
// figures shown, without a statement.
void TestWeight::weightColumn_data() {
    QTest::addColumn<QString>("kgPerKm");
    QTest::addColumn<QStringList>("nested");       // the column, row by row
    QTest::addColumn<QStringList>("conservative"); // after switching to 【保守】
    QTest::addColumn<QList<int>>("orangeNested");
    QTest::addColumn<QList<int>>("orangeConservative");
    QTest::addColumn<QStringList>("hintsNested");
    // φ1000: 172 m × 2500 kg/km = 430 kg + 55.5 kg = 485.5 kg → 486 kg (tare known, rating unknown)
    //        156 m × 2500 kg/km = 390 kg + 55.5 kg = 445.5 kg → 446 kg
    // φ1200: 307 m × 2500 kg/km = 767.5 kg + 85 kg = 852.5 kg → 853 kg; 767.5 kg > 600 kg rated
    //        277 m × 2500 kg/km = 692.5 kg + 85 kg = 777.5 kg → 778 kg; still over
    // φ1400: 441 m × 2500 kg/km = 1102.5 kg + 125 kg = 1227.5 kg → 1228 kg; within 1900 kg
    //        396 m × 2500 kg/km = 990 kg + 125 kg = 1115 kg
    // φ800:  91 m × 2500 kg/km = 227.5 kg → 228 kg, tare unknown, over 100 kg rated
    //        83 m × 2500 kg/km = 207.5 kg → 208 kg
    const QString unknownTare = QStringLiteral("皮重未知");
    const QString unknownRating = QStringLiteral("额定载重未知");
    QTest::newRow("2500 kg/km") << "2500" << QStringList{"486kg", "853kg", "1228kg", "228kg"}
                                << QStringList{"446kg", "778kg", "1115kg", "208kg"} << QList<int>{2, 4}
                                << QList<int>{2, 4}
                                << QStringList{unknownRating, "满盘电缆重量768kg超过额定载重600kg", "",
                                               "满盘电缆重量228kg超过额定载重100kg\n" + unknownTare};
    // φ1000: 172 m × 1.9 = 326.8 kg + 55.5 kg = 382.3 kg; 156 m: 296.4 + 55.5 = 351.9 kg
    // φ1200: 307 m × 1.9 = 583.3 kg (within 600 kg) + 85 kg = 668.3 kg; 277 m: 526.3 + 85 = 611.3 kg
    // φ1400: 441 m × 1.9 = 837.9 kg + 125 kg = 962.9 kg; 396 m: 752.4 + 125 = 877.4 kg
    // φ800:  91 m × 1.9 = 172.9 kg; 83 m: 157.7 kg, both over 100 kg
    QTest::newRow("1900 kg/km") << "1900" << QStringList{"382kg", "668kg", "963kg", "173kg"}
                                << QStringList{"352kg", "611kg", "877kg", "158kg"} << QList<int>{4} << QList<int>{4}
                                << QStringList{unknownRating, "", "",
                                               "满盘电缆重量173kg超过额定载重100kg\n" + unknownTare};
    QTest::newRow("no cable weight: the column stays empty")
        << "" << QStringList(4, QString()) << QStringList(4, QString()) << QList<int>() << QList<int>()
        << QStringList(4, QString());
}

void TestWeight::weightColumn() {
    QFETCH(QString, kgPerKm);
    QFETCH(QStringList, nested);
    QFETCH(QStringList, conservative);
    QFETCH(QList<int>, orangeNested);
    QFETCH(QList<int>, orangeConservative);
    QFETCH(QStringList, hintsNested);
    CatalogueFixture fixture;
    AddReels(fixture, {kPhi1000, kPhi1200, kPhi1400, kPhi800});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edDZ").setText(kgPerKm);
    h.window->btnCALCClick();
    QVERIFY(h.notices.All().isEmpty());
    auto column = [&] {
        QStringList texts;
        for (int row = 1; row <= 4; ++row)
            texts << h.Grid().Cell(kWeightColumn, row);
        return texts;
    };
    // the rows marked overloaded, each painted orange, and no other
    auto orange = [&] {
        QList<int> rows;
        for (int row = 1; row <= 4; ++row) {
            const bool marked = h.window->Table().Row(row).marks.Has(ReelMark::Overloaded);
            if (marked)
                rows << row;
            if ((h.Grid().CellColorTo(kWeightColumn, row) == kOrange) != marked)
                rows << -row;
        }
        return rows;
    };
    QCOMPARE(column(), nested);
    QCOMPARE(orange(), orangeNested);
    // once the cable is weighed, φ1000's unknown rating shows as such, not as
    // a reel within its rating
    const bool weighed = !kgPerKm.isEmpty();
    QCOMPARE(h.window->Table().Row(1).marks.Has(ReelMark::RatingUnknown), weighed);
    QCOMPARE(h.Grid().CellColorTo(kWeightColumn, 1), weighed ? BgrColor(0x80FFFF) : QColor());
    QStringList hints;
    for (int row = 1; row <= 4; ++row)
        hints << h.Grid().CellHint(kWeightColumn, row);
    QCOMPARE(hints, hintsNested);

    const QStringList& trace = h.TraceStatements();
    h.Radio("rbbs").click();
    QCOMPARE(column(), conservative);
    QCOMPARE(orange(), orangeConservative);
    QVERIFY(trace.isEmpty()); // weighed from the figures shown

    // a reload empties the column, like the other figures
    h.window->LoadReelGrid();
    QCOMPARE(column(), QStringList(4, QString()));
    QCOMPARE(orange(), QList<int>());
}

void TestWeight::cableWeightRefused_data() {
    QTest::addColumn<QString>("kgPerKm");
    QTest::addColumn<bool>("loadCheck");
    QTest::addColumn<QString>("notice");
    QTest::newRow("letters") << "abc" << false << "电缆单重录入错误！";
    QTest::newRow("negative") << "-5" << false << "电缆单重录入错误！";
    QTest::newRow("unit typed along") << "2000kg" << true << "电缆单重录入错误！";
    QTest::newRow("empty while the load is checked") << " " << true << "请录入电缆单重！";
}

// Refused before anything is calculated: the notice, the focus in edDZ.
void TestWeight::cableWeightRefused() {
    QFETCH(QString, kgPerKm);
    QFETCH(bool, loadCheck);
    QFETCH(QString, notice);
    CatalogueFixture fixture;
    AddReels(fixture, {kPhi1200});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.ShowActive();
    const QStringList& trace = h.TraceStatements();
    CheckBox(h, "chkZZ").setChecked(loadCheck);
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edCD").setText(QStringLiteral("100"));
    h.Field("edDZ").setText(kgPerKm);
    h.Field("edCD").setFocus();
    h.window->btnCDSELECTClick();
    QCOMPARE(h.notices.Notices(), QStringList{notice});
    QCOMPARE(QApplication::focusWidget(), &h.Field("edDZ"));
    QVERIFY(trace.isEmpty());
    if (!loadCheck) { // the calculation refuses it too
        h.notices.Clear();
        h.Field("edCD").setFocus();
        h.window->btnCALCClick();
        QCOMPARE(h.notices.Notices(), QStringList{notice});
        QCOMPARE(QApplication::focusWidget(), &h.Field("edDZ"));
        QVERIFY(trace.isEmpty());
    }
}

// With the load check ticked, a reel is chosen only when it is rated to carry
// the cable's weight for the length typed (or its rating is unknown); with
// the bending check as well, it must pass both. Unticked, the weight changes
// nothing.
void TestWeight::selectionWithTheLoadCheck_data() {
    QTest::addColumn<bool>("loadCheck");
    QTest::addColumn<bool>("bendingCheck"); // single-core unarmoured: a barrel above 15 × 40 = 600 mm
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("kgPerKm");
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<QString>("status"); // the first status panel: the choice, its gross weight with the length typed
    const QString noLoad = QStringLiteral("没有额定载重足够的电缆盘可以装载此电缆！\r请减少电缆长度或者增加新的线盘。");
    const QString noReel = QStringLiteral("没有找到合适的电缆盘装载此电缆！\r请更新线盘参数或者增加新的线盘。");
    // 300 m × 2000 kg/km = 600 kg: φ1200 is rated for exactly that
    QTest::newRow("rated for exactly the cable")
        << true << false << "300"
        << "2000" << QList<int>{2} << QStringList() << "选用线盘: φ1200 (307m) 毛重 685kg";
    // 300 m × 2001 kg/km = 600.3 kg: φ1200 is skipped for φ1400
    QTest::newRow("an overloaded reel is skipped")
        << true << false << "300"
        << "2001" << QList<int>{3} << QStringList() << "选用线盘: φ1400 (441m) 毛重 725kg";
    QTest::newRow("unticked: the weight changes nothing")
        << false << false << "300"
        << "2001" << QList<int>{2} << QStringList() << "选用线盘: φ1200 (307m) 毛重 685kg";
    // 170 m × 1 kg/km: φ1000 would do, but its rating is unknown and the check cannot pass it
    QTest::newRow("an unknown rating is not passed")
        << true << false << "170"
        << "1" << QList<int>{2} << QStringList() << "选用线盘: φ1200 (307m) 毛重 85kg";
    QTest::newRow("unticked, an unknown rating is no matter")
        << false << false << "170"
        << "1" << QList<int>{1} << QStringList() << "选用线盘: φ1000 (172m) 毛重 56kg";
    // 400 m × 5000 kg/km = 2000 kg: φ1400 (441 m) is rated for 1900 kg; it
    // carries halves of 1000 kg, φ1200 (rated 600 kg) does not
    QTest::newRow("no reel rated for it")
        << true << false << "400"
        << "5000" << QList<int>() << QStringList{noLoad} << "可分2盘装载: φ1400 ×2（每盘200m）";
    // φ1200's barrel of 600 mm fails the bending rule; φ1400 passes both
    QTest::newRow("both checks") << true << true << "300"
                                 << "2000" << QList<int>{3} << QStringList() << "选用线盘: φ1400 (441m) 毛重 725kg";
    // 300 m × 10000 kg/km = 3000 kg: φ1400 passes the bending rule but not its rating
    QTest::newRow("both checks, the rating turns the last away")
        << true << true << "300"
        << "10000" << QList<int>() << QStringList{noLoad} << "可分2盘装载: φ1400 ×2（每盘150m）";
    // no reel holds 500 m: neither check is what turned them away; halves go
    // on the one reel that passes the bending rule
    QTest::newRow("both checks, nothing long enough")
        << true << true << "500"
        << "1" << QList<int>() << QStringList{noReel} << "可分2盘装载: φ1400 ×2（每盘250m）";
}

void TestWeight::selectionWithTheLoadCheck() {
    QFETCH(bool, loadCheck);
    QFETCH(bool, bendingCheck);
    QFETCH(QString, length);
    QFETCH(QString, kgPerKm);
    QFETCH(QList<int>, chosen);
    QFETCH(QStringList, notices);
    QFETCH(QString, status);
    CatalogueFixture fixture;
    AddReels(fixture, {kPhi1000, kPhi1200, kPhi1400});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    CheckBox(h, "chkZZ").setChecked(loadCheck);
    CheckBox(h, "chkWQ").setChecked(bendingCheck);
    h.window->findChild<QComboBox*>(QStringLiteral("cbLX"))->setCurrentIndex(1); // 单芯非铠装 (15倍)
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edDZ").setText(kgPerKm);
    h.Field("edCD").setText(length);
    h.window->btnCDSELECTClick();
    QCOMPARE(h.notices.Notices(), notices);
    QVERIFY(h.notices.Errors().isEmpty());
    QCOMPARE(HighlightedRows(*h.window), chosen);
    QCOMPARE(h.window->findChild<StatusPanels*>(QStringLiteral("SB"))->Panels()[0].text, status);
}

// With the load check ticked, the reels that hold the cable are all of an
// unknown rating: the notice says so and what to do, and nothing is chosen.
void TestWeight::onlyUnknownRatingsHoldIt() {
    CatalogueFixture fixture;
    AddReels(fixture, {kPhi1200, KeptValues(QStringLiteral("φ1400"), 1400, 710, 750, 60, 0.95, 125)});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    CheckBox(h, "chkZZ").setChecked(true);
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edDZ").setText(QStringLiteral("1000"));
    h.Field("edCD").setText(QStringLiteral("400")); // only φ1400 (441 m) holds it
    h.window->btnCDSELECTClick();
    QCOMPARE(h.notices.Notices(),
             QStringList{QStringLiteral("能装下此电缆的线盘额定载重未知！\r"
                                        "请在线盘参数中录入额定载重，或者取消“选盘时检查额定载重”。")});
    QVERIFY(HighlightedRows(*h.window).isEmpty());
}

// The first status panel names the chosen reel, its length and its weight;
// too long for the panel, the weight goes first, then the name gives up its
// middle: the reel and its length stay in sight, and the whole text is the
// panel's tooltip.
void TestWeight::statusPanelKeepsTheReelAndItsLength_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kgPerKm");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("shown");
    QTest::newRow("fits") << "φ1200"
                          << ""
                          << "选用线盘: φ1200 (307m)"
                          << "选用线盘: φ1200 (307m)";
    // 300 m × 4500 kg/km = 1350 kg, the tare unknown
    QTest::newRow("the weight goes first") << "G3060 φ1590"
                                           << "4500"
                                           << "选用线盘: G3060 φ1590 (307m) 电缆重 1350kg (皮重未知)"
                                           << "选用线盘: G3060 φ1590 (307m)…";
    QTest::newRow("then the name's middle")
        << "G3060 φ1590 加强型钢木结构出口专用包装线盘"
        << "4500"
        << "选用线盘: G3060 φ1590 加强型钢木结构出口专用包装线盘 (307m) 电缆重 1350kg (皮重未知)"
        << "";
}

void TestWeight::statusPanelKeepsTheReelAndItsLength() {
    QFETCH(QString, name);
    QFETCH(QString, kgPerKm);
    QFETCH(QString, whole);
    QFETCH(QString, shown);
    CatalogueFixture fixture;
    AddReels(fixture, {KeptValues(name, 1200, 600, 700, 50, 0.95)});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edDZ").setText(kgPerKm);
    h.Field("edCD").setText(QStringLiteral("300"));
    h.window->btnCDSELECTClick();
    QVERIFY(h.notices.All().isEmpty());
    const StatusPanels& bar = *h.window->findChild<StatusPanels*>(QStringLiteral("SB"));
    QCOMPARE(bar.ShownText(0), whole);
    QCOMPARE(bar.PanelToolTip(0), whole);
    const QString displayed = bar.DisplayedText(0);
    QVERIFY2(bar.fontMetrics().horizontalAdvance(displayed) <= bar.PanelRect(0).width(), qPrintable(displayed));
    if (!shown.isEmpty()) {
        QCOMPARE(displayed, shown);
        return;
    }
    // the name shortened in its middle, its start and end in sight, and the length after it
    QVERIFY2(displayed.startsWith(QStringLiteral("选用线盘: G30")), qPrintable(displayed));
    QVERIFY2(displayed.contains(u'…'), qPrintable(displayed));
    QVERIFY2(displayed.contains(QStringLiteral("线盘 (307m)")), qPrintable(displayed));
}

// At the window's first size the figures at the right are out of sight: a
// selection brings the chosen length, and the full reel's weight when shown,
// into view beside the reel's name, which stays at the left.
void TestWeight::chosenReelInSight_data() {
    QTest::addColumn<bool>("nested");
    QTest::addColumn<QString>("kgPerKm");
    QTest::newRow("nested, weighed") << true << "2000";
    QTest::newRow("conservative, weighed") << false << "2000";
    QTest::newRow("nested, no weight") << true << "";
}

void TestWeight::chosenReelInSight() {
    QFETCH(bool, nested);
    QFETCH(QString, kgPerKm);
    CatalogueFixture fixture;
    AddReels(fixture, {kPhi1000, kPhi1200, kPhi1400});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    h.window->findChild<QRadioButton*>(QString::fromLatin1(nested ? "rbqr" : "rbbs"))->setChecked(true);
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edDZ").setText(kgPerKm);
    h.Field("edCD").setText(QStringLiteral("250")); // φ1200
    h.window->btnCDSELECTClick();
    QCOMPARE(HighlightedRows(*h.window), QList<int>{2});
    const CellGrid& grid = *h.window->findChild<CellGrid*>(QStringLiteral("AdvGrid"));
    const QRect view = grid.viewport()->rect();
    QList<int> inSight{ReelGridColumns::Name,
                       nested ? ReelGridColumns::LengthNested : ReelGridColumns::LengthConservative};
    if (!kgPerKm.isEmpty())
        inSight << ReelGridColumns::GrossWeight;
    for (const int col : inSight)
        QVERIFY2(view.contains(grid.CellRect(col, 2)), qPrintable(ReelGridColumns::Header(col)));
}

// The weights go along: the column in a CSV file as a number, its unit in
// the header.
void TestWeight::weightsTakenAway() {
    CatalogueFixture fixture;
    AddReels(fixture, {kPhi1200});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edDZ").setText(QStringLiteral("2000"));
    h.window->btnCALCClick();
    QCOMPARE(h.Grid().Cell(kWeightColumn, 1), QStringLiteral("699kg")); // 614 kg + 85 kg
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("weights.csv"));
    DesktopDialogs::SetSaveFileChooser([&](QWidget*, const QString&, const QString&, const QString&) { return path; });
    h.window->ExportCsv();
    QVERIFY(h.notices.All().isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QVERIFY(lines.value(0).trimmed().endsWith(QByteArray("满盘重量[kg],库存")));
    QVERIFY2(lines.value(1).trimmed().endsWith(",699,"), lines.value(1).constData());

    // and the printed sheet: the cable's weight in its heading, the column with its figures
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (Debian package poppler-utils) is needed to read the PDF; not installed");
    const QString text = h.PrintedText(out.filePath(QStringLiteral("weights.pdf")));
    QVERIFY(h.notices.All().isEmpty());
    QVERIFY2(text.contains(QStringLiteral("电缆单重: 2000kg/km")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("满盘重量")));
    QVERIFY(text.contains(QStringLiteral("699kg")));
}

// The printed sheet gives each kind of mark its own sign after the cell it
// points at, and explains each sign on the sheet in a legend line of its
// own: an overloaded reel is never printed as failing the bending rule.
void TestWeight::sheetMarksEachKind_data() {
    QTest::addColumn<int>("kind"); // index in 电缆类型
    QTest::addColumn<QString>("kgPerKm");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    const QString bending = QStringLiteral("弯曲半径不合格");
    const QString overload = QStringLiteral("! 满盘重量超过额定载重");
    // φ1200 for 40 mm: barrel 600 mm; 307 m × 2000 kg/km = 614 kg over its 600 kg, + 85 kg = 699 kg
    QTest::newRow("an overload alone: 多芯非铠装 needs a barrel above 480 mm")
        << 3 << "2000" << QStringList{"699kg!", overload} << QStringList{"600mm*", bending, "*"};
    // 307 m × 1000 kg/km = 307 kg: within its rating
    QTest::newRow("a barrel too small alone: 单芯铠装 needs one above 800 mm")
        << 0 << "1000" << QStringList{"600mm*", "* 内胆直径不大于电缆直径的20倍(800mm)：" + bending}
        << QStringList{"392kg!", QStringLiteral("满盘重量超过"), "!"};
    QTest::newRow("both on one reel") << 0 << "2000" << QStringList{"600mm*", "699kg!", bending, overload}
                                      << QStringList();
}

void TestWeight::sheetMarksEachKind() {
    QFETCH(int, kind);
    QFETCH(QString, kgPerKm);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (Debian package poppler-utils) is needed to read the PDF; not installed");
    CatalogueFixture fixture;
    AddReels(fixture, {kPhi1200});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.window->findChild<QComboBox*>(QStringLiteral("cbLX"))->setCurrentIndex(kind);
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edDZ").setText(kgPerKm);
    h.window->btnCALCClick();
    QVERIFY(h.notices.All().isEmpty());
    QTemporaryDir out;
    const QString text = h.PrintedText(out.filePath(QStringLiteral("marks.pdf")));
    QVERIFY(h.notices.All().isEmpty());
    for (const QString& shown : present)
        QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" not in:\n") + text));
    for (const QString& notShown : absent)
        QVERIFY2(!text.contains(notShown), qPrintable(notShown + QStringLiteral(" in:\n") + text));
}

// The picture's facts give the reel's tare, its rated load and the full
// reel's weight for the winding shown, as the grid weighs it.
void TestWeight::pictureGivesTheWeights_data() {
    QTest::addColumn<QString>("kgPerKm");
    QTest::addColumn<bool>("conservative");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("facts");
    // φ1200 for 40 mm: 307 m nested × 2000 kg/km = 614 kg, over its 600 kg, + 85 kg;
    // 277 m conservative: 554 kg + 85 kg, within its rating
    QTest::newRow("nested, overloaded") << "2000" << false << 2
                                        << QStringList{"线盘皮重: 85kg", "额定载重: 600kg",
                                                       "满盘重量: 699kg (超过额定载重)"};
    QTest::newRow("conservative") << "2000" << true << 2
                                  << QStringList{"线盘皮重: 85kg", "额定载重: 600kg", "满盘重量: 639kg"};
    // φ1000: 172 m × 2000 kg/km = 344 kg + 55.5 kg = 399.5 kg
    QTest::newRow("a rating unknown") << "2000" << false << 1
                                      << QStringList{"线盘皮重: 55.5kg", "额定载重: 未知", "满盘重量: 400kg"};
    QTest::newRow("no cable weight") << "" << false << 2 << QStringList{"满盘重量: 未录入电缆单重"};
}

void TestWeight::pictureGivesTheWeights() {
    QFETCH(QString, kgPerKm);
    QFETCH(bool, conservative);
    QFETCH(int, row);
    QFETCH(QStringList, facts);
    CatalogueFixture fixture;
    AddReels(fixture, {kPhi1000, kPhi1200});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edDZ").setText(kgPerKm);
    h.window->btnCALCClick();
    if (conservative)
        h.Radio("rbbs").click();
    QStringList shown;
    ModalDriver look([&](QDialog& dialog) {
        shown = dialog.findChild<QLabel*>(QStringLiteral("lbFacts"))->text().split(u'\n');
        dialog.accept();
    });
    h.window->ShowWindingPicture(row);
    QVERIFY(look.Ran());
    for (const QString& fact : facts)
        QVERIFY2(shown.contains(fact), qPrintable(fact + QStringLiteral(" not in ") + shown.join(u'|')));
    QVERIFY(h.notices.All().isEmpty());
}

// A catalogue file made before the weights came, or after them but before
// the stock, gets the columns it lacks when the program starts; one that may
// not be written is shown as it is, and what it lacks can neither be typed in
// nor checked, which the tooltips say.
void TestWeight::olderCatalogueFile_data() {
    QTest::addColumn<bool>("beforeWeights"); // else before the stock
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("before the weights, writable") << true << false;
    QTest::newRow("before the weights, read-only") << true << true;
    QTest::newRow("before the stock, writable") << false << false;
    QTest::newRow("before the stock, read-only") << false << true;
}

void TestWeight::olderCatalogueFile() {
    if (CatalogueFixture::OnServer())
        QSKIP("about the catalogue file");
    QFETCH(bool, beforeWeights);
    QFETCH(bool, readOnly);
    CatalogueFixture fixture;
    if (beforeWeights)
        fixture.UseTableWithoutWeights();
    else
        fixture.UseTableWithoutStock();
    fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    std::unique_ptr<ReadOnlyFile> lock;
    if (readOnly) {
        lock = std::make_unique<ReadOnlyFile>(fixture.DbPath());
        if (!lock->Works())
            QSKIP("the catalogue file cannot be made read-only here");
    }
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QVERIFY(h.notices.All().isEmpty()); // no notice either way
    QCOMPARE(h.Grid().Cell(2, 1), QStringLiteral("φ1200"));
    QCOMPARE(h.Grid().Cell(13, 1), QString()); // the stock: unknown
    const bool weightsKept = !(readOnly && beforeWeights);
    QCOMPARE(fixture.Columns().contains(QStringLiteral("fzz")), weightsKept);
    QCOMPARE(fixture.Columns().contains(QStringLiteral("fkc")), !readOnly);
    QCheckBox& loadCheck = CheckBox(h, "chkZZ");
    QCOMPARE(loadCheck.isEnabled(), weightsKept);
    QCOMPARE(loadCheck.toolTip().isEmpty(), weightsKept);
    QCheckBox& stockCheck = CheckBox(h, "chkKC");
    QCOMPARE(stockCheck.isEnabled(), !readOnly);
    QCOMPARE(stockCheck.toolTip(),
             readOnly ? QStringLiteral("线盘数据库文件中没有库存字段，且此文件不能写入，因此无法按库存选盘。")
                      : QString());
    bool weightsEnabled = false;
    bool stockEnabled = false;
    QString weightTip;
    QString stockTip;
    ModalDriver edit([&](QDialog& dialog) {
        weightsEnabled =
            EditorDriver::FieldOf(dialog, "edPZ").isEnabled() && EditorDriver::FieldOf(dialog, "edZZ").isEnabled();
        weightTip = EditorDriver::FieldOf(dialog, "edZZ").toolTip();
        stockEnabled = EditorDriver::FieldOf(dialog, "edKC").isEnabled();
        stockTip = EditorDriver::FieldOf(dialog, "edKC").toolTip();
        QTest::mouseClick(&EditorDriver::ButtonOf(dialog, "Button2"), Qt::LeftButton);
    });
    h.Grid().SetCurrentCell(2, 1);
    h.window->AdvGridDblClick();
    QVERIFY(edit.Ran());
    QCOMPARE(weightsEnabled, weightsKept);
    QCOMPARE(weightTip, weightsKept
                            ? QString()
                            : QStringLiteral("线盘数据库文件中没有重量字段，且此文件不能写入，因此无法录入重量。"));
    QCOMPARE(stockEnabled, !readOnly);
    QCOMPARE(stockTip, readOnly ? QStringLiteral("线盘数据库文件中没有库存字段，且此文件不能写入，因此无法录入库存。")
                                : QString());
}

QTEST_MAIN(TestWeight)
#include "tst_weight.moc"
