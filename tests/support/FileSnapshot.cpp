#include "FileSnapshot.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlQuery>

FileSnapshot FileSnapshot::Read(const QString& path) {
    static QAtomicInt counter;
    const QString name = QStringLiteral("file-snapshot-%1").arg(counter.fetchAndAddRelaxed(1));
    FileSnapshot snapshot;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("PRAGMA integrity_check"));
            if (query.next())
                snapshot.integrity = query.value(0).toString();
            query.exec(QStringLiteral(
                "select FItemID,FName,FWJ,FNJ,FKD,FYL,FXS,FCS,FQS,FQtyBS,FQtyQR from t_ravlen order by FItemID"));
            while (query.next()) {
                QVariantList reel;
                for (int i = 0; i < 7; ++i)
                    reel << query.value(i);
                snapshot.reels << reel;
                snapshot.figures << QVariantList{query.value(7), query.value(8), query.value(9), query.value(10)};
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return snapshot;
}
