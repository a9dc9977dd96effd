#pragma once

#include "ServerConnection.h"

#include <QString>

// What the status bar says of the connection to a catalogue server: a few
// words for its panel, and a tooltip saying how the connection is protected
// and, where the server's identity was not verified, what to set in
// coil.server so that it is.
struct ServerProtectionWords {
    QString panel;
    QString toolTip;
};

ServerProtectionWords DescribeProtection(const ServerConnection::Protection& protection);
