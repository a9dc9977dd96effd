#include "ReelValueRules.h"

#include "DecimalNumber.h"
#include "TrimmedText.h"

#include <cmath>

namespace {

using Outcome = CheckedReelValue::Outcome;

// The largest count the catalogue keeps exactly: its numbers are doubles.
constexpr double kLargestCount = 9007199254740991.0; // 2^53 - 1

// What the rule finds wrong with the number, with the values checked before
// it (the flange before the barrel, both before the margin).
Outcome ByRule(ValueRule rule, double value, const ReelRecord& before) {
    const double flange = before[ReelField::Flange].number();
    const double barrel = before[ReelField::Barrel].number();
    switch (rule) {
    case ValueRule::None:
        break;
    case ValueRule::Positive:
        return value > 0 ? Outcome::Accepted : Outcome::NotPositive;
    case ValueRule::InsideFlange:
        if (value < 0)
            return Outcome::Negative;
        return value < flange ? Outcome::Accepted : Outcome::NotInsideFlange;
    case ValueRule::LeavesRoom:
        if (value < 0)
            return Outcome::Negative;
        return flange - barrel - 2 * value > 0 ? Outcome::Accepted : Outcome::NoRoom;
    case ValueRule::ShareOfWidth:
        return value > 0 && value <= 1 ? Outcome::Accepted : Outcome::NotAShare;
    }
    return Outcome::Accepted;
}

CheckedReelValue Refused(Outcome outcome) {
    return {outcome, FieldValue()};
}

} // namespace

CheckedReelValue CheckReelValue(ReelField field, QStringView typed, QChar separator, const ReelRecord& before) {
    const ReelValueRule& rule = ValueRuleOf(field);
    const QString text = TrimmedText(typed);
    if (text.isEmpty()) {
        if (rule.check == ValueCheck::Text || rule.check == ValueCheck::Number)
            return Refused(Outcome::Empty);
        return {}; // unknown
    }
    if (rule.check == ValueCheck::Text)
        return {Outcome::Accepted, FieldValue(text)};
    // the same rule that accepted the text turns it into the stored number
    const auto read = ParseDecimal(text, separator);
    if (!read)
        return Refused(Outcome::NotANumber);
    const double value = static_cast<double>(*read);
    if (std::isinf(value))
        return Refused(Outcome::TooLarge);
    if ((rule.check == ValueCheck::Weight || rule.check == ValueCheck::Count) && value < 0)
        return Refused(Outcome::Negative);
    if (rule.check == ValueCheck::Count) {
        if (value != std::floor(value))
            return Refused(Outcome::NotWhole);
        if (value > kLargestCount)
            return Refused(Outcome::TooLarge);
    }
    if (const Outcome outcome = ByRule(rule.rule, value, before); outcome != Outcome::Accepted)
        return Refused(outcome);
    return {Outcome::Accepted, FieldValue(value)};
}
