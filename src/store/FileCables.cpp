/*
 * Reads and writes the catalogue file's cables through the shared statement object. Each operation
 * goes Use, then Open or ExecSQL, then Close. Transact lists the cables and applies decide's
 * changes inside one transaction: all of them, or none.
 */
#include "FileCables.h"

#include "ActionError.h"
#include "CableStatements.h"

FileCables::FileCables(CatalogueConnection& connection, CatalogueQuery& query) : CONN(connection), Q1(query) {}

void FileCables::Use(const QString& statement) {
    Q1.Close();
    Q1.Clear();
    Q1.Add(statement);
}

CableRecord FileCables::ReadRow() const {
    CableRecord cable;
    for (const CableFieldInfo& info : kCableFields)
        cable[info.field] = Q1.Field(info.name);
    return cable;
}

std::vector<CableRecord> FileCables::ListCables() {
    std::vector<CableRecord> cables;
    Use(CableSql::kList);
    Q1.Open();
    for (; !Q1.Eof(); Q1.Next())
        cables.push_back(ReadRow());
    Q1.Close();
    return cables;
}

CableRecord FileCables::ReadCable(qint64 key) {
    Use(CableSql::kRead);
    Q1.Bind(":key", key);
    Q1.Open();
    // When no row has the key, an empty record comes back.
    const CableRecord cable = Q1.Eof() ? CableRecord() : ReadRow();
    Q1.Close();
    return cable;
}

bool FileCables::Write(const CableChange& change) {
    if (!change.values) {
        Use(CableSql::kDelete);
    } else {
        // Key 0 marks a new cable, so the insert binds no key, while update and delete bind it.
        Use(change.key == 0 ? CableSql::kInsert : CableSql::kUpdate);
        for (const CableField field : kCableValueFields)
            Q1.Bind(CableSql::Placeholder(field), (*change.values)[field]);
    }
    if (change.key != 0)
        Q1.Bind(":key", change.key);
    const int changed = Q1.ExecSQL();
    Q1.Close();
    // This is false when no row matched, as for a cable another user has deleted.
    return changed > 0;
}

std::vector<bool> FileCables::Transact(const Decide& decide) {
    CONN.BeginTransaction();
    std::vector<bool> found;
    try {
        // decide sees the list read inside the transaction, so its changes rest on the same state
        // they are written to.
        for (const CableChange& change : decide(ListCables()))
            found.push_back(Write(change));
        CONN.Commit();
    } catch (const ActionError&) {
        // all of it, or nothing
        CONN.Rollback();
        throw;
    }
    return found;
}
