#pragma once

#include "BendingRule.h"
#include "ReelFields.h"
#include "ReelResult.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// A reel ticket (线盘标签): the one page that goes with a wound reel to the
// floor and the customer. Whoever knows the reel and what goes on it fills
// it in: the main window for the reel it chose, a drum schedule for each of
// its reels. The report piece PrintReelTicket (gui/report/ReelTicketReport.h)
// prints it on A4 or a label; everything else on the page (the weights, the
// checks and their marks) is worked out here from these values alone, so
// that every ticket says the same of the same reel.
//
// Units as everywhere: mm for diameters, m for lengths, kg for weights, kg
// per km for a cable's weight. An empty optional is a value not known.
struct ReelTicket {
    // One piece of cable on the reel.
    struct Piece {
        QString order;     // the order number (订单号); empty: none given
        double metres = 0; // its length
    };

    // The reel.
    qint64 key = 0; // the catalogue's key; 0: none to name
    QString reel;   // its name (线盘规格)
    ReelDimensions dimensions;
    std::optional<double> tare;      // the reel's own weight
    std::optional<double> ratedLoad; // what it is rated to carry
    std::optional<double> stock;     // reels of this type on hand
    WindingKind winding = WindingKind::Nested;
    double capacity = 0; // what the reel holds of this cable, wound so (m)

    // The cable.
    QString cable;                      // its name in the cable catalogue; empty: typed by hand
    double cableDiameter = 0;           // mm
    std::optional<double> cableKgPerKm; // none: not given, so nothing is weighed
    std::optional<CableKind> kind;      // none: not known (a plan's cable typed without it), so no bending rule

    // What goes on the reel, in winding order.
    std::vector<Piece> pieces;

    // The checks the reel was chosen under (ticked by the user). A check not
    // made is still worked out and shown, marked as not asked for.
    bool bendingChecked = false;
    bool loadChecked = false;
    bool stockChecked = false;

    QDate date; // the day the ticket is for; invalid: none printed

    // Worked out from the above.
    enum class Load {
        Unweighed,     // no cable weight given
        Carried,       // the cable weighs no more than the rating
        Overloaded,    // the cable weighs more than the rating
        RatingUnknown, // weighed, but the reel's rating is not known
    };
    double TotalMetres() const;
    // The cable's weight on the reel; none without the cable's weight.
    std::optional<long double> CableKg() const;
    // The cable's and the reel's weight; the cable's alone where the tare is
    // not known; none without the cable's weight.
    std::optional<long double> GrossKg() const;
    Load LoadOutcome() const;
    // The least barrel the bending rule allows; none without the cable's kind.
    std::optional<double> MinimumBarrel() const;
    // Whether the barrel passes the bending rule; none without the cable's kind.
    std::optional<bool> PassesBendingRule() const;
    // How full the pieces make the reel, in per cent of its capacity (0 for
    // a reel that holds nothing).
    double FillPercent() const;
    // The pieces are longer together than the reel holds.
    bool OverCapacity() const;
};
