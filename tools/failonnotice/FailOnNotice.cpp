#include "FailOnNotice.h"

#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void Fail(const char* kind, const QString& text) {
    std::fprintf(stderr, "unexpected %s: %s\n", kind, qPrintable(text));
    std::fflush(stderr);
    std::_Exit(3);
}
} // namespace

FailOnNotice::FailOnNotice() {
    Notices::SetPresenter(this);
}

FailOnNotice::~FailOnNotice() {
    Notices::SetPresenter(nullptr);
}

void FailOnNotice::Notice(const QString&, const QString& text) {
    Fail("notice", text);
}

bool FailOnNotice::Question(const QString&, const QString& text) {
    Fail("question", text);
}

void FailOnNotice::ErrorReport(const QString&, const QString& text) {
    Fail("error report", text);
}
