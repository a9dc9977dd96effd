/*
 * Reads and writes the cables of a server catalogue. Each read is one statement. A write runs
 * TransactOnce through ServerRetry: one round trip begins, takes the lock and lists the cables,
 * and decide turns that list into changes. A second round trip then sends the writes, a change
 * notice and the commit together.
 */
#include "ServerCables.h"

#include "ActionError.h"
#include "CableStatements.h"
#include "ServerConnection.h"
#include "ServerRetry.h"
#include "ServerStatements.h"
#include "ServerValues.h"

namespace {

// The cables an answer holds, each field found by its column's name.
std::vector<CableRecord> Cables(const ServerResult& rows) {
    // Each field's column is looked up once by name. columns is then indexed by field, so
    // kCableFields must list the fields in their own order.
    std::vector<int> columns;
    for (const CableFieldInfo& info : kCableFields)
        columns.push_back(rows.Column(info.name));
    std::vector<CableRecord> cables(static_cast<std::size_t>(rows.Rows()));
    for (int row = 0; row < rows.Rows(); ++row) {
        for (const CableFieldInfo& info : kCableFields)
            cables[static_cast<std::size_t>(row)][info.field] =
                rows.Field(row, columns[static_cast<std::size_t>(info.field)]);
    }
    return cables;
}

ServerParameters ValueParameters(const CableRecord& cable) {
    ServerParameters parameters;
    for (const CableField field : kCableValueFields)
        parameters.push_back(ServerValues::Parameter(cable[field]));
    return parameters;
}

} // namespace

ServerCables::ServerCables(ServerConnection& connection, QByteArray token)
    : m_server(connection), m_token(std::move(token)) {}

std::vector<CableRecord> ServerCables::ListCables() {
    return Cables(m_server.Exec(CableServerSql::kList.constData()));
}

CableRecord ServerCables::ReadCable(qint64 key) {
    const std::vector<CableRecord> found =
        Cables(m_server.Exec(CableServerSql::kRead.constData(), {ServerValues::Number(key)}));
    // A key no row has gives an empty record.
    return found.empty() ? CableRecord() : found.front();
}

void ServerCables::Undo() {
    // Only an open connection inside a transaction has anything to roll back.
    if (m_server.IsOpen() && m_server.InTransaction()) {
        try {
            m_server.Exec(ServerSql::kRollback);
        } catch (const ActionError&) {
            // the connection went while undoing: the server undoes it itself
        }
    }
}

std::vector<bool> ServerCables::Transact(const Decide& decide) {
    return ServerRetry::Transaction(
        kAttempts, [&] { return TransactOnce(decide); }, [this] { Undo(); });
}

std::vector<bool> ServerCables::TransactOnce(const Decide& decide) {
    const std::vector<ServerResult> start = m_server.ExecTogether({
        {ServerSql::kBegin, {}},
        {CableServerSql::kLock, {}},
        {CableServerSql::kList.constData(), {}},
    });
    std::vector<ServerStatement> writes;
    std::vector<bool> deletes;
    for (const CableChange& change : decide(Cables(start.back()))) {
        // A change without values deletes its key. One with key 0 is inserted, and any other is
        // updated with its key bound after its values.
        deletes.push_back(!change.values);
        if (!change.values) {
            writes.push_back({CableServerSql::kDelete.constData(), {ServerValues::Number(change.key)}});
            continue;
        }
        ServerParameters parameters = ValueParameters(*change.values);
        if (change.key != 0)
            parameters.push_back(ServerValues::Number(change.key));
        writes.push_back(
            {(change.key == 0 ? CableServerSql::kInsert : CableServerSql::kUpdate).constData(), std::move(parameters)});
    }
    // the others hear of it once it is committed
    if (!writes.empty())
        writes.push_back({ServerSql::kNotifyChange, {ServerSql::ChangeNotice("t_ravlen_cable", m_token)}});
    // The commit goes even with no changes, ending the transaction the lock began.
    writes.push_back({ServerSql::kCommit, {}});
    const std::vector<ServerResult> written = m_server.ExecTogether(writes);
    std::vector<bool> found;
    // written[i] answers change i, since the notice and commit come after every change; e.g.
    // changes (delete 5, insert) read written[0] and written[1]. A delete counts as found by its
    // first field's count, the rest by the rows they changed.
    for (std::size_t i = 0; i < deletes.size(); ++i)
        found.push_back(deletes[i] ? FieldInteger(written[i].Field(0, 0)) > 0 : written[i].Changed() > 0);
    return found;
}
