#include "CatalogueQuery.h"

#include "ActionError.h"
#include "CatalogueConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <strings.h>

struct CatalogueQuery::Prepared {
    sqlite3_stmt* statement = nullptr;
    // how often SQLite had prepared it again when the columns were read
    int reprepared = 0;
    // column names, and the places of the names asked for so far (usually
    // string literals, so a pointer comparison finds them again)
    std::vector<QByteArray> columns;
    mutable std::vector<std::pair<const char*, int>> asked;
    // parameter names bound so far and their places
    std::vector<std::pair<const char*, int>> parameters;

    void ReadColumns() {
        reprepared = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0);
        columns.clear();
        asked.clear();
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            columns.emplace_back(sqlite3_column_name(statement, i));
    }

    int Parameter(const char* name) {
        for (const auto& [known, index] : parameters) {
            if (known == name)
                return index;
        }
        const int index = sqlite3_bind_parameter_index(statement, name);
        if (index != 0)
            parameters.emplace_back(name, index);
        return index;
    }

    ~Prepared() { sqlite3_finalize(statement); }
};

CatalogueQuery::CatalogueQuery(CatalogueConnection& connection) : m_connection(connection) {
    m_connection.OnClose([this] { Reset(); });
}

CatalogueQuery::~CatalogueQuery() {
    m_connection.OnClose(nullptr);
    Reset();
}

void CatalogueQuery::Reset() {
    Close();
    m_prepared.clear();
}

void CatalogueQuery::Close() {
    if (m_active)
        sqlite3_reset(m_active->statement);
    m_active = nullptr;
    m_eof = true;
}

void CatalogueQuery::Clear() {
    m_text.clear();
    m_bindings.clear();
}

void CatalogueQuery::Add(const QString& line) {
    if (!m_text.isEmpty())
        m_text += u'\n';
    m_text += line;
}

void CatalogueQuery::Bind(const char* placeholder, Value value) {
    m_bindings.push_back({placeholder, std::move(value)});
}

void CatalogueQuery::Fail() {
    Close();
    m_connection.Fail();
}

CatalogueQuery::Prepared& CatalogueQuery::Statement() {
    Cached* found = nullptr;
    for (Cached& cached : m_prepared) {
        if (cached.text.constData() == m_text.constData() && cached.text.size() == m_text.size()) {
            found = &cached;
            break;
        }
    }
    if (!found) {
        for (Cached& cached : m_prepared) {
            if (cached.text == m_text) {
                found = &cached;
                break;
            }
        }
    }
    if (found) {
        found->lastUse = ++m_uses;
        return *found->prepared;
    }

    sqlite3* db = m_connection.Handle();
    if (!db)
        Fail();
    auto prepared = std::make_unique<Prepared>();
    const QByteArray sql = m_text.toUtf8();
    const int result =
        sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &prepared->statement, nullptr);
    m_connection.EndWait();
    if (result != SQLITE_OK)
        Fail();
    if (!prepared->statement) // only blanks or comments
        throw ActionError(QStringLiteral("The statement is empty"));
    prepared->ReadColumns();

    if (m_prepared.size() >= kMaxPrepared) {
        auto oldest = std::min_element(m_prepared.begin(), m_prepared.end(),
                                       [](const Cached& a, const Cached& b) { return a.lastUse < b.lastUse; });
        m_prepared.erase(oldest);
    }
    m_prepared.push_back({m_text, std::move(prepared), ++m_uses});
    return *m_prepared.back().prepared;
}

void CatalogueQuery::FollowSchemaChange() {
    if (m_active && sqlite3_stmt_status(m_active->statement, SQLITE_STMTSTATUS_REPREPARE, 0) != m_active->reprepared)
        m_active->ReadColumns();
}

void CatalogueQuery::Run() {
    Close();
    if (m_trace)
        m_trace(m_text);
    Prepared& prepared = Statement();
    sqlite3_stmt* statement = prepared.statement;
    if (static_cast<int>(m_bindings.size()) < sqlite3_bind_parameter_count(statement))
        sqlite3_clear_bindings(statement); // no value of an earlier run may linger
    for (const Binding& binding : m_bindings) {
        const int index = prepared.Parameter(binding.placeholder);
        if (index == 0)
            throw ActionError(QStringLiteral("%1: no such parameter").arg(QLatin1String(binding.placeholder)));
        const Value& value = binding.value;
        int result = SQLITE_OK;
        switch (value.type()) {
        case Value::Type::Null:
            result = sqlite3_bind_null(statement, index);
            break;
        case Value::Type::Integer:
            result = sqlite3_bind_int64(statement, index, value.integer());
            break;
        case Value::Type::Float:
            result = sqlite3_bind_double(statement, index, value.number());
            break;
        case Value::Type::Text:
            result = sqlite3_bind_text16(statement, index, value.text().utf16(),
                                         static_cast<int>(value.text().size() * 2), SQLITE_TRANSIENT);
            break;
        }
        if (result != SQLITE_OK)
            Fail();
    }
    m_active = &prepared;
}

void CatalogueQuery::Open() {
    Run();
    m_eof = false;
    Next();
}

int CatalogueQuery::ExecSQL() {
    Run();
    int result = sqlite3_step(m_active->statement);
    FollowSchemaChange();
    while (result == SQLITE_ROW)
        result = sqlite3_step(m_active->statement);
    m_connection.EndWait();
    if (result != SQLITE_DONE)
        Fail();
    const int changed = sqlite3_changes(m_connection.Handle());
    Close();
    return changed;
}

void CatalogueQuery::Next() {
    if (!m_active || m_eof) {
        m_eof = true;
        return;
    }
    const int result = sqlite3_step(m_active->statement);
    m_connection.EndWait();
    FollowSchemaChange();
    if (result == SQLITE_ROW)
        return;
    m_eof = true;
    if (result != SQLITE_DONE)
        Fail();
}

int CatalogueQuery::Column(const char* name) const {
    if (m_active) {
        for (const auto& [asked, index] : m_active->asked) {
            if (asked == name)
                return index;
        }
        for (int i = 0; i < static_cast<int>(m_active->columns.size()); ++i) {
            if (strcasecmp(m_active->columns[static_cast<size_t>(i)].constData(), name) == 0) {
                m_active->asked.emplace_back(name, i);
                return i;
            }
        }
    }
    throw ActionError(QStringLiteral("%1: Field not found").arg(QLatin1String(name)));
}

namespace {
QString ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}
} // namespace

CatalogueQuery::Value CatalogueQuery::Field(const char* name) const {
    const int column = Column(name);
    if (m_eof)
        return {};
    sqlite3_value* value = sqlite3_column_value(m_active->statement, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return static_cast<qint64>(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    default:
        return ColumnText(m_active->statement, column);
    }
}
