// Another program changes the catalogue's table while Ravlen runs: an index
// made, a column added, the table rebuilt with its columns in another order,
// the table dropped and made again. Each kind of statement is used before
// and after the change; every figure, grid text and editor text must stay
// right.

#include "BgrColor.h"
#include "CatalogueFixture.h"
#include "EditorDriver.h"
#include "MainWindowHarness.h"
#include "ModalDriver.h"
#include "TestCleanup.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace {

struct Reel {
    QString name;
    double wj, nj, kd, yl, xs;
    QStringList figures; // for a 40 mm cable: layers, turns, conservative, nested
};

const QList<Reel> kReels = {
    {QStringLiteral("φ1000"), 1000, 500, 600, 50, 0.95, {"5", "14", "156", "172"}},
    {QStringLiteral("φ1200"), 1200, 600, 700, 50, 0.95, {"6", "16", "277", "307"}},
    {QStringLiteral("φ1600"), 1600, 800, 900, 60, 0.95, {"8", "21", "650", "726"}},
};

// One use of every statement: what the second reel (φ1200) shows before it,
// and the barrel width it is then saved with. The first use finds it as
// added; the second as the first saved it.
struct Round {
    QString width;       // its barrel width as the grid and the editor show it, without the unit
    QStringList figures; // for a 40 mm cable
    int newWidth;
};
const Round kFirstRound{QStringLiteral("700"), {"6", "16", "277", "307"}, 710};
const Round kSecondRound{QStringLiteral("710"), {"6", "16", "281", "312"}, 720};

// The reels' table as the schema makes it: its first statement.
QString SchemaText() {
    QFile file(CatalogueFixture::SchemaPath());
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the schema");
    const QString schema = QString::fromUtf8(file.readAll());
    const qsizetype table = schema.indexOf(QStringLiteral("CREATE TABLE t_ravlen ("));
    return schema.left(schema.indexOf(u';', table) + 1);
}

} // namespace

class TestOutsideChanges : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { NOTHING_LEFT_OVER(); }
    void everyStatementAfterAChange_data();
    void everyStatementAfterAChange();

private:
    // Lists, calculates, selects, opens a reel in the editor and saves it
    // with a new barrel width; checks the grid, the file and the editor.
    void UseEveryStatement(MainWindowHarness& h, CatalogueFixture& fixture, const Round& round);
};

void TestOutsideChanges::everyStatementAfterAChange_data() {
    QTest::addColumn<QStringList>("change");
    const QString columnsInOrder =
        QStringLiteral("FItemID,FName,FWJ,FNJ,FKD,FYL,FXS,FModelID,FCS,FQS,FQtyBS,FQtyQR,FPZ,FZZ,FKC");
    QTest::newRow("index made") << QStringList{"create index t_ravlen_by_name on t_ravlen(FName)"};
    QTest::newRow("column added") << QStringList{"alter table t_ravlen add column FNote TEXT default 'note'"};
    QTest::newRow("table rebuilt, columns reordered") << QStringList{
        "create table t_new (FKC REAL, FZZ REAL, FPZ REAL, FQtyQR REAL, FQtyBS REAL, FQS REAL, FCS REAL, "
        "FModelID TEXT, FXS REAL, "
        "FYL REAL, FKD REAL, FNJ REAL, FWJ REAL, FName TEXT, "
        "FItemID INTEGER PRIMARY KEY AUTOINCREMENT CHECK (FItemID <> 0))",
        "insert into t_new(" + columnsInOrder + ") select " + columnsInOrder + " from t_ravlen", "drop table t_ravlen",
        "alter table t_new rename to t_ravlen"};
    QTest::newRow("table dropped and made again") << QStringList{
        "create temp table t_kept as select * from t_ravlen", "drop table t_ravlen", SchemaText(),
        "insert into t_ravlen(" + columnsInOrder + ") select " + columnsInOrder + " from t_kept", "drop table t_kept"};
}

void TestOutsideChanges::everyStatementAfterAChange() {
    QFETCH(QStringList, change);
    CatalogueFixture fixture;
    for (const Reel& reel : kReels)
        fixture.AddReel(reel.name, reel.wj, reel.nj, reel.kd, reel.yl, reel.xs);
    MainWindowHarness h(fixture);
    QVERIFY(h.Start());
    UseEveryStatement(h, fixture, kFirstRound);
    if (QTest::currentTestFailed())
        return;
    for (const QString& statement : change)
        fixture.Exec(statement);
    UseEveryStatement(h, fixture, kSecondRound);
}

void TestOutsideChanges::UseEveryStatement(MainWindowHarness& h, CatalogueFixture& fixture, const Round& round) {
    // every reel as added, but the second as this round finds it
    QList<Reel> reels = kReels;
    reels[1].kd = round.width.toDouble();
    reels[1].figures = round.figures;
    const QList<qint64> keys = fixture.Keys();
    QCOMPARE(keys.size(), reels.size());

    // list the reels
    h.window->LoadReelGrid();
    QCOMPARE(h.Grid().RowCount(), reels.size() + 1);
    for (int i = 0; i < reels.size(); ++i) {
        QCOMPARE(h.RowTexts(i + 1).mid(1, 7),
                 (QStringList{QString::number(keys[i]), reels[i].name, QStringLiteral("%1mm").arg(reels[i].wj),
                              QStringLiteral("%1mm").arg(reels[i].nj), QStringLiteral("%1mm").arg(reels[i].kd),
                              QStringLiteral("%1mm").arg(reels[i].yl), QString::number(reels[i].xs)}));
    }

    // read every reel, store its figures, select by the nested length
    h.Field("edWJ").setText(QStringLiteral("40"));
    h.Field("edCD").setText(QStringLiteral("300"));
    h.Radio("rbqr").click();
    h.window->btnCDSELECTClick();
    QVERIFY2(h.notices.All().isEmpty(), qPrintable(h.notices.All().value(0).text));
    for (int i = 0; i < reels.size(); ++i) {
        const QStringList& expected = reels[i].figures;
        QCOMPARE(h.RowTexts(i + 1).mid(8, 4),
                 (QStringList{expected[0], expected[1], expected[2] + "m", expected[3] + "m"}));
        const QVariantMap row = fixture.ReadReel(keys[i]);
        QCOMPARE((QStringList{row.value("FCS").toString(), row.value("FQS").toString(), row.value("FQtyBS").toString(),
                              row.value("FQtyQR").toString()}),
                 expected);
    }
    QCOMPARE(h.Grid().CellColorTo(2, 2), BgrColor(0x0000FF));
    QCOMPARE(h.Grid().CellColorTo(11, 2), BgrColor(0x0000FF));

    // read a reel into the editor, then update it
    QStringList loaded;
    h.Grid().SetRow(2);
    ModalDriver edit([&](QDialog& dialog) {
        loaded = EditorDriver::FieldTexts(dialog);
        const bool stayedOpen =
            EditorDriver::PasteAndSave(dialog, {"φ1200", "1200", "600", QString::number(round.newWidth), "50", "0.95"});
        QVERIFY(!stayedOpen);
    });
    h.window->AdvGridDblClick();
    QVERIFY(edit.Ran());
    QCOMPARE(loaded, (QStringList{"φ1200", "1200", "600", round.width, "50", "0.95"}));
    QVERIFY(h.notices.All().isEmpty());
    const QVariantMap stored = fixture.ReadReel(keys[1]);
    QCOMPARE((QVariantList{stored.value("FName"), stored.value("FWJ"), stored.value("FKD"), stored.value("FXS")}),
             (QVariantList{"φ1200", 1200.0, double(round.newWidth), 0.95}));
    QCOMPARE(fixture.ReadReel(keys[0]).value("FName"), QVariant(QStringLiteral("φ1000")));
}

QTEST_MAIN(TestOutsideChanges)
#include "tst_outsidechanges.moc"
