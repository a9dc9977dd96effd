#pragma once

#include "WebPage.h"

// Replaces the desktop's web page opener for as long as it lives, so no
// browser starts; the desktop's comes back however the test ends. Declare it
// after whatever its opener refers to.
class WebPageOpenerGuard {
public:
    explicit WebPageOpenerGuard(WebPage::Opener opener) { WebPage::SetOpener(std::move(opener)); }
    ~WebPageOpenerGuard() { WebPage::SetOpener({}); }
    WebPageOpenerGuard(const WebPageOpenerGuard&) = delete;
    WebPageOpenerGuard& operator=(const WebPageOpenerGuard&) = delete;
};
