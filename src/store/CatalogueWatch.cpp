/*
 * Runs the watch on a libpq connection and a thread of its own. Run repeats Start, which connects
 * step by step, reads the watch state, takes a LISTEN where it can and counts the history, and
 * then Watch, which waits on the socket, gathers other programs' notifications and looks at the
 * history each period. This goes on until the destructor sets m_stop and writes to the wake pipe.
 * Every wait goes through WaitFor, so that one write ends any of them.
 */
#include "CatalogueWatch.h"

#include "ServerStatements.h"

#include <libpq-fe.h>

#include <QElapsedTimer>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// How long connecting may take, as for the program's own connection.
constexpr int kConnectMs = 10000;

} // namespace

CatalogueWatch::CatalogueWatch(ServerSettings settings, QByteArray token, Changed changed)
    : m_settings(std::move(settings)), m_token(std::move(token)), m_changed(std::move(changed)) {
    // If the pipe cannot be made, both ends stay -1: poll ignores a negative descriptor, and the
    // destructor then writes and closes nothing.
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake[0] = m_wake[1] = -1;
    m_thread = std::thread([this] { Run(); });
}

CatalogueWatch::~CatalogueWatch() {
    // The flag is set before the pipe is written, so the woken thread finds the watch ended. The
    // pipe is non-blocking, so the write cannot hang.
    m_stop = true;
    if (m_wake[1] >= 0) {
        const char end = 1;
        [[maybe_unused]] const ssize_t written = write(m_wake[1], &end, 1);
    }
    m_thread.join();
    for (int end : m_wake) {
        if (end >= 0)
            close(end);
    }
}

unsigned CatalogueWatch::Told(const QByteArray& payload, const QByteArray& token) {
    // The payload is "table token". With "t_ravlen_cable abc" this gives Cables for token "xyz"
    // and 0 for token "abc". Without a space, mid(0) is the whole payload, so the whole payload is
    // compared with the token.
    const qsizetype space = payload.indexOf(' ');
    const QByteArray table = space < 0 ? QByteArray("t_ravlen") : payload.left(space);
    if (payload.mid(space + 1) == token)
        return 0; // its own
    return table == "t_ravlen_cable" ? Cables : Reels;
}

bool CatalogueWatch::WaitFor(int socket, short events, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (m_stop)
            return false;
        // Slot 0 is the wake pipe. With no socket (-1) only the pipe is polled, which makes an
        // interruptible sleep.
        pollfd watched[2] = {{m_wake[0], POLLIN, 0}, {socket, events, 0}};
        // The time left is worked out again on each pass, so a poll cut short by a signal waits
        // only the rest: 5000 ms asked, 1200 gone, 3800 left.
        const int left = timeoutMs < 0 ? -1 : int(std::max<qint64>(0, timeoutMs - clock.elapsed()));
        const int ready = poll(watched, socket >= 0 ? 2 : 1, left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (m_stop || watched[0].revents != 0)
            return false;
        // a failing poll counts as ready: what failed shows when the socket is used
        return ready != 0;
    }
}

bool CatalogueWatch::Connect() {
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const auto& [keyword, value] : m_settings.Keywords()) {
        keywords.push_back(keyword.constData());
        values.push_back(value.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    // made step by step, so that the end of the watch need not wait for it
    m_conn = PQconnectStartParams(keywords.data(), values.data(), 1);
    if (!m_conn || PQstatus(m_conn) == CONNECTION_BAD)
        return false;
    QElapsedTimer clock;
    clock.start();
    // A wait that timed out still goes on to PQconnectPoll; the clock check at the top of the loop
    // is what ends the attempt.
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (status != PGRES_POLLING_OK) {
        if (status == PGRES_POLLING_FAILED || clock.elapsed() > kConnectMs)
            return false;
        const short events = status == PGRES_POLLING_READING ? POLLIN : POLLOUT;
        if (!WaitFor(PQsocket(m_conn), events, int(kConnectMs - clock.elapsed())) && m_stop)
            return false;
        status = PQconnectPoll(m_conn);
    }
    // the server's warnings are no concern of anyone's here
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
    return true;
}

pg_result* CatalogueWatch::Exec(const char* sql, std::initializer_list<const char*> parameters) {
    const std::vector<const char*> values(parameters);
    if (!PQsendQueryParams(m_conn, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0))
        return nullptr;
    while (PQisBusy(m_conn)) {
        if (!WaitFor(PQsocket(m_conn), POLLIN, -1) || !PQconsumeInput(m_conn))
            return nullptr;
    }
    // Only the first result is kept. The rest are drained so that the connection is free for the
    // next statement, and the caller clears the one returned.
    PGresult* result = PQgetResult(m_conn);
    while (PGresult* more = PQgetResult(m_conn))
        PQclear(more);
    return result;
}

bool CatalogueWatch::Start() {
    if (!Connect())
        return false;
    PGresult* state = Exec(ServerSql::kReadWatchState);
    if (!state || PQresultStatus(state) != PGRES_TUPLES_OK || PQntuples(state) != 1) {
        PQclear(state);
        return false;
    }
    const QByteArray channel = PQgetvalue(state, 0, 0);
    // The state row gives the channel, whether the server is a standby (the text "t"), and a
    // server process id that is compared with the one libpq reports.
    const bool standby = std::strcmp(PQgetvalue(state, 0, 1), "t") == 0;
    // a pooler gives the connection a process of its own making
    const bool pooled = std::atoi(PQgetvalue(state, 0, 2)) != PQbackendPID(m_conn);
    PQclear(state);
    m_listening = false;
    if (!standby && !pooled) {
        PGresult* listened = Exec(QByteArray("listen \"" + channel + '"').constData());
        m_listening = listened && PQresultStatus(listened) == PGRES_COMMAND_OK;
        PQclear(listened);
    }
    // the first look at the history counts from now on
    m_historyReadable = true;
    m_countFrom.clear();
    m_counted = -1;
    // With m_counted at -1, this first look only records a starting point. Only a broken
    // connection makes Start fail; an unreadable history still lets it watch.
    if (HistoryGrew() < 0)
        return false;
    m_mode = m_listening ? How::Listening : How::Looking;
    return true;
}

int CatalogueWatch::HistoryGrew() {
    // null at the first look
    PGresult* look = Exec(ServerSql::kCheckHistory, {m_countFrom.isEmpty() ? nullptr : m_countFrom.constData()});
    if (!look)
        return -1;
    if (PQresultStatus(look) != PGRES_TUPLES_OK || PQntuples(look) != 1) {
        // A login that may not read the history's times (a catalogue whose
        // roles script was not run again since), or none there: no looks.
        const char* state = PQresultErrorField(look, PG_DIAG_SQLSTATE);
        // Once the flag is false, Watch stops looking until the next Start sets it again. Any
        // other failed look is tried again next period.
        if (state && (std::strcmp(state, "42501") == 0 || std::strcmp(state, "42P01") == 0))
            m_historyReadable = false;
        PQclear(look);
        return PQstatus(m_conn) == CONNECTION_OK ? 0 : -1;
    }
    // Column 1 counts the entries from the starting point the last look kept, and is compared with
    // that look's own count (its column 2): 7 then and 9 now means the history grew.
    const long long since = std::atoll(PQgetvalue(look, 0, 1));
    const bool grew = m_counted >= 0 && since != m_counted;
    m_countFrom = PQgetvalue(look, 0, 0);
    m_counted = std::atoll(PQgetvalue(look, 0, 2));
    PQclear(look);
    return grew ? 1 : 0;
}

void CatalogueWatch::Watch() {
    const int period = m_listening ? kLookBesideListenMs : kLookMs;
    QElapsedTimer sinceLook;
    sinceLook.start();
    for (;;) {
        const bool looks = m_historyReadable;
        // When the history cannot be read, the wait has no limit, and only a notification or the
        // end of the watch wakes it.
        const int left = looks ? int(std::max<qint64>(0, period - sinceLook.elapsed())) : -1;
        const bool readable = WaitFor(PQsocket(m_conn), POLLIN, left);
        if (m_stop)
            return;
        if (readable && !PQconsumeInput(m_conn))
            return; // the connection broke
        unsigned changed = 0;
        while (PGnotify* notification = PQnotifies(m_conn)) {
            changed |= Told(notification->extra, m_token);
            PQfreemem(notification);
        }
        if (PQstatus(m_conn) != CONNECTION_OK)
            return;
        if (looks && sinceLook.elapsed() >= period) {
            sinceLook.restart();
            const int grew = HistoryGrew();
            if (grew < 0)
                return;
            if (grew > 0)
                changed |= Either;
        }
        if (changed != 0)
            m_changed(changed);
    }
}

void CatalogueWatch::Run() {
    // This is set only after a successful Start, so the first connection reports nothing, and a
    // reconnect that fails leaves the flag as it was.
    bool watchedBefore = false;
    while (!m_stop) {
        m_mode = How::Connecting;
        if (Start()) {
            // changes made while the connection was down were not heard
            if (watchedBefore)
                m_changed(Either);
            watchedBefore = true;
            Watch();
        }
        if (m_conn)
            PQfinish(m_conn);
        m_conn = nullptr;
        WaitFor(-1, 0, kReconnectMs);
    }
}
