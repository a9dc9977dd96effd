#include "RavlenProgram.h"

#include "AppIdentity.h"
#include "RegionalSettings.h"

#include <QCoreApplication>

void RavlenProgram::PrepareApplication() {
    QCoreApplication::setApplicationName(AppIdentity::kTitle);
    RegionalSettings::ReadFromSystem();
}
