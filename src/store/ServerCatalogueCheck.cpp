/*
 * Checks at start-up that the server's catalogue can be used, and reads what the login may write
 * there. CheckServerCatalogue reads one row of state (encoding, whether the catalogue table
 * exists, whether a version is recorded), then the version when there is one, and raises
 * ActionError naming the upgrade scripts needed. ReadServerAccess reads one row of flags from the
 * server into a CatalogueAccess.
 */
#include "ServerCatalogueCheck.h"

#include "ActionError.h"
#include "ServerConnection.h"
#include "ServerStatements.h"

#include <QStringList>

// For example, version 3 gives "upgrade-postgresql-3.sql".
QString UpgradeScript(int version) {
    return QStringLiteral("upgrade-postgresql-%1.sql").arg(version);
}

void CheckServerCatalogue(ServerConnection& connection) {
    const ServerResult state = connection.Exec(ServerSql::kReadCatalogueState);
    const QString encoding = state.Field(0, 0).text();
    if (encoding != QLatin1String("UTF8"))
        throw ActionError(QStringLiteral("数据库的编码为 %1，本程序只能使用 UTF8 编码的数据库。").arg(encoding));
    if (state.Field(0, 1).text() != QLatin1String("t"))
        throw ActionError(QStringLiteral("数据库中没有线盘目录（表 t_ravlen）。"));
    // a catalogue of the first version carries no version of its own
    int version = 1;
    if (state.Field(0, 2).text() == QLatin1String("t")) {
        const FieldValue stored = connection.Exec(ServerSql::kReadSchemaVersion).Field(0, 0);
        // A stored version that is not an integer becomes 0, which the range check below rejects.
        version = stored.type() == FieldValue::Type::Integer ? static_cast<int>(stored.integer()) : 0;
    }
    if (version == kServerSchemaVersion)
        return;
    if (version > kServerSchemaVersion || version < 1)
        throw ActionError(QStringLiteral("线盘目录的结构版本为 %1，本程序只能使用版本 %2：请使用与之相应的程序。")
                              .arg(version)
                              .arg(kServerSchemaVersion));
    QStringList scripts;
    // From version 4, with kServerSchemaVersion 6, this lists the scripts for 5 and then 6, in the
    // order they must run.
    for (int next = version + 1; next <= kServerSchemaVersion; ++next)
        scripts << UpgradeScript(next);
    throw ActionError(QStringLiteral("线盘目录的结构版本为 %1，本程序需要版本 %2：请先依次运行 %3。")
                          .arg(version)
                          .arg(kServerSchemaVersion)
                          .arg(scripts.join(QStringLiteral("、"))));
}

CatalogueAccess ReadServerAccess(ServerConnection& connection) {
    const ServerResult row = connection.Exec(ServerSql::kReadAccess.constData());
    // The server writes booleans as "t" or "f"; anything but "t" counts as no.
    auto yes = [&](int column) { return row.Field(0, column).text() == QLatin1String("t"); };
    CatalogueAccess access;
    access.who = row.Field(0, 2).text();
    if (yes(0) || yes(1)) {
        // When both column 0 and column 1 are set, the standby limit is the one reported.
        access.limit = yes(0) ? CatalogueAccess::Limit::Standby : CatalogueAccess::Limit::ReadOnlySessions;
        access.storesFigures = access.addsReels = access.changesReels = access.deletesReels = access.keepsCables =
            false;
        return access;
    }
    access.storesFigures = yes(3);
    access.addsReels = yes(4);
    access.changesReels = yes(5);
    access.deletesReels = yes(6);
    access.keepsCables = yes(7);
    // The limit stays unset when the login may do every kind of write.
    if (!access.WritesAll())
        access.limit = CatalogueAccess::Limit::Rights;
    return access;
}
