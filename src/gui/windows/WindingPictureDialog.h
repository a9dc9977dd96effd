#pragma once

#include "BendingRule.h"
#include "ReelResult.h"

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
    std::optional<ReelDimensions> reel; // none: no calculation to go by
    double d = 0;                       // the cable's outer diameter, mm
    bool nested = true;
    CableKind kind = CableKind::SingleCoreArmoured;
    // the reel's weights (empty: unknown), the lengths the calculation stored
    // (conservative, nested) and the cable's weight it had, kg/km (empty: none)
    std::optional<double> tare;
    std::optional<double> ratedLoad;
    std::pair<double, double> lengths;
    std::optional<double> cableWeight;
    QChar separator = u'.';
};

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
