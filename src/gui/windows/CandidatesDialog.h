#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The reels that would do beside the one a selection chose (备选线盘), in a
// small window that stays open beside the main one: each with its length,
// how full the cable makes it, its flange and its gross weight. Any of them
// can be made the chosen reel. Here too the room to spare a selection asks
// for (余量, per cent of the length). The main window fills it and does
// what is asked; the dialog only shows and asks.
class CandidatesDialog : public QDialog {
    Q_OBJECT

public:
    struct Row {
        QStringList texts; // as the columns: name, length, fill, flange, gross weight
        bool chosen = false;
    };
    struct Commands {
        std::function<void(int index)> choose; // make the candidate at this index the chosen reel
        std::function<void()> selectAgain;     // the select button, with the spare now typed
    };

    CandidatesDialog(QWidget* parent, Commands commands);

    // What the selection shown was for (e.g. the length and winding), or why
    // there is nothing to list; and the rows, the chosen one first.
    void Show(const QString& about, const std::vector<Row>& rows);

    QLineEdit& SpareField() const { return *edSpare; }
    static QStringList Headers();

private:
    void ChooseCurrent();
    void EnableChoose();

    Commands m_commands;
    QLineEdit* edSpare = nullptr;
    QLabel* lbAbout = nullptr;
    QTableWidget* tblCandidates = nullptr;
    QPushButton* btnChoose = nullptr;
    QPushButton* btnSelectAgain = nullptr;
};
