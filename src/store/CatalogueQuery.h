#pragma once

#include "FieldValue.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CatalogueConnection;
struct sqlite3_stmt;

// The program's one statement object. Every use follows the same steps:
// Close, Clear, Add the statement text, Bind its values, then Open (a query,
// positioned on its first row) or ExecSQL (anything else). Values are always
// bound, never pasted into the text, so a reel name with quotes is stored as
// typed.
//
// Statements run on the connection's own SQLite handle. Each distinct text is
// prepared once and reused while it stays among the most recently used, and
// fields are read straight from the current row; a calculation run sends
// eleven statements per reel, and this keeps their cost close to SQLite's own.
// Columns are found by name in the statement as it stands after each run, so
// a table another program has changed meanwhile is read right.
//
// A failing statement raises ActionError with the store's own error text.
// Fields come back as they are stored; reading them as text or as numbers is
// left to the caller.
class CatalogueQuery {
public:
    // A value bound to a placeholder, or read from a field.
    using Value = FieldValue;

    explicit CatalogueQuery(CatalogueConnection& connection);
    ~CatalogueQuery();
    CatalogueQuery(const CatalogueQuery&) = delete;
    CatalogueQuery& operator=(const CatalogueQuery&) = delete;

    void Close();
    void Clear();
    void Add(const QString& line);
    // `placeholder` names a parameter of the text, such as ":key".
    void Bind(const char* placeholder, Value value);
    void Open();
    // Returns the number of rows the statement changed.
    int ExecSQL();

    bool Eof() const { return m_eof; }
    void Next();

    // A field of the current row by column name, as it is stored: null, an
    // integer, a number or a text; with no current row every field is null.
    // Column names are not case-sensitive; a name the statement does not
    // have raises ActionError ("<name>: Field not found").
    Value Field(const char* name) const;

    // Finalizes every prepared statement; the connection calls it before it
    // closes.
    void Reset();

    // Called with the text of every statement run; for tests and diagnostics.
    using Trace = std::function<void(const QString& text)>;
    void SetTrace(Trace trace) { m_trace = std::move(trace); }

    // How many prepared statements the query keeps at most; the least
    // recently used one goes when another is needed.
    static constexpr size_t kMaxPrepared = 32;

private:
    struct Prepared;
    struct Binding {
        const char* placeholder;
        Value value;
    };
    struct Cached {
        QString text;
        std::unique_ptr<Prepared> prepared;
        quint64 lastUse = 0;
    };

    Prepared& Statement();
    void Run();
    int Column(const char* name) const;
    // After a step: another program may have changed the table, and SQLite
    // then prepared the statement again with other columns.
    void FollowSchemaChange();
    [[noreturn]] void Fail();

    CatalogueConnection& m_connection;
    // Prepared statements by their text. The program's statements are
    // constant texts, so a statement seen before is usually found by the
    // address of its characters (the cache holds the text, so the address
    // cannot come back with other content) before any comparison.
    std::vector<Cached> m_prepared;
    quint64 m_uses = 0;
    QString m_text;
    std::vector<Binding> m_bindings;
    Prepared* m_active = nullptr;
    bool m_eof = true;
    Trace m_trace;
};
