/*
 * Checks the top bar's diameter, cable weight and length fields before they are used. Each check
 * trims the text. On refusal it shows a notice and moves focus to that field, so the user lands on
 * the input to correct.
 */
#include "TopBarInputs.h"

#include "DecimalNumber.h"
#include "Notices.h"
#include "RegionalSettings.h"
#include "TrimmedText.h"

#include <QLineEdit>

#include <cmath>

TopBarInputs::TopBarInputs(QLineEdit& diameter, QLineEdit& cableWeight, QLineEdit& length)
    : edWJ(diameter), edDZ(cableWeight), edCD(length) {}

void TopBarInputs::Refuse(QLineEdit& field, const QString& notice) {
    Notices::MessageNotice(notice);
    field.setFocus();
}

namespace {

// A number typed that is below zero; a text that is no number is not.
bool BelowZero(const QString& text) {
    // Returns false for text that does not parse, so callers test the number separately with
    // IsDecimalNumber.
    const auto value = ParseDecimal(text, RegionalSettings::DecimalSeparator());
    return value && *value < 0;
}

} // namespace

bool TopBarInputs::CheckDiameter() const {
    const QString diameter = TrimmedText(edWJ.text());
    if (diameter.isEmpty()) {
        Refuse(edWJ, QStringLiteral("请录入电缆外径！"));
        return false;
    }
    // a cable below zero would wind to lengths that look real (a diameter of
    // 0 divides by zero, and is reported as that)
    if (!IsDecimalNumber(diameter, RegionalSettings::DecimalSeparator()) || BelowZero(diameter)) {
        Refuse(edWJ, QStringLiteral("电缆外径录入错误！"));
        return false;
    }
    return true;
}

// Three outcomes: nullopt means refused, an empty inner value means left empty while not required,
// and otherwise the weight, so "12.5" gives 12.5.
std::optional<std::optional<double>> TopBarInputs::CheckCableWeight(bool required) const {
    const QString text = TrimmedText(edDZ.text());
    if (text.isEmpty()) {
        if (!required)
            return std::optional<double>(); // no weights
        Refuse(edDZ, QStringLiteral("请录入电缆单重！"));
        return std::nullopt;
    }
    const auto value = ParseDecimal(text, RegionalSettings::DecimalSeparator());
    // Negative, unparsable and infinite weights are refused; zero is accepted.
    if (!value || *value < 0 || std::isinf(static_cast<double>(*value))) {
        Refuse(edDZ, QStringLiteral("电缆单重录入错误！"));
        return std::nullopt;
    }
    return std::optional<double>(static_cast<double>(*value));
}

bool TopBarInputs::CheckLength() const {
    const QString length = Length();
    if (length.isEmpty()) {
        Refuse(edCD, QStringLiteral("请录入电缆长度！"));
        return false;
    }
    // As with the diameter, zero passes this check; only text that is no number or is below zero
    // is refused.
    if (!IsDecimalNumber(length, RegionalSettings::DecimalSeparator()) || BelowZero(length)) {
        Refuse(edCD, QStringLiteral("电缆长度录入错误！"));
        return false;
    }
    return true;
}

QString TopBarInputs::Length() const {
    return TrimmedText(edCD.text());
}
