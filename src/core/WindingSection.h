#pragma once

#include <QList>
#include <QPointF>

// The half cross-section of a wound reel, in millimetres: x along the barrel
// from its left flange (0) to its right flange (the barrel width W), y out
// from the reel's axis (0) to the flange rim (D / 2). The barrel's surface is
// at y = B / 2, the margin line at y = D / 2 - m. The cable's turns sit on the
// barrel layer by layer: stacked plainly, or nested, every other layer moved
// by half a diameter into the grooves of the one below and lying closer to it.
struct WindingSection {
    double flangeRadius = 0;
    double barrelRadius = 0;
    double width = 0;
    double marginRadius = 0;
    double cableDiameter = 0;
    bool nested = false;
    int layers = 0;        // as many as the layer count figure says (none below 1)
    int turnsPerLayer = 0; // as many as the turns figure says (none below 1)
    double layerPitch = 0; // from one layer's centres to the next
    double firstCentreX = 0;
    double firstCentreY = 0;

    // The centre of turn `turn` in layer `layer`, both from 0.
    QPointF Centre(int layer, int turn) const;
    // Whether a layer is moved into the grooves of the one below.
    bool Shifted(int layer) const { return nested && layer % 2 == 1; }
    long long Turns() const { return static_cast<long long>(layers) * turnsPerLayer; }
};

// The section for a reel (flange diameter D, barrel diameter B, barrel width
// W, margin m, in mm), a cable of diameter d and the figures worked out for
// them: the layer count and turns per layer. The turns of a layer are centred
// between the flanges.
WindingSection MakeWindingSection(double D, double B, double W, double m, double d, long double layers,
                                  long double turns, bool nested);
