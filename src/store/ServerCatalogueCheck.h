#pragma once

#include "CatalogueStore.h"

#include <QString>

class ServerConnection;

// The version of the server's schema this program works with; the schema
// script data/schema-postgresql.sql makes a catalogue of it. A change to the
// server's schema raises it by one and adds the script that brings a
// catalogue of the version before to it: UpgradeScript(version).
inline constexpr int kServerSchemaVersion = 6;

// The script that brings a catalogue of version `version - 1` to `version`
// (the first version, 1, had no version recorded).
QString UpgradeScript(int version);

// Checks at start-up that the catalogue on the server is one the program can
// work with: a database in UTF8, the catalogue's table there, and its schema
// of this program's version. Raises ActionError with what is wrong, in a
// line for the user: the encoding, or both versions and the scripts to run.
void CheckServerCatalogue(ServerConnection& connection);

// What the program may write to the catalogue on the server: nothing on a
// hot standby or where the server makes the login's sessions read-only,
// else what the login's rights allow.
CatalogueAccess ReadServerAccess(ServerConnection& connection);
