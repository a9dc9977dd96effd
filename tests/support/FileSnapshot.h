#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// What a connection of its own finds in a catalogue file: SQLite's integrity
// check, and every reel by key with its name and five dimensions, and its
// four figures. Opening the file rolls back a write a killed program left
// half done.
struct FileSnapshot {
    QString integrity;
    QList<QVariantList> reels;   // FItemID, FName, FWJ, FNJ, FKD, FYL, FXS
    QList<QVariantList> figures; // FCS, FQS, FQtyBS, FQtyQR

    static FileSnapshot Read(const QString& path);
    bool operator==(const FileSnapshot&) const = default;
};
