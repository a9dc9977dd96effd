#include "ServerCatalogue.h"

#include "ActionError.h"
#include "PlainInteger.h"
#include "ServerStatements.h"

#include <QThread>

#include <charconv>

namespace {

QByteArray Number(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, static_cast<int>(result.ptr - buffer));
}

QByteArray Number(qint64 value) {
    return QByteArray::number(value);
}

double AsDouble(const FieldValue& value) {
    return value.type() == FieldValue::Type::Integer ? static_cast<double>(value.integer()) : value.number();
}

ServerParameters ReelParameters(const ReelValues& reel) {
    return {reel.name.toUtf8(), Number(reel.flange), Number(reel.barrel),
            Number(reel.width), Number(reel.margin), Number(reel.coefficient)};
}

ReelRecord Record(const ServerResult& rows, int row) {
    return {rows.Field(row, 0), rows.Field(row, 1), rows.Field(row, 2), rows.Field(row, 3),
            rows.Field(row, 4), rows.Field(row, 5), rows.Field(row, 6)};
}

// An array literal for the server: {1,2,NULL}.
template <typename T, typename Write> QByteArray Array(const T& items, Write write) {
    QByteArray text = "{";
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            text += ',';
        first = false;
        text += write(item);
    }
    return text + '}';
}

// A short, growing pause before a statement is tried again, so that the
// transaction in the way can finish.
void PauseBeforeAttempt(int attempt) {
    QThread::msleep(static_cast<unsigned long>(5 * attempt));
}

} // namespace

ServerCatalogue::ServerCatalogue(ServerConnection& connection) : m_server(connection) {}

ServerResult ServerCatalogue::Exec(const char* sql, const ServerParameters& parameters) {
    for (int attempt = 1;; ++attempt) {
        try {
            return m_server.Exec(sql, parameters);
        } catch (const RetryableError&) {
            if (attempt >= kAttempts)
                throw;
            PauseBeforeAttempt(attempt);
        }
    }
}

void ServerCatalogue::Abandon() {
    m_inRun = false;
    m_runReels.clear();
    m_runFigures.clear();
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
    const ServerResult rows = m_inRun ? ExecInRun(ServerSql::kListReels) : Exec(ServerSql::kListReels);
    for (int row = 0; row < rows.Rows(); ++row)
        each(Record(rows, row));
}

ReelRecord ServerCatalogue::ReadReel(const QString& key) {
    const auto id = PlainInteger(key);
    if (!id)
        return {}; // no reel has a key that is no number
    if (m_inRun) {
        const auto found = m_runReels.find(*id);
        return found == m_runReels.end() ? ReelRecord() : found->second;
    }
    const ServerResult rows = Exec(ServerSql::kReadReel, {Number(*id)});
    return rows.Rows() > 0 ? Record(rows, 0) : ReelRecord();
}

StoredDimensions ServerCatalogue::ReadDimensions(const QString& key) {
    const ReelRecord reel = ReadReel(key);
    return {reel.flange, reel.barrel, reel.width, reel.margin, reel.coefficient};
}

void ServerCatalogue::StoreFigure(ReelFigure figure, const FieldValue& value, const QString& key) {
    const auto id = PlainInteger(key);
    if (!id)
        return;
    if (!m_inRun) {
        // a figure on its own: a run of one reel
        BeginRun({key});
        m_runFigures[*id].values[static_cast<int>(figure)] = AsDouble(value);
        CommitRun();
        return;
    }
    m_runFigures[*id].values[static_cast<int>(figure)] = AsDouble(value);
}

void ServerCatalogue::WriteFigures() {
    if (m_runFigures.empty())
        return;
    ServerParameters parameters;
    parameters.push_back(Array(m_runFigures, [](const auto& entry) { return Number(entry.first); }));
    for (int figure = 0; figure < 4; ++figure) {
        parameters.push_back(Array(m_runFigures, [figure](const auto& entry) {
            const std::optional<double>& value = entry.second.values[figure];
            return value ? Number(*value) : QByteArray("NULL");
        }));
    }
    ExecInRun(ServerSql::kStoreRunFigures, parameters);
    m_runFigures.clear();
}

qint64 ServerCatalogue::SelectByLength(WindingKind winding, const ReelTaker& takes) {
    const bool conservative = winding == WindingKind::Conservative;
    const char* sql = conservative ? ServerSql::kSelectByLengthConservative : ServerSql::kSelectByLengthNested;
    ServerResult rows;
    if (m_inRun) {
        WriteFigures(); // the selection goes by this run's figures
        rows = ExecInRun(sql);
    } else {
        rows = Exec(sql);
    }
    const int length = rows.Column(conservative ? "FQtyBS" : "FQtyQR");
    for (int row = 0; row < rows.Rows(); ++row) {
        const FieldValue key = rows.Field(row, 0);
        if (takes(key, rows.Field(row, length)))
            return FieldInteger(key);
    }
    return 0;
}

void ServerCatalogue::InsertReel(const ReelValues& reel) {
    Exec(ServerSql::kInsertReel, ReelParameters(reel));
}

bool ServerCatalogue::UpdateReel(const QString& key, const ReelValues& reel) {
    const auto id = PlainInteger(key);
    if (!id)
        return false;
    ServerParameters parameters = ReelParameters(reel);
    parameters.push_back(Number(*id));
    return Exec(ServerSql::kUpdateReel, parameters).Changed() > 0;
}

void ServerCatalogue::DeleteReel(const QString& key) {
    if (const auto id = PlainInteger(key))
        Exec(ServerSql::kDeleteReel, {Number(*id)});
}

void ServerCatalogue::BeginRun(const QStringList& keys) {
    std::vector<qint64> ids;
    for (const QString& key : keys) {
        if (const auto id = PlainInteger(key))
            ids.push_back(*id);
    }
    const QByteArray idArray = Array(ids, [](qint64 id) { return Number(id); });
    for (int attempt = 1;; ++attempt) {
        try {
            m_server.Exec(ServerSql::kBegin);
            m_inRun = true;
            const ServerResult rows = m_server.Exec(ServerSql::kLockRunReels, {idArray});
            for (int row = 0; row < rows.Rows(); ++row)
                m_runReels.emplace(FieldInteger(rows.Field(row, 0)), Record(rows, row));
            return;
        } catch (const RetryableError&) {
            Abandon();
            if (attempt >= kAttempts)
                throw;
            PauseBeforeAttempt(attempt);
        } catch (const ActionError&) {
            Abandon();
            throw;
        }
    }
}

bool ServerCatalogue::CommitRun() {
    if (!m_inRun)
        return false;
    WriteFigures();
    ExecInRun(ServerSql::kCommit);
    m_inRun = false;
    m_runReels.clear();
    return true;
}
