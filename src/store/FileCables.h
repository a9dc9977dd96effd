#pragma once

#include "CableCatalogue.h"
#include "CatalogueConnection.h"
#include "CatalogueQuery.h"

// The cables of the catalogue file, through the one statement object. A
// write is one write transaction, taken at once, so no other program writes
// between the names read and the cables written.
class FileCables : public CableCatalogue {
public:
    FileCables(CatalogueConnection& connection, CatalogueQuery& query);

    std::vector<CableRecord> ListCables() override;
    CableRecord ReadCable(qint64 key) override;

protected:
    std::vector<bool> Transact(const Decide& decide) override;

private:
    void Use(const QString& statement);
    CableRecord ReadRow() const;
    bool Write(const CableChange& change);

    CatalogueConnection& CONN;
    CatalogueQuery& Q1;
};
