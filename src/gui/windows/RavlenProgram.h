#pragma once

#include "uniData.h"
#include "uniravlen.h"

#include <QString>

// The program as it starts, the one way it starts: the data container first
// (the windows hold on to it), then the main window on the catalogue in
// `exeDir` (the executable's own folder in the program). The entry, the
// tests and the measuring tools all start it this way.
struct RavlenProgram {
    // The application's identity on the desktop (its window class and
    // desktop entry), the user's decimal separator, and Qt's own texts in
    // Chinese; once per process, before any window.
    static void PrepareApplication();

    explicit RavlenProgram(const QString& exeDir) : exeDir(exeDir), frmRavlen(frmData, exeDir) {}

    // Finds and opens the catalogue and lists its reels; false when the
    // program must end (the user has been told why, and the system log
    // keeps it with the catalogue's name).
    bool Start();

    // `ravlen --version`, for an administrator checking a workstation: the
    // program's version and the catalogue it would open, on standard
    // output; 1 when the program could not start on that catalogue (why is
    // said), 0 otherwise. Needs no display.
    static int PrintVersion(const QString& exeDir);

    const QString exeDir;
    TfrmData frmData;
    TfrmRavlen frmRavlen;
};
