#pragma once

#include "CatalogueConnection.h"
#include "CatalogueQuery.h"
#include "CatalogueStore.h"

// The catalogue file: every operation is one statement (a few for a run)
// through the one statement object, in the order the program has always
// sent them. A run is one write transaction, taken at once.
class FileCatalogue : public CatalogueStore {
public:
    FileCatalogue(CatalogueConnection& connection, CatalogueQuery& query);

    void ListReels(const std::function<void(const ReelRecord& reel)>& each) override;
    ReelRecord ReadReel(const QString& key) override;
    StoredDimensions ReadDimensions(const QString& key) override;
    void StoreFigure(ReelFigure figure, const FieldValue& value, const QString& key) override;
    qint64 SelectByLength(WindingKind winding, const ReelTaker& takes) override;
    void InsertReel(const ReelValues& reel) override;
    bool UpdateReel(const QString& key, const ReelValues& reel) override;
    void DeleteReel(const QString& key) override;
    void BeginRun(const QStringList& keys) override;
    bool CommitRun() override;
    bool InRun() const override;

private:
    // The statement protocol: close Q1, clear it, give it the statement.
    void Use(const QString& statement);
    void BindReel(const ReelValues& reel);

    CatalogueConnection& CONN;
    CatalogueQuery& Q1;
};
