#include "EngineerLogin.h"

#include "ServerSchema.h"

#include <libpq-fe.h>

EngineerLogin::EngineerLogin(ServerSchema& admin, const QString& name) : m_admin(admin), m_name(name) {
    m_admin.Exec(QStringLiteral("create role %1 login in role ravlen_engineer").arg(name));
}

EngineerLogin::~EngineerLogin() {
    m_admin.Exec(QStringLiteral("drop role %1").arg(m_name));
}

QString ServerRefusal(const QString& connection, const QString& sql) {
    PGconn* conn = PQconnectdb(connection.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString said = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        return said;
    }
    PGresult* result = PQexec(conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    const QString said = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK
                             ? QString()
                             : QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    PQclear(result);
    PQfinish(conn);
    return said;
}
