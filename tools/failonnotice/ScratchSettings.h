#pragma once

#include <QSettings>
#include <QTemporaryDir>

// For a run of the program that is no user's (a measurement, the
// screenshots, a test's driver): what the program keeps of a user's session
// (column widths, the inputs) goes to a folder of the run's own, which goes
// with it, never into the settings of the user who started it.
class ScratchSettings {
public:
    ScratchSettings() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path()); }

private:
    QTemporaryDir m_dir;
};
