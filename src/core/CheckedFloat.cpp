/*
 * Gives each floating-point failure its report text, and raises it as an ActionError.
 */
#include "CheckedFloat.h"

#include "ActionError.h"

namespace CheckedFloat {

QString FailureText(Failure failure) {
    switch (failure) {
    case Failure::DivisionByZero:
        return QStringLiteral("Floating point division by zero");
    case Failure::InvalidOperation:
        return QStringLiteral("Invalid floating point operation");
    case Failure::Overflow:
        return QStringLiteral("Floating point overflow");
    }
    // A value outside the three failures gives empty text.
    return {};
}

void Raise(Failure failure) {
    throw ActionError(FailureText(failure));
}

} // namespace CheckedFloat
