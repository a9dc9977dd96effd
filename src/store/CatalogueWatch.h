#pragma once

#include "ServerSettings.h"

#include <QByteArray>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <thread>

struct pg_conn;
struct pg_result;

// Watches a catalogue on a server for reels and cables that others add,
// change or delete, on a connection and a thread of its own, and says so
// (`changed`, called on that thread, with which of them changed): the window
// then reloads when it is idle. The figures of a run are no change.
//
// Other programs tell of their changes on the catalogue's channel, which it
// listens to (LISTEN/NOTIFY): heard at once. A change made outside the
// program (in psql, by a script) is found in the history, which it looks at
// every kLookBesideListenMs. Where no LISTEN can be held, it looks at the
// history every kLookMs instead: on a hot standby, which takes no LISTEN,
// and behind a connection pooler (in transaction mode the session that took
// the LISTEN serves other clients after the transaction), which it tells by
// the server's process not being the one the connection was given.
// A connection that breaks is made again after kReconnectMs, and a change
// said at once, as one may have been missed meanwhile.
class CatalogueWatch {
public:
    enum class How {
        Connecting,
        Listening, // notifications, and the history now and then
        Looking,   // the history every kLookMs
    };
    // Which of the catalogue's tables changed, as flags: a change found in
    // the history, or after the connection was down, may be either.
    enum Tables : unsigned {
        Reels = 1,
        Cables = 2,
        Either = Reels | Cables,
    };
    using Changed = std::function<void(unsigned tables)>;

    // Which table a notification tells of, and whether another program sent
    // it (one whose token is not `token`); what the program of an older
    // version sent, with its token alone, tells of the reels.
    static unsigned Told(const QByteArray& payload, const QByteArray& token);

    // `token` is what this program's own notifications carry.
    CatalogueWatch(ServerSettings settings, QByteArray token, Changed changed);
    ~CatalogueWatch();
    CatalogueWatch(const CatalogueWatch&) = delete;
    CatalogueWatch& operator=(const CatalogueWatch&) = delete;

    How Mode() const { return m_mode; }

    static constexpr int kLookMs = 1000;
    static constexpr int kLookBesideListenMs = 5000;
    static constexpr int kReconnectMs = 5000;

private:
    void Run();
    // Connects and finds how to watch; false when it could not.
    bool Start();
    // Watches until the connection breaks or the watch ends.
    void Watch();
    // Connects step by step; false when it could not.
    bool Connect();
    // A statement with its parameters as text (null: NULL); null when the
    // connection broke or the watch ended.
    pg_result* Exec(const char* sql, std::initializer_list<const char*> parameters = {});
    // Whether the history holds entries it did not hold at the last look:
    // 1 yes, 0 no, -1 the connection broke.
    int HistoryGrew();
    // Waits for the socket (-1: none) to be ready for `events`, or the end of
    // the watch, at most `timeoutMs` (-1: no limit); whether it is ready.
    bool WaitFor(int socket, short events, int timeoutMs);

    ServerSettings m_settings;
    QByteArray m_token;
    Changed m_changed;
    std::atomic<How> m_mode{How::Connecting};
    std::atomic<bool> m_stop{false};
    int m_wake[2] = {-1, -1}; // a pipe that ends a wait when the watch ends
    pg_conn* m_conn = nullptr;
    bool m_listening = false;
    bool m_historyReadable = true;
    // the last look at the history: from when the next counts, and how many
    // entries it found from then on
    QByteArray m_countFrom;
    long long m_counted = -1;
    std::thread m_thread;
};
