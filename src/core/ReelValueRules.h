#pragma once

#include "FieldValue.h"
#include "ReelFields.h"
#include "ReelRecord.h"

#include <QChar>
#include <QStringView>

#include <iterator>

// What a reel needs of each value the user keeps, whether typed into the
// editor or taken from a spreadsheet: both check a value by these rules, in
// this order (the flange before the barrel, both before the margin).

// What the text must be.
enum class ValueCheck {
    Text,   // must not be empty
    Number, // must be a decimal number
    Weight, // may be empty (unknown); else a decimal number, not negative
    Count,  // may be empty (not counted); else a whole number, not negative
};

// What the number must be beyond that, with the values checked before it.
enum class ValueRule {
    None,
    Positive,     // above zero
    InsideFlange, // not below zero, and smaller than the flange
    LeavesRoom,   // not below zero, and leaves room between barrel and flange rim for a winding
    ShareOfWidth, // above zero, and at most the whole width
};

struct ReelValueRule {
    ReelField field;
    ValueCheck check;
    ValueRule rule = ValueRule::None;
};

// clang-format off
inline constexpr ReelValueRule kReelValueRules[] = {
    {ReelField::Name,        ValueCheck::Text},
    {ReelField::Flange,      ValueCheck::Number, ValueRule::Positive},
    {ReelField::Barrel,      ValueCheck::Number, ValueRule::InsideFlange},
    {ReelField::Width,       ValueCheck::Number, ValueRule::Positive},
    {ReelField::Margin,      ValueCheck::Number, ValueRule::LeavesRoom},
    {ReelField::Coefficient, ValueCheck::Number, ValueRule::ShareOfWidth},
    {ReelField::Tare,        ValueCheck::Weight},
    {ReelField::RatedLoad,   ValueCheck::Weight},
    {ReelField::Stock,       ValueCheck::Count},
};
// clang-format on

// Each value the user keeps has its rule.
constexpr bool EveryEditorFieldRuled() {
    ReelFieldSet ruled;
    for (const ReelValueRule& rule : kReelValueRules)
        ruled = ruled.With(rule.field);
    return ruled == kEditorFields && std::size(kReelValueRules) == PlaceIn(kEditorFields, ReelField::Count);
}
static_assert(EveryEditorFieldRuled());

constexpr const ReelValueRule& ValueRuleOf(ReelField field) {
    for (const ReelValueRule& rule : kReelValueRules) {
        if (rule.field == field)
            return rule;
    }
    return kReelValueRules[0];
}

// A value checked: the value to store (null for one left unknown), or why
// it was refused.
struct CheckedReelValue {
    enum class Outcome {
        Accepted,
        Empty,      // left empty where it must be there
        NotANumber, // no decimal number
        TooLarge,   // a number beyond what the catalogue can hold (a count: hold exactly)
        Negative,   // below zero where it may not be
        NotWhole,   // a count with a fraction
        // what the rule asks of the number is not so
        NotPositive,
        NotInsideFlange,
        NoRoom,
        NotAShare,
    };
    Outcome outcome = Outcome::Accepted;
    FieldValue value;

    bool Accepted() const { return outcome == Outcome::Accepted; }
};

// The value the text gives the field, by its rule: the text trimmed, a
// number read with `separator`. `before` holds the values checked before it.
CheckedReelValue CheckReelValue(ReelField field, QStringView text, QChar separator, const ReelRecord& before);
