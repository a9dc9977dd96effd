#pragma once

#include <QString>
#include <QStringList>

// Runs one of the tests' shell scripts (tests/server/) with sh: all it said,
// and its exit code (-1 when it crashed). A script that does not end within
// `timeoutMs` ends the test run.
QString RunTestScript(const QString& script, const QStringList& arguments, int* exitCode = nullptr,
                      int timeoutMs = 120000);

// What a program (pdftotext, pdfinfo, pdftoppm) wrote to its standard
// output; one that fails or does not end within a minute ends the test run.
QString ToolOutput(const QString& program, const QStringList& arguments);
