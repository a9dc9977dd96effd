#pragma once

#include "CatalogueStore.h"
#include "ServerConnection.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

// A catalogue on a PostgreSQL server, shared by every engineer of a plant.
// A run costs two round trips whatever the number of reels: its reels are
// read in one statement sent with the transaction's start, without a lock,
// their figures kept until it ends and then written in one statement sent
// with the commit, which writes (and locks) only the reels whose figures
// change and that still have the values the run read. A selection in the run chooses among the run's reels by the
// figures it holds, without a round trip of its own. Another user's
// transaction that gets in the way (a deadlock, a serialization failure) is
// waited out and the statement tried again; when that cannot be done inside
// a run, the run is undone and RetryableError raised, so that the action is
// run again as a whole. A run that fails is undone on the server: nothing of
// it is half written.
class ServerCatalogue : public CatalogueStore {
public:
    explicit ServerCatalogue(ServerConnection& connection);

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
    bool InRun() const override { return m_inRun; }
    void SetTrace(Trace trace) override { m_server.SetTrace(std::move(trace)); }
    ReelFieldSet Fields() const override { return ReelFieldSet::All(); }
    // Where the program may not store figures (a standby, a login that may
    // only read), a run reads its reels in one round trip, outside a
    // transaction, and keeps its figures in memory: stored nowhere.
    CatalogueAccess Access() const override { return m_access; }
    void SetAccess(const CatalogueAccess& access) { m_access = access; }

    // How often a statement is tried before the conflict is given up on.
    static constexpr int kAttempts = 8;

    // What this program's notifications of its adds, changes and deletes
    // carry, so that it need not hear of its own (CatalogueWatch).
    const QByteArray& Token() const { return m_token; }

private:
    // a run's figures for one reel, in the table's order of the figure
    // fields; those it did not get are empty
    static constexpr std::size_t FigureSlot(ReelField field) { return kFigureSlots[static_cast<std::size_t>(field)]; }
    static constexpr std::size_t kFigureCount = PlaceIn(kFigureFields, ReelField::Count);
    static constexpr auto kFigureSlots = [] {
        std::array<std::size_t, kReelFieldCount> places{};
        for (std::size_t field = 0; field < kReelFieldCount; ++field)
            places[field] = PlaceIn(kFigureFields, static_cast<ReelField>(field));
        return places;
    }();
    using Figures = std::array<std::optional<double>, kFigureCount>;
    // A reel of the run: as it was read at the run's start, and the figures
    // the run stored for it. A key the run stored figures for without
    // holding its reel (one deleted meanwhile) is kept too; its figures go
    // nowhere.
    struct RunReel {
        qint64 key = 0;
        bool held = false;
        ReelRecord reel;
        Figures figures{};

        bool Stored() const {
            return std::any_of(figures.begin(), figures.end(), [](const auto& figure) { return figure.has_value(); });
        }
    };

    // A statement outside a run, tried again while another user's
    // transaction is in its way.
    ServerResult Exec(const char* sql, const ServerParameters& parameters = {});
    // An add, change or delete, sent together with the notification that
    // tells the other programs: they hear it once it is committed.
    ServerResult ExecAndTell(const char* sql, const ServerParameters& parameters);
    // Statements sent together that begin a transaction: tried again while
    // another user's transaction is in their way, and the transaction undone
    // on the server when they fail.
    std::vector<ServerResult> ExecTransaction(const std::vector<ServerStatement>& statements);
    // A statement inside the run; when it fails the run is undone.
    ServerResult ExecInRun(const char* sql, const ServerParameters& parameters = {});
    // The run's figures as the statement that stores them takes them, with
    // the winding values they were worked out from.
    ServerParameters FigureParameters() const;
    // How many of the run's reels have figures to send.
    std::size_t ReelsToStore() const;
    qint64 SelectAmongRunReels(WindingKind winding, const ReelTaker& takes) const;
    // The run's entry for a key; none where the run has none. A run reads
    // and stores its reels one after the other: the entry used last, or the
    // one after it, is tried before searching.
    RunReel* FindRunReel(qint64 key);
    RunReel& RunReelFor(qint64 key);
    // Where a key's entry is, or would be, in the run's reels.
    std::vector<RunReel>::iterator PlaceOf(qint64 key);
    // Forgets the run's reels and figures: it has ended.
    void EndRun();
    // Ends the run and undoes it on the server.
    void Abandon();

    ServerConnection& m_server;
    QByteArray m_token;
    CatalogueAccess m_access;
    bool m_inRun = false;
    // the run's reels, by key: thousands of them, read and stored in turn
    std::vector<RunReel> m_run;
    std::size_t m_lastRunReel = 0;
};
