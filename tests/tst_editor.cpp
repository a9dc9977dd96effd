// Keeping the catalogue: the editor dialog, and adding, editing and deleting
// reels through the main window, checked in the catalogue file.

#include "BgrColor.h"
#include "CatalogueFixture.h"
#include "DecimalSeparatorGuard.h"
#include "EditorDriver.h"
#include "KeptValues.h"
#include "MainWindowHarness.h"
#include "ModalDriver.h"
#include "RegionalSettings.h"
#include "TestCleanup.h"
#include "uniravlen_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <limits>

namespace {

using EditorDriver::ButtonOf;
using EditorDriver::FieldOf;
using EditorDriver::FieldTexts;
using EditorDriver::kFieldNames;

// Types the texts into the six fields as a user would: select all, type.
void Fill(QDialog& dialog, const QStringList& texts) {
    // Index i of texts is meant for field i in kFieldNames order, so index 0 is the name and index
    // 5 the coefficient; saveRefused relies on this when it swaps out typed[field] and then
    // expects focus on kFieldNames[field].
    EditorDriver::Type(dialog, texts);
}

// Reads the row back by key and returns the six typed fields in that same order, then FModelID.
// Comparing against a QVariantList makes the types count: dimensions must come back as doubles
// (1200.0, not 1200) and the model id as the string "0".
QVariantList StoredValues(CatalogueFixture& fixture, qint64 key) {
    const QVariantMap row = fixture.ReadReel(key);
    return {row.value("FName"), row.value("FWJ"), row.value("FNJ"),     row.value("FKD"),
            row.value("FYL"),   row.value("FXS"), row.value("FModelID")};
}

// Clicking the button, unlike calling btnnewpanClick as exitAndCloseBoxStillReload does, also
// passes through the button's connection to the window.
void ClickNew(MainWindowHarness& h) {
    QTest::mouseClick(h.window->findChild<QToolButton*>(QStringLiteral("btnnewpan")), Qt::LeftButton);
}

void ClickDelete(MainWindowHarness& h) {
    QTest::mouseClick(h.window->findChild<QToolButton*>(QStringLiteral("btndelpan")), Qt::LeftButton);
}

// Row 0 is the header, so with two reels RowCount is 3 and rows 1 and 2 hold them. The row must be
// on screen: CellRect is empty for a scrolled-away row, as reloadShowsTheReel checks, and the
// click would not land on it.
void DoubleClickRow(MainWindowHarness& h, int row) {
    QTest::mouseDClick(h.Grid().viewport(), Qt::LeftButton, {}, h.Grid().CellRect(3, row).center());
}

} // namespace

// QtTest runs these slots in declaration order, feeding each _data slot's rows to the test of the
// same name.
class TestEditor : public QObject {
    Q_OBJECT

private slots:
    // An empty reason means the server can be used; any other text skips every test in the class
    // with that text as the reason.
    void initTestCase() {
        if (const QString why = CatalogueFixture::ServerUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    // Runs after each test function, and for data-driven tests after each row.
    void cleanup() { NOTHING_LEFT_OVER(); }
    void dialogLayout();
    void tabOrderEnterAndEscape();
    void addReel();
    void longTextsAreKeptWhole_data();
    void longTextsAreKeptWhole();
    void offeredCoefficientIsSavedAsOffered_data();
    void offeredCoefficientIsSavedAsOffered();
    void addReelValuesConverted_data();
    void addReelValuesConverted();
    void saveRefused_data();
    void saveRefused();
    void editReel();
    void editReelDeletedElsewhere();
    void editReelDeletedWhileOpen();
    void exitAndCloseBoxStillReload();
    void failingStatementKeepsDialogOpen();
    void deleteAsksAndNoKeepsEverything();
    void deleteLastReelLeavesTheNewLast();
    void emptyCatalogueRowDoesNothing();
    void reloadShowsTheReel_data();
    void reloadShowsTheReel();
};

// Built without a fixture or window. A minimum size equal to the maximum means the dialog cannot
// be resized, and ItemKey "0" marks a new reel.
void TestEditor::dialogLayout() {
    TfrmData data;
    Tfrmravlen_edit dialog(data);
    QCOMPARE(dialog.size(), QSize(307, 319));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.ItemKey, QStringLiteral("0"));
    // Fields sit 25 px apart from 15 to 215; edModel alone is 32 px lower, at 247. Only the name
    // and coefficient start filled.
    const struct {
        const char* name;
        QRect rect;
        QString text;
    } fields[] = {
        {"edName", {84, 15, 180, 21}, "φ"},  {"edWJ", {84, 40, 180, 21}, ""},  {"edNJ", {84, 65, 180, 21}, ""},
        {"edKD", {84, 90, 180, 21}, ""},     {"edYL", {84, 115, 180, 21}, ""}, {"edXS", {84, 140, 180, 21}, "0.95"},
        {"edPZ", {84, 165, 180, 21}, ""},    {"edZZ", {84, 190, 180, 21}, ""}, {"edKC", {84, 215, 180, 21}, ""},
        {"edModel", {84, 247, 180, 21}, ""},
    };
    for (const auto& field : fields) {
        QLineEdit& edit = FieldOf(dialog, field.name);
        QCOMPARE(edit.geometry(), field.rect);
        QCOMPARE(edit.text(), field.text);
        // A QLineEdit otherwise keeps at most 32767 characters; longTextsAreKeptWhole pastes past
        // that.
        QCOMPARE(edit.maxLength(), std::numeric_limits<int>::max()); // no limit: nothing pasted is cut short
    }
    // The disabled edModel takes the test only through its palette, so its grey is checked in the
    // Disabled group.
    QVERIFY(!FieldOf(dialog, "edModel").isEnabled());
    QCOMPARE(FieldOf(dialog, "edModel").palette().color(QPalette::Disabled, QPalette::Base), QColor(192, 192, 192));

    // Kept as a map of lists because some texts, such as "mm" and "kg", label several rows.
    QMap<QString, QList<QPoint>> labels; // text -> places
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels[label->text()] << label->pos();
    // Captions and tops pair index by index: each caption must be the only label with its text, at
    // x 28 and 2 to 4 px below its field's top.
    const QStringList captions{"线盘规格:", "线盘直径:", "内胆直径:", "内胆宽度:", "装盘余量:",
                               "宽度系数:", "线盘皮重:", "额定载重:", "库存:",     "对应物料:"};
    const QList<int> tops{15, 40, 65, 90, 115, 140, 165, 190, 215, 247};
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(labels.value(captions[i]).size(), 1);
        const QPoint at = labels.value(captions[i]).first();
        QCOMPARE(at.x(), 28);
        QVERIFY(at.y() - tops[i] >= 2 && at.y() - tops[i] <= 4);
    }
    // The four "mm" labels belong to fields 1 to 4, so with tops 40, 65, 90, 115 they must sit at
    // y 43, 68, 93, 118. They are sorted by y so the order findChildren returns does not matter.
    QList<QPoint> units = labels.value(QStringLiteral("mm"));
    std::sort(units.begin(), units.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
    QCOMPARE(units.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(units[i].x(), 266);
        QCOMPARE(units[i].y(), tops[i + 1] + 3);
    }
    // The two "kg" labels sit beside the fields at 165 and 190, the edPZ and edZZ rows.
    QList<QPoint> kilograms = labels.value(QStringLiteral("kg"));
    std::sort(kilograms.begin(), kilograms.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
    QCOMPARE(kilograms, (QList<QPoint>{{266, 165 + 3}, {266, 190 + 3}}));
    // The bevel at y 275 separates the last field (ending at 268) from the buttons at 283.
    QCOMPARE(dialog.findChild<QFrame*>(QStringLiteral("Bevel1"))->geometry(), QRect(2, 275, 300, 2));
    QPushButton& save = ButtonOf(dialog, "Button1");
    QPushButton& exit = ButtonOf(dialog, "Button2");
    QCOMPARE(save.geometry(), QRect(40, 283, 91, 25));
    QCOMPARE(save.text(), QStringLiteral("保存"));
    QCOMPARE(exit.geometry(), QRect(192, 283, 91, 25));
    QCOMPARE(exit.text(), QStringLiteral("退出"));
    // With neither button default, Enter in a field cannot trigger a save; tabOrderEnterAndEscape
    // relies on this.
    for (QPushButton* button : {&save, &exit}) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

// A shown dialog is needed so focus moves. Eleven Tabs walk the nine enabled edits and two
// buttons, skipping the disabled edModel, and wrap back to edName.
void TestEditor::tabOrderEnterAndEscape() {
    CatalogueFixture fixture;
    TfrmData data;
    Tfrmravlen_edit dialog(data);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.focusWidget()->objectName(), QStringLiteral("edName"));
    QStringList order;
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        order << dialog.focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"edWJ", "edNJ", "edKD", "edYL", "edXS", "edPZ", "edZZ", "edKC", "Button1", "Button2",
                                 "edName"}));

    // Enter in a field moves on and types nothing
    order.clear();
    // Nine Returns move from edName to Button1 like Tabs, while the texts stay as opened and the
    // dialog stays up.
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        order << dialog.focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"edWJ", "edNJ", "edKD", "edYL", "edXS", "edPZ", "edZZ", "edKC", "Button1"}));
    QCOMPARE(FieldTexts(dialog), (QStringList{"φ", "", "", "", "", "0.95"}));
    QVERIFY(dialog.isVisible());

    // QDialog rejects on Escape by default; here Escape must leave the dialog open.
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
    QVERIFY(dialog.isVisible());

    // Enter on the exit button presses it
    ButtonOf(dialog, "Button2").setFocus();
    // Key_Enter, the keypad key, on the focused exit button closes the dialog as Rejected.
    QTest::keyClick(&ButtonOf(dialog, "Button2"), Qt::Key_Enter);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// The window is loaded with one reel, then a figure and a highlight are made in row 1 so the
// reload after saving can be seen to clear them.
void TestEditor::addReel() {
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ800"), 800, 400, 500, 40, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    // figures and a highlight that the reload must clear
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edCD").setText(QStringLiteral("10"));
    h.window->btnCDSELECTClick();
    QCOMPARE(h.Grid().CellColorTo(2, 1), BgrColor(0x0000FF));

    QStringList initial;
    QString caption;
    // The driver's callback runs while the modal dialog is open, so caption and the initial texts
    // are captured before typing replaces them.
    ModalDriver driver([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        initial = FieldTexts(dialog);
        Fill(dialog, {"φ1200", "1200", "600", "700", "50", "0.95"});
        QTest::mouseClick(&ButtonOf(dialog, "Button1"), Qt::LeftButton);
    });
    // ClickNew returns only after the dialog has closed, so Ran() and the stored values can be
    // checked straight after.
    ClickNew(h);
    QVERIFY(driver.Ran());
    QCOMPARE(caption, QStringLiteral("线盘参数 - 新增"));
    QCOMPARE(initial, (QStringList{"φ", "", "", "", "", "0.95"}));
    QVERIFY(h.notices.Notices().isEmpty());

    // keys[1] is taken as the new reel, the first being the φ800 added above.
    const QList<qint64> keys = fixture.Keys();
    QCOMPARE(keys.size(), 2);
    // A new reel stores model id "0" and leaves FQtyQR NULL rather than zero.
    QCOMPARE(StoredValues(fixture, keys[1]), (QVariantList{"φ1200", 1200.0, 600.0, 700.0, 50.0, 0.95, "0"}));
    QVERIFY(fixture.ReadReel(keys[1]).value("FQtyQR").isNull());
    // Header plus two reels. Columns 1 to 7 show the key, the name, the four dimensions with an
    // "mm" suffix and the bare coefficient.
    QCOMPARE(h.Grid().RowCount(), 3);
    QCOMPARE(h.RowTexts(2).mid(1, 7),
             (QStringList{QString::number(keys[1]), "φ1200", "1200mm", "600mm", "700mm", "50mm", "0.95"}));
    // Columns 8 to 11 and the colour of column 2 are checked on both rows, since the highlight set
    // above was on row 1 and the reload must clear it.
    for (int row = 1; row <= 2; ++row) {
        for (int col = 8; col <= 11; ++col)
            QVERIFY(h.Grid().Cell(col, row).isEmpty());
        QVERIFY(!h.Grid().CellColorTo(2, row).isValid());
    }
}

// A text longer than a line edit keeps by default (32,767 characters) is
// neither cut when pasted nor when saved, and comes back whole.
void TestEditor::longTextsAreKeptWhole_data() {
    // 32768 is one character past QLineEdit's default limit of 32767.
    QTest::addColumn<int>("length");
    QTest::newRow("40,000 characters") << 40000;
    QTest::newRow("one past the default") << 32768;
}

void TestEditor::longTextsAreKeptWhole() {
    QFETCH(int, length);
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    // "φ1200 " is 6 characters and each chunk adds 4, so for 32768 the loop stops at 32770 and
    // truncate cuts the last chunk to reach the exact length.
    QString name = QStringLiteral("φ1200 ");
    while (name.size() < length)
        name += QStringLiteral("钢木线盘");
    name.truncate(length);
    ModalDriver add([&](QDialog& dialog) {
        // The text goes in through the clipboard and paste(), the path a length limit would cut,
        // rather than setText.
        QGuiApplication::clipboard()->setText(name);
        QLineEdit& field = FieldOf(dialog, "edName");
        field.selectAll();
        field.paste();
        // A coefficient of 1 is within range; saveRefused shows 1.05 refused.
        for (const auto& [edit, text] : {std::pair{"edWJ", "1200"}, {"edNJ", "600"}, {"edKD", "700"}, {"edYL", "50"}})
            FieldOf(dialog, edit).setText(QString::fromLatin1(text));
        FieldOf(dialog, "edXS").setText(QStringLiteral("1"));
        QTest::mouseClick(&ButtonOf(dialog, "Button1"), Qt::LeftButton);
    });
    ClickNew(h);
    QVERIFY(add.Ran());
    QVERIFY(h.notices.All().isEmpty());
    // Keys().value(0) gives 0 on an empty list instead of failing, so a missing reel shows up as a
    // wrong name.
    QCOMPARE(fixture.ReadReel(fixture.Keys().value(0)).value("FName").toString(), name);
    QString shown;
    // Opening the editor on the saved reel proves the text comes back whole from the catalogue,
    // not just from the earlier dialog; reject() leaves the catalogue as it is.
    ModalDriver edit([&](QDialog& dialog) {
        shown = FieldOf(dialog, "edName").text();
        dialog.reject();
    });
    DoubleClickRow(h, 1);
    QVERIFY(edit.Ran());
    QCOMPARE(shown, name);
}

// A new reel offers its width coefficient in the user's own notation, and
// saves as offered.
void TestEditor::offeredCoefficientIsSavedAsOffered_data() {
    // Each row pairs the user's decimal separator with the coefficient text the editor must offer.
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("offered");
    QTest::newRow("decimal point") << QChar(u'.') << "0.95";
    QTest::newRow("decimal comma") << QChar(u',') << "0,95";
}

void TestEditor::offeredCoefficientIsSavedAsOffered() {
    QFETCH(QChar, separator);
    QFETCH(QString, offered);
    // Constructed before the fixture and window, so both start under this separator.
    const DecimalSeparatorGuard user(separator);
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QString shown;
    // The coefficient field is left untouched, so the save must read back the offered text, "0,95"
    // included, as 0.95.
    ModalDriver driver([&](QDialog& dialog) {
        shown = FieldOf(dialog, "edXS").text();
        for (const auto& [name, text] : {std::pair{"edWJ", "1200"}, {"edNJ", "600"}, {"edKD", "700"}, {"edYL", "50"}})
            FieldOf(dialog, name).setText(QString::fromLatin1(text));
        QTest::mouseClick(&ButtonOf(dialog, "Button1"), Qt::LeftButton);
    });
    ClickNew(h);
    QVERIFY(driver.Ran());
    QCOMPARE(shown, offered);
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(StoredValues(fixture, fixture.Keys().value(0)),
             (QVariantList{"φ", 1200.0, 600.0, 700.0, 50.0, 0.95, "0"}));
}

// Each row gives the six typed texts and the seven values StoredValues must return.
void TestEditor::addReelValuesConverted_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QVariantList>("stored");
    // Blanks around numbers are trimmed; a name of just "φ" is kept as typed.
    QTest::newRow("name left as φ, blanks trimmed")
        << QChar(u'.') << QStringList{"φ", " 1200 ", "600", "700", "50", "0.95"}
        << QVariantList{"φ", 1200.0, 600.0, 700.0, 50.0, 0.95, "0"};
    // ".5" gives 0.5, "5." gives 5 and "+.e1" gives 0, since its mantissa is empty; a zero margin
    // is accepted.
    QTest::newRow("exponent and lone separator forms")
        << QChar(u'.') << QStringList{"钢盘", "1e3", ".5", "5.", "+.e1", "9.5e-1"}
        << QVariantList{"钢盘", 1000.0, 0.5, 5.0, 0.0, 0.95, "0"};
    // Under a comma separator "12,5" reads as 12.5, while the name keeps its comma untouched.
    QTest::newRow("comma separator") << QChar(u',') << QStringList{"φ12,5", "12,5", "6", "7", "0,5", "0,95"}
                                     << QVariantList{"φ12,5", 12.5, 6.0, 7.0, 0.5, 0.95, "0"};
    // A barrel and a margin of 0 and a coefficient of 1 are the accepted edges; saveRefused
    // refuses width 0, barrel -600 and coefficient 1.05.
    QTest::newRow("a barrel of zero, no margin, all the width")
        << QChar(u'.') << QStringList{"x", "100", "0", "700", "0", "1"}
        << QVariantList{"x", 100.0, 0.0, 700.0, 0.0, 1.0, "0"};
    // Quotes and backslashes in the name must reach the catalogue unchanged.
    QTest::newRow("quotes and backslashes as typed")
        << QChar(u'.') << QStringList{"φ12'00 \"B\" C:\\", "10", "2", "3", "3", "0.5"}
        << QVariantList{"φ12'00 \"B\" C:\\", 10.0, 2.0, 3.0, 3.0, 0.5, "0"};
}

void TestEditor::addReelValuesConverted() {
    QFETCH(QChar, separator);
    QFETCH(QStringList, typed);
    QFETCH(QVariantList, stored);
    const DecimalSeparatorGuard user(separator);
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    ModalDriver driver([&](QDialog& dialog) {
        Fill(dialog, typed);
        QTest::mouseClick(&ButtonOf(dialog, "Button1"), Qt::LeftButton);
    });
    ClickNew(h);
    QVERIFY(driver.Ran());
    QVERIFY(h.notices.All().isEmpty());
    // Exactly one reel means the save did not run twice.
    QCOMPARE(fixture.Keys().size(), 1);
    QCOMPARE(StoredValues(fixture, fixture.Keys().first()), stored);
}

// Each row replaces one of the six valid texts at index field and gives the single notice
// expected. Empty or blank texts draw one kind of notice; unreadable or out-of-range numbers draw
// another.
void TestEditor::saveRefused_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("notice");
    QTest::newRow("name empty") << 0 << ""
                                << "请录入线盘规格！";
    QTest::newRow("name blanks") << 0 << "   "
                                 << "请录入线盘规格！";
    QTest::newRow("flange empty") << 1 << ""
                                  << "请录入线盘直径！";
    QTest::newRow("flange not a number") << 1 << "1200mm"
                                         << "线盘直径录入错误！";
    // 1e400 overflows a double and must be refused, not stored as infinity.
    QTest::newRow("flange beyond the double range") << 1 << "1e400"
                                                    << "线盘直径录入错误！";
    QTest::newRow("barrel empty") << 2 << " "
                                  << "请录入内胆直径！";
    QTest::newRow("barrel comma where point") << 2 << "12,5"
                                              << "内胆直径录入错误！";
    QTest::newRow("width empty") << 3 << ""
                                 << "请录入内胆宽度！";
    // "1,000" is refused, so thousands separators are not read as part of a number.
    QTest::newRow("width thousands separator") << 3 << "1,000"
                                               << "内胆宽度录入错误！";
    QTest::newRow("margin empty") << 4 << ""
                                  << "请录入装盘余量！";
    QTest::newRow("margin two signs") << 4 << "--5"
                                      << "装盘余量录入错误！";
    QTest::newRow("coefficient empty") << 5 << ""
                                       << "请录入宽度系数！";
    QTest::newRow("coefficient percent") << 5 << "95%"
                                         << "宽度系数录入错误！";
    // numbers that would wind to figures that look real (1200 / 600 / 700 / 50 / 0.95 else)
    QTest::newRow("flange zero") << 1 << "0"
                                 << "线盘直径录入错误！";
    // The barrel must be strictly smaller than the 1200 flange; an equal value is refused.
    QTest::newRow("barrel as large as the flange") << 2 << "1200"
                                                   << "内胆直径录入错误！";
    QTest::newRow("barrel larger than the flange") << 2 << "1300"
                                                   << "内胆直径录入错误！";
    QTest::newRow("barrel below zero") << 2 << "-600"
                                       << "内胆直径录入错误！";
    // A zero width is refused, though a zero barrel is accepted in addReelValuesConverted.
    QTest::newRow("width zero") << 3 << "0"
                                << "内胆宽度录入错误！";
    QTest::newRow("width below zero") << 3 << "-700"
                                      << "内胆宽度录入错误！";
    // (1200 - 600) / 2 = 300 mm between barrel and flange rim
    QTest::newRow("margin that leaves no room") << 4 << "300"
                                                << "装盘余量录入错误！";
    QTest::newRow("margin below zero") << 4 << "-5"
                                       << "装盘余量录入错误！";
    // With 1 accepted elsewhere, the coefficient must lie above 0 and at most 1.
    QTest::newRow("coefficient zero") << 5 << "0"
                                      << "宽度系数录入错误！";
    QTest::newRow("coefficient above the whole width") << 5 << "1.05"
                                                       << "宽度系数录入错误！";
}

// Every other field keeps a valid value, so each notice is due to the one replaced field alone.
void TestEditor::saveRefused() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, notice);
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QStringList typed{"φ1200", "1200", "600", "700", "50", "0.95"};
    typed[field] = text;
    QString focus;
    bool stillOpen = false;
    QStringList kept;
    ModalDriver driver([&](QDialog& dialog) {
        Fill(dialog, typed);
        QTest::mouseClick(&ButtonOf(dialog, "Button1"), Qt::LeftButton);
        // These are read while the dialog is still open after the refused save; the exit click
        // then closes it.
        stillOpen = dialog.isVisible();
        focus = dialog.focusWidget()->objectName();
        kept = FieldTexts(dialog);
        QTest::mouseClick(&ButtonOf(dialog, "Button2"), Qt::LeftButton);
    });
    ClickNew(h);
    QVERIFY(driver.Ran());
    // Exactly one notice: the refusal stops at the bad field without also reporting others.
    QCOMPARE(h.notices.Notices(), QStringList{notice});
    QVERIFY(stillOpen);
    QCOMPARE(focus, QString::fromLatin1(kFieldNames[field]));
    QCOMPARE(kept, typed);
    // Leaving by exit after a refusal adds nothing.
    QCOMPARE(fixture.ReelCount(), 0);
}

// The second reel also carries a tare of 85 and a rated load of 1300. btnCALCClick fills the
// figures that the reload after saving must clear.
void TestEditor::editReel() {
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95);
    const qint64 key = fixture.AddReel(KeptValues(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95, 85, 1300));
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();

    QString caption;
    QStringList loaded;
    ModalDriver driver([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        // The two extra fields are read along with the six, to show stored values beyond the six
        // reach the editor.
        loaded = FieldTexts(dialog) << FieldOf(dialog, "edPZ").text() << FieldOf(dialog, "edZZ").text();
        // The new values widen the reel to 750, change the tare to 90.5 and give no rated load.
        EditorDriver::Paste(dialog, KeptValues(QStringLiteral("φ1200 宽"), 1200, 600, 750, 50, 0.95, 90.5));
        // Return on the focused save button presses it, unlike Return in a field.
        QTest::keyClick(&ButtonOf(dialog, "Button1"), Qt::Key_Return);
    });
    // Row 2 is the second reel, the one with key.
    DoubleClickRow(h, 2);
    QVERIFY(driver.Ran());
    QCOMPARE(caption, QStringLiteral("线盘参数 - 编辑"));
    QCOMPARE(loaded, (QStringList{"φ1200", "1200", "600", "700", "50", "0.95", "85", "1300"}));
    QVERIFY(h.notices.All().isEmpty());
    QCOMPARE(fixture.Keys().size(), 2);
    QCOMPARE(StoredValues(fixture, key), (QVariantList{"φ1200 宽", 1200.0, 600.0, 750.0, 50.0, 0.95, "0"}));
    // the tare changed, the rated load left empty: unknown now
    QCOMPARE(fixture.ReadReel(key).value("FPZ"), QVariant(90.5));
    QVERIFY(fixture.ReadReel(key).value("FZZ").isNull());
    // Column 5 shows the new width after the reload.
    QCOMPARE(h.Grid().Cell(5, 2), QStringLiteral("750mm"));
    for (int row = 1; row <= 2; ++row) {
        for (int col = 8; col <= 11; ++col) {
            QVERIFY(h.Grid().Cell(col, row).isEmpty());
            QVERIFY(!h.Grid().CellColor(col, row).isValid());
        }
    }
}

// A reel another user deleted since the grid was loaded: the editor says so
// at once instead of opening, and the grid loses the row.
void TestEditor::editReelDeletedElsewhere() {
    CatalogueFixture fixture;
    const qint64 gone = fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    const qint64 kept = fixture.AddReel(QStringLiteral("φ1400"), 1400, 710, 750, 60, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    // Deleted behind the window's back, so the grid still shows the reel in row 1.
    fixture.Exec(QStringLiteral("delete from t_ravlen where FItemID=%1").arg(gone));
    {
        // The block's scope limits the watch to this double click.
        NoDialogExpected noEditor;
        DoubleClickRow(h, 1);
    }
    QCOMPARE(h.notices.Notices(), QStringList{QStringLiteral("该线盘已不存在！")});
    QCOMPARE(fixture.Keys(), QList<qint64>{kept});
    // The grid is reloaded: header plus the one remaining reel, whose key is in column 1.
    QCOMPARE(h.Grid().RowCount(), 2);
    QCOMPARE(h.Grid().Cell(1, 1), QString::number(kept));
}

// Deleted elsewhere while the editor is open: saving changes nothing, says
// so, and leaves the dialog open with what was typed.
void TestEditor::editReelDeletedWhileOpen() {
    CatalogueFixture fixture;
    const qint64 key = fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();

    QStringList loaded;
    bool stillOpen = false;
    ModalDriver driver([&](QDialog& dialog) {
        loaded = FieldTexts(dialog);
        // Deleted after the dialog loaded the reel but before the save.
        fixture.Exec(QStringLiteral("delete from t_ravlen where FItemID=%1").arg(key));
        Fill(dialog, {"φ1400", "1400", "710", "750", "60", "0.95"});
        QTest::mouseClick(&ButtonOf(dialog, "Button1"), Qt::LeftButton);
        stillOpen = dialog.isVisible();
        QTest::mouseClick(&ButtonOf(dialog, "Button2"), Qt::LeftButton);
    });
    DoubleClickRow(h, 1);
    QVERIFY(driver.Ran());
    QCOMPARE(loaded, (QStringList{"φ1200", "1200", "600", "700", "50", "0.95"}));
    QCOMPARE(h.notices.Notices(), QStringList{QStringLiteral("该线盘已不存在！")});
    QVERIFY(stillOpen);
    // Nothing was inserted, so a missing reel is not turned into a new one on save.
    QCOMPARE(fixture.ReelCount(), 0);
    // An empty catalogue still leaves one empty data row, as emptyCatalogueRowDoesNothing also
    // relies on.
    QCOMPARE(h.Grid().RowCount(), 2);
    QVERIFY(h.Grid().Cell(1, 1).isEmpty());
}

void TestEditor::exitAndCloseBoxStillReload() {
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.window->btnCALCClick();
    // With 40 entered, btnCALCClick puts 6 in column 8 of the reel's row.
    QCOMPARE(h.Grid().Cell(8, 1), QStringLiteral("6"));
    ModalDriver byExit([&](QDialog& dialog) {
        FieldOf(dialog, "edWJ").setText(QStringLiteral("9999"));
        QTest::mouseClick(&ButtonOf(dialog, "Button2"), Qt::LeftButton);
    });
    // The slot is called directly, acting on the grid's current row, here row 1.
    h.window->AdvGridDblClick();
    QVERIFY(byExit.Ran());
    QVERIFY(h.Grid().Cell(8, 1).isEmpty()); // reloaded
    ModalDriver byCloseBox([&](QDialog& dialog) { dialog.close(); });
    h.window->btnnewpanClick();
    QVERIFY(byCloseBox.Ran());
    // The 9999 typed before exit was not saved.
    QCOMPARE(StoredValues(fixture, fixture.Keys().first())[1], QVariant(1200.0));
    QCOMPARE(fixture.ReelCount(), 1);
}

void TestEditor::failingStatementKeepsDialogOpen() {
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    // The table is dropped after start-up, so the grid loaded but the save will fail.
    fixture.Exec(QStringLiteral("drop table t_ravlen"));
    bool stillOpen = false;
    ModalDriver driver([&](QDialog& dialog) {
        Fill(dialog, {"φ1200", "1200", "600", "700", "50", "0.95"});
        QTest::mouseClick(&ButtonOf(dialog, "Button1"), Qt::LeftButton);
        stillOpen = dialog.isVisible();
        QTest::mouseClick(&ButtonOf(dialog, "Button2"), Qt::LeftButton);
    });
    ClickNew(h);
    QVERIFY(driver.Ran());
    QVERIFY(stillOpen);
    // the save and the reload after the dialog both report the missing table
    QCOMPARE(h.notices.Errors(), (QStringList(2, fixture.MissingTableText() + u'.')));
}

// A length of 300 makes btnCDSELECTClick highlight column 11 of row 2, and row 2 is made current
// so delete targets φ1200.
void TestEditor::deleteAsksAndNoKeepsEverything() {
    CatalogueFixture fixture;
    fixture.AddReel(QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95);
    fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edCD").setText(QStringLiteral("300"));
    h.window->btnCDSELECTClick();
    h.Grid().SetCurrentCell(3, 2);
    const QStringList before = h.RowTexts(2);
    const QColor highlight = h.Grid().CellColorTo(11, 2);
    QCOMPARE(highlight, BgrColor(0x0000FF));

    // The next question is answered no: nothing is deleted and, with no reload, the row texts and
    // highlight stay.
    h.notices.SetNextAnswer(false);
    ClickDelete(h);
    QCOMPARE(h.notices.Questions(), QStringList{QStringLiteral("确实要删除线缆【φ1200】吗？")});
    // The question carries the same caption as the window's other messages.
    QCOMPARE(h.notices.All().last().caption, QStringLiteral("Tolvane软件"));
    QCOMPARE(fixture.ReelCount(), 2);
    QCOMPARE(h.RowTexts(2), before);
    QCOMPARE(h.Grid().CellColorTo(11, 2), highlight);

    // Answered yes, the reel goes and the reload leaves header plus φ1000, with its figures
    // cleared.
    h.notices.SetNextAnswer(true);
    ClickDelete(h);
    QCOMPARE(h.notices.Questions(), QStringList(2, QStringLiteral("确实要删除线缆【φ1200】吗？")));
    QCOMPARE(fixture.ReelCount(), 1);
    QCOMPARE(h.Grid().RowCount(), 2);
    QCOMPARE(h.Grid().Cell(2, 1), QStringLiteral("φ1000"));
    QVERIFY(h.Grid().Cell(8, 1).isEmpty());
}

// The deleted reel was the last: the new last row takes its place as the
// current one, and the next delete asks for that reel.
void TestEditor::deleteLastReelLeavesTheNewLast() {
    // Five reels φ200 to φ1000, one per row, so row 5 holds φ1000.
    CatalogueFixture fixture;
    for (int i = 1; i <= 5; ++i)
        fixture.AddReel(QStringLiteral("φ%1").arg(i * 200), i * 200, i * 100, 300, 20, 0.9);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.Grid().SetCurrentCell(2, 5);
    h.notices.SetNextAnswer(true);
    ClickDelete(h);
    QCOMPARE(fixture.ReelCount(), 4);
    // After deleting the last row, row 4 with φ800 becomes current.
    QCOMPARE(h.Grid().Row(), 4);
    // The second delete is answered no, so its question names φ800 and the count stays 4.
    h.notices.SetNextAnswer(false);
    ClickDelete(h);
    QCOMPARE(h.notices.Questions(), (QStringList{QStringLiteral("确实要删除线缆【φ1000】吗？"),
                                                 QStringLiteral("确实要删除线缆【φ800】吗？")}));
    QCOMPARE(fixture.ReelCount(), 4);
}

// An empty catalogue still has an empty row 1; double-clicking and deleting on it must open no
// dialog and ask nothing.
void TestEditor::emptyCatalogueRowDoesNothing() {
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    NoDialogExpected watch;
    DoubleClickRow(h, 1);
    ClickDelete(h);
    QVERIFY(watch.Seen().isEmpty());
    QVERIFY(h.notices.All().isEmpty());
}

void TestEditor::reloadShowsTheReel_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("current"); // the name of the reel current after the reload
    QTest::addColumn<bool>("stays");      // the rows stay where they were on screen
    // A new reel goes to the end, so the view moves and the row check replaces the scroll check.
    QTest::newRow("add: the new reel, at the end") << "add"
                                                   << "new" << false;
    // The edited reel stays in row 56 under its new name.
    QTest::newRow("edit: the reel edited") << "edit"
                                           << "r56 宽" << true;
    // Deleting r56 moves r57 up into row 56.
    QTest::newRow("delete: the reel that took its place") << "delete"
                                                          << "r57" << true;
}

// After the reload that follows each command the reel it concerns is
// current and on screen, in the column the user was in: the next command
// acts on a reel the user sees.
void TestEditor::reloadShowsTheReel() {
    QFETCH(QString, command);
    QFETCH(QString, current);
    QFETCH(bool, stays);
    CatalogueFixture fixture;
    // Reel i lands in row i, named ri, with flange 1000 + i.
    for (int i = 1; i <= 60; ++i)
        fixture.AddReel(QStringLiteral("r%1").arg(i), 1000 + i, 500, 600, 50, 0.95);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.show();
    CellGrid& grid = h.Grid();
    QScrollBar& scroll = *grid.verticalScrollBar();
    QCOMPARE(scroll.value(), 0);
    QVERIFY(!grid.CellRect(2, 1).isEmpty()); // start-up shows the top

    // move down to reel 56, as with the keyboard
    grid.setFocus();
    // Fifty-five Down presses from row 1 reach row 56 and scroll the grid so row 1 is off screen.
    grid.SetCurrentCell(3, 1);
    for (int i = 1; i < 56; ++i)
        QTest::keyClick(grid.viewport(), Qt::Key_Down);
    QCOMPARE(grid.Row(), 56);
    const int top = scroll.value();
    QVERIFY(top > 0);
    QVERIFY(grid.CellRect(3, 1).isEmpty());
    // and scroll on a little, the current row still on screen
    scroll.setValue(top + 2);
    const int shown = scroll.value();
    QCOMPARE(shown, top + 2);
    QVERIFY(grid.viewport()->rect().contains(grid.CellRect(3, 56)));

    if (command == QLatin1String("add")) {
        // Scrolled back to the top so the end of the list is off screen and the reload must bring
        // it into view.
        scroll.setValue(0); // the end of the list is off screen
        ModalDriver add([](QDialog& dialog) {
            Fill(dialog, {"new", "1200", "600", "700", "50", "0.95"});
            QTest::mouseClick(&ButtonOf(dialog, "Button1"), Qt::LeftButton);
        });
        ClickNew(h);
        QVERIFY(add.Ran());
    } else if (command == QLatin1String("edit")) {
        ModalDriver edit([](QDialog& dialog) {
            Fill(dialog, {"r56 宽", "1056", "500", "650", "50", "0.95"});
            QTest::mouseClick(&ButtonOf(dialog, "Button1"), Qt::LeftButton);
        });
        // Row 56 is on screen, so DoubleClickRow can reach it.
        DoubleClickRow(h, 56);
        QVERIFY(edit.Ran());
    } else {
        // Delete acts on the current row 56, hence the question for r56.
        h.notices.SetNextAnswer(true);
        ClickDelete(h);
        QCOMPARE(h.notices.Questions(), QStringList{QStringLiteral("确实要删除线缆【r56】吗？")});
    }
    QVERIFY(h.notices.Notices().isEmpty());
    QVERIFY(h.notices.Errors().isEmpty());

    // Column 2 of the current row holds the reel name, and column 3 stays current as the user left
    // it.
    QCOMPARE(grid.Cell(2, grid.Row()), current);
    QCOMPARE(grid.Col(), 3);
    QVERIFY(grid.viewport()->rect().contains(grid.CellRect(3, grid.Row())));
    // Edit and delete keep the scroll where it was; after add, the current row is the last,
    // RowCount - 1 since row 0 is the header.
    if (stays)
        QCOMPARE(scroll.value(), shown);
    else
        QCOMPARE(grid.Row(), grid.RowCount() - 1);
}

// QTEST_MAIN creates a full application, which the dialogs and main window need.
QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
