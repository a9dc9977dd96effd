#pragma once

#include <QString>

#include <cmath>

// Extended-precision arithmetic that stops at the first floating-point failure
// instead of letting an infinity or an undefined value travel on. Each failure
// raises ActionError with its report text:
//   division of a non-zero number by zero  -> "Floating point division by zero"
//   0/0, inf-inf, 0*inf, any NaN           -> "Invalid floating point operation"
//   a finite operation leaving the range   -> "Floating point overflow"
namespace CheckedFloat {

enum class Failure { DivisionByZero, InvalidOperation, Overflow };

QString FailureText(Failure failure);
[[noreturn]] void Raise(Failure failure);

// Inline: a calculation run makes a dozen of these for every reel, and the
// checks cost next to nothing where the compiler sees them.
namespace Detail {
inline long double Checked(long double result, long double a, long double b) {
    if (std::isnan(result)) [[unlikely]]
        Raise(Failure::InvalidOperation);
    if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) [[unlikely]]
        Raise(Failure::Overflow);
    return result;
}
} // namespace Detail

inline long double Add(long double a, long double b) {
    return Detail::Checked(a + b, a, b);
}

inline long double Sub(long double a, long double b) {
    return Detail::Checked(a - b, a, b);
}

inline long double Mul(long double a, long double b) {
    return Detail::Checked(a * b, a, b);
}

inline long double Div(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) [[unlikely]]
        Raise(Failure::InvalidOperation);
    if (b == 0) [[unlikely]]
        Raise(a == 0 || std::isinf(a) ? Failure::InvalidOperation : Failure::DivisionByZero);
    return Detail::Checked(a / b, a, b);
}

// A value held as a double-precision number: beyond the double range it
// overflows.
inline double ToDouble(long double value) {
    if (std::isnan(value)) [[unlikely]]
        Raise(Failure::InvalidOperation);
    const double held = static_cast<double>(value);
    if (std::isinf(held) && std::isfinite(value)) [[unlikely]]
        Raise(Failure::Overflow);
    return held;
}

// A result about to be written out must be an ordinary number.
inline long double Finite(long double value) {
    if (std::isnan(value)) [[unlikely]]
        Raise(Failure::InvalidOperation);
    if (std::isinf(value)) [[unlikely]]
        Raise(Failure::Overflow);
    return value;
}

} // namespace CheckedFloat
