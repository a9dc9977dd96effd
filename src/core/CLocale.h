#pragma once

#include <locale.h>

// The C locale, for the C library's number conversions (strtold, printf).
// Qt sets the process locale from the user's environment, so without it a
// decimal-comma setting would turn up inside the program's own digit strings.
locale_t CLocale();

// Uses the C locale on this thread for as long as it lives.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};
