#pragma once

#include <QByteArray>
#include <QString>

// Writes a file the user asked for (an export) beside its place and renames
// it over the place only when complete, so a failure leaves no half-written
// file and any older file as it was. False when it could not be written: the
// user has been told why.
bool WriteWholeFile(const QString& path, const QByteArray& bytes);
