#pragma once

#include "Notices.h"

// For runs that no message may interrupt (measurements, the program killed
// again and again, tests that expect none): any notice, question or error
// report ends the process at once with the message on standard error and
// exit code 3. Installed for as long as it lives.
class FailOnNotice : public NoticePresenter {
public:
    FailOnNotice();
    ~FailOnNotice() override;
    FailOnNotice(const FailOnNotice&) = delete;
    FailOnNotice& operator=(const FailOnNotice&) = delete;

    void Notice(const QString& caption, const QString& text) override;
    bool Question(const QString& caption, const QString& text) override;
    void ErrorReport(const QString& caption, const QString& text) override;
};
