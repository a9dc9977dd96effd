#pragma once

#include "FieldValue.h"

#include <QChar>
#include <QString>

#include <optional>

// A reel's dimensions as stored: flange diameter D, barrel diameter B,
// barrel width W and winding margin m in mm, width coefficient k.
struct ReelDimensions {
    double flange = 0;
    double barrel = 0;
    double width = 0;
    double margin = 0;
    double coefficient = 0;

    bool operator==(const ReelDimensions&) const = default;
};

// One winding figure: its integer text as CutDecimals writes it, and the
// number that text stands for. A figure that met a floating-point failure
// has no text; it carries the failure's report text instead.
struct WindingFigure {
    QString text;
    long double number = 0;
    QString failure;
    // the integer the text writes, where it writes one and that was read
    std::optional<qint64> integer;

    bool Failed() const { return !failure.isEmpty(); }
};

// The four figures of one reel for one cable, in the order they are stored.
struct ReelResult {
    WindingFigure layers;
    WindingFigure turns;
    WindingFigure conservative; // length in m, layers stacked plainly
    WindingFigure nested;       // length in m, each layer in the grooves of the one below
};

// Each figure on its own, for a cable of outer diameter d (mm) on the reel;
// a figure that meets a floating-point failure carries it. `separator` is
// the decimal separator for figures of 1E18 and above.
WindingFigure LayersFigure(const ReelDimensions& reel, double d, QChar separator);
WindingFigure TurnsFigure(const ReelDimensions& reel, double d, QChar separator);
// From the unrounded layers and turns.
WindingFigure ConservativeFigure(const ReelDimensions& reel, double d, QChar separator);
// From the numbers written in the layer count and conservative length texts
// (their figures' numbers), never from the unrounded values.
WindingFigure NestedFigure(const WindingFigure& layers, const WindingFigure& conservative, QChar separator);

// The number the text of a figure stands for: its integer, or for the
// figures in exponent form the number they write.
long double FigureNumber(const QString& text, QChar separator);

// Winds a cable of outer diameter d (mm) on the reel. Every figure is worked
// out on its own from the reel and d, as the winding formulas give it; the
// conservative length from the unrounded layers and turns, the nested length
// from the numbers written in the layer count and conservative length texts.
// A figure fails with the first floating-point failure it meets, the nested
// length with the figures it builds on. With no whole layer there is nothing
// to nest: the nested length is the conservative one. `separator` is the
// decimal separator for figures of 1E18 and above.
ReelResult WindReel(const ReelDimensions& reel, double d, QChar separator);

// The value stored for a figure: the integer its text writes or, for the
// figures in exponent form, the number the text stands for. Raises ActionError
// ("Floating point overflow") for a figure beyond the double range, which the
// store cannot hold.
FieldValue StoredFigure(const WindingFigure& figure);
