#pragma once

#include "RegionalSettings.h"

// Plays a user with another decimal separator for as long as it lives; the
// separator before it comes back however the test ends.
class DecimalSeparatorGuard {
public:
    explicit DecimalSeparatorGuard(QChar separator) : m_before(RegionalSettings::DecimalSeparator()) {
        RegionalSettings::SetDecimalSeparator(separator);
    }
    ~DecimalSeparatorGuard() { RegionalSettings::SetDecimalSeparator(m_before); }
    DecimalSeparatorGuard(const DecimalSeparatorGuard&) = delete;
    DecimalSeparatorGuard& operator=(const DecimalSeparatorGuard&) = delete;

private:
    QChar m_before;
};
