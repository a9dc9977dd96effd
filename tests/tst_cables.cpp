// The cables the plant makes, kept in the catalogue beside the reels: their
// checks, the store on either kind of catalogue, the cable list with its
// editor, import and export, and the cable chosen in the main window.

#include "ActionError.h"
#include "CableCatalogue.h"
#include "CableFields.h"
#include "CableKindText.h"
#include "CableList.h"
#include "CableValues.h"
#include "CatalogueFixture.h"
#include "DesktopDialogs.h"
#include "MainWindowHarness.h"
#include "ModalDriver.h"
#include "PinnedCableStatements.h"
#include "PinnedStatements.h"
#include "ReadOnlyFile.h"
#include "RegionalSettings.h"
#include "StatusPanels.h"
#include "TestCleanup.h"
#include "TypeText.h"
#include "uniData.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>
#include <thread>

namespace {

// A cable's values as the user keeps them; a kind by its name.
CableRecord Cable(const QString& name, double diameter, std::optional<double> weight = std::nullopt,
                  const QString& kind = {}, const QString& note = {}) {
    CableRecord cable;
    cable[CableField::Name] = name;
    cable[CableField::Diameter] = diameter;
    if (weight)
        cable[CableField::Weight] = *weight;
    if (!kind.isEmpty())
        cable[CableField::Kind] = kind;
    if (!note.isEmpty())
        cable[CableField::Note] = note;
    return cable;
}

// What the catalogue keeps of its cables, one line each in key order, read
// through the fixture's own connection: "name|diameter|weight|kind|note".
QStringList Stored(CatalogueFixture& fixture) {
    QStringList lines;
    for (const QVariantMap& row : fixture.CableRows()) {
        QStringList values;
        for (const char* column : {"FName", "FWJ", "FDZ", "FLX", "FBZ"})
            values << row.value(QString::fromLatin1(column)).toString();
        lines << values.join(u'|');
    }
    return lines;
}

// The same for records the test expects.
QString Line(const CableRecord& cable) {
    QStringList values;
    for (const CableField field : kCableValueFields)
        values << FieldText(cable[field], u'.');
    return values.join(u'|');
}

// A number as the user types it, with the decimal separator in force.
QString Typed(const char* number) {
    return QString::fromLatin1(number).replace(u'.', RegionalSettings::DecimalSeparator());
}

template <typename T> T& Child(const QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("no control named %s", name);
    return *child;
}

// Opens the cable list from the main window and plays the user in it.
bool InCableList(MainWindowHarness& h, const std::function<void(QDialog& list)>& play) {
    ModalDriver driver([&](QDialog& dialog) {
        play(dialog);
        if (dialog.isVisible())
            QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    h.window->ShowCableList();
    return driver.Ran();
}

QStringList ListedNames(QDialog& list) {
    auto& table = Child<QTableWidget>(list, "lvCables");
    QStringList names;
    for (int row = 0; row < table.rowCount(); ++row)
        names << table.item(row, 0)->text();
    return names;
}

// Plays the user in the cable editor: each control's text (the kind's by
// its index), then Save.
void FillAndSave(QDialog& editor, const QStringList& texts, int kind = 0) {
    const char* names[] = {"edName", "edWJ", "edDZ", "edBZ"};
    for (int i = 0; i < 4; ++i) {
        auto& field = Child<QLineEdit>(editor, names[i]);
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        TypeText(&field, texts.value(i));
    }
    Child<QComboBox>(editor, "cbLX").setCurrentIndex(kind);
    QTest::mouseClick(&Child<QPushButton>(editor, "Button1"), Qt::LeftButton);
}

// A CSV file of cables as a spreadsheet saves it.
struct SheetStyle {
    const char* encoding; // "UTF-8", "UTF-8 BOM", "GB18030"
    QChar separator;
    QChar decimal;
    bool units; // the header names the units
};

QByteArray SheetFile(const QList<QStringList>& rows, const SheetStyle& style) {
    QString text;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (QString field : row) {
            if (field.contains(style.separator) || field.contains(u'"') || field.contains(u'\n'))
                field = u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
            fields << field;
        }
        text += fields.join(style.separator) + QStringLiteral("\r\n");
    }
    const QByteArray encoding(style.encoding);
    if (encoding == "GB18030") {
        QStringEncoder encoder("GB18030");
        return encoder.encode(text);
    }
    return (encoding == "UTF-8 BOM" ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
}

QStringList Header(bool units) {
    return units ? QStringList{"型号规格", "外径(mm)", "单重（kg/km）", "类型", "备注"}
                 : QStringList{"型号规格", "外径", "单重", "类型", "备注"};
}

// Imports a file through the cable list, answering the question about names
// the catalogue has with `update` when it comes.
void Import(MainWindowHarness& h, const QByteArray& bytes, std::optional<bool> update = std::nullopt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("电缆.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the sheet");
    file.close();
    DesktopDialogs::SetOpenFileChooser([&](QWidget*, const QString&, const QString&, const QString&) { return path; });
    if (update)
        h.notices.SetNextAnswer(*update);
    InCableList(h, [](QDialog& list) { QTest::mouseClick(&Child<QPushButton>(list, "btnImport"), Qt::LeftButton); });
    DesktopDialogs::SetOpenFileChooser({});
}

// Reels for the main window's tests: a few common drums.
void AddReels(CatalogueFixture& fixture) {
    fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    fixture.AddReel(QStringLiteral("φ1600"), 1600, 800, 900, 60, 0.95);
    fixture.AddReel(QStringLiteral("φ2000"), 2000, 1000, 1120, 80, 0.92);
    fixture.AddReel(QStringLiteral("φ2500"), 2500, 1400, 1400, 100, 0.9);
}

const CableRecord kArmoured = Cable(QStringLiteral("YJV22-0.6/1kV 3×240+1×120"), 56, 10800, QStringLiteral("多芯铠装"));
const CableRecord kPlain = Cable(QStringLiteral("YJV-0.6/1kV 3×240"), 52.5, 8600.5);
const CableRecord kControl =
    Cable(QStringLiteral("kvv-450/750V 10×1.5"), 15, std::nullopt, QStringLiteral("多芯非铠装"));
const CableRecord kSingle = Cable(QStringLiteral("YJV-8.7/15kV 1×300"), 40, 3600, QStringLiteral("单芯非铠装"));

// The main window on a few reels and, in the catalogue, the armoured cable.
struct ArmouredWindow {
    ArmouredWindow() {
        AddReels(fixture);
        fixture.AddCable(kArmoured);
    }
    CatalogueFixture fixture;
    MainWindowHarness h{fixture};
};

// Types into the top bar's cable field and chooses, from what it offers, the
// cable named so; the names offered, in their order.
QStringList ChooseCable(MainWindowHarness& h, const QString& typed, const QString& name) {
    QLineEdit& field = h.Field("edXH");
    field.setFocus();
    TypeText(&field, typed);
    QCompleter* completer = field.completer();
    QAbstractItemView* popup = completer->popup();
    if (!QTest::qWaitFor([&] { return popup->isVisible(); }))
        return {};
    QStringList offered;
    for (int row = 0; row < completer->completionModel()->rowCount(); ++row)
        offered << completer->completionModel()->index(row, 0).data().toString();
    for (int row = 0; row <= offered.indexOf(name); ++row)
        QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    return offered;
}

} // namespace

class TestCables : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (const QString why = CatalogueFixture::ServerUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void cleanup() {
        DesktopDialogs::SetSaveFileChooser({});
        DesktopDialogs::SetOpenFileChooser({});
        DesktopDialogs::SetPrintPreview({});
        NOTHING_LEFT_OVER();
    }
    void aWriteIsOneTransaction();
    void valueChecks_data();
    void valueChecks();
    void kindNames_data();
    void kindNames();
    void sortedAsAReaderExpects();
    void storeKeepsCables();
    void importIsAllOrNothingInTheStore();
    void twoEngineersAtOnce();
    void olderFileGetsTheTable();
    void readOnlyFile_data();
    void readOnlyFile();
    void editorRefusesBadInput_data();
    void editorRefusesBadInput();
    void namesAreUnique_data();
    void namesAreUnique();
    void listByKeyboardAlone();
    void cableChosenByPartOfItsName_data();
    void cableChosenByPartOfItsName();
    void sameFiguresAsTypedByHand();
    void handValueClearsTheName_data();
    void handValueClearsTheName();
    void nameWhereItsFiguresAre_data();
    void nameWhereItsFiguresAre();
    void importReadsSpreadsheets_data();
    void importReadsSpreadsheets();
    void importRefusesBadColumns_data();
    void importRefusesBadColumns();
    void importOneBadRowInAThousand();
    void importNamesTaken_data();
    void importNamesTaken();
    void exportReadsBack();
};

// A write of cables is one transaction in which the cables are read first
// (their names compared), on the server under the lock no other write of
// cables passes; a list is one statement.
void TestCables::aWriteIsOneTransaction() {
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    const QStringList& sent = h.TraceStatements();
    CableCatalogue& cables = *h.data.Cables();
    QCOMPARE(cables.InsertCable(kArmoured), CableCatalogue::Saved::Done);
    cables.ListCables();
    // on the server each transaction, and each statement outside one, comes with its time limits
    if (CatalogueFixture::OnServer())
        QCOMPARE(sent, (QStringList{"begin", Pinned::kServerTransactionLimits, PinnedCables::kServerLock,
                                    PinnedCables::kServerList, PinnedCables::kServerInsert, Pinned::kServerNotifyChange,
                                    "commit", Pinned::kServerTransactionLimits, PinnedCables::kServerList}));
    else
        QCOMPARE(sent,
                 (QStringList{"begin", PinnedCables::kList, PinnedCables::kInsert, "commit", PinnedCables::kList}));
}

// Each value of a cable as the editor and an import check it: kept as the
// number or text it is, or refused for one reason.
void TestCables::valueChecks_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("kept"); // FieldText with a point; empty for null
    QTest::addColumn<int>("refusal");
    const int name = int(CableField::Name), diameter = int(CableField::Diameter), weight = int(CableField::Weight),
              kind = int(CableField::Kind), note = int(CableField::Note);
    auto row = [](const char* tag) -> QTestData& { return QTest::newRow(tag); };
    using R = CableRefusal;
    row("a name, trimmed") << name << "  YJV 3×240 \t" << QChar(u'.') << "YJV 3×240" << int(R::None);
    row("no name") << name << " " << QChar(u'.') << "" << int(R::Empty);
    row("a diameter") << diameter << "52.5" << QChar(u'.') << "52.5" << int(R::None);
    row("a diameter with a decimal comma") << diameter << "52,5" << QChar(u',') << "52.5" << int(R::None);
    row("a point where the comma is the separator") << diameter << "52.5" << QChar(u',') << "" << int(R::NotANumber);
    row("no diameter") << diameter << "" << QChar(u'.') << "" << int(R::Empty);
    row("letters for a diameter") << diameter << "abc" << QChar(u'.') << "" << int(R::NotANumber);
    row("a unit after the diameter") << diameter << "40mm" << QChar(u'.') << "" << int(R::NotANumber);
    row("a diameter of zero") << diameter << "0" << QChar(u'.') << "" << int(R::NotPositive);
    row("a negative diameter") << diameter << "-40" << QChar(u'.') << "" << int(R::NotPositive);
    row("the largest diameter") << diameter << "1000" << QChar(u'.') << "1000" << int(R::None);
    row("a diameter above it") << diameter << "1000.01" << QChar(u'.') << "" << int(R::TooLarge);
    row("a huge diameter") << diameter << "1e300" << QChar(u'.') << "" << int(R::TooLarge);
    row("a diameter beyond any number") << diameter << "1e9999" << QChar(u'.') << "" << int(R::NotANumber);
    row("no weight: unknown") << weight << "" << QChar(u'.') << "" << int(R::None);
    row("a weight of zero") << weight << "0" << QChar(u'.') << "0" << int(R::None);
    row("a weight") << weight << "10800" << QChar(u'.') << "10800" << int(R::None);
    row("a negative weight") << weight << "-1" << QChar(u'.') << "" << int(R::Negative);
    row("a huge weight") << weight << "2e6" << QChar(u'.') << "" << int(R::TooLarge);
    row("letters for a weight") << weight << "heavy" << QChar(u'.') << "" << int(R::NotANumber);
    row("no kind: unknown") << kind << "" << QChar(u'.') << "" << int(R::None);
    row("a kind by its name") << kind << "多芯铠装" << QChar(u'.') << "多芯铠装" << int(R::None);
    row("a kind as the window writes it")
        << kind << " 单芯非铠装 (15倍)" << QChar(u'.') << "单芯非铠装" << int(R::None);
    row("a kind in full-width brackets") << kind << "单芯铠装（20倍）" << QChar(u'.') << "单芯铠装" << int(R::None);
    row("a kind with the wrong multiple") << kind << "单芯铠装 (15倍)" << QChar(u'.') << "" << int(R::UnknownKind);
    row("no kind the rule knows") << kind << "三芯" << QChar(u'.') << "" << int(R::UnknownKind);
    row("a note") << note << " 钢带铠装 " << QChar(u'.') << "钢带铠装" << int(R::None);
    row("no note") << note << "" << QChar(u'.') << "" << int(R::None);
}

void TestCables::valueChecks() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(QString, kept);
    QFETCH(int, refusal);
    const CheckedCableValue checked = CheckCableValue(static_cast<CableField>(field), text, separator);
    QCOMPARE(int(checked.refusal), refusal);
    QCOMPARE(FieldText(checked.value, u'.'), kept);
    QCOMPARE(checked.value.isNull(), kept.isEmpty());
}

// Every kind is found again by its own name, and the bending rule's list
// knows it by the name the table keeps.
void TestCables::kindNames_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("单芯铠装") << int(CableKind::SingleCoreArmoured) << "单芯铠装";
    QTest::newRow("单芯非铠装") << int(CableKind::SingleCoreUnarmoured) << "单芯非铠装";
    QTest::newRow("多芯铠装") << int(CableKind::MultiCoreArmoured) << "多芯铠装";
    QTest::newRow("多芯非铠装") << int(CableKind::MultiCoreUnarmoured) << "多芯非铠装";
}

void TestCables::kindNames() {
    QFETCH(int, kind);
    QFETCH(QString, name);
    QCOMPARE(CableKindName(static_cast<CableKind>(kind)), name);
    QCOMPARE(CableKindNamed(name), std::optional<CableKind>(static_cast<CableKind>(kind)));
    // the catalogue keeps exactly these names
    CatalogueFixture fixture;
    fixture.AddCable(Cable(QStringLiteral("c"), 10, std::nullopt, name));
    QCOMPARE(fixture.CableRows().first().value(QStringLiteral("FLX")).toString(), name);
}

// By name as a reader looks for it: upper and lower case alike, the numbers
// in a name by their value, whatever the machine's language.
void TestCables::sortedAsAReaderExpects() {
    // a Chinese name first, as a Chinese list puts it
    const QStringList expected{"电缆",     "kvv 4×1.5", "KVV 4×2.5", "KVV 10×1.5",
                               "YJV 3×25", "YJV 3×120", "yjv 3×240", "YJV22 3×25"};
    std::vector<CableRecord> cables;
    for (const char* index : {"7", "3", "5", "0", "4", "1", "6", "2"})
        cables.push_back(Cable(expected[QString::fromLatin1(index).toInt()], 10));
    QStringList sorted;
    for (const CableRecord& cable : CablesByName(cables))
        sorted << cable[CableField::Name].text();
    QCOMPARE(sorted, expected);
}

// The cables on either kind of catalogue: added, read, changed and deleted;
// a name another cable has (trimmed, whatever its case) and a cable another
// user deleted are told, and change nothing.
void TestCables::storeKeepsCables() {
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    CableCatalogue* cables = h.data.Cables();
    QVERIFY(cables);
    using Saved = CableCatalogue::Saved;
    QCOMPARE(cables->InsertCable(kArmoured), Saved::Done);
    QCOMPARE(cables->InsertCable(kControl), Saved::Done);
    QCOMPARE(Stored(fixture), (QStringList{Line(kArmoured), Line(kControl)}));
    const qint64 armoured = fixture.CableRows().first().value(QStringLiteral("FItemID")).toLongLong();
    const qint64 control = fixture.CableRows().last().value(QStringLiteral("FItemID")).toLongLong();

    // taken: the same name in other letters' case, with blanks about it
    QCOMPARE(cables->InsertCable(Cable(QStringLiteral("KVV-450/750V 10×1.5"), 15)), Saved::NameTaken);
    QCOMPARE(cables->UpdateCable(armoured, Cable(QStringLiteral("KVV-450/750v 10×1.5"), 20)), Saved::NameTaken);
    QCOMPARE(Stored(fixture), (QStringList{Line(kArmoured), Line(kControl)}));

    // a cable may take its own name in another case
    const CableRecord renamed = Cable(QStringLiteral("KVV-450/750V 10×1.5"), 15.5, 300, QString(), QStringLiteral("n"));
    QCOMPARE(cables->UpdateCable(control, renamed), Saved::Done);
    QCOMPARE(Stored(fixture), (QStringList{Line(kArmoured), Line(renamed)}));
    QCOMPARE(cables->ReadCable(control)[CableField::Weight], FieldValue(300.0));
    QCOMPARE(cables->ListCables().size(), std::size_t(2));

    QVERIFY(cables->DeleteCable(control));
    QVERIFY(!cables->DeleteCable(control));
    QCOMPARE(cables->UpdateCable(control, kControl), Saved::Gone);
    QVERIFY(cables->ReadCable(control)[CableField::Key].isNull());
    QCOMPARE(Stored(fixture), QStringList{Line(kArmoured)});
    QVERIFY(h.notices.All().isEmpty());
}

// An import is one transaction: new names added, names the catalogue has
// updated or skipped as asked; one that fails leaves nothing of itself.
void TestCables::importIsAllOrNothingInTheStore() {
    CatalogueFixture fixture;
    fixture.AddCable(kArmoured);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    CableCatalogue& cables = *h.data.Cables();
    const CableRecord changed = Cable(QStringLiteral(" yjv22-0.6/1KV 3×240+1×120"), 57, 11000);
    CableCatalogue::Imported imported = cables.ImportCables({kControl, changed}, false);
    QCOMPARE(imported.added, 1);
    QCOMPARE(imported.updated, 0);
    QCOMPARE(imported.skipped, 1);
    QCOMPARE(Stored(fixture), (QStringList{Line(kArmoured), Line(kControl)}));
    imported = cables.ImportCables({kSingle, changed}, true);
    QCOMPARE(imported.added, 1);
    QCOMPARE(imported.updated, 1);
    QCOMPARE(Stored(fixture), (QStringList{Line(changed), Line(kControl), Line(kSingle)}));

    // the catalogue itself refuses a diameter below zero: nothing of the
    // import stays, not the cable before it
    const QStringList before = Stored(fixture);
    QVERIFY_THROWS_EXCEPTION(ActionError, cables.ImportCables({kPlain, Cable(QStringLiteral("bad"), -1)}, true));
    QCOMPARE(Stored(fixture), before);
    // and works on afterwards
    QCOMPARE(cables.InsertCable(kPlain), CableCatalogue::Saved::Done);
}

// Two engineers keeping the cables at once, each through a connection of
// their own: each adds, changes, deletes and imports cables of their own,
// and both add and import the same names at the same moments. Nothing is
// lost: every cable of either is there as its last write left it, and each
// name both added is there once, the other told it was taken.
void TestCables::twoEngineersAtOnce() {
    constexpr int kRounds = 12;
    CatalogueFixture fixture;
    struct Engineer {
        int number = 0;
        int taken = 0;   // names found taken by the other
        int tries = 0;   // actions tried again after waiting too long for the other
        QString failure; // what went wrong that should not
    };
    Engineer engineers[2];
    auto work = [&](Engineer& me) {
        TfrmData data;
        try {
            if (CatalogueFixture::OnServer())
                data.OpenServer(ServerSettings::FromText(fixture.ServerConnectionString()));
            else
                data.OpenCatalogue(TfrmData::ConnectionTextFor(fixture.DbPath()));
            CableCatalogue& cables = *data.Cables();
            // as a user does after the busy notice: the same again
            auto again = [&](const auto& action) {
                for (int attempt = 1;; ++attempt) {
                    try {
                        return action();
                    } catch (const BusyError&) {
                        ++me.tries;
                        if (attempt == 5)
                            throw;
                    }
                }
            };
            auto own = [&](int round) { return QStringLiteral("E%1-%2").arg(me.number).arg(round); };
            for (int round = 0; round < kRounds; ++round) {
                if (again([&] { return cables.InsertCable(Cable(own(round), 10 + round)); }) !=
                    CableCatalogue::Saved::Done)
                    me.failure = QStringLiteral("own cable %1 refused").arg(own(round));
                const auto shared =
                    again([&] { return cables.InsertCable(Cable(QStringLiteral("S-%1").arg(round), 5)); });
                me.taken += shared == CableCatalogue::Saved::NameTaken;
                if (round % 3 == 2) {
                    // the cable of two rounds ago goes, the last one gets its weight
                    for (const CableRecord& cable : cables.ListCables()) {
                        const QString name = cable[CableField::Name].text();
                        const qint64 key = cable[CableField::Key].integer();
                        if (name == own(round - 2))
                            again([&] { return cables.DeleteCable(key); });
                        if (name == own(round - 1))
                            again([&] { return cables.UpdateCable(key, Cable(name, 10 + round - 1, 100 * round)); });
                    }
                }
                // an import of two of one's own and one both import
                again([&] {
                    return cables.ImportCables({Cable(own(round) + QStringLiteral("-a"), 20),
                                                Cable(own(round) + QStringLiteral("-b"), 21),
                                                Cable(QStringLiteral("I-%1").arg(round), 30 + me.number)},
                                               true);
                });
            }
        } catch (const ActionError& error) {
            me.failure = error.text();
        }
    };
    engineers[0].number = 1;
    engineers[1].number = 2;
    std::thread second([&] { work(engineers[1]); });
    work(engineers[0]);
    second.join();
    for (const Engineer& engineer : engineers)
        QVERIFY2(engineer.failure.isEmpty(), qPrintable(engineer.failure));
    QCOMPARE(engineers[0].taken + engineers[1].taken, kRounds); // each shared name added once

    QMap<QString, QVariantMap> stored;
    for (const QVariantMap& row : fixture.CableRows())
        stored.insert(row.value(QStringLiteral("FName")).toString(), row);
    QStringList expected;
    for (int number : {1, 2}) {
        for (int round = 0; round < kRounds; ++round) {
            const QString own = QStringLiteral("E%1-%2").arg(number).arg(round);
            const bool deleted = round % 3 == 0 && round + 2 < kRounds;
            if (!deleted)
                expected << own;
            expected << own + QStringLiteral("-a") << own + QStringLiteral("-b");
            if (round % 3 == 1 && round + 1 < kRounds)
                QCOMPARE(stored.value(own).value(QStringLiteral("FDZ")).toDouble(), 100.0 * (round + 1));
        }
    }
    for (int round = 0; round < kRounds; ++round)
        expected << QStringLiteral("S-%1").arg(round) << QStringLiteral("I-%1").arg(round);
    QStringList names = stored.keys();
    std::sort(expected.begin(), expected.end());
    QCOMPARE(names, expected);
    QCOMPARE(fixture.CableRows().size(), expected.size()); // no name twice

    // on the server the history keeps every write of them: each cable
    // added, each weight and each import's other values, each deletion
    if (!CatalogueFixture::OnServer())
        return;
    QMap<QString, int> kept;
    for (const QVariantMap& row : fixture.Rows(QStringLiteral(
             "select FAction,count(*) from t_ravlen_history where FTable='t_ravlen_cable' group by FAction")))
        kept.insert(row.value(QStringLiteral("faction")).toString(), row.value(QStringLiteral("count")).toInt());
    // added: 2 × 12 own, 12 shared, 2 × 24 imported of one's own, 12 imported by both
    QCOMPARE(kept.value(QStringLiteral("insert")), 96);
    // 2 × 4 weights, and each cable both imported updated by the second import
    QCOMPARE(kept.value(QStringLiteral("update")), 20);
    QCOMPARE(kept.value(QStringLiteral("delete")), 8);
}

// A catalogue file made before the cables came gets their table when the
// program opens it, as a new file has it, in the one transaction that adds
// the weights' columns where it lacks them too.
void TestCables::olderFileGetsTheTable() {
    if (CatalogueFixture::OnServer())
        QSKIP("about the catalogue file");
    auto tableOf = [](CatalogueFixture& fixture) {
        fixture.AddReel(QStringLiteral("probe"), 1, 0, 1, 0, 1); // opens the fixture's connection
        QSqlQuery query(QSqlDatabase::database(QSqlDatabase::connectionNames().last()));
        QStringList sql;
        query.exec(QStringLiteral(
            "select sql from sqlite_master where tbl_name in ('t_ravlen','t_ravlen_cable') order by name"));
        while (query.next())
            sql << query.value(0).toString().simplified().remove(u' ');
        return sql;
    };
    CatalogueFixture made;
    const QStringList asMade = tableOf(made);

    CatalogueFixture older;
    older.Exec(QStringLiteral("drop table t_ravlen_cable"));
    older.UseTableWithoutWeights();
    {
        MainWindowHarness h(older);
        QVERIFY(h.Start());
        QVERIFY(h.notices.All().isEmpty());
        QVERIFY(h.data.Cables());
        QCOMPARE(h.data.Cables()->InsertCable(kArmoured), CableCatalogue::Saved::Done);
    }
    QCOMPARE(Stored(older), QStringList{Line(kArmoured)});
    QVERIFY(older.Columns().contains(QStringLiteral("fzz")));
    QStringList adopted = tableOf(older);
    QCOMPARE(adopted.size(), asMade.size());
    // the reels' table gets its weights by ALTER TABLE, which SQLite keeps as text of its own
    QCOMPARE(adopted.filter(QStringLiteral("t_ravlen_cable")), asMade.filter(QStringLiteral("t_ravlen_cable")));
}

// A catalogue file this user may only read, told once at start-up. One
// made before the cables came works as before, without cables: the top
// bar's field, the button and the menu's entry are disabled and say why.
// One with cables offers and chooses them, and lists them; the list's
// commands that would change them are disabled, saying why, as the reels'
// are.
void TestCables::readOnlyFile_data() {
    QTest::addColumn<bool>("withCables");
    QTest::newRow("made before the cables") << false;
    QTest::newRow("with cables") << true;
}

void TestCables::readOnlyFile() {
    QFETCH(bool, withCables);
    if (CatalogueFixture::OnServer())
        QSKIP("about the catalogue file");
    CatalogueFixture fixture;
    if (withCables)
        fixture.AddCable(kArmoured);
    else
        fixture.Exec(QStringLiteral("drop table t_ravlen_cable"));
    fixture.AddReel(QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95);
    ReadOnlyFile readOnly(fixture.DbPath());
    if (!readOnly.Works())
        QSKIP("the catalogue file cannot be made read-only here");
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QCOMPARE(h.notices.All().size(), 1);
    QVERIFY2(h.notices.Notices().value(0).contains(QStringLiteral("】对当前用户只读，无法保存修改。")),
             qPrintable(h.notices.All().first().text));
    h.notices.Clear();
    QCOMPARE(h.Grid().Cell(2, 1), QStringLiteral("φ1200"));
    QCOMPARE(h.data.Cables() != nullptr, withCables);
    QVERIFY(!h.window->findChild<QAction*>(QStringLiteral("actImportReels"))->isEnabled());
    h.ShowActive();
    if (!withCables) {
        auto& button = Child<QToolButton>(*h.window, "btnCables");
        auto* action = h.window->findChild<QAction*>(QStringLiteral("actCables"));
        for (QWidget* control : {static_cast<QWidget*>(&h.Field("edXH")), static_cast<QWidget*>(&button)}) {
            QVERIFY(!control->isEnabled());
            QVERIFY2(control->toolTip().contains(QStringLiteral("不能写入")), qPrintable(control->toolTip()));
        }
        QVERIFY(!action->isEnabled());
        // the shortcut opens nothing
        NoDialogExpected none;
        QTest::keyClick(h.window, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(h.notices.All().isEmpty());
        return;
    }
    const QString why = Child<QToolButton>(*h.window, "btnnewpan").toolTip();
    QVERIFY2(why.contains(QStringLiteral("】对当前用户只读，无法保存修改。")), qPrintable(why));
    QVERIFY(!ChooseCable(h, QStringLiteral("240"), kArmoured[CableField::Name].text()).isEmpty());
    QCOMPARE(h.Field("edWJ").text(), QStringLiteral("56"));
    ModalDriver list([&](QDialog& dialog) {
        QCOMPARE(Child<QTableWidget>(dialog, "lvCables").rowCount(), 1);
        for (const char* name : {"btnNew", "btnEdit", "btnDelete", "btnImport"}) {
            QVERIFY2(!Child<QPushButton>(dialog, name).isEnabled(), name);
            QCOMPARE(Child<QPushButton>(dialog, name).toolTip(), why);
        }
        QVERIFY(Child<QPushButton>(dialog, "btnExport").isEnabled());
        dialog.reject();
    });
    h.window->ShowCableList();
    QVERIFY(list.Ran());
    QVERIFY(h.notices.All().isEmpty());
}

// Every value of the editor refuses what no cable has, with the field's own
// notice and why; the field at fault gets the focus and nothing is stored.
void TestCables::editorRefusesBadInput_data() {
    QTest::addColumn<QStringList>("texts"); // name, diameter, weight, note
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("focus");
    const QString wrongDiameter = QStringLiteral("电缆外径录入错误！\r电缆外径");
    const QString wrongWeight = QStringLiteral("电缆单重录入错误！\r电缆单重");
    auto row = [](const char* tag) -> QTestData& { return QTest::newRow(tag); };
    row("no name") << QStringList{" ", "40", "", ""} << "请录入型号规格！"
                   << "edName";
    row("no diameter") << QStringList{"YJV 3×240", "", "", ""} << "请录入电缆外径！"
                       << "edWJ";
    row("letters for the diameter") << QStringList{"YJV 3×240", "abc", "", ""} << wrongDiameter + "须为数字"
                                    << "edWJ";
    row("a diameter of zero") << QStringList{"YJV 3×240", "0", "", ""} << wrongDiameter + "须大于0"
                              << "edWJ";
    row("a negative diameter") << QStringList{"YJV 3×240", "-52", "", ""} << wrongDiameter + "须大于0"
                               << "edWJ";
    row("a huge diameter") << QStringList{"YJV 3×240", "1e9", "", ""} << wrongDiameter + "不能大于1000mm"
                           << "edWJ";
    row("letters for the weight") << QStringList{"YJV 3×240", "40", "heavy", ""} << wrongWeight + "须为数字"
                                  << "edDZ";
    row("a negative weight") << QStringList{"YJV 3×240", "40", "-1", ""} << wrongWeight + "不能小于0"
                             << "edDZ";
    row("a huge weight") << QStringList{"YJV 3×240", "40", "1e12", ""} << wrongWeight + "不能大于1000000kg/km"
                         << "edDZ";
}

void TestCables::editorRefusesBadInput() {
    QFETCH(QStringList, texts);
    QFETCH(QString, notice);
    QFETCH(QString, focus);
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QString focused;
    bool open = false;
    bool ran = false;
    QVERIFY(InCableList(h, [&](QDialog& list) {
        ModalDriver editor([&](QDialog& dialog) {
            FillAndSave(dialog, texts);
            focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
            open = dialog.isVisible();
            QTest::mouseClick(&Child<QPushButton>(dialog, "Button2"), Qt::LeftButton);
        });
        QTest::keyClick(&Child<QLineEdit>(list, "edFind"), Qt::Key_Insert);
        ran = editor.Ran();
    }));
    QVERIFY(ran);
    QCOMPARE(h.notices.Notices(), QStringList{notice});
    QVERIFY(open);
    QCOMPARE(focused, focus);
    QVERIFY(fixture.CableRows().isEmpty());
}

// No two cables have one name: trimmed, whatever the case of its letters.
// The name's own notice says so; the editor stays open and nothing changes.
void TestCables::namesAreUnique_data() {
    QTest::addColumn<bool>("edit"); // the other cable edited, else a new one
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    QTest::newRow("new, the same") << false << "YJV-0.6/1kV 3×240" << true;
    QTest::newRow("new, other case and blanks") << false << "  yjv-0.6/1KV 3×240 " << true;
    QTest::newRow("new, another") << false << "YJV-0.6/1kV 3×185" << false;
    QTest::newRow("edited to the other's") << true << "YJV-0.6/1KV 3×240" << true;
    QTest::newRow("edited, its own in other case") << true << "KVV-450/750V 10×1.5" << false;
}

void TestCables::namesAreUnique() {
    QFETCH(bool, edit);
    QFETCH(QString, name);
    QFETCH(bool, taken);
    CatalogueFixture fixture;
    fixture.AddCable(kPlain);
    fixture.AddCable(kControl);
    const QStringList before = Stored(fixture);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    bool stayed = false;
    bool ran = false;
    QVERIFY(InCableList(h, [&](QDialog& list) {
        ModalDriver editor([&](QDialog& dialog) {
            FillAndSave(dialog, {name, Typed("15.5"), "", ""}, 4);
            stayed = dialog.isVisible();
            if (stayed)
                QTest::mouseClick(&Child<QPushButton>(dialog, "Button2"), Qt::LeftButton);
        });
        auto& find = Child<QLineEdit>(list, "edFind");
        if (edit)
            TypeText(&find, QStringLiteral("KVV"));
        QTest::keyClick(&find, edit ? Qt::Key_Return : Qt::Key_Insert);
        ran = editor.Ran();
    }));
    QVERIFY(ran);
    QCOMPARE(stayed, taken);
    if (taken) {
        QCOMPARE(h.notices.Notices(), QStringList{QStringLiteral("型号规格【%1】已在电缆库中！").arg(name.trimmed())});
        QCOMPARE(Stored(fixture), before);
        return;
    }
    QVERIFY(h.notices.All().isEmpty());
    const QString saved = name.trimmed() + QStringLiteral("|15.5||多芯非铠装|");
    QVERIFY2(Stored(fixture).contains(saved), qPrintable(Stored(fixture).join(u'\n')));
    QCOMPARE(Stored(fixture).size(), edit ? 2 : 3);
}

// The cable list from the main window (Ctrl+L) with the keyboard alone:
// typing finds, the arrow keys move, Enter edits, Insert adds, Delete
// deletes after asking, Escape closes; the list is sorted by name and the
// cable saved is the current row.
void TestCables::listByKeyboardAlone() {
    CatalogueFixture fixture;
    for (const CableRecord& cable : {kSingle, kArmoured, kControl, kPlain})
        fixture.AddCable(cable);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.ShowActive();

    QStringList sorted, found, afterEdit, afterAdd, afterDelete;
    QString current;
    bool edited = false, added = false;
    ModalDriver list([&](QDialog& dialog) {
        auto& table = Child<QTableWidget>(dialog, "lvCables");
        QCOMPARE(dialog.focusWidget()->objectName(), QStringLiteral("edFind"));
        sorted = ListedNames(dialog);
        TypeText(dialog.focusWidget(), QStringLiteral("240"));
        found = ListedNames(dialog);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Down); // the second found
        {
            ModalDriver edit([&](QDialog& editor) {
                auto& weight = Child<QLineEdit>(editor, "edDZ");
                weight.setFocus();
                weight.selectAll();
                TypeText(&weight, QStringLiteral("11000"));
                for (int i = 0; i < 3; ++i) // the kind, the note, then Save
                    QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
                QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
            });
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            edited = edit.Ran();
        }
        afterEdit = ListedNames(dialog);
        current = table.item(table.currentRow(), 0)->text() + u'|' + table.item(table.currentRow(), 2)->text();
        {
            ModalDriver add([&](QDialog& editor) {
                QCOMPARE(editor.focusWidget()->objectName(), QStringLiteral("edName"));
                TypeText(editor.focusWidget(), QStringLiteral("BV-450/750V 1×2.5"));
                QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
                TypeText(editor.focusWidget(), Typed("3.4"));
                for (int i = 0; i < 4; ++i) // weight, kind, note, then Save
                    QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
                QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
                QVERIFY(!editor.isVisible());
            });
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Insert);
            added = add.Ran();
        }
        afterAdd = ListedNames(dialog);
        current += u'|' + table.item(table.currentRow(), 0)->text();
        h.notices.SetNextAnswer(true);
        QCOMPARE(dialog.focusWidget(), &table);
        QTest::keyClick(&table, Qt::Key_Delete);
        afterDelete = ListedNames(dialog);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    });
    QTest::keyClick(h.window, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(list.Ran());
    QVERIFY(edited);
    QVERIFY(added);
    QCOMPARE(sorted, (QStringList{"kvv-450/750V 10×1.5", "YJV-0.6/1kV 3×240", "YJV-8.7/15kV 1×300",
                                  "YJV22-0.6/1kV 3×240+1×120"}));
    QCOMPARE(found, (QStringList{"YJV-0.6/1kV 3×240", "YJV22-0.6/1kV 3×240+1×120"}));
    QCOMPARE(afterEdit, found);
    QCOMPARE(afterAdd, (QStringList{"BV-450/750V 1×2.5", "kvv-450/750V 10×1.5", "YJV-0.6/1kV 3×240",
                                    "YJV-8.7/15kV 1×300", "YJV22-0.6/1kV 3×240+1×120"}));
    QCOMPARE(current, QStringLiteral("YJV22-0.6/1kV 3×240+1×120|11000|BV-450/750V 1×2.5"));
    QCOMPARE(h.notices.Questions(), QStringList{QStringLiteral("确实要删除电缆【BV-450/750V 1×2.5】吗？")});
    QCOMPARE(afterDelete, sorted);
    QVERIFY(Stored(fixture).contains(QStringLiteral("YJV22-0.6/1kV 3×240+1×120|56|11000|多芯铠装|")));
    QCOMPARE(Stored(fixture).size(), 4);
}

// Typing any part of a cable's name, upper or lower case alike, offers the
// cables that have it; the one chosen fills the diameter, the weight (empty
// where it is unknown) and the kind (as it was where it is unknown).
void TestCables::cableChosenByPartOfItsName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<int>("kind");
    QTest::newRow("armoured, by its size")
        << "240+1" << kArmoured[CableField::Name].text() << QStringList{kArmoured[CableField::Name].text()} << "56"
        << "10800" << 2;
    QTest::newRow("two of a size") << "3×240" << kPlain[CableField::Name].text()
                                   << QStringList{kPlain[CableField::Name].text(), kArmoured[CableField::Name].text()}
                                   << Typed("52.5") << Typed("8600.5") << 3;
    QTest::newRow("upper case for lower, weight unknown")
        << "KVV" << kControl[CableField::Name].text() << QStringList{kControl[CableField::Name].text()} << "15"
        << "" << 3;
    QTest::newRow("lower case for upper")
        << "8.7/15kv" << kSingle[CableField::Name].text() << QStringList{kSingle[CableField::Name].text()} << "40"
        << "3600" << 1;
}

void TestCables::cableChosenByPartOfItsName() {
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(QStringList, offered);
    QFETCH(QString, diameter);
    QFETCH(QString, weight);
    QFETCH(int, kind);
    CatalogueFixture fixture;
    for (const CableRecord& cable : {kArmoured, kPlain, kControl, kSingle})
        fixture.AddCable(cable);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    h.ShowActive();
    auto& kinds = Child<QComboBox>(*h.window, "cbLX");
    kinds.setCurrentIndex(3);                       // what an unknown kind leaves
    h.Field("edDZ").setText(QStringLiteral("999")); // what an unknown weight empties
    QCOMPARE(ChooseCable(h, typed, name), offered);
    QCOMPARE(h.Field("edXH").text(), name);
    QCOMPARE(h.Field("edWJ").text(), diameter);
    QCOMPARE(h.Field("edDZ").text(), weight);
    QCOMPARE(kinds.currentIndex(), kind);
    QVERIFY(h.notices.All().isEmpty());
}

// A calculation and a selection with a cable chosen give the same figures,
// the same reel and the same marks as with its values typed by hand.
void TestCables::sameFiguresAsTypedByHand() {
    ArmouredWindow w;
    MainWindowHarness& h = w.h;
    QVERIFY(h.Start());
    h.ShowActive();
    Child<QCheckBox>(*h.window, "chkWQ").setChecked(true);
    h.Field("edCD").setText(QStringLiteral("300"));
    auto runAndRead = [&] {
        h.window->btnCDSELECTClick();
        QStringList seen;
        for (int row = 1; row < h.Grid().RowCount(); ++row)
            seen << h.RowTexts(row).join(u'|');
        seen << QString::number(HighlightedRows(*h.window).value(0));
        seen << h.window->findChild<QLabel*>(QStringLiteral("lbMinNJ"))->text();
        return seen;
    };
    QVERIFY(!ChooseCable(h, QStringLiteral("240"), kArmoured[CableField::Name].text()).isEmpty());
    const QStringList chosen = runAndRead();
    const QString status = Child<StatusPanels>(*h.window, "SB").ShownText(0);
    const QString shown = Child<StatusPanels>(*h.window, "SB").DisplayedText(0);

    Child<QComboBox>(*h.window, "cbLX").setCurrentIndex(0);
    h.Field("edWJ").clear();
    h.Field("edDZ").clear();
    h.Field("edXH").clear();
    h.Field("edWJ").setFocus();
    TypeText(&h.Field("edWJ"), QStringLiteral("56"));
    TypeText(&h.Field("edDZ"), QStringLiteral("10800"));
    auto& kinds = Child<QComboBox>(*h.window, "cbLX");
    kinds.setFocus();
    QTest::keyClick(&kinds, Qt::Key_Down);
    QTest::keyClick(&kinds, Qt::Key_Down);
    QCOMPARE(kinds.currentText(), QStringLiteral("多芯铠装 (15倍)"));
    const QStringList byHand = runAndRead();
    QCOMPARE(chosen, byHand);
    QVERIFY2(chosen.value(chosen.size() - 2) != QStringLiteral("0"), "no reel was chosen");
    // only the status panel differs: it names the cable whose figures they were
    QVERIFY2(status.contains(QStringLiteral(" 电缆: ") + kArmoured[CableField::Name].text()), qPrintable(status));
    // and shows it, shortened where the panel is narrow, beside the reel and its length
    QVERIFY2(shown.startsWith(QStringLiteral("选用线盘: φ2000 (")) && shown.contains(QStringLiteral("m) 电缆: YJV")),
             qPrintable(shown));
    QVERIFY(!Child<StatusPanels>(*h.window, "SB").ShownText(0).contains(QStringLiteral("电缆:")));
    QVERIFY(h.notices.All().isEmpty());
}

// A diameter, weight or kind changed by hand after a cable was chosen is the
// user's own: the name goes, and the next run names no cable. Typing on in
// the name drops the choice as well; choosing the cable's own kind again
// keeps it.
void TestCables::handValueClearsTheName_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("kept");
    QTest::newRow("diameter typed") << "edWJ" << false;
    QTest::newRow("weight typed") << "edDZ" << false;
    QTest::newRow("another kind") << "cbLX" << false;
    QTest::newRow("the cable's own kind again") << "cbLX same" << true;
    QTest::newRow("the name typed on") << "edXH" << false;
}

void TestCables::handValueClearsTheName() {
    QFETCH(QString, control);
    QFETCH(bool, kept);
    ArmouredWindow w;
    MainWindowHarness& h = w.h;
    QVERIFY(h.Start());
    h.ShowActive();
    const QString name = kArmoured[CableField::Name].text();
    QVERIFY(!ChooseCable(h, QStringLiteral("240"), name).isEmpty());
    auto& kinds = Child<QComboBox>(*h.window, "cbLX");
    if (control == QLatin1String("cbLX")) {
        kinds.setFocus();
        QTest::keyClick(&kinds, Qt::Key_Down);
    } else if (control == QLatin1String("cbLX same")) {
        emit kinds.activated(kinds.currentIndex());
    } else {
        QLineEdit& field = h.Field(control.toLatin1().constData());
        field.setFocus();
        field.end(false);
        QTest::keyClick(&field, Qt::Key_1);
    }
    const QString expectedName = kept ? name : control == QLatin1String("edXH") ? name + u'1' : QString();
    QCOMPARE(h.Field("edXH").text(), expectedName);
    h.Field("edCD").setText(QStringLiteral("300"));
    h.window->btnCDSELECTClick();
    h.notices.Clear(); // whether a reel holds it is not the point here
    QCOMPARE(Child<StatusPanels>(*h.window, "SB").ShownText(0).contains(QStringLiteral("电缆: ")), kept);
}

// The chosen cable's name is given wherever its figures are: the status
// panel after a selection, the printed sheet's heading, the CSV file above
// its columns, the winding picture. Without a cable, and once the figures
// are no longer the cable's (another kind), none of them names one.
void TestCables::nameWhereItsFiguresAre_data() {
    QTest::addColumn<QString>("after"); // what the user does after the selection
    QTest::addColumn<bool>("named");
    QTest::newRow("a cable chosen") << "" << true;
    QTest::newRow("none chosen") << "none" << false;
    QTest::newRow("a diameter typed, not calculated") << "diameter" << true;
    QTest::newRow("another kind") << "kind" << false;
}

void TestCables::nameWhereItsFiguresAre() {
    QFETCH(QString, after);
    QFETCH(bool, named);
    ArmouredWindow w;
    MainWindowHarness& h = w.h;
    QVERIFY(h.Start());
    h.ShowActive();
    const QString name = kArmoured[CableField::Name].text();
    if (after == QLatin1String("none")) {
        h.Field("edWJ").setText(QStringLiteral("56"));
        h.Field("edDZ").setText(QStringLiteral("10800"));
    } else {
        QVERIFY(!ChooseCable(h, QStringLiteral("240"), name).isEmpty());
    }
    h.Field("edCD").setText(QStringLiteral("300"));
    h.window->btnCDSELECTClick();
    QVERIFY(!HighlightedRows(*h.window).isEmpty());
    if (after == QLatin1String("diameter")) {
        h.Field("edWJ").setFocus();
        QTest::keyClick(&h.Field("edWJ"), Qt::Key_0);
    } else if (after == QLatin1String("kind")) {
        auto& kinds = Child<QComboBox>(*h.window, "cbLX");
        kinds.setFocus();
        QTest::keyClick(&kinds, Qt::Key_Up);
    }
    const QString line = QStringLiteral("电缆型号: ") + name;

    // the status panel: the reel and its length, then the cable
    const QString status = Child<StatusPanels>(*h.window, "SB").ShownText(0);
    QVERIFY(status.startsWith(QStringLiteral("选用线盘: ")));
    QCOMPARE(status.contains(QStringLiteral(" 电缆: ") + name), named);

    // the CSV file: a line naming the cable above the columns' header
    QTemporaryDir out;
    const QString csv = out.filePath(QStringLiteral("reels.csv"));
    DesktopDialogs::SetSaveFileChooser([&](QWidget*, const QString&, const QString&, const QString&) { return csv; });
    h.window->ExportCsv();
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().mid(3).split('\n');
    QCOMPARE(lines.value(0).trimmed() == (QStringLiteral("电缆型号,") + name).toUtf8(), named);
    QVERIFY(lines.value(named ? 1 : 0).startsWith(",线盘规格,")); // the row numbers' column has no header

    // the winding picture's facts
    QStringList facts;
    ModalDriver look([&](QDialog& dialog) {
        facts = dialog.findChild<QLabel*>(QStringLiteral("lbFacts"))->text().split(u'\n');
        dialog.accept();
    });
    h.window->ShowWindingPicture(HighlightedRows(*h.window).value(0, 1));
    QVERIFY(look.Ran());
    QCOMPARE(facts.contains(line), named);
    QCOMPARE(facts.value(facts.indexOf(line) + 1).startsWith(QStringLiteral("电缆外径: ")), named);

    // the printed sheet's heading
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (Debian package poppler-utils) is needed to read the PDF; not installed");
    const QString text = h.PrintedText(out.filePath(QStringLiteral("reels.pdf"))).simplified();
    QVERIFY2(text.contains(QStringLiteral("电缆外径: 56mm")), qPrintable(text));
    QVERIFY2(text.contains(line) == named, qPrintable(text));
    QVERIFY(h.notices.All().isEmpty());
}

// Files as spreadsheets save them, in UTF-8 with or without its mark and in
// GB18030, separated by commas, semicolons or tabs, with decimal points or
// commas, names in quotes holding separators and quotes, a header with or
// without units and in any order: each gives the same cables.
void TestCables::importReadsSpreadsheets_data() {
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<bool>("units");
    for (const char* encoding : {"UTF-8", "UTF-8 BOM", "GB18030"}) {
        for (const QChar separator : {QChar(u','), QChar(u';'), QChar(u'\t')}) {
            for (const QChar decimal : {QChar(u'.'), QChar(u',')}) {
                const bool units = separator != u';';
                QTest::addRow("%s %s %s", encoding,
                              separator == u'\t' ? "tab" : QString(separator).toLatin1().constData(),
                              decimal == u'.' ? "point" : "comma")
                    << QString::fromLatin1(encoding) << separator << decimal << units;
            }
        }
    }
}

void TestCables::importReadsSpreadsheets() {
    QFETCH(QString, encoding);
    QFETCH(QChar, separator);
    QFETCH(QChar, decimal);
    QFETCH(bool, units);
    auto number = [&](const char* text) { return QString::fromLatin1(text).replace(u'.', decimal); };
    // the columns in another order than the list's, the note first
    QStringList header = Header(units);
    header.move(4, 0);
    const QList<QStringList> rows{
        header,
        {"铜芯", "YJV22-0.6/1kV 3×240+1×120", number("56.5"), number("10800.5"), "多芯铠装"},
        {"", "KVV \"A\" 4×1,5; tab\tend", number("12.25"), "", "多芯非铠装 (12倍)"},
        {"", "YJV-8.7/15kV 1×300", "40", "3600", ""},
    };
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    const QByteArray bytes = SheetFile(rows, {encoding.toLatin1().constData(), separator, decimal, units});
    Import(h, bytes);
    QCOMPARE(h.notices.Notices(),
             QStringList{QStringLiteral("已从文件【电缆.csv】导入电缆：新增 3 种，更新 0 种，跳过 0 种。")});
    QCOMPARE(Stored(fixture),
             (QStringList{"YJV22-0.6/1kV 3×240+1×120|56.5|10800.5|多芯铠装|铜芯",
                          "KVV \"A\" 4×1,5; tab\tend|12.25||多芯非铠装|", "YJV-8.7/15kV 1×300|40|3600||"}));
}

// Every column of an import refuses what the editor refuses; the notice
// names the row's line and why, and nothing is stored.
void TestCables::importRefusesBadColumns_data() {
    QTest::addColumn<QStringList>("row"); // name, diameter, weight, kind, note
    QTest::addColumn<QString>("problem");
    auto row = [](const char* tag) -> QTestData& { return QTest::newRow(tag); };
    row("no name") << QStringList{" ", "40", "", "", ""} << "第3行：型号规格不能为空。";
    row("no diameter") << QStringList{"b", "", "", "", ""} << "第3行：电缆外径不能为空。";
    row("letters for a diameter") << QStringList{"b", "abc", "", "", ""} << "第3行：电缆外径“abc”不是数字。";
    row("a diameter of zero") << QStringList{"b", "0", "", "", ""} << "第3行：电缆外径“0”须大于0。";
    row("a negative diameter") << QStringList{"b", "-40", "", "", ""} << "第3行：电缆外径“-40”须大于0。";
    row("a huge diameter") << QStringList{"b", "1e300", "", "", ""} << "第3行：电缆外径“1e300”不能大于1000mm。";
    row("letters for a weight") << QStringList{"b", "40", "heavy", "", ""} << "第3行：电缆单重“heavy”不是数字。";
    row("a negative weight") << QStringList{"b", "40", "-1", "", ""} << "第3行：电缆单重“-1”不能小于0。";
    row("a huge weight") << QStringList{"b", "40", "99999999", "", ""}
                         << "第3行：电缆单重“99999999”不能大于1000000kg/km。";
    row("a comma that may separate thousands")
        << QStringList{"b", "40", "1,200", "", ""}
        << "第3行：电缆单重“1,200”中的逗号可能是小数点，也可能是千位分隔符：请写成 1200 或 1.2。";
    row("no kind the rule knows")
        << QStringList{"b", "40", "", "三芯", ""}
        << "第3行：电缆类型“三芯”须为单芯铠装、单芯非铠装、多芯铠装、多芯非铠装之一，或留空。";
    row("a name given twice") << QStringList{" A ", "40", "", "", ""} << "第3行：型号规格“A”与第2行相同。";
    row("a long text cut short") << QStringList{"b", QString(200, u'9') + "x", "", "", ""}
                                 << "第3行：电缆外径“" + QString(40, u'9') + "…”不是数字。";
}

void TestCables::importRefusesBadColumns() {
    QFETCH(QStringList, row);
    QFETCH(QString, problem);
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    Import(h, SheetFile({Header(true), {"a", "30", "", "", ""}, row}, {"UTF-8", u';', u'.', true}));
    QCOMPARE(h.notices.Notices(),
             QStringList{QStringLiteral("文件【电缆.csv】有误，电缆库未作任何修改！\r") + problem});
    QVERIFY(fixture.CableRows().isEmpty());
}

// A thousand rows with one bad among them: nothing is stored, and the
// notice names that row.
void TestCables::importOneBadRowInAThousand() {
    QList<QStringList> rows{Header(false)};
    for (int i = 1; i <= 1000; ++i)
        rows << QStringList{QStringLiteral("C%1").arg(i, 4, 10, QChar(u'0')), QString::number(10 + i % 50),
                            QString::number(100 * i), "", ""};
    rows[700][2] = QStringLiteral("12o0"); // row 700, the file's line 701
    CatalogueFixture fixture;
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    Import(h, SheetFile(rows, {"UTF-8 BOM", u',', u'.', false}));
    QCOMPARE(
        h.notices.Notices(),
        QStringList{QStringLiteral("文件【电缆.csv】有误，电缆库未作任何修改！\r第701行：电缆单重“12o0”不是数字。")});
    QVERIFY(fixture.CableRows().isEmpty());
    h.notices.Clear();

    // the same file put right: all of them
    rows[700][2] = QStringLiteral("1200");
    Import(h, SheetFile(rows, {"UTF-8 BOM", u',', u'.', false}));
    QCOMPARE(h.notices.Notices().size(), 1);
    QCOMPARE(fixture.CableRows().size(), 1000);
}

// Names the catalogue has already (in any case) are named, and the user
// chooses: those cables updated with the file's values, or left as they are.
// A column the file does not have leaves that value of a cable it updates as
// it was.
void TestCables::importNamesTaken_data() {
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("allColumns"); // else no 单重 and no 备注
    QTest::addColumn<QString>("kept");    // the cable of the name both have, afterwards
    QTest::newRow("update them") << true << true << "KVV-450/750V 10×1.5|15.5|310|多芯非铠装|新";
    QTest::newRow("skip them") << false << true << "kvv-450/750V 10×1.5|15|300|多芯非铠装|旧";
    QTest::newRow("update them from a file without some columns")
        << true << false << "KVV-450/750V 10×1.5|15.5|300|多芯非铠装|旧";
}

void TestCables::importNamesTaken() {
    QFETCH(bool, update);
    QFETCH(bool, allColumns);
    QFETCH(QString, kept);
    CatalogueFixture fixture;
    fixture.AddCable(kArmoured);
    fixture.AddCable(Cable(QStringLiteral("kvv-450/750V 10×1.5"), 15, 300, QStringLiteral("多芯非铠装"), "旧"));
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    QList<QStringList> rows{Header(true),
                            {"KVV-450/750V 10×1.5", "15.5", "310", "多芯非铠装", "新"},
                            {"BV-450/750V 1×2.5", "3.4", "32", "", ""}};
    if (!allColumns) {
        for (QStringList& row : rows) {
            row.removeAt(4);
            row.removeAt(2);
        }
    }
    Import(h, SheetFile(rows, {"UTF-8", u',', u'.', true}), update);
    QCOMPARE(h.notices.Questions(),
             QStringList{QStringLiteral("文件中有 1 种电缆已在电缆库中：KVV-450/750V 10×1.5\r"
                                        "是：用文件中的数据更新这些电缆；否：跳过它们，只导入其余的电缆。")});
    QCOMPARE(h.notices.Notices(),
             QStringList{QStringLiteral("已从文件【电缆.csv】导入电缆：新增 1 种，更新 %1 种，跳过 %2 种。")
                             .arg(update ? 1 : 0)
                             .arg(update ? 0 : 1)});
    QCOMPARE(Stored(fixture), (QStringList{Line(kArmoured), kept,
                                           allColumns ? "BV-450/750V 1×2.5|3.4|32||" : "BV-450/750V 1×2.5|3.4|||"}));
}

// The list exported as the grid exports (a byte-order mark, numbers with a
// point whatever the user's separator, a name a spreadsheet would run as a
// formula guarded), and read back by the import into an empty catalogue as
// the same cables.
void TestCables::exportReadsBack() {
    CatalogueFixture fixture;
    const QList<CableRecord> cables{kArmoured, kPlain, kControl,
                                    Cable(QStringLiteral("=HYPERLINK(\"x\")"), 0.5, 0, QString(), "a, \"b\"")};
    for (const CableRecord& cable : cables)
        fixture.AddCable(cable);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("cables.csv"));
    QByteArray exported;
    {
        MainWindowHarness h(fixture);
        QVERIFY(h.Start());
        DesktopDialogs::SetSaveFileChooser(
            [&](QWidget*, const QString&, const QString&, const QString&) { return path; });
        QVERIFY(InCableList(
            h, [](QDialog& list) { QTest::mouseClick(&Child<QPushButton>(list, "btnExport"), Qt::LeftButton); }));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        exported = file.readAll();
        QVERIFY(h.notices.All().isEmpty());
    }
    const QList<QByteArray> lines = exported.split('\n');
    QCOMPARE(lines.value(0), QByteArray("\xEF\xBB\xBF型号规格,电缆外径[mm],电缆单重[kg/km],电缆类型,备注\r"));
    QVERIFY(lines.contains(QByteArray("\"'=HYPERLINK(\"\"x\"\")\",0.5,0,,\"a, \"\"b\"\"\"\r")));
    QVERIFY(lines.contains(QByteArray("YJV-0.6/1kV 3×240,52.5,8600.5,,\r")));

    CatalogueFixture empty;
    MainWindowHarness h(empty);
    QVERIFY(h.Start());
    Import(h, exported);
    QCOMPARE(h.notices.Notices().size(), 1);
    QStringList expected;
    for (const CableRecord& cable : cables)
        expected << Line(cable);
    QStringList back = Stored(empty);
    std::sort(expected.begin(), expected.end());
    std::sort(back.begin(), back.end());
    QCOMPARE(back, expected);
}

QTEST_MAIN(TestCables)
#include "tst_cables.moc"
