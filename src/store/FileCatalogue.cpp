/*
 * Carries out the catalogue operations on a catalogue file through the shared statement object.
 * Adopt must run once the connection is open: it fixes the fields kept, the access, and the insert
 * and update texts that later calls use. A run is a write transaction. On a file that may only be
 * read, it is a read transaction instead, with the figures held in MemoryFigures, which
 * StoreFigure and SelectByLength then use in place of the file.
 */
#include "FileCatalogue.h"

#include "ActionError.h"
#include "CableStatements.h"
#include "PlainInteger.h"
#include "ReelColumns.h"
#include "ReelStatements.h"

namespace {

// A reel key text as the store compares it with FItemID: keys are plain
// decimal integers; anything else goes to the store as text.
FieldValue KeyValue(const QString& key) {
    // For example, "42" is bound as the integer 42 and "R-7" as text.
    if (const auto number = PlainInteger(key))
        return *number;
    return key;
}

} // namespace

FileCatalogue::FileCatalogue(CatalogueConnection& connection, CatalogueQuery& query) : CONN(connection), Q1(query) {}

void FileCatalogue::Adopt() {
    m_kept = ReelFieldSet::All();
    m_access = CONN.MayWrite() ? CatalogueAccess() : CONN.ReadOnlyAccess();
    m_memoryRun = false;
    m_memory.Clear();
    QStringList columns;
    Use(ReelSql::kTableColumns);
    Q1.Open();
    for (; !Q1.Eof(); Q1.Next())
        columns << FieldText(Q1.Field("name"), u'.');
    Q1.Close();
    const ReelFieldSet missing = ReelFieldSet::All().Without(ReelSql::FieldsKeptIn(columns));
    QList<QByteArray> additions;
    missing.ForEach([&](ReelField field) { additions << ReelSql::AddColumnStatement(field); });
    Use(CableSql::kTableThere);
    Q1.Open();
    const bool cablesThere = FieldInteger(Q1.Field("n")) > 0;
    Q1.Close();
    // a file without the reels' table is no catalogue: it gets nothing
    const bool addCables = !cablesThere && !columns.isEmpty();
    if (addCables)
        additions << CableSql::kCreateTable;
    m_keepsCables = cablesThere || addCables;
    // When the changes fail together, none of them were made. Two missing columns then stay out of
    // m_kept, so ReadRow leaves them unread and BindReel binds nothing to them.
    if (!additions.isEmpty() && !CONN.ExecuteTogether(additions)) {
        // read-only, or in another program's hands: without them
        m_kept = m_kept.Without(missing);
        m_keepsCables = cablesThere;
    }
    // These texts are built once here for the fields kept, since InsertReel and UpdateReel bind
    // only those.
    m_insert = m_kept == ReelFieldSet::All() ? ReelSql::S3 : ReelSql::InsertStatement(m_kept);
    m_update = m_kept == ReelFieldSet::All() ? ReelSql::S4 : ReelSql::UpdateStatement(m_kept);
}

void FileCatalogue::Use(const QString& statement) {
    Q1.Close();
    Q1.Clear();
    Q1.Add(statement);
}

void FileCatalogue::ReadRow(ReelFieldSet fields, ReelRecord& reel) const {
    for (const ReelColumn& column : kReelColumns) {
        // Fields outside either set are left as they were, so the record that ListReels reuses
        // keeps them at their defaults.
        if (fields.Contains(column.field) && m_kept.Contains(column.field))
            reel[column.field] = Q1.Field(column.name);
    }
}

void FileCatalogue::ListReels(const std::function<void(const ReelRecord& reel)>& each) {
    Use(ReelSql::S1);
    Q1.Open();
    ReelRecord reel; // one record for every row: thousands of reels make no garbage
    for (; !Q1.Eof(); Q1.Next()) {
        ReadRow(kListedFields, reel);
        each(reel);
    }
    Q1.Close();
}

ReelRecord FileCatalogue::ReadReel(const QString& key, ReelFieldSet fields) {
    Use(ReelSql::S2);
    Q1.Bind(":key", KeyValue(key));
    Q1.Open();
    ReelRecord reel;
    // With no current row every field reads null, so an unknown key gives an all-null record.
    ReadRow(fields, reel);
    Q1.Close();
    return reel;
}

void FileCatalogue::StoreFigure(ReelField figure, const FieldValue& value, const QString& key) {
    if (!m_access.storesFigures) {
        // stored nowhere; a run keeps it for its selection
        const auto id = PlainInteger(key);
        if (m_memoryRun && id)
            m_memory.Store(*id, figure, value);
        return;
    }
    Use(ReelSql::StoreFigureStatement(figure));
    Q1.Bind(":value", value);
    Q1.Bind(":key", KeyValue(key));
    Q1.ExecSQL();
    Q1.Close();
}

qint64 FileCatalogue::SelectByLength(WindingKind winding, const ReelTaker& takes) {
    if (m_memoryRun)
        return m_memory.Select(winding, takes);
    const char* length = ColumnName(LengthField(winding));
    const char* key = ColumnName(ReelField::Key);
    Use(ReelSql::SelectByLengthStatement(winding));
    Q1.Open();
    // Rows arrive in the statement's order, and Q1 is closed before the first accepted key is
    // returned.
    for (; !Q1.Eof(); Q1.Next()) {
        if (takes(Q1.Field(key), Q1.Field(length))) {
            const qint64 chosen = FieldInteger(Q1.Field(key));
            Q1.Close();
            return chosen;
        }
    }
    Q1.Close();
    return 0;
}

void FileCatalogue::BindReel(const ReelRecord& reel) {
    for (const ReelColumn& column : kReelColumns) {
        if (kEditorFields.Contains(column.field) && m_kept.Contains(column.field))
            Q1.Bind(ReelSql::Placeholder(column.field), reel[column.field]);
    }
}

void FileCatalogue::InsertReel(const ReelRecord& reel) {
    Use(m_insert);
    BindReel(reel);
    Q1.ExecSQL();
    Q1.Close();
}

bool FileCatalogue::UpdateReel(const QString& key, const ReelRecord& reel) {
    Use(m_update);
    BindReel(reel);
    Q1.Bind(":key", KeyValue(key));
    const int changed = Q1.ExecSQL();
    Q1.Close();
    return changed > 0;
}

void FileCatalogue::DeleteReel(const QString& key) {
    Use(ReelSql::S5);
    Q1.Bind(":key", KeyValue(key));
    Q1.ExecSQL();
    Q1.Close();
}

int FileCatalogue::StoreReels(const QList<ReelRecord>& added, const QList<ChangedReel>& changed) {
    CONN.BeginTransaction();
    int found = 0;
    try {
        for (const ReelRecord& reel : added)
            InsertReel(reel);
        for (const auto& [key, reel] : changed)
            found += UpdateReel(key, reel) ? 1 : 0;
    } catch (const ActionError&) {
        Q1.Close();
        CONN.Rollback();
        throw;
    }
    // Commit is checked because the store can undo the transaction after every statement has
    // succeeded; the caller still sees that as a failure.
    if (!CONN.Commit()) // the store undid the transaction itself
        throw ActionError(QStringLiteral("数据库撤销了这次写入，线盘目录没有改变。"));
    return found;
}

// The keys are not used: the transaction covers the whole file.
void FileCatalogue::BeginRun(const QStringList&) {
    if (m_access.storesFigures) {
        CONN.BeginTransaction();
        return;
    }
    // the reels read as one state of the file, the figures kept here
    CONN.BeginReadTransaction();
    m_memory.Clear();
    m_memoryRun = true;
}

bool FileCatalogue::CommitRun() {
    if (!m_memoryRun)
        return CONN.Commit();
    m_memoryRun = false;
    // Its result is ignored, since a read transaction holds no figures that could be lost.
    CONN.Commit();
    return true; // the figures are where a file that may only be read keeps them: in the run
}

bool FileCatalogue::InRun() const {
    return m_memoryRun || CONN.InTransaction();
}

void FileCatalogue::SetTrace(Trace trace) {
    // The trace is copied to Q1 before it is moved into CONN; in the other order, Q1 would get an
    // emptied function.
    Q1.SetTrace(trace);
    CONN.SetTrace(std::move(trace));
}
