#pragma once

#include "CatalogueStore.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

struct sqlite3;

// The one connection to the catalogue file. It opens an existing SQLite file
// only (never creates one) and proves on opening that the file really is a
// readable database, so a damaged file fails at start-up rather than later.
class CatalogueConnection {
public:
    explicit CatalogueConnection(QString connectionName);
    ~CatalogueConnection();
    CatalogueConnection(const CatalogueConnection&) = delete;
    CatalogueConnection& operator=(const CatalogueConnection&) = delete;

    // The connection text for a catalogue file: an SQLite URI that opens the
    // file for reading and writing and refuses to create it, through
    // SharedFolderVfs.
    static QString ConnectionTextFor(const QString& databasePath);

    void Close();
    void SetConnectionText(const QString& text);
    // Raises ActionError with the store's own text when the file cannot be
    // opened as a database.
    void Open();
    bool IsOpen() const;

    // A write transaction, taken at once: when another program is writing,
    // it waits up to the busy timeout before it fails. Raises ActionError with
    // the store's text on failure.
    void BeginTransaction();
    // False when there was nothing left to commit because the store had
    // rolled the transaction back itself (after an I/O error); raises
    // ActionError when the commit fails.
    bool Commit();
    // Undoes the transaction, where one is open.
    void Rollback();
    bool InTransaction() const { return m_inTransaction; }
    // A read transaction (for a file this user may only read): what is read
    // in it is one state of the file. Ended by Commit().
    void BeginReadTransaction();
    // Runs the statements in one write transaction: all of them, or (when
    // one fails, or the file may not be written) none and false.
    bool ExecuteTogether(const QList<QByteArray>& statements);

    // The store's words for the last error on `handle`; for what a user of a
    // shared catalogue file meets (a file this user may read but not write,
    // a write another user's killed program left unfinished, a file another
    // program holds, a file deleted while open), a text that says what is
    // so and what to do.
    static QString ErrorText(sqlite3* handle);
    // Raises the last error on the handle: BusyError when another program
    // held the file longer than kBusyTimeoutMs (a transaction in progress is
    // undone first, so nothing of the action stays, as on a server),
    // ActionError with ErrorText otherwise.
    [[noreturn]] void Fail();

    // Whether the open file may be written: SQLite opens one this user may
    // only read for reading alone. What such a file allows, with the text
    // that says what to do about it.
    bool MayWrite() const;
    CatalogueAccess ReadOnlyAccess() const;

    // The open connection's own SQLite handle; null when closed.
    sqlite3* Handle() const { return m_handle; }
    // Called before the connection closes, while statements prepared on its
    // handle can still be finalized.
    void OnClose(std::function<void()> callback) { m_onClose = std::move(callback); }

    // Called with "begin", "commit" or "rollback" for every transaction step;
    // for tests and diagnostics.
    using Trace = std::function<void(const QString& step)>;
    void SetTrace(Trace trace) { m_trace = std::move(trace); }

    // How long a statement waits for another program's lock on the file
    // before it fails.
    static constexpr int kBusyTimeoutMs = 1500;

    // Called with true once a statement has waited kWaitSignalMs for
    // another program's lock on the file, and with false when the wait is
    // over; the window shows a busy cursor meanwhile, as for a server.
    using WaitSignal = std::function<void(bool waiting)>;
    void SetWaitSignal(WaitSignal signal) { m_waitSignal = std::move(signal); }
    const WaitSignal& GetWaitSignal() const { return m_waitSignal; }
    static constexpr int kWaitSignalMs = 250;
    // After every step of a statement: ends the wait the signal was told of.
    void EndWait() {
        if (m_waiting)
            StopWaiting();
    }

private:
    void Execute(const char* sql);
    // SQLite's busy handler: waits for another program's lock up to
    // kBusyTimeoutMs, telling the wait signal once the wait is long.
    static int OnBusy(void* connection, int attempt);
    void StopWaiting();

    QString m_name;
    QString m_text;
    bool m_inTransaction = false;
    Trace m_trace;
    sqlite3* m_handle = nullptr;
    std::function<void()> m_onClose;
    WaitSignal m_waitSignal;
    QElapsedTimer m_waitClock;
    bool m_waiting = false;
};
