#pragma once

#include "ReelTicket.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QPrinter;

// The sizes a reel ticket is printed on: an A4 page, or a label of the
// printer's roll.
struct TicketPage {
    const char* name; // kept in the user's settings
    const char16_t* caption;
    double widthMm;
    double heightMm;
};

inline constexpr TicketPage kTicketPages[] = {
    {"A4", u"A4 (210×297 mm)", 210, 297},
    {"Label100x150", u"标签 100×150 mm", 100, 150},
    {"Label100x100", u"标签 100×100 mm", 100, 100},
};

// A ticket's words as they go on the page: a title, rows of a caption and
// its value (the values with their signs), the pieces as a small table, the
// checks, and a legend line for every sign on the page.
struct TicketText {
    QString title;
    std::vector<std::pair<QString, QString>> facts;
    QStringList pieceHeader;
    QList<QStringList> pieces;
    std::vector<std::pair<QString, QString>> checks;
    QStringList legend;
};

// The words of a ticket, numbers written with `separator`.
TicketText TicketTextOf(const ReelTicket& ticket, QChar separator);

// Sets the printer to the page: its size, upright, with narrow margins (a
// label's 3 mm, a page's 12 mm).
void SetTicketPage(QPrinter& printer, const TicketPage& page);

// Prints the ticket on one page of the printer's size: its words laid out
// as wide as the page, and made smaller where they would run over its foot
// (a schedule's reel of many pieces on a small label). Returns 1, or 0 when
// the printer (or the PDF file) cannot be written.
int PrintReelTicket(const ReelTicket& ticket, QPrinter& printer, QChar separator);
