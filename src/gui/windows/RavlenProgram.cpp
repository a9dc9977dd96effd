#include "RavlenProgram.h"

#include "AppIdentity.h"
#include "RegionalSettings.h"

#include <QGuiApplication>

void RavlenProgram::PrepareApplication() {
    // Qt names the window class after the application; the class and the
    // desktop file name both tie the window to its desktop entry.
    QCoreApplication::setApplicationName(AppIdentity::kDesktopId);
    QGuiApplication::setDesktopFileName(AppIdentity::kDesktopId);
    RegionalSettings::ReadFromSystem();
}
