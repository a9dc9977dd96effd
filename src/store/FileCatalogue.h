#pragma once

#include "CatalogueConnection.h"
#include "CatalogueQuery.h"
#include "CatalogueStore.h"
#include "MemoryFigures.h"
#include "ReelStatements.h"

// The catalogue file: every operation is one statement (a few for a run)
// through the one statement object, in the order the program has always
// sent them. A run is one write transaction, taken at once.
class FileCatalogue : public CatalogueStore {
public:
    FileCatalogue(CatalogueConnection& connection, CatalogueQuery& query);

    // Takes the catalogue as the connection has just opened it: a file made
    // before some columns or the cables' table came gets them now, in one
    // transaction; one that may not be written is kept as it is, and its
    // reels are read and written without them, and it keeps no cables.
    void Adopt();
    // Whether the file keeps cables (it has their table).
    bool KeepsCables() const { return m_keepsCables; }

    void ListReels(const std::function<void(const ReelRecord& reel)>& each) override;
    ReelRecord ReadReel(const QString& key, ReelFieldSet fields = kListedFields) override;
    void StoreFigure(ReelField figure, const FieldValue& value, const QString& key) override;
    qint64 SelectByLength(WindingKind winding, const ReelTaker& takes) override;
    void InsertReel(const ReelRecord& reel) override;
    bool UpdateReel(const QString& key, const ReelRecord& reel) override;
    void DeleteReel(const QString& key) override;
    int StoreReels(const QList<ReelRecord>& added, const QList<ChangedReel>& changed) override;
    void BeginRun(const QStringList& keys) override;
    bool CommitRun() override;
    bool InRun() const override;
    void SetTrace(Trace trace) override;
    ReelFieldSet Fields() const override { return m_kept; }
    // A file this user may only read (found when it was opened) stores
    // nothing: its runs read the reels in one read transaction and keep
    // their figures in memory.
    CatalogueAccess Access() const override { return m_access; }

private:
    // The statement protocol: close Q1, clear it, give it the statement.
    void Use(const QString& statement);
    // Reads the fields of the row Q1 stands on into `reel`.
    void ReadRow(ReelFieldSet fields, ReelRecord& reel) const;
    void BindReel(const ReelRecord& reel);

    CatalogueConnection& CONN;
    CatalogueQuery& Q1;
    ReelFieldSet m_kept = ReelFieldSet::All();
    CatalogueAccess m_access;
    // a run on a file that may only be read: its figures
    bool m_memoryRun = false;
    MemoryFigures m_memory;
    bool m_keepsCables = true;
    // the insert and update for the fields the file keeps (S3 and S4 when it keeps all)
    QString m_insert = ReelSql::S3;
    QString m_update = ReelSql::S4;
};
