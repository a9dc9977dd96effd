#include "ServerCatalogue.h"

#include "ActionError.h"
#include "PlainInteger.h"
#include "ReelColumns.h"
#include "SelectionOrder.h"
#include "ServerBinaryArray.h"
#include "ServerRetry.h"
#include "ServerStatements.h"
#include "ServerValues.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

using ServerValues::Number;
using ServerValues::Parameter;

double AsDouble(const FieldValue& value) {
    return value.type() == FieldValue::Type::Integer ? static_cast<double>(value.integer()) : value.number();
}

// The values the user keeps, in the order the insert and update take them.
ServerParameters ReelParameters(const ReelRecord& reel) {
    ServerParameters parameters;
    for (const ReelColumn& column : kReelColumns) {
        if (kEditorFields.Contains(column.field))
            parameters.push_back(Parameter(reel[column.field]));
    }
    return parameters;
}

// The reels a statement returned, each with the listed fields, found by
// column name once for all its rows.
class Records {
public:
    explicit Records(const ServerResult& rows) : m_rows(rows) {
        for (const ReelColumn& column : kReelColumns) {
            if (!kListedFields.Contains(column.field))
                continue;
            const int at = rows.Column(column.name);
            m_listed.push_back({column.field, at, rows.ColumnType(at)});
        }
    }
    int Count() const { return m_rows.Rows(); }
    ReelRecord At(int row) const {
        ReelRecord reel;
        Fill(row, reel);
        return reel;
    }
    // The listed fields of a row into a reel's record, in place: a run reads
    // thousands at its start.
    void Fill(int row, ReelRecord& reel) const {
        if (row < 0 || row >= Count())
            return;
        for (const Listed& listed : m_listed)
            reel[listed.field] = m_rows.FieldOfType(row, listed.column, listed.type);
    }

private:
    // a listed field, its column in the answer (-1: none) and that column's type
    struct Listed {
        ReelField field;
        int column;
        unsigned type;
    };
    const ServerResult& m_rows;
    std::vector<Listed> m_listed;
};

} // namespace

ServerCatalogue::ServerCatalogue(ServerConnection& connection)
    : m_server(connection), m_token(QByteArray::number(QRandomGenerator::system()->generate64(), 16)) {}

ServerResult ServerCatalogue::Exec(const char* sql, const ServerParameters& parameters) {
    return ServerRetry::Transaction(
        kAttempts, [&] { return m_server.Exec(sql, parameters); }, [] {});
}

ServerResult ServerCatalogue::ExecAndTell(const char* sql, const ServerParameters& parameters) {
    return ServerRetry::Transaction(
        kAttempts,
        [&] {
            return m_server
                .ExecTogether(
                    {{sql, parameters}, {ServerSql::kNotifyChange, {ServerSql::ChangeNotice("t_ravlen", m_token)}}})
                .front();
        },
        [] {});
}

void ServerCatalogue::EndRun() {
    m_inRun = false;
    m_run.clear();
    m_lastRunReel = 0;
}

void ServerCatalogue::Abandon() {
    EndRun();
    if (m_server.IsOpen() && m_server.InTransaction()) {
        try {
            m_server.Exec(ServerSql::kRollback);
        } catch (const ActionError&) {
            // the connection went while undoing: the server undoes it itself
        }
    }
}

ServerResult ServerCatalogue::ExecInRun(const char* sql, const ServerParameters& parameters) {
    try {
        return m_server.Exec(sql, parameters);
    } catch (const ActionError&) {
        Abandon();
        throw;
    }
}

void ServerCatalogue::ListReels(const std::function<void(const ReelRecord& reel)>& each) {
    const ServerResult rows =
        m_inRun ? ExecInRun(ServerSql::kListReels.constData()) : Exec(ServerSql::kListReels.constData());
    const Records records(rows);
    for (int row = 0; row < records.Count(); ++row)
        each(records.At(row));
}

namespace {

// Only the fields asked for, as from a catalogue file.
ReelRecord FieldsOf(const ReelRecord& reel, ReelFieldSet fields) {
    ReelRecord asked;
    for (const ReelColumn& column : kReelColumns) {
        if (fields.Contains(column.field))
            asked[column.field] = reel[column.field];
    }
    return asked;
}

} // namespace

ReelRecord ServerCatalogue::ReadReel(const QString& key, ReelFieldSet fields) {
    const auto id = PlainInteger(key);
    if (!id)
        return {}; // no reel has a key that is no number
    if (m_inRun) {
        // A run reads each of its reels five times, all of them read and
        // locked at its start: the fields asked for are copied straight from
        // the reel the run holds, without a round trip.
        const RunReel* found = FindRunReel(*id);
        return found && found->held ? FieldsOf(found->reel, fields) : ReelRecord();
    }
    const ServerResult rows = Exec(ServerSql::kReadReel.constData(), {Number(*id)});
    return rows.Rows() > 0 ? FieldsOf(Records(rows).At(0), fields) : ReelRecord();
}

std::vector<ServerCatalogue::RunReel>::iterator ServerCatalogue::PlaceOf(qint64 key) {
    return std::lower_bound(m_run.begin(), m_run.end(), key,
                            [](const RunReel& reel, qint64 k) { return reel.key < k; });
}

ServerCatalogue::RunReel* ServerCatalogue::FindRunReel(qint64 key) {
    for (std::size_t at : {m_lastRunReel, m_lastRunReel + 1}) {
        if (at < m_run.size() && m_run[at].key == key) {
            m_lastRunReel = at;
            return &m_run[at];
        }
    }
    const auto found = PlaceOf(key);
    if (found == m_run.end() || found->key != key)
        return nullptr;
    m_lastRunReel = static_cast<std::size_t>(found - m_run.begin());
    return &*found;
}

ServerCatalogue::RunReel& ServerCatalogue::RunReelFor(qint64 key) {
    if (RunReel* found = FindRunReel(key))
        return *found;
    const auto at = PlaceOf(key);
    m_lastRunReel = static_cast<std::size_t>(at - m_run.begin());
    RunReel added;
    added.key = key;
    return *m_run.insert(at, std::move(added));
}

void ServerCatalogue::StoreFigure(ReelField figure, const FieldValue& value, const QString& key) {
    const auto id = PlainInteger(key);
    if (!id)
        return;
    const bool alone = !m_inRun;
    if (alone && !m_access.storesFigures)
        return; // stored nowhere
    if (alone)
        BeginRun({key}); // a figure on its own: a run of one reel
    if (kFigureFields.Contains(figure))
        RunReelFor(*id).figures[FigureSlot(figure)] = AsDouble(value);
    if (alone)
        CommitRun();
}

std::size_t ServerCatalogue::ReelsToStore() const {
    return static_cast<std::size_t>(
        std::count_if(m_run.begin(), m_run.end(), [](const RunReel& reel) { return reel.held && reel.Stored(); }));
}

ServerParameters ServerCatalogue::FigureParameters() const {
    // The keys, the winding values and each figure as arrays in the server's
    // binary form, in one walk over the run's figures rather than one for
    // each array: stepping through the figures of thousands of reels, held
    // by key, shows in the time a run takes.
    const std::size_t count = ReelsToStore();
    constexpr std::size_t kValueCount = PlaceIn(kWindingFields, ReelField::Count);
    ServerBinaryArray keys(ServerBinaryArray::Items::BigInt, count);
    std::vector<ServerBinaryArray> arrays(kValueCount + kFigureCount,
                                          ServerBinaryArray(ServerBinaryArray::Items::Double, count));
    for (const RunReel& reel : m_run) {
        if (!reel.held || !reel.Stored())
            continue;
        keys.Append(reel.key);
        std::size_t at = 0;
        for (const ReelColumn& column : kReelColumns) {
            if (!kWindingFields.Contains(column.field))
                continue;
            const FieldValue& value = reel.reel[column.field];
            if (value.isNull())
                arrays[at++].AppendNull();
            else
                arrays[at++].Append(AsDouble(value));
        }
        for (const std::optional<double>& figure : reel.figures) {
            if (figure)
                arrays[at++].Append(*figure);
            else
                arrays[at++].AppendNull();
        }
    }
    ServerParameters parameters{keys.Take()};
    for (ServerBinaryArray& array : arrays)
        parameters.push_back(array.Take());
    return parameters;
}

qint64 ServerCatalogue::SelectByLength(WindingKind winding, const ReelTaker& takes) {
    if (m_inRun)
        return SelectAmongRunReels(winding, takes);
    const bool conservative = winding == WindingKind::Conservative;
    const ServerResult rows =
        Exec(conservative ? ServerSql::kSelectByLengthConservative : ServerSql::kSelectByLengthNested);
    const int length = rows.Column(ColumnName(LengthField(winding)));
    for (int row = 0; row < rows.Rows(); ++row) {
        const FieldValue key = rows.Field(row, 0);
        if (takes(key, rows.Field(row, length)))
            return FieldInteger(key);
    }
    return 0;
}

qint64 ServerCatalogue::SelectAmongRunReels(WindingKind winding, const ReelTaker& takes) const {
    // The run holds its reels and their new figures: they are walked here in
    // the order the catalogue's statement gives, and nothing is sent.
    const std::size_t slot = FigureSlot(LengthField(winding));
    std::vector<SelectionPlace> reels;
    reels.reserve(m_run.size());
    for (const RunReel& reel : m_run) {
        if (reel.held)
            reels.push_back({reel.key, reel.figures[slot]});
    }
    std::sort(reels.begin(), reels.end(), ComesFirst);
    for (const SelectionPlace& reel : reels) {
        if (takes(reel.key, reel.length ? FieldValue(*reel.length) : FieldValue()))
            return reel.key;
    }
    return 0;
}

void ServerCatalogue::InsertReel(const ReelRecord& reel) {
    ExecAndTell(ServerSql::kInsertReel.constData(), ReelParameters(reel));
}

bool ServerCatalogue::UpdateReel(const QString& key, const ReelRecord& reel) {
    const auto id = PlainInteger(key);
    if (!id)
        return false;
    ServerParameters parameters = ReelParameters(reel);
    parameters.push_back(Number(*id));
    return ExecAndTell(ServerSql::kUpdateReel.constData(), parameters).Changed() > 0;
}

void ServerCatalogue::DeleteReel(const QString& key) {
    if (const auto id = PlainInteger(key))
        ExecAndTell(ServerSql::kDeleteReel, {Number(*id)});
}

int ServerCatalogue::StoreReels(const QList<ReelRecord>& added, const QList<ChangedReel>& changed) {
    // the transaction with all its statements in one round trip, however
    // many reels: a plant's list of hundreds over a site link
    std::vector<ServerStatement> statements{{ServerSql::kBegin, {}}};
    for (const ReelRecord& reel : added)
        statements.push_back({ServerSql::kInsertReel.constData(), ReelParameters(reel)});
    for (const auto& [key, reel] : changed) {
        ServerParameters parameters = ReelParameters(reel);
        parameters.push_back(Number(PlainInteger(key).value_or(0))); // no reel has a key that is no number
        statements.push_back({ServerSql::kUpdateReel.constData(), parameters});
    }
    statements.push_back({ServerSql::kCommit, {}});
    const std::vector<ServerResult> results = ExecTransaction(statements);
    const std::size_t firstChange = 1 + static_cast<std::size_t>(added.size());
    int found = 0;
    for (qsizetype i = 0; i < changed.size(); ++i)
        found += results[firstChange + static_cast<std::size_t>(i)].Changed() > 0 ? 1 : 0;
    return found;
}

std::vector<ServerResult> ServerCatalogue::ExecTransaction(const std::vector<ServerStatement>& statements) {
    return ServerRetry::Transaction(
        kAttempts, [&] { return m_server.ExecTogether(statements); }, [this] { Abandon(); });
}

void ServerCatalogue::BeginRun(const QStringList& keys) {
    std::vector<qint64> ids;
    for (const QString& key : keys) {
        if (const auto id = PlainInteger(key))
            ids.push_back(*id);
    }
    // the transaction's start and the reels' read go together; where the
    // figures are stored nowhere, the read is all there is
    ServerBinaryArray idArray(ServerBinaryArray::Items::BigInt, ids.size());
    for (qint64 id : ids)
        idArray.Append(id);
    std::vector<ServerStatement> start{
        {ServerSql::kBegin, {}},
        {ServerSql::kReadRunReels.constData(), {idArray.Take()}, ParameterForm::Binary},
    };
    if (!m_access.storesFigures)
        start.erase(start.begin());
    const std::vector<ServerResult> results = ExecTransaction(start);
    m_inRun = true;
    try {
        const Records records(results.back());
        m_run.reserve(static_cast<std::size_t>(records.Count()));
        for (int row = 0; row < records.Count(); ++row) {
            RunReel& reel = m_run.emplace_back();
            records.Fill(row, reel.reel);
            reel.key = FieldInteger(reel.reel[ReelField::Key]);
            reel.held = true;
        }
    } catch (const ActionError&) {
        Abandon();
        throw;
    }
    // by key, as the statement orders them
}

bool ServerCatalogue::CommitRun() {
    if (!m_inRun)
        return false;
    if (!m_access.storesFigures) {
        EndRun(); // its figures were the run's alone
        return true;
    }
    // the run's figures and the commit go together
    std::vector<ServerStatement> end;
    if (ReelsToStore() > 0)
        end.push_back({ServerSql::kStoreRunFigures.constData(), FigureParameters(), ParameterForm::Binary});
    end.push_back({ServerSql::kCommit, {}});
    try {
        m_server.ExecTogether(end);
    } catch (const ActionError&) {
        Abandon();
        throw;
    }
    EndRun();
    return true;
}
