#pragma once

#include "CableCatalogue.h"

#include <QByteArray>

class ServerConnection;

// The cables of a catalogue on a PostgreSQL server. A write costs two round
// trips: the transaction's start with the lock no other write of cables
// passes and the names read, then the cables written with the commit.
// Another user's transaction that gets in the way (a deadlock, a
// serialization failure) is waited out and the write tried again as a whole;
// one that fails is undone on the server. A write that changes cables tells
// the other programs (CatalogueWatch) with its commit, as the program
// `token` names.
class ServerCables : public CableCatalogue {
public:
    ServerCables(ServerConnection& connection, QByteArray token);

    std::vector<CableRecord> ListCables() override;
    CableRecord ReadCable(qint64 key) override;

    // How often a write is tried before the conflict is given up on.
    static constexpr int kAttempts = 8;

protected:
    std::vector<bool> Transact(const Decide& decide) override;

private:
    std::vector<bool> TransactOnce(const Decide& decide);
    void Undo();

    ServerConnection& m_server;
    QByteArray m_token;
};
