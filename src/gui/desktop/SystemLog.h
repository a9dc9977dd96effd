#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Faults the user was shown, written to the system log as well, where an
// administrator of many workstations looks for them (`journalctl -t ravlen`,
// or /var/log/syslog): each with the user's login and the catalogue in use.
// A password never reaches the log: the parts of a text that could carry
// one (password=..., a URI's user:password@) are masked first. Notices about
// the user's own input are no faults and are not written.
namespace SystemLog {

// What the fault was, for the line's first words and its priority.
enum class Fault {
    Refused, // the program could not start on its catalogue
    Error,   // the general error report
    Undone,  // an action undone at a time limit: another user held a reel too long,
             // or a statement ran too long
};

// The catalogue the program works on, named in every line from now on.
void SetCatalogue(const QString& catalogue);

// Writes one fault with the text the user was shown.
void Write(Fault fault, const QString& text);

// The text with every password in it masked.
QString Masked(QString text);

// Where the lines go: syslog(3) with the identifier "ravlen" unless a test
// installs its own (nullptr: syslog again). The priority is syslog's.
using Sink = std::function<void(int priority, const QByteArray& line)>;
void SetSink(Sink sink);

} // namespace SystemLog
