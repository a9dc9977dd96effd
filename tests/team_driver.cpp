// One engineer of a plant, played for the test of several at once on one
// catalogue server: started on the folder holding coil.server, it calculates,
// selects, adds, edits and deletes reels at random for the given seconds:
//   team_driver <folder> <seconds> <engineer number> <seed>
// It adds reels named e<number>-<n> and deletes only those. On standard
// output, one line each:
//   added <name> | deleted <name> | chose <name> @<ms> | chose none
//   edited <key> <width>     an edit saved: the reel's barrel width now
//   wrong choice <what>      a selection that did not follow the run's figures
//   notice <text> | error <text>
//   longest <ms> <what> @<ms> the longest any action took, which it was, when it began
//   done <actions>
// (<ms>: milliseconds since the engineer began to act.)

#include "CellGrid.h"
#include "EditorDialogLayout.h"
#include "Notices.h"
#include "RavlenProgram.h"
#include "ReelGridColumns.h"
#include "ScratchSettings.h"
#include "uniravlen_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>

namespace {

// The notice of an action another user's lock held up beyond the limit.
const QString kBusy = QStringLiteral("其他用户正在修改线盘，请稍后再试。");

void Say(const QString& line) {
    std::printf("%s\n", qPrintable(QString(line).replace(u'\r', u' ').replace(u'\n', u' ')));
    std::fflush(stdout);
}

// Every message is said; questions (the delete's) are answered Yes.
class SayingNotices : public NoticePresenter {
public:
    void Notice(const QString&, const QString& text) override {
        ++m_count;
        m_last = text;
        Say(QStringLiteral("notice ") + text);
    }
    int Count() const { return m_count; }
    const QString& Last() const { return m_last; }
    bool Question(const QString&, const QString&) override { return true; }
    void ErrorReport(const QString&, const QString& text) override { Say(QStringLiteral("error ") + text); }

private:
    int m_count = 0;
    QString m_last;
};

class Engineer {
public:
    Engineer(RavlenProgram& program, const SayingNotices& notices, int number, unsigned seed)
        : m_program(program), m_window(program.frmRavlen), m_notices(notices), m_number(number), m_random(seed),
          m_grid(*m_window.findChild<CellGrid*>(QStringLiteral("AdvGrid"))) {
        m_clock.start();
    }

    // One action at random; what it was.
    const char* Act() {
        switch (Pick(10)) {
        case 0:
        case 1:
            Calculate();
            return "calculation";
        case 2:
        case 3:
        case 4:
            Select();
            return "selection";
        case 5:
        case 6:
            Add();
            return "add";
        case 7:
            Edit();
            return "edit";
        case 8:
            Delete();
            return "delete";
        default:
            Notices::RunAction([this] { m_window.LoadReelGrid(); });
            return "reload";
        }
    }

    qint64 Elapsed() const { return m_clock.elapsed(); }

private:
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    template <typename T> T& Child(const char* name) { return *m_window.findChild<T*>(QString::fromLatin1(name)); }

    void Calculate() {
        Child<QLineEdit>("edWJ").setText(QString::number(20 + 10 * Pick(4)));
        m_window.btnCALCClick();
    }

    // After the selection, the grid shows this run's figures: the reel chosen
    // must be the one with the least length at least the cable's among them.
    void Select() {
        using namespace ReelGridColumns;
        const bool conservative = Pick(2) == 0;
        const int length = 100 + 100 * Pick(20);
        Child<QLineEdit>("edWJ").setText(QString::number(20 + 10 * Pick(4)));
        Child<QLineEdit>("edCD").setText(QString::number(length));
        Child<QRadioButton>(conservative ? "rbbs" : "rbqr").setChecked(true);
        Child<QCheckBox>("chkWQ").setChecked(false);
        const int noticesBefore = m_notices.Count();
        m_window.btnCDSELECTClick();
        if (m_notices.Count() > noticesBefore && m_notices.Last().startsWith(kBusy))
            return; // another user held the reels: no run, nothing chosen, the grid as it was
        const int col = conservative ? LengthConservative : LengthNested;
        std::optional<qint64> least;
        const std::optional<ReelTable::Choice>& choice = m_window.Table().ShownChoice();
        const int chosen = choice ? choice->row : 0;
        for (int row = 1; row < m_grid.RowCount(); ++row) {
            const FieldValue figure = m_grid.CellValue(col, row);
            if (figure.type() == FieldValue::Type::Integer && figure.integer() >= length &&
                (!least || figure.integer() < *least))
                least = figure.integer();
        }
        if (chosen == 0) {
            if (least)
                Say(QStringLiteral("wrong choice: none, but a reel of the run holds %1 m").arg(*least));
            else
                Say(QStringLiteral("chose none"));
            return;
        }
        const FieldValue figure = m_grid.CellValue(col, chosen);
        if (!least || figure.type() != FieldValue::Type::Integer || figure.integer() != *least)
            Say(QStringLiteral("wrong choice: %1 with %2 for %3 m")
                    .arg(m_grid.Cell(Name, chosen), m_grid.Cell(col, chosen))
                    .arg(length));
        else
            Say(QStringLiteral("chose %1 @%2").arg(m_grid.Cell(Name, chosen)).arg(m_clock.elapsed()));
    }

    // Whether the editor saved the reel.
    bool Save(const QString& key, const QStringList& values) {
        Tfrmravlen_edit editor(m_program.frmData, &m_window);
        editor.ItemKey = key;
        // as the window opens it: a reel deleted elsewhere is said so at once
        bool open = false;
        bool saved = false;
        Notices::RunAction([&] { open = editor.FormShow(); });
        if (open) {
            // the six values every reel has; its weights are left as they are
            for (qsizetype i = 0; i < values.size(); ++i) {
                if (!values[i].isEmpty())
                    editor.findChild<QLineEdit*>(QString::fromLatin1(EditorDialogLayout::kFields[i].name))
                        ->setText(values[i]);
            }
            editor.Button1Click();
            saved = editor.result() == QDialog::Accepted;
        }
        Notices::RunAction([this] { m_window.LoadReelGrid(); });
        return saved;
    }

    void Add() {
        const QString name = QStringLiteral("e%1-%2").arg(m_number).arg(++m_added);
        const int flange = 800 + 100 * Pick(15);
        Save(QStringLiteral("0"), {name, QString::number(flange), QString::number(flange / 2),
                                   QString::number(flange / 2 + 100), QStringLiteral("50"), QStringLiteral("0.95")});
        if (RowNamed(name) > 0)
            Say(QStringLiteral("added ") + name);
    }

    // Any reel: only its barrel width changes, to one of a few widths.
    void Edit() {
        const int row = 1 + Pick(m_grid.RowCount() - 1);
        const QString key = m_grid.Cell(ReelGridColumns::Key, row).trimmed();
        if (key.isEmpty())
            return;
        const QString width = QString::number(500 + 100 * Pick(5));
        if (Save(key, {QString(), QString(), QString(), width, QString(), QString()}))
            Say(QStringLiteral("edited %1 %2").arg(key, width));
    }

    void Delete() {
        const QString prefix = QStringLiteral("e%1-").arg(m_number);
        QList<int> own;
        for (int row = 1; row < m_grid.RowCount(); ++row) {
            if (m_grid.Cell(ReelGridColumns::Name, row).startsWith(prefix))
                own << row;
        }
        if (own.isEmpty())
            return;
        const int row = own[Pick(int(own.size()))];
        const QString name = m_grid.Cell(ReelGridColumns::Name, row);
        m_grid.SetCurrentCell(2, row);
        m_window.btndelpanClick();
        if (RowNamed(name) == 0)
            Say(QStringLiteral("deleted ") + name);
    }

    int RowNamed(const QString& name) const {
        for (int row = 1; row < m_grid.RowCount(); ++row) {
            if (m_grid.Cell(ReelGridColumns::Name, row) == name)
                return row;
        }
        return 0;
    }

    RavlenProgram& m_program;
    TfrmRavlen& m_window;
    const SayingNotices& m_notices;
    QElapsedTimer m_clock;
    int m_number;
    std::mt19937 m_random;
    CellGrid& m_grid;
    int m_added = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 5)
        return 2;
    RavlenProgram::PrepareApplication();
    const ScratchSettings settings;
    SayingNotices notices;
    Notices::SetPresenter(&notices);
    RavlenProgram program(QString::fromLocal8Bit(argv[1]));
    if (!program.Start())
        return 1;
    program.frmRavlen.show();
    Engineer engineer(program, notices, QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toUInt());
    const qint64 until = QByteArray(argv[2]).toLongLong() * 1000;
    int actions = 0;
    qint64 longest = 0;
    QString longestWas;
    while (engineer.Elapsed() < until) {
        const qint64 began = engineer.Elapsed();
        const char* what = engineer.Act();
        if (engineer.Elapsed() - began > longest) {
            longest = engineer.Elapsed() - began;
            longestWas = QStringLiteral("%1 @%2").arg(QLatin1String(what)).arg(began);
        }
        QApplication::processEvents();
        ++actions;
    }
    Say(QStringLiteral("longest %1 %2").arg(longest).arg(longestWas));
    Say(QStringLiteral("done %1").arg(actions));
    Notices::SetPresenter(nullptr);
    return 0;
}
