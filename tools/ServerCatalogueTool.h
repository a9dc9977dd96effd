#pragma once

#include <QStringList>

// mkcatalogue's work on a catalogue server: `arguments` are the connection
// string, then --copy <catalogue file>, --merge and script files in any
// order. Runs the scripts, then copies the file's reels with their keys, and
// its cables, in one transaction, and says what it copied. Returns the process's exit code,
// having said what went wrong.
int MakeServerCatalogue(const QStringList& arguments);
