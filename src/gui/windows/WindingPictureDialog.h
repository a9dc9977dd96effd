#pragma once

#include "BendingRule.h"
#include "CalculationRun.h"
#include "ReelWeighing.h"

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class WindingPicture;

// What the winding picture of one reel shows: the reel as the last
// calculation wound it, with that calculation's cable, and how the user
// has it wound and what kind of cable it is.
struct WindingView {
    QString name;
    QString cable;                  // the catalogue's cable the calculation's figures were of; empty: typed by hand
    std::optional<WoundReel> wound; // none: no calculation to go by
    double d = 0;                   // the cable's outer diameter, mm
    WindingKind winding = WindingKind::Nested;
    CableKind kind = CableKind::SingleCoreArmoured;
    // the cable's weight the calculation had, kg/km (none: none typed), and
    // the full reel's weighing for the winding shown
    std::optional<double> cableWeight;
    std::optional<ReelWeighing> weighing;
    QChar separator = u'.';
};

class ReelTable;

// What the picture shows of the reel on a grid row of the table: as the run
// shown wound and weighed it (nothing to draw without one), under the name
// the grid shows, for the winding checked and the kind of cable chosen.
WindingView WindingViewOf(const ReelTable& table, int row, const QString& name, WindingKind winding, CableKind kind,
                          QChar separator);

// The dialog with the picture of a reel's winding: the half cross-section to
// scale on the left, the reel's dimensions and figures and the bending check
// beside it. It can be resized; the picture grows with it. It never starts
// larger than the screen, whatever the reel's name.
class TfrmWindingPicture : public QDialog {
    Q_OBJECT

public:
    explicit TfrmWindingPicture(const WindingView& view, QWidget* parent = nullptr);

private:
    void FitScreen();

    WindingPicture* m_picture = nullptr;
    QLabel* lbFacts = nullptr;
    QLabel* lbNote = nullptr;
};
