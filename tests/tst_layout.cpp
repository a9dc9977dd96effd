// The main window's layout: places and sizes of every control, texts and
// colours, resizing, keyboard order, the radio group and the status bar.

#include "CatalogueFixture.h"
#include "MainWindowHarness.h"
#include "NoteLabel.h"
#include "StatusPanels.h"
#include "TestCleanup.h"
#include "WebPageOpenerGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QRawFont>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>

namespace {

// Maps the widget's top-left corner into the window's coordinates and keeps the widget's own size.
// Every position the tests compare is therefore in window coordinates, even for a control nested
// inside a panel.
QRect WindowRect(const QWidget& window, const QWidget& widget) {
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

// Returns the text a user sees for labels, buttons, line edits and combo boxes; for a combo box
// that is the current item. Any other widget, such as a bevel or a panel, gives an empty string,
// which is why those rows expect "".
QString TextOf(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    return {};
}

// The exact text Label7 must carry, with its eight-space indents and the blank line between the
// two groups. The note is compared whole in controls.
const QString kNote = QStringLiteral("单芯电缆：\n"
                                     "        铠装型: 线盘内胆直径大于20倍的电缆直径\n"
                                     "        非铠装: 线盘内胆直径大于15倍的电缆直径\n"
                                     "\n"
                                     "多芯电缆：\n"
                                     "        铠装型: 线盘内胆直径大于15倍的电缆直径\n"
                                     "        非铠装: 线盘内胆直径大于12倍的电缆直径");

} // namespace

// Each test gets a fresh catalogue holding one reel and a shown, exposed window built by init.
// Cleanup tears both down before checking that nothing is left over.
class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowAndRegions();
    void controls_data();
    void controls();
    void labelColours();
    void kindBoxShowsItsLongestItem();
    void noteFitsItsBox();
    void chineseTextsHaveGlyphs();
    void tabOrderAndStartFocus();
    void radioGroup();
    void statusBarOpensMakersPage();
    void enterInFieldsDoesNothing();
    void keyOnFocusedButtonPressesIt_data();
    void keyOnFocusedButtonPressesIt();

private:
    // The harness is built on *m_fixture, so it must be destroyed before the fixture; cleanup
    // resets the two in that order.
    std::unique_ptr<CatalogueFixture> m_fixture;
    std::unique_ptr<MainWindowHarness> m_h;
};

// Waiting for the window to be exposed makes geometry, palettes and focus real before any test
// reads them.
void TestLayout::init() {
    m_fixture = std::make_unique<CatalogueFixture>();
    m_fixture->AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    m_h = std::make_unique<MainWindowHarness>(*m_fixture);
    QVERIFY(m_h->Start());
    m_h->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_h->window));
}

void TestLayout::cleanup() {
    // The harness goes first because it still refers to the fixture.
    m_h.reset();
    m_fixture.reset();
    NOTHING_LEFT_OVER();
}

void TestLayout::windowAndRegions() {
    TfrmRavlen& w = *m_h->window;
    QCOMPARE(w.windowTitle(), QStringLiteral("电缆Kelvoro程序 - Tolvane软件 www.tolvane.example"));
    QCOMPARE(w.size(), QSize(1034, 637)); // 1050 x 675 with an 8 px frame and a 30 px caption
    QCOMPARE(w.minimumSize(), QSize(0, 0));
    QCOMPARE(w.font().pixelSize(), 11);
    QVERIFY(w.font().families().contains(QStringLiteral("Tahoma")));

    // For each region, its rectangle at the starting size and again at 1400 x 900. The window
    // grows by 366 px in width (1400 − 1034) and 263 px in height (900 − 637). The right-hand
    // panels keep their widths and move right, for example 840 to 1206. The grid takes the growth:
    // 841 to 1207 wide and 568 to 831 tall. The status bar moves down from y 619 to 882.
    const struct {
        const char* name;
        QRect at1034x637;
        QRect at1400x900;
    } regions[] = {
        {"AdvPanel1", {0, 0, 1034, 51}, {0, 0, 1400, 51}},  {"AdvPanel2", {840, 0, 194, 51}, {1206, 0, 194, 51}},
        {"AdvGrid", {0, 51, 841, 568}, {0, 51, 1207, 831}}, {"AdvPanel3", {841, 51, 193, 568}, {1207, 51, 193, 831}},
        {"SB", {0, 619, 1034, 18}, {0, 882, 1400, 18}},
    };
    for (const auto& region : regions) {
        QWidget* widget = w.findChild<QWidget*>(QString::fromLatin1(region.name));
        // findChild returns null for a missing name, so the name is checked before it is
        // dereferenced.
        QVERIFY2(widget, region.name);
        QCOMPARE(WindowRect(w, *widget), region.at1034x637);
    }
    // The resize comes only after every region has been checked at the starting size.
    w.resize(1400, 900);
    for (const auto& region : regions)
        QCOMPARE(WindowRect(w, *w.findChild<QWidget*>(QString::fromLatin1(region.name))), region.at1400x900);
}

// Rows with a rightShift of 366 sit in the right-hand panels and follow the right edge; rows with
// 0 stay where they are. Offsets inside AdvPanel3 are written as its origin (841, 51) plus the
// offset. The two tool buttons use 840 because AdvPanel2 starts at x 840.
void TestLayout::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position"); // window coordinates at 1034 x 637
    QTest::addColumn<QSize>("size");      // empty: the label's own size
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rightShift"); // how far it moves when the window grows by 366 px

    // 1400 − 1034: the width the window gains in controls().
    const int right = 366;
    QTest::newRow("Label1") << "Label1" << QPoint(8, 20) << QSize() << "电缆外径:" << 0;
    QTest::newRow("edWJ") << "edWJ" << QPoint(66, 13) << QSize(119, 27) << "" << 0;
    QTest::newRow("Label2") << "Label2" << QPoint(189, 20) << QSize() << "mm" << 0;
    QTest::newRow("Label9") << "Label9" << QPoint(230, 20) << QSize() << "电缆单重:" << 0;
    QTest::newRow("edDZ") << "edDZ" << QPoint(290, 13) << QSize(119, 27) << "" << 0;
    QTest::newRow("Label10") << "Label10" << QPoint(413, 20) << QSize() << "kg/km" << 0;
    QTest::newRow("chkZZ") << "chkZZ" << QPoint(470, 17) << QSize() << "选盘时检查额定载重" << 0;
    QTest::newRow("Label11") << "Label11" << QPoint(606, 20) << QSize() << "电缆型号:" << 0;
    QTest::newRow("edXH") << "edXH" << QPoint(662, 13) << QSize(130, 27) << "" << 0;
    QTest::newRow("btnCables") << "btnCables" << QPoint(794, 13) << QSize(42, 27) << "电缆库" << 0;
    QTest::newRow("btnnewpan") << "btnnewpan" << QPoint(840 + 5, 2) << QSize(92, 44) << "新增线盘" << right;
    QTest::newRow("btndelpan") << "btndelpan" << QPoint(840 + 98, 2) << QSize(92, 44) << "删除线盘" << right;
    QTest::newRow("btnCALC") << "btnCALC" << QPoint(841 + 8, 51 + 15) << QSize(176, 53) << "计算装盘长度(所有线盘)"
                             << right;
    QTest::newRow("Bevel1") << "Bevel1" << QPoint(841 + 4, 51 + 89) << QSize(185, 2) << "" << right;
    QTest::newRow("Label3") << "Label3" << QPoint(841 + 5, 51 + 117) << QSize() << "依据电缆长度选择电缆盘:" << right;
    QTest::newRow("Label4") << "Label4" << QPoint(841 + 10, 51 + 155) << QSize() << "电缆长度:" << right;
    QTest::newRow("edCD") << "edCD" << QPoint(841 + 71, 51 + 152) << QSize(96, 21) << "" << right;
    QTest::newRow("Label5") << "Label5" << QPoint(841 + 169, 51 + 155) << QSize() << "m" << right;
    QTest::newRow("rbbs") << "rbbs" << QPoint(841 + 21, 51 + 185) << QSize(65, 17) << "【保守】" << right;
    QTest::newRow("rbqr") << "rbqr" << QPoint(841 + 103, 51 + 185) << QSize(68, 17) << "【嵌入】" << right;
    QTest::newRow("btnCDSELECT") << "btnCDSELECT" << QPoint(841 + 8, 51 + 207) << QSize(176, 53) << "计算可使用的电缆盘"
                                 << right;
    QTest::newRow("chkKC") << "chkKC" << QPoint(841 + 10, 51 + 270) << QSize(175, 17) << "选盘时只选有库存的线盘"
                           << right;
    QTest::newRow("Bevel2") << "Bevel2" << QPoint(841 + 4, 51 + 298) << QSize(185, 2) << "" << right;
    QTest::newRow("Label8") << "Label8" << QPoint(841 + 10, 51 + 313) << QSize() << "电缆类型:" << right;
    // its width follows its longest item (kindBoxShowsItsLongestItem)
    QTest::newRow("cbLX") << "cbLX" << QPoint(841 + 71, 51 + 310) << QSize() << "单芯铠装 (20倍)" << right;
    QTest::newRow("chkWQ") << "chkWQ" << QPoint(841 + 10, 51 + 340) << QSize(175, 17) << "选盘时检查弯曲半径" << right;
    QTest::newRow("lbMinNJ") << "lbMinNJ" << QPoint(841 + 10, 51 + 362) << QSize(175, 17) << "" << right;
    QTest::newRow("Label6") << "Label6" << QPoint(841 + 1, 51 + 390) << QSize() << "电缆装盘弯曲半径要求:" << right;
    QTest::newRow("Label7") << "Label7" << QPoint(841 + 1, 51 + 424) << QSize(175, 143) << kNote << right;
}

void TestLayout::controls() {
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    QFETCH(QString, text);
    QFETCH(int, rightShift);
    TfrmRavlen& w = *m_h->window;
    QWidget* widget = w.findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(TextOf(widget), text);
    QCOMPARE(WindowRect(w, *widget).topLeft(), position);
    // QSize() is invalid, so rows that give no size let labels keep their own size; only
    // fixed-size controls have their size compared.
    if (size.isValid())
        QCOMPARE(widget->size(), size);
    // The size is recorded before the resize so that every control, auto-sized labels included, is
    // shown not to stretch when the window grows.
    const QSize before = widget->size();

    w.resize(1400, 900);
    QCOMPARE(WindowRect(w, *widget).topLeft(), position + QPoint(rightShift, 0));
    QCOMPARE(widget->size(), before);
}

void TestLayout::labelColours() {
    TfrmRavlen& w = *m_h->window;
    // Reads the WindowText role of each widget's own palette, which is where these colours are
    // expected to be set.
    auto colour = [&](const char* name) {
        return w.findChild<QLabel*>(QString::fromLatin1(name))->palette().color(QPalette::WindowText);
    };
    auto bold = [&](const char* name) { return w.findChild<QWidget*>(QString::fromLatin1(name))->font().bold(); };
    QCOMPARE(colour("Label1"), QColor(255, 255, 0));
    QVERIFY(bold("Label1"));
    QCOMPARE(colour("Label2"), QColor(255, 255, 0));
    QCOMPARE(colour("Label9"), QColor(255, 255, 0));
    QVERIFY(bold("Label9"));
    QCOMPARE(colour("Label10"), QColor(255, 255, 0));
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("chkZZ"))->palette().color(QPalette::WindowText),
             QColor(255, 255, 0));
    QVERIFY(bold("edDZ"));
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("edDZ"))->font().pixelSize(), 16);
    QVERIFY(m_h->Field("edDZ").text().isEmpty());
    QVERIFY(!w.findChild<QCheckBox*>(QStringLiteral("chkZZ"))->isChecked());
    QCOMPARE(colour("Label3"), QColor(0, 128, 64));
    QVERIFY(bold("Label4"));
    QCOMPARE(colour("Label6"), QColor(128, 0, 0));
    QVERIFY(bold("edCD"));
    QVERIFY(bold("edWJ"));
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("edWJ"))->font().pixelSize(), 16);
    // The two flat tool buttons raise only on hover and never take focus. This is why neither
    // appears in the tab cycle in tabOrderAndStartFocus.
    for (const char* flat : {"btnnewpan", "btndelpan"}) {
        auto* button = w.findChild<QToolButton*>(QString::fromLatin1(flat));
        QVERIFY(button->autoRaise());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
}

// Each kind of cable reads whole in the box, in the font the box is drawn
// with, and the box stays inside its panel.
void TestLayout::kindBoxShowsItsLongestItem() {
    TfrmRavlen& w = *m_h->window;
    auto* combo = w.findChild<QComboBox*>(QStringLiteral("cbLX"));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = combo->rect();
    option.editable = false;
    // Uses the style's edit-field rectangle rather than the whole combo box, because the frame and
    // the drop-down arrow take part of the width.
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics metrics(combo->font());
    // Every item is measured, not only the current one, each with a 2 px margin. A shorter field
    // would cut off the longest kind as soon as it is selected.
    for (int i = 0; i < combo->count(); ++i) {
        const int needed = metrics.horizontalAdvance(combo->itemText(i));
        QVERIFY2(needed <= field.width() - 2,
                 qPrintable(QStringLiteral("%1: %2 px in %3").arg(combo->itemText(i)).arg(needed).arg(field.width())));
    }
    const QRect panel = WindowRect(w, *w.findChild<QWidget*>(QStringLiteral("AdvPanel3")));
    QVERIFY(panel.contains(WindowRect(w, *combo)));
}

void TestLayout::noteFitsItsBox() {
    auto* note = m_h->window->findChild<NoteLabel*>(QStringLiteral("Label7"));
    QVERIFY(note);
    QVERIFY(note->wordWrap());
    // The wrapped lines, times the height of one line, must fit in the label's height; otherwise
    // the last rule of the note would be clipped.
    QVERIFY2(note->LineCount() * note->LinePitch() <= note->height(),
             qPrintable(QStringLiteral("%1 lines").arg(note->LineCount())));
}

// Every Chinese character the window shows exists in a font the window's
// font falls back on, so none renders as an empty box.
void TestLayout::chineseTextsHaveGlyphs() {
    TfrmRavlen& w = *m_h->window;
    QString texts = w.windowTitle();
    for (QWidget* widget : w.findChildren<QWidget*>())
        texts += TextOf(widget);
    // Status panel texts are gathered separately because they are not widgets that TextOf can
    // read.
    for (const auto& panel : w.findChild<StatusPanels*>(QStringLiteral("SB"))->Panels())
        texts += panel.text;
    QStringList families = w.font().families();
    // The font's family list must name the fallback, and the next two checks make sure the system
    // resolved it to an actual CJK font rather than a substitute.
    QVERIFY(families.contains(QStringLiteral("Noto Sans CJK SC")));
    const QRawFont cjk = QRawFont::fromFont(QFont(QStringLiteral("Noto Sans CJK SC")));
    QVERIFY(cjk.isValid());
    QVERIFY(cjk.familyName().contains(QStringLiteral("CJK")));
    // Only characters above U+2000 are checked. ASCII and letters like φ (U+03C6) are skipped,
    // while ideographs and full-width punctuation must have glyphs.
    for (QChar c : texts) {
        if (c.unicode() > 0x2000)
            QVERIFY2(cjk.supportsCharacter(c), qPrintable(QString(c)));
    }
}

void TestLayout::tabOrderAndStartFocus() {
    TfrmRavlen& w = *m_h->window;
    // Keyboard focus only moves inside the active window, so the test waits for activation before
    // reading the focus widget.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edWJ"));
    // Presses Tab on whatever holds focus and records where focus lands. Twelve presses return to
    // edWJ, which shows the order is a closed cycle.
    auto tabs = [&](int count) {
        QStringList visited;
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        return visited;
    };
    QCOMPARE(tabs(12), (QStringList{"edDZ", "edXH", "AdvGrid", "btnCALC", "edCD", "btnCDSELECT", "rbqr", "chkKC",
                                    "cbLX", "chkWQ", "chkZZ", "edWJ"}));
    // Only the checked radio button is a tab stop. After clicking rbbs, it takes rbqr's place in
    // the cycle.
    m_h->Radio("rbbs").click();
    m_h->Field("edWJ").setFocus();
    QCOMPARE(tabs(12), (QStringList{"edDZ", "edXH", "AdvGrid", "btnCALC", "edCD", "btnCDSELECT", "rbbs", "chkKC",
                                    "cbLX", "chkWQ", "chkZZ", "edWJ"}));
}

void TestLayout::radioGroup() {
    QRadioButton& rbbs = m_h->Radio("rbbs");
    QRadioButton& rbqr = m_h->Radio("rbqr");
    // rbqr starts checked; the two buttons are exclusive, and clicking the checked one never
    // unchecks it.
    QVERIFY(rbqr.isChecked());
    QVERIFY(!rbbs.isChecked());
    QTest::mouseClick(&rbbs, Qt::LeftButton);
    QVERIFY(rbbs.isChecked());
    QVERIFY(!rbqr.isChecked());
    QTest::mouseClick(&rbbs, Qt::LeftButton); // clicking the checked one keeps it
    QVERIFY(rbbs.isChecked());
    QTest::mouseClick(&rbqr, Qt::LeftButton);
    QVERIFY(rbqr.isChecked());
    QVERIFY(!rbbs.isChecked());
}

void TestLayout::statusBarOpensMakersPage() {
    QList<QUrl> opened;
    // For the life of the guard, the callback replaces the desktop's page opener and records each
    // URL. Returning false acts as a failure, and the check at the end shows that a failure raises
    // no notice.
    const WebPageOpenerGuard opener([&](const QUrl& url) {
        opened << url;
        return false; // the desktop failing changes nothing
    });
    auto* bar = m_h->window->findChild<StatusPanels*>(QStringLiteral("SB"));
    QCOMPARE(bar->Panels().size(), size_t(3));
    QCOMPARE(bar->PanelRect(0).width(), 250);
    QCOMPARE(bar->PanelRect(1).width(), 450);
    QCOMPARE(bar->PanelRect(2).width(), 100);
    QVERIFY(!bar->Panels()[2].bevel);
    QVERIFY(bar->Panels()[1].text.contains(QStringLiteral("www.tolvane.example")));
    // The click lands at the centre of the middle 450 px panel, the one whose text carries the web
    // address.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->PanelRect(1).center());
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://www.tolvane.example/"))});
    QVERIFY(m_h->notices.All().isEmpty());
}

void TestLayout::enterInFieldsDoesNothing() {
    // Neither Return nor Enter in either field may change its text, raise a notice, or fill the
    // grid at row 8, column 1.
    for (const char* name : {"edWJ", "edCD"}) {
        QLineEdit& field = m_h->Field(name);
        field.setText(QStringLiteral("40"));
        QTest::keyClick(&field, Qt::Key_Return);
        QTest::keyClick(&field, Qt::Key_Enter);
        QCOMPARE(field.text(), QStringLiteral("40"));
    }
    QVERIFY(m_h->notices.All().isEmpty());
    QVERIFY(m_h->Grid().Cell(8, 1).isEmpty());
}

void TestLayout::keyOnFocusedButtonPressesIt_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    // Six rows in all: each of the two buttons paired with Return, Enter and Space.
    for (const char* button : {"btnCALC", "btnCDSELECT"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, Return").arg(button))) << button << int(Qt::Key_Return);
        QTest::newRow(qPrintable(QStringLiteral("%1, Enter").arg(button))) << button << int(Qt::Key_Enter);
        QTest::newRow(qPrintable(QStringLiteral("%1, Space").arg(button))) << button << int(Qt::Key_Space);
    }
}

// A keyboard user tabs to a button and presses Enter or Space: the button's
// command runs, exactly once.
void TestLayout::keyOnFocusedButtonPressesIt() {
    QFETCH(QString, button);
    QFETCH(int, key);
    TfrmRavlen& w = *m_h->window;
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Both fields get values so that either button's command has the input it needs and runs
    // without a notice.
    m_h->Field("edWJ").setText(QStringLiteral("40"));
    m_h->Field("edCD").setText(QStringLiteral("300"));
    QPushButton& pressed = m_h->Button(qPrintable(button));
    int clicks = 0;
    // Counting clicked signals shows that the key press fires the button exactly once, not once
    // per key event.
    connect(&pressed, &QPushButton::clicked, this, [&] { ++clicks; });
    pressed.setFocus();
    QCOMPARE(QApplication::focusWidget(), &pressed);
    QTest::keyClick(&pressed, Qt::Key(key));
    QCOMPARE(clicks, 1);
    QVERIFY(m_h->notices.All().isEmpty());
    // Both commands fill row 11, column 1 with "307m" from these inputs. Only btnCDSELECT colours
    // the cell at row 2, column 1 red; after btnCALC its colour stays an invalid, default QColor.
    QCOMPARE(m_h->Grid().Cell(11, 1), QStringLiteral("307m"));
    const bool selected = button == QLatin1String("btnCDSELECT");
    QCOMPARE(m_h->Grid().CellColorTo(2, 1), selected ? QColor(255, 0, 0) : QColor());
}

// Creates the application object and runs each private slot in declaration order, with init and
// cleanup around every test.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
