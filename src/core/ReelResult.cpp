/*
 * Works out a reel's winding figures for one cable and turns them into stored values. Each figure
 * runs its Winding formula through Figure, which writes the result as CutDecimals text and keeps
 * the number that text stands for. WindReel builds the four figures in order, the nested one from
 * the layer and conservative figures already made. StoredFigure turns a figure back into an
 * integer or double field.
 */
#include "ReelResult.h"

#include "ActionError.h"
#include "CheckedFloat.h"
#include "CutDecimals.h"
#include "DecimalNumber.h"
#include "PlainInteger.h"
#include "Winding.h"

long double FigureNumber(const QString& text, QChar separator) {
    // A plain integer text is read exactly; any other text goes through the decimal parser.
    if (const auto integer = PlainInteger(text))
        return static_cast<long double>(*integer);
    return ParseDecimalOrThrow(text, separator);
}

namespace {

// The figure for a computed value, or the failure met computing it.
template <typename Compute> WindingFigure Figure(QChar separator, Compute compute) {
    WindingFigure figure;
    try {
        // An ActionError from the formula, the finite check or the text conversion lands in the
        // catch below.
        figure.text = CutDecimals(CheckedFloat::Finite(compute()), separator);
        figure.integer = PlainInteger(figure.text);
        figure.number =
            figure.integer ? static_cast<long double>(*figure.integer) : FigureNumber(figure.text, separator);
    } catch (const ActionError& error) {
        // The number is assigned last, so after a throw it is still 0.
        figure.text.clear();
        figure.integer.reset();
        figure.failure = error.text();
    }
    return figure;
}

} // namespace

WindingFigure LayersFigure(const ReelDimensions& reel, double d, QChar separator) {
    return Figure(separator, [&] { return Winding::Layers(reel.flange, reel.barrel, reel.margin, d); });
}

WindingFigure TurnsFigure(const ReelDimensions& reel, double d, QChar separator) {
    return Figure(separator, [&] { return Winding::Turns(reel.width, reel.coefficient, d); });
}

WindingFigure ConservativeFigure(const ReelDimensions& reel, double d, QChar separator) {
    return Figure(separator, [&] {
        const long double N = Winding::Layers(reel.flange, reel.barrel, reel.margin, d);
        const long double T = Winding::Turns(reel.width, reel.coefficient, d);
        return Winding::LengthConservative(N, T, reel.barrel, d);
    });
}

WindingFigure NestedFigure(const WindingFigure& layers, const WindingFigure& conservative, QChar separator) {
    return Figure(separator, [&] { return Winding::LengthNested(layers.number, conservative.number); });
}

ReelResult WindReel(const ReelDimensions& reel, double d, QChar separator) {
    ReelResult result;
    result.layers = LayersFigure(reel, d, separator);
    result.turns = TurnsFigure(reel, d, separator);
    result.conservative = ConservativeFigure(reel, d, separator);
    // The nested length takes the first failure among its inputs, layers before conservative,
    // instead of working from a figure whose number is 0.
    if (result.layers.Failed())
        result.nested.failure = result.layers.failure;
    else if (result.conservative.Failed())
        result.nested.failure = result.conservative.failure;
    else
        result.nested = NestedFigure(result.layers, result.conservative, separator);
    return result;
}

FieldValue StoredFigure(const WindingFigure& figure) {
    if (figure.Failed())
        throw ActionError(figure.failure);
    // The integer read when the figure was made comes first, then a fresh read of its text; only
    // exponent-form figures reach the double conversion.
    if (figure.integer)
        return *figure.integer;
    if (const auto integer = PlainInteger(figure.text))
        return *integer;
    return CheckedFloat::ToDouble(figure.number);
}
