#pragma once

#include <QString>

// Where the program in a folder finds its catalogue, without opening it: the
// server its coil.server names, where that file is there, else the file
// coil.mdb, both followed through links to where they really are. For
// `ravlen --version`, which an administrator runs to check a workstation,
// and for the system log's lines.
struct CatalogueLocation {
    bool onServer = false;
    // The catalogue file, or the file naming the server (coil.server).
    QString path;
    // The server's connection string as coil.server gives it (no password:
    // one that holds a password is refused).
    QString connection;
    // Why the program could not start on it from what the files say (no
    // catalogue file, a coil.server it refuses); empty when they say nothing
    // against it.
    QString problem;

    static CatalogueLocation In(const QString& folder);
    // One line for an administrator: "数据库服务器 host=db.plant dbname=ravlen
    // （/etc/opt/ravlen/coil.server）" or "数据库文件 /var/opt/ravlen/coil.mdb".
    QString Described() const;
};
