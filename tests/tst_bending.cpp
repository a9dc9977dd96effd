// The bending-radius check through the real window: the kind of cable, the
// marking of barrels too small for the cable, the selection that may skip
// them, and the picture of a reel's winding, drawn offscreen.

#include "BgrColor.h"
#include "CatalogueFixture.h"
#include "MainWindowHarness.h"
#include "ModalDriver.h"
#include "PinnedStatements.h"
#include "TestCleanup.h"
#include "WindingPicture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// The colour a marked barrel cell shades into; Marked flags any other end colour with "(not
// orange)", so a wrong shade still shows up in the compared list.
const QColor kOrange = BgrColor(0x0080FF);

// The five figures are handed to CatalogueFixture::AddReel in this order; in the barrel tables the
// digits of each name repeat its nj.
struct Reel {
    QString name;
    double wj, nj, kd, yl, xs;
};

// Barrels around the least diameters the four kinds allow for a 40 mm
// cable: 20 × 40 = 800, 15 × 40 = 600, 12 × 40 = 480.
const QList<Reel> kBarrels = {
    {QStringLiteral("B800"), 1800, 800, 700, 50, 0.95}, {QStringLiteral("B801"), 1800, 801, 700, 50, 0.95},
    {QStringLiteral("B600"), 1800, 600, 700, 50, 0.95}, {QStringLiteral("B601"), 1800, 601, 700, 50, 0.95},
    {QStringLiteral("B480"), 1800, 480, 700, 50, 0.95}, {QStringLiteral("B481"), 1800, 481, 700, 50, 0.95},
};

// Keys come back in the order of the reels, so keys[0] belongs to the first reel listed.
QList<qint64> AddReels(CatalogueFixture& fixture, const QList<Reel>& reels) {
    QList<qint64> keys;
    for (const Reel& reel : reels)
        keys << fixture.AddReel(reel.name, reel.wj, reel.nj, reel.kd, reel.yl, reel.xs);
    return keys;
}

// The three helpers look the control up by object name on every call and dereference the result
// without checking it.
QComboBox& Kind(MainWindowHarness& h) {
    return *h.window->findChild<QComboBox*>(QStringLiteral("cbLX"));
}
QCheckBox& Check(MainWindowHarness& h) {
    return *h.window->findChild<QCheckBox*>(QStringLiteral("chkWQ"));
}
QString MinimumShown(MainWindowHarness& h) {
    return h.window->findChild<QLabel*>(QStringLiteral("lbMinNJ"))->text();
}

// The names of the reels whose barrel cell is marked, and their hints.
QStringList Marked(MainWindowHarness& h) {
    // Rows are read from 1 on, and the reel's name is taken from column 2 of the same row, so
    // entries come out in grid order.
    QStringList marked;
    for (int row = 1; row < h.Grid().RowCount(); ++row) {
        const QColor end = h.Grid().CellColorTo(4, row);
        const QString hint = h.Grid().CellHint(4, row);
        // A row counts as marked if its barrel cell has a valid end colour or a non-empty hint, so
        // a hint with no shading is still listed.
        if (end.isValid() || !hint.isEmpty())
            marked << h.Grid().Cell(2, row) + (end == kOrange ? QString() : QStringLiteral(" (not orange)")) + u' ' +
                          hint;
    }
    return marked;
}

// Builds the text Marked returns for each name, namely the name, a blank, then the hint; mid(1)
// drops the leading letter, so Marks({"B480"}, 12, "480mm") gives "B480
// 内胆直径480mm不大于电缆直径的12倍(480mm)".
QStringList Marks(const QStringList& names, int factor, const QString& minimum) {
    QStringList marks;
    for (const QString& name : names)
        marks << name + QStringLiteral(" 内胆直径") + name.mid(1) +
                     QStringLiteral("mm不大于电缆直径的%1倍(").arg(factor) + minimum + QStringLiteral(")");
    return marks;
}

// Returns the first action whose text matches exactly, or nullptr when none does.
QAction* Item(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// A pixel counts as cable when each channel lies within 11 of CableColor.
bool IsCable(const QImage& image, QPointF at) {
    const QColor pixel = image.pixelColor(at.toPoint());
    const QColor cable = WindingPicture::CableColor();
    return std::abs(pixel.red() - cable.red()) < 12 && std::abs(pixel.green() - cable.green()) < 12 &&
           std::abs(pixel.blue() - cable.blue()) < 12;
}

} // namespace

Q_DECLARE_METATYPE(Reel)

class TestBending : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this after every test function and after every data row of one.
    void cleanup() { NOTHING_LEFT_OVER(); }
    void startState();
    void marking_data();
    void marking();
    void anotherKindMarksAgainAtOnce();
    void reloadClearsTheMarking();
    void selectionWithTheCheck_data();
    void selectionWithTheCheck();
    void pictureOfASmallWinding_data();
    void pictureOfASmallWinding();
    void pictureKeepsTheReelsProportions();
    void pictureOfManyTurnsDrawsBands();
    void pictureBeforeAnyCalculation();
    void pictureFitsTheScreenAndDrawsItsLayers();
};

// Checks the window before any calculation: four kinds in this order with their multiples, the
// first one current, the check off, no least diameter shown, and Label8 in bold.
void TestBending::startState() {
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QStringList items;
    for (int i = 0; i < Kind(h).count(); ++i)
        items << Kind(h).itemText(i);
    QCOMPARE(items, (QStringList{"单芯铠装 (20倍)", "单芯非铠装 (15倍)", "多芯铠装 (15倍)", "多芯非铠装 (12倍)"}));
    QCOMPARE(Kind(h).currentIndex(), 0);
    QVERIFY(!Check(h).isChecked());
    QVERIFY(MinimumShown(h).isEmpty());
    QVERIFY(h.window->findChild<QLabel*>(QStringLiteral("Label8"))->font().bold());
}

// Traced for kind 0: 20 × 40 = 800, and every barrel not above 800 is marked, B800 included, while
// B801 is not. For kind 3, 12 × 40 = 480, so only B480 is marked.
void TestBending::marking_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("single-core armoured, 20 times")
        << 0 << "800mm" << Marks({"B800", "B600", "B601", "B480", "B481"}, 20, "800mm");
    QTest::newRow("single-core unarmoured, 15 times") << 1 << "600mm" << Marks({"B600", "B480", "B481"}, 15, "600mm");
    QTest::newRow("multi-core armoured, 15 times") << 2 << "600mm" << Marks({"B600", "B480", "B481"}, 15, "600mm");
    QTest::newRow("multi-core unarmoured, 12 times") << 3 << "480mm" << Marks({"B480"}, 12, "480mm");
}

// After a calculation the barrels that are not above the least diameter are
// marked; a barrel of exactly that diameter is marked too.
void TestBending::marking() {
    QFETCH(int, kind);
    QFETCH(QString, minimum);
    QFETCH(QStringList, marked);
    CatalogueFixture fixture;
    AddReels(fixture, kBarrels);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    Kind(h).setCurrentIndex(kind);
    // Changing the kind alone marks nothing, because no calculation has run yet.
    QVERIFY(Marked(h).isEmpty()); // nothing to go by before a calculation
    QVERIFY(MinimumShown(h).isEmpty());
    h.Field("edWJ").setText(QStringLiteral("40"));
    QTest::mouseClick(&h.Button("btnCALC"), Qt::LeftButton);
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(Marked(h), marked);
    QCOMPARE(MinimumShown(h), QStringLiteral("最小内胆直径: ") + minimum);
    // the marking is seen: the barrel cell of B480 shades into orange
    const QImage image = h.Grid().viewport()->grab().toImage();
    // Row 5 is B480, the fifth of kBarrels; it is marked under every kind, so this check holds for
    // every data row.
    const QRect cell = h.Grid().CellRect(4, 5);
    // The cell shades from the palette's base colour at its top to orange at its bottom.
    QCOMPARE(image.pixelColor(cell.center().x(), cell.bottom()), kOrange);
    QCOMPARE(image.pixelColor(cell.center().x(), cell.top()), QApplication::palette().color(QPalette::Base));
}

void TestBending::anotherKindMarksAgainAtOnce() {
    CatalogueFixture fixture;
    const QList<qint64> keys = AddReels(fixture, kBarrels);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    // With the first kind, 20 × 40 = 800 marks five of the six barrels.
    QCOMPARE(Marked(h).size(), 5);
    const QVariantMap before = fixture.ReadReel(keys[0]);
    const QStringList figuresBefore = h.RowTexts(1);
    // Held by reference, so statements sent after this point show up in it; it must still be empty
    // at the end.
    const QStringList& trace = h.TraceStatements();
    h.Field("edWJ").setText(QStringLiteral("30")); // typed, not calculated: the marks go by 40
    // Marks are recomputed from the last calculation's 40 mm and the new multiple: 12 × 40 = 480,
    // which leaves only B480.
    Kind(h).setCurrentIndex(3);
    QCOMPARE(Marked(h), Marks({"B480"}, 12, "480mm"));
    QCOMPARE(MinimumShown(h), QStringLiteral("最小内胆直径: 480mm"));
    Kind(h).setCurrentIndex(1);
    QCOMPARE(Marked(h), Marks({"B600", "B480", "B481"}, 15, "600mm"));
    QVERIFY(trace.isEmpty()); // nothing calculated, nothing stored
    // Switching the kind changes neither the stored reel nor the figures in its grid row.
    QCOMPARE(fixture.ReadReel(keys[0]), before);
    QCOMPARE(h.RowTexts(1), figuresBefore);
}

void TestBending::reloadClearsTheMarking() {
    CatalogueFixture fixture;
    AddReels(fixture, kBarrels);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    QCOMPARE(Marked(h).size(), 5);
    // Reloading the grid drops the calculation, so the marks and the shown minimum go with it.
    h.window->LoadReelGrid();
    QVERIFY(Marked(h).isEmpty());
    QVERIFY(MinimumShown(h).isEmpty());
    Kind(h).setCurrentIndex(3); // no calculation to go by any more
    QVERIFY(Marked(h).isEmpty());
}

void TestBending::selectionWithTheCheck_data() {
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("chosen"); // empty: none, with the notice
    QTest::addColumn<QString>("notice");
    // for 40 mm, nested: small (barrel 400) holds 957 m, big (barrel 900) 977 m,
    // the third (barrel 900) 63 m, the fourth (barrel 400) 1288 m; the least
    // barrel is 20 × 40 = 800. The bending notice only where reels hold the
    // cable and the rule turns every one of them away.
    const QString noReel = QStringLiteral("没有找到合适的电缆盘装载此电缆！\r请更新线盘参数或者增加新的线盘。");
    const QString noBendableReel =
        QStringLiteral("没有满足弯曲半径要求的电缆盘可以装载此电缆！\r请选择其他电缆类型或者增加新的线盘。");
    // Among the reels that hold 900 m (small 957, big 977, long 1288), small is expected when the
    // bending rule is off.
    QTest::newRow("unchecked: the smallest reel, barrel or not") << false << "900"
                                                                 << "small"
                                                                 << "";
    // With the check on, small's 400 mm barrel is under 800 and is skipped; big's 900 mm barrel
    // passes.
    QTest::newRow("checked: the too small barrel is skipped") << true << "900"
                                                              << "big"
                                                              << "";
    // Only "long, small barrel" holds 1000 m, and its 400 mm barrel fails the rule, so the bending
    // notice is the one expected.
    QTest::newRow("checked: no reel that may bend the cable") << true << "1000"
                                                              << "" << noBendableReel;
    QTest::newRow("unchecked: the one long enough, barrel or not") << false << "1000"
                                                                   << "long, small barrel"
                                                                   << "";
    // No reel holds 1300 m (the most is 1288), so the plain notice comes whether the check is on
    // or off.
    QTest::newRow("unchecked: none long enough") << false << "1300"
                                                 << "" << noReel;
    QTest::newRow("checked: none long enough, the rule is not why") << true << "1300"
                                                                    << "" << noReel;
}

void TestBending::selectionWithTheCheck() {
    QFETCH(bool, check);
    QFETCH(QString, length);
    QFETCH(QString, chosen);
    QFETCH(QString, notice);
    CatalogueFixture fixture;
    AddReels(fixture, {{QStringLiteral("small"), 1600, 400, 900, 60, 0.95},
                       {QStringLiteral("big"), 1800, 900, 900, 50, 0.95},
                       {QStringLiteral("huge barrel, short"), 1000, 900, 900, 10, 0.95},
                       {QStringLiteral("long, small barrel"), 1800, 400, 900, 50, 0.95}});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    Check(h).setChecked(check);
    // Taken after Start, so it records only what the selection sends.
    const QStringList& trace = h.TraceStatements();
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edCD").setText(length);
    h.window->btnCDSELECTClick();
    // The lengths each reel holds are the same whether the check is on or off.
    QCOMPARE(h.Grid().Cell(11, 1), QStringLiteral("957m"));
    QCOMPARE(h.Grid().Cell(11, 2), QStringLiteral("977m"));
    QCOMPARE(h.Grid().Cell(11, 3), QStringLiteral("63m"));
    QCOMPARE(h.Grid().Cell(11, 4), QStringLiteral("1288m"));
    QCOMPARE(h.notices.Notices(), notice.isEmpty() ? QStringList() : QStringList{notice});
    QStringList highlighted;
    for (int row : HighlightedRows(*h.window))
        highlighted << h.Grid().Cell(2, row);
    QCOMPARE(highlighted, chosen.isEmpty() ? QStringList() : QStringList{chosen});
    // the same statements either way: the run, the walk by length, in one transaction
    const QStringList run = Pinned::FileStatementsPerReel();
    const QStringList expected = QStringList{Pinned::kFileBegin} + run + run + run + run +
                                 QStringList{Pinned::kSelectByNested, Pinned::kFileCommit};
    QCOMPARE(trace, expected);
}

void TestBending::pictureOfASmallWinding_data() {
    QTest::addColumn<bool>("nested");
    QTest::newRow("conservative: stacked plainly") << false;
    QTest::newRow("nested: every other layer in the grooves") << true;
}

// A reel that takes 4 layers of 3 turns (N = 4.5, T = 3) of a 20 mm cable.
void TestBending::pictureOfASmallWinding() {
    QFETCH(bool, nested);
    CatalogueFixture fixture;
    // Barrel 100 and width 60 with a 20 mm cable; 100 ≤ 20 × 20, so the bending rule fails for
    // this reel.
    AddReels(fixture, {{QStringLiteral("φ300"), 300, 100, 60, 10, 1}});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    // The data tags pair rbqr with the nested winding and rbbs with the conservative one.
    h.Radio(nested ? "rbqr" : "rbbs").click();
    h.Field("edWJ").setText(QStringLiteral("20"));
    h.window->btnCALCClick();
    // Columns 8 and 9 of row 1 hold the layers and the turns per layer.
    QCOMPARE(h.RowTexts(1).mid(8, 2), (QStringList{"4", "3"}));

    QString caption;
    QString facts;
    QImage image;
    QList<QPointF> centres;
    QList<QPointF> outside;
    QPointF groove; // left of the first turn of layer 1, where only a plain layer lies
    // The driver's callback runs while the dialog is open modally; it reads what it needs, then
    // accepts so the call returns.
    ModalDriver look([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        facts = dialog.findChild<QLabel*>(QStringLiteral("lbFacts"))->text();
        auto* picture = dialog.findChild<WindingPicture*>(QStringLiteral("WindingPicture"));
        // A fixed size keeps the pixel positions from ToPixels and the grabbed image consistent.
        picture->resize(600, 500);
        image = picture->grab().toImage();
        const double d = 20;
        // Conservative: 30 − 60/2 + 10 = 10, so the centres are at 10, 30 and 50. Nested: 30 −
        // 70/2 + 10 = 5, so 5, 25, 45, and 15, 35, 55 in the shifted layers.
        const double x0 = 60.0 / 2 - (3 * d + (nested ? d / 2 : 0)) / 2 + d / 2; // centred between the flanges
        // Nested layers sit 20 × √3/2 ≈ 17.32 apart; plain ones sit a full diameter apart.
        const double pitch = nested ? d * std::sqrt(3.0) / 2 : d;
        for (int layer = 0; layer < 4; ++layer) {
            const double shift = nested && layer % 2 == 1 ? d / 2 : 0;
            for (int turn = 0; turn < 3; ++turn)
                centres << picture->ToPixels({x0 + shift + turn * d, 50 + d / 2 + layer * pitch});
            // A quarter diameter beyond where a fourth turn would sit in that layer.
            outside << picture->ToPixels({x0 + shift + 3 * d + d / 4, 50 + d / 2 + layer * pitch});
        }
        outside << picture->ToPixels({x0 + d, 50 + d / 2 + 4 * pitch + d / 4}); // no fifth layer
        // In a nested second layer, the first turn is centred at x0 + 10 and reaches left only to
        // x0, so x0 − 5 is empty. A plain turn centred at x0 covers it.
        groove = picture->ToPixels({x0 - d / 4, 50 + d / 2 + pitch});
        dialog.accept();
    });
    // Opens the grid's context menu over row 1, the only reel.
    QMenu* menu = h.OpenGridMenu(3, 1);
    QVERIFY(menu);
    QAction* item = Item(menu, QStringLiteral("绕线示意图…"));
    QVERIFY(item && item->isEnabled());
    item->trigger();
    // The menu is closed by hand because the action was triggered directly rather than chosen in
    // the menu.
    menu->close();
    QVERIFY(look.Ran());
    QCOMPARE(caption, QStringLiteral("绕线示意图 - φ300"));
    for (const char* line :
         {"线盘直径: 300mm", "内胆直径: 100mm", "内胆宽度: 60mm", "装盘余量: 10mm", "电缆外径: 20mm", "装盘层数: 4",
          "每层圈数: 3", "弯曲半径: 不合格", "内胆直径100mm不大于电缆直径的20倍(400mm)"})
        QVERIFY2(facts.contains(QString::fromUtf8(line)), line);
    QVERIFY(facts.contains(nested ? QStringLiteral("绕法: 【嵌入】") : QStringLiteral("绕法: 【保守】")));
    // 4 layers × 3 turns.
    QCOMPARE(centres.size(), 12);
    for (const QPointF& centre : centres)
        QVERIFY2(IsCable(image, centre), qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
    for (const QPointF& empty : outside)
        QVERIFY2(!IsCable(image, empty), qPrintable(QStringLiteral("%1,%2").arg(empty.x()).arg(empty.y())));
    // a plain layer fills the place a nested one leaves to its groove
    QCOMPARE(IsCable(image, groove), !nested);
}

// Measured in the drawn image: the flange's height over the room between
// the flanges is the reel's flange radius over its barrel width.
void TestBending::pictureKeepsTheReelsProportions() {
    CatalogueFixture fixture;
    // Expected ratio: the flange radius 1200/2 = 600 over the barrel width 700, about 0.857.
    AddReels(fixture, {{QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95}});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    // Two dialog shapes, so the ratio must hold however the picture is stretched.
    for (const QSize size : {QSize(500, 400), QSize(900, 350)}) {
        QImage image;
        ModalDriver look([&](QDialog& dialog) {
            auto* picture = dialog.findChild<WindingPicture*>(QStringLiteral("WindingPicture"));
            picture->resize(size);
            image = picture->grab().toImage();
            dialog.accept();
        });
        h.window->ShowWindingPicture(1);
        QVERIFY(look.Ran());
        // the left flange: the first column of its colour, and its top and bottom there
        const QColor flange = WindingPicture::FlangeColor();
        int left = -1;
        // Scans columns from the left and stops at the first one holding any flange-coloured
        // pixel.
        for (int x = 0; x < image.width() && left < 0; ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixelColor(x, y) == flange) {
                    left = x;
                    break;
                }
            }
        }
        QVERIFY(left >= 0);
        int top = image.height();
        int bottom = -1;
        // Two pixels inside the flange's left edge, where its full height is drawn.
        const int column = left + 2;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(column, y) == flange) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        // the barrel's row just above the axis: from flange to flange
        const int row = bottom - 3;
        int barrelLeft = image.width();
        int barrelRight = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, row) == WindingPicture::BarrelColor()) {
                barrelLeft = std::min(barrelLeft, x);
                barrelRight = std::max(barrelRight, x);
            }
        }
        // Pixel counts include both ends, hence the +1.
        const double height = bottom - top + 1;
        const double width = barrelRight - barrelLeft + 1;
        QVERIFY2(
            std::abs(height / width - 600.0 / 700.0) < 0.02,
            qPrintable(QStringLiteral("%1 x %2 at %3x%4").arg(width).arg(height).arg(size.width()).arg(size.height())));
        QVERIFY(height > 100); // the drawing grows with the dialog
    }
}

void TestBending::pictureOfManyTurnsDrawsBands() {
    CatalogueFixture fixture;
    AddReels(fixture, {{QStringLiteral("φ2000"), 2000, 1000, 1200, 50, 0.95}});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    // A 2 mm cable on a 1200 mm wide barrel gives too many turns per layer to draw them one by
    // one.
    h.Field("edWJ").setText(QStringLiteral("2"));
    h.window->btnCALCClick();
    QString note;
    bool bands = false;
    ModalDriver look([&](QDialog& dialog) {
        note = dialog.findChild<QLabel*>(QStringLiteral("lbNote"))->text();
        bands = dialog.findChild<WindingPicture*>(QStringLiteral("WindingPicture"))->DrawsBands();
        dialog.accept();
    });
    h.window->ShowWindingPicture(1);
    QVERIFY(look.Ran());
    QVERIFY(bands);
    QCOMPARE(note, QStringLiteral("圈数太多，无法逐圈画出：每层画作一条色带。"));
}

void TestBending::pictureBeforeAnyCalculation() {
    CatalogueFixture fixture;
    AddReels(fixture, {{QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95}});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    const QString calculateFirst = QStringLiteral("请先录入电缆外径并计算装盘长度，再查看绕线示意图。");
    // Returns the note only when the dialog opened and drew no section; otherwise it returns an
    // empty string, so "drawn" starts true to make a dialog that never ran count as a failure.
    auto noteShown = [&] {
        QString note;
        bool drawn = true;
        ModalDriver look([&](QDialog& dialog) {
            note = dialog.findChild<QLabel*>(QStringLiteral("lbNote"))->text();
            drawn = dialog.findChild<WindingPicture*>(QStringLiteral("WindingPicture"))->HasSection();
            dialog.accept();
        });
        h.window->ShowWindingPicture(1);
        return look.Ran() && !drawn ? note : QString();
    };
    QCOMPARE(noteShown(), calculateFirst);
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    QCOMPARE(noteShown(), QString()); // drawn now
    // After a reload the figures are gone, so the picture asks for a calculation again.
    h.window->LoadReelGrid();
    QCOMPARE(noteShown(), calculateFirst);
    // None of the three openings raises a notice.
    QVERIFY(h.notices.All().isEmpty());
}

// A reel named with 2,000 characters, and 49,050 layers of a 0.01 mm cable
// on it ((2810 - 1629 - 2 × 100) / (2 × 0.01)): the dialog fits the screen,
// its close button on it, and the wound layers are drawn.
void TestBending::pictureFitsTheScreenAndDrawsItsLayers() {
    QString name;
    // Numbered pieces are appended until the name reaches 2000 characters, then cut to exactly
    // 2000.
    for (int i = 0; name.size() < 2000; ++i)
        name += QStringLiteral("钢木线盘%1 ").arg(i);
    name = name.left(2000);
    CatalogueFixture fixture;
    AddReels(fixture, {{name, 2810, 1629, 1400, 100, 0.9}});
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    h.Field("edWJ").setText(QStringLiteral("0.01"));
    h.window->btnCALCClick();
    // Column 8 of row 1 holds the layers.
    QCOMPARE(h.Grid().Cell(8, 1), QStringLiteral("49050"));

    QRect screen;
    QRect frame;
    QRect closeButton;
    QRect inside;
    QString facts;
    QString tooltip;
    int wound = 0;
    int column = 0;
    ModalDriver look([&](QDialog& dialog) {
        screen = dialog.screen()->availableGeometry();
        frame = dialog.frameGeometry();
        inside = dialog.rect();
        auto* close = dialog.findChild<QPushButton*>(QStringLiteral("btnClose"));
        // Mapped into the dialog's own coordinates so it can be compared with dialog.rect().
        closeButton = QRect(close->mapTo(&dialog, QPoint(0, 0)), close->size());
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("lbFacts"));
        facts = label->text();
        tooltip = label->toolTip();
        auto* picture = dialog.findChild<WindingPicture*>(QStringLiteral("WindingPicture"));
        const QImage image = picture->grab().toImage();
        // up the middle of the barrel's width, from the barrel to the top
        // of the nested layers, √3/2 of a diameter apart
        const double top = 1629.0 / 2 + 0.01 + 49049 * 0.01 * std::sqrt(3.0) / 2;
        // Half of the barrel's 1400 mm width. One millimetre inside each end keeps the walk off
        // the barrel and off the top layer's edge.
        const QPointF from = picture->ToPixels({700, 1629.0 / 2 + 1});
        const QPointF to = picture->ToPixels({700, top - 1});
        for (int y = int(to.y()) + 1; y < int(from.y()); ++y) {
            ++column;
            const QColor pixel = image.pixelColor(int(from.x()), y);
            // Either band colour counts as wound.
            wound += pixel == WindingPicture::CableColor() || pixel == WindingPicture::OtherBandColor();
        }
        dialog.accept();
    });
    h.window->ShowWindingPicture(1);
    QVERIFY(look.Ran());
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height())
                                                    .arg(screen.width())
                                                    .arg(screen.height())));
    QVERIFY(inside.contains(closeButton));
    // The name is shortened in the facts with an ellipsis, while the tooltip keeps it in full.
    QVERIFY(facts.contains(u'…'));
    QVERIFY(tooltip.contains(name));
    // More than 20 pixels between the barrel and the top, so the count below checks a real span.
    QVERIFY(column > 20);
    // Every pixel of the walk lies on a drawn layer.
    QCOMPARE(wound, column);
}

QTEST_MAIN(TestBending)
#include "tst_bending.moc"
