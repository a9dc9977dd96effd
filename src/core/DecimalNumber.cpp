/*
 * Reads a decimal number written with a separator the caller chooses. The text is checked
 * character by character and rewritten in the point-separated form strtold_l reads, then converted
 * under the C locale. ParseDecimalOrThrow turns a refusal into an ActionError.
 */
#include "DecimalNumber.h"

#include "ActionError.h"
#include "CLocale.h"

#include <cerrno>
#include <cmath>
#include <stdlib.h>
#include <string>

namespace {

// Only ASCII digits count, so any other Unicode digit ends the number and the text is refused.
bool IsDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Exponent digits stop accumulating once the value reaches 500, which keeps the int from
// overflowing. Any digit left over then fails the tail check: "1e5000" stops at 500 with "0" left,
// so it is refused, while "1e600" is read in full.
constexpr int kExponentDigitLimit = 500;

QString NotAFloatMessage(QStringView text) {
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

} // namespace

std::optional<long double> ParseDecimal(QStringView text, QChar separator) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Only plain spaces are skipped, not tabs or other blanks, both here and at the end.
    while (i < n && text[i] == u' ')
        ++i;

    std::string normal; // the same number written for strtold: -123.45e-6
    normal.reserve(static_cast<size_t>(n) + 8);
    // A plus sign is dropped and a minus sign is kept.
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            normal += '-';
        ++i;
    }

    bool mantissaSeen = false;
    bool anyDigit = false;
    while (i < n && IsDigit(text[i])) {
        normal += static_cast<char>(text[i].unicode());
        anyDigit = mantissaSeen = true;
        ++i;
    }
    // Only the given separator counts. With ',' as the separator, "1.5" stops at the point and is
    // refused by the tail check.
    if (i < n && text[i] == separator) {
        mantissaSeen = true;
        normal += '.';
        ++i;
        while (i < n && IsDigit(text[i])) {
            normal += static_cast<char>(text[i].unicode());
            anyDigit = true;
            ++i;
        }
    }
    // Refuses text with neither a digit nor a separator before any exponent, such as "", "-" or
    // "e5".
    if (!mantissaSeen)
        return std::nullopt;
    // For example, "," becomes ".0" and "-," becomes "-.0", both reading as zero.
    if (!anyDigit)
        normal += '0'; // a lone separator reads as 0

    // An exponent mark with no digits is accepted as exponent 0, so "1e" reads as 1.
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool negative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            negative = text[i] == u'-';
            ++i;
        }
        int exponent = 0;
        while (i < n && IsDigit(text[i]) && exponent < kExponentDigitLimit) {
            exponent = exponent * 10 + (text[i].unicode() - '0');
            ++i;
        }
        normal += negative ? "e-" : "e";
        normal += std::to_string(exponent);
    }

    while (i < n && text[i] == u' ')
        ++i;
    // Anything else left after the number, such as letters or a second separator, refuses the
    // whole text.
    if (i != n)
        return std::nullopt;

    errno = 0;
    char* end = nullptr;
    const long double value = strtold_l(normal.c_str(), &end, CLocale()); // written with a point
    // Refuses anything strtold_l did not consume.
    if (end != normal.c_str() + normal.size())
        return std::nullopt;
    // Overflow to infinity is refused. Values too small for the range are not refused here.
    if (std::isinf(value))
        return std::nullopt; // beyond the extended range
    return value;
}

// The error message quotes the caller's whole text, untrimmed.
long double ParseDecimalOrThrow(QStringView text, QChar separator) {
    const auto value = ParseDecimal(text, separator);
    if (!value)
        throw ActionError(NotAFloatMessage(text));
    return *value;
}
