#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Asks for the passphrase of the encrypted key a TLS client certificate
// comes with, while the program connects to its catalogue server: the key's
// file is named, and `again` says the one given before was wrong. The
// passphrase as typed (UTF-8), or none when the user cancels. It is asked
// for each connection and never kept: the field is emptied before the
// dialog goes.
std::optional<QByteArray> AskKeyPassphrase(const QString& keyFile, bool again);
