#include "ReelResult.h"

#include "ActionError.h"
#include "CheckedFloat.h"
#include "CutDecimals.h"
#include "DecimalNumber.h"
#include "PlainInteger.h"
#include "Winding.h"

namespace {

// The figure for a computed value, or the failure met computing it.
template <typename Compute> WindingFigure Figure(QChar separator, Compute compute) {
    WindingFigure figure;
    try {
        figure.text = CutDecimals(CheckedFloat::Finite(compute()), separator);
        if (const auto integer = PlainInteger(figure.text))
            figure.number = static_cast<long double>(*integer);
        else
            figure.number = ParseDecimalOrThrow(figure.text, separator);
    } catch (const ActionError& error) {
        figure.text.clear();
        figure.failure = error.text();
    }
    return figure;
}

} // namespace

ReelResult WindReel(const ReelDimensions& reel, double d, QChar separator) {
    ReelResult result;
    result.layers = Figure(separator, [&] { return Winding::Layers(reel.flange, reel.barrel, reel.margin, d); });
    result.turns = Figure(separator, [&] { return Winding::Turns(reel.width, reel.coefficient, d); });
    result.conservative = Figure(separator, [&] {
        const long double N = Winding::Layers(reel.flange, reel.barrel, reel.margin, d);
        const long double T = Winding::Turns(reel.width, reel.coefficient, d);
        return Winding::LengthConservative(N, T, reel.barrel, d);
    });
    if (result.layers.Failed())
        result.nested.failure = result.layers.failure;
    else if (result.conservative.Failed())
        result.nested.failure = result.conservative.failure;
    else
        result.nested =
            Figure(separator, [&] { return Winding::LengthNested(result.layers.number, result.conservative.number); });
    return result;
}

FieldValue StoredFigure(const WindingFigure& figure) {
    if (figure.Failed())
        throw ActionError(figure.failure);
    if (const auto integer = PlainInteger(figure.text))
        return *integer;
    return CheckedFloat::ToDouble(figure.number);
}
