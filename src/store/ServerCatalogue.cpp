#include "ServerCatalogue.h"

#include "ActionError.h"
#include "PlainInteger.h"
#include "ServerStatements.h"

#include <QThread>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// A number as the server reads it, appended to `text` (the shortest text
// that reads back as the same double).
template <typename T> void AppendNumber(QByteArray& text, T value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

template <typename T> QByteArray Number(T value) {
    QByteArray text;
    AppendNumber(text, value);
    return text;
}

double AsDouble(const FieldValue& value) {
    return value.type() == FieldValue::Type::Integer ? static_cast<double>(value.integer()) : value.number();
}

std::optional<QByteArray> Parameter(const FieldValue& value) {
    switch (value.type()) {
    case FieldValue::Type::Null:
        return std::nullopt;
    case FieldValue::Type::Integer:
        return Number(value.integer());
    case FieldValue::Type::Float:
        return Number(value.number());
    case FieldValue::Type::Text:
        break;
    }
    return value.text().toUtf8();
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
        for (const ReelColumn& column : kReelColumns)
            m_columns[static_cast<std::size_t>(column.field)] = rows.Column(column.name);
    }
    int Count() const { return m_rows.Rows(); }
    ReelRecord At(int row, ReelFieldSet fields = kListedFields) const {
        ReelRecord reel;
        for (const ReelColumn& column : kReelColumns) {
            if (fields.Contains(column.field))
                reel[column.field] = m_rows.Field(row, m_columns[static_cast<std::size_t>(column.field)]);
        }
        return reel;
    }

private:
    const ServerResult& m_rows;
    std::array<int, kReelFieldCount> m_columns{};
};

// An array literal for the server: {1,2,NULL}; `write` appends an item's
// text to the literal.
template <typename T, typename Write> QByteArray Array(const T& items, Write write) {
    QByteArray text;
    text.reserve(static_cast<qsizetype>(items.size()) * 8 + 2);
    text += '{';
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            text += ',';
        first = false;
        write(text, item);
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

void ServerCatalogue::EndRun() {
    m_inRun = false;
    m_runReels.clear();
    m_runFigures.clear();
    m_lastFigures = nullptr;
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

std::optional<qint64> ServerCatalogue::KeyOf(const QString& key) {
    // A run reads and stores a reel nine times in a row with one key text:
    // the same text (the same shared data) is read as a number once.
    if (key.constData() != m_lastKeyText.constData() || key.size() != m_lastKeyText.size()) {
        m_lastKeyText = key;
        m_lastKey = PlainInteger(key);
    }
    return m_lastKey;
}

ReelRecord ServerCatalogue::ReadReel(const QString& key, ReelFieldSet fields) {
    const auto id = KeyOf(key);
    if (!id)
        return {}; // no reel has a key that is no number
    // A run reads each of its reels five times: the fields asked for are
    // copied straight from the reel the run holds, without a copy of it all.
    ReelRecord read;
    const ReelRecord* reel = nullptr;
    if (m_inRun) {
        const auto found = m_runReels.find(*id);
        if (found != m_runReels.end())
            reel = &found->second;
    } else {
        const ServerResult rows = Exec(ServerSql::kReadReel.constData(), {Number(*id)});
        if (rows.Rows() > 0) {
            read = Records(rows).At(0);
            reel = &read;
        }
    }
    // only the fields asked for, as from a catalogue file
    ReelRecord asked;
    if (!reel)
        return asked;
    for (const ReelColumn& column : kReelColumns) {
        if (fields.Contains(column.field))
            asked[column.field] = (*reel)[column.field];
    }
    return asked;
}

void ServerCatalogue::StoreFigure(ReelField figure, const FieldValue& value, const QString& key) {
    const auto id = KeyOf(key);
    if (!id)
        return;
    if (!m_inRun) {
        // a figure on its own: a run of one reel
        BeginRun({key});
        m_runFigures[*id][static_cast<std::size_t>(figure)] = AsDouble(value);
        CommitRun();
        return;
    }
    // the figures of one reel come one after the other
    if (!m_lastFigures || m_lastFiguresKey != *id) {
        m_lastFigures = &m_runFigures[*id];
        m_lastFiguresKey = *id;
    }
    (*m_lastFigures)[static_cast<std::size_t>(figure)] = AsDouble(value);
}

ServerParameters ServerCatalogue::FigureParameters() const {
    // The keys and each figure as arrays, in one walk over the run's figures
    // rather than one for each array: stepping through the figures of
    // thousands of reels, held by key, shows in the time a run takes.
    std::vector<std::size_t> fields;
    for (const ReelColumn& column : kReelColumns) {
        if (kFigureFields.Contains(column.field))
            fields.push_back(static_cast<std::size_t>(column.field));
    }
    std::vector<QByteArray> arrays(fields.size() + 1);
    for (QByteArray& array : arrays) {
        array.reserve(static_cast<qsizetype>(m_runFigures.size()) * 20 + 2);
        array += '{';
    }
    bool first = true;
    for (const auto& [key, figures] : m_runFigures) {
        if (!first) {
            for (QByteArray& array : arrays)
                array += ',';
        }
        first = false;
        AppendNumber(arrays[0], key);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::optional<double>& value = figures[fields[i]];
            if (value)
                AppendNumber(arrays[i + 1], *value);
            else
                arrays[i + 1] += "NULL";
        }
    }
    ServerParameters parameters;
    for (QByteArray& array : arrays)
        parameters.push_back(array + '}');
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
    // the order the catalogue's statement would give (shortest first, a reel
    // without a length first, of equal lengths the smallest key first), and
    // nothing is sent.
    const auto field = static_cast<std::size_t>(LengthField(winding));
    std::vector<RunLength> reels;
    reels.reserve(m_runReels.size());
    for (const auto& entry : m_runReels) {
        const auto figures = m_runFigures.find(entry.first);
        reels.push_back({entry.first, figures == m_runFigures.end() ? std::nullopt : figures->second[field]});
    }
    std::sort(reels.begin(), reels.end(), ShorterFirst);
    for (const RunLength& reel : reels) {
        if (takes(reel.key, reel.length ? FieldValue(*reel.length) : FieldValue()))
            return reel.key;
    }
    return 0;
}

bool ServerCatalogue::ShorterFirst(const RunLength& a, const RunLength& b) {
    if (a.length.has_value() != b.length.has_value())
        return !a.length; // a reel without a length first
    if (a.length && *a.length != *b.length) {
        // the server puts NaN after every number
        if (std::isnan(*a.length) || std::isnan(*b.length))
            return !std::isnan(*a.length);
        return *a.length < *b.length;
    }
    return a.key < b.key;
}

void ServerCatalogue::InsertReel(const ReelRecord& reel) {
    Exec(ServerSql::kInsertReel.constData(), ReelParameters(reel));
}

bool ServerCatalogue::UpdateReel(const QString& key, const ReelRecord& reel) {
    const auto id = PlainInteger(key);
    if (!id)
        return false;
    ServerParameters parameters = ReelParameters(reel);
    parameters.push_back(Number(*id));
    return Exec(ServerSql::kUpdateReel.constData(), parameters).Changed() > 0;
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
    // the transaction's start and the reels' read and lock go together
    const std::vector<ServerStatement> start{
        {ServerSql::kBegin, {}},
        {ServerSql::kLockRunReels.constData(),
         {Array(ids, [](QByteArray& text, qint64 id) { AppendNumber(text, id); })}},
    };
    for (int attempt = 1;; ++attempt) {
        try {
            m_inRun = true;
            const std::vector<ServerResult> results = m_server.ExecTogether(start);
            const Records records(results.back());
            for (int row = 0; row < records.Count(); ++row) {
                ReelRecord reel = records.At(row);
                const qint64 key = FieldInteger(reel[ReelField::Key]);
                m_runReels.emplace(key, std::move(reel));
            }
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
    // the run's figures and the commit go together
    std::vector<ServerStatement> end;
    if (!m_runFigures.empty())
        end.push_back({ServerSql::kStoreRunFigures.constData(), FigureParameters()});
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
