#pragma once

#include <QObject>

#include <functional>

class CellFindField;
class CellGrid;
class QAction;
class QMenu;
class QWidget;

// The reel grid's menu and shortcuts: copy (Ctrl+C), copy with the headers,
// select all (Ctrl+A), find (Ctrl+F, the find field over the grid), CSV
// export, reels taken from a spreadsheet's CSV file, print (Ctrl+P), the
// winding picture of the reel under the pointer, the cable list (Ctrl+L),
// the plan window (Ctrl+J), the reels that would do beside the one chosen
// (Ctrl+K) and the chosen reel's ticket on each of the ticket's page sizes.
// What each does beyond the grid is the window's, given as commands.
class ReelGridMenu : public QObject {
    Q_OBJECT

public:
    struct Commands {
        std::function<void()> copy;
        std::function<void()> copyWithHeaders;
        std::function<void()> exportCsv;
        std::function<void()> importReels;
        std::function<void()> print;
        std::function<void(int row)> showPicture;
        std::function<void()> cables;
        std::function<void()> plan;
        std::function<void()> candidates;
        std::function<void(int page)> ticket; // the index into kTicketPages
        std::function<bool()> reelChosen;     // whether there is a chosen reel to print a ticket of
    };

    // The window's shortcuts (find, print) are the window's; copy and select
    // all belong to the grid, so that the fields keep their own.
    ReelGridMenu(QWidget& window, CellGrid& grid, CellFindField& find, Commands commands);

private:
    QAction* AddAction(const char* name, const QString& text, void (ReelGridMenu::*run)());
    // The picture is of the reel in the row under the pointer.
    void Popup(const QPoint& globalPos, int row);

    void Copy() { m_commands.copy(); }
    void CopyWithHeaders() { m_commands.copyWithHeaders(); }
    void SelectAll();
    void Find();
    void ExportCsv() { m_commands.exportCsv(); }
    void ImportReels() { m_commands.importReels(); }
    void Print() { m_commands.print(); }
    void Picture() { m_commands.showPicture(m_row); }
    void Cables() { m_commands.cables(); }
    void Plan() { m_commands.plan(); }
    void Candidates() { m_commands.candidates(); }

    CellGrid& m_grid;
    CellFindField& m_find;
    Commands m_commands;
    QMenu* m_menu = nullptr;
    QAction* m_picture = nullptr;
    QMenu* m_ticket = nullptr;
    int m_row = 0; // the grid row the menu was opened on
};
