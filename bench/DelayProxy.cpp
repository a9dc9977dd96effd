#include "DelayProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <list>
#include <optional>
#include <system_error>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void CloseQuietly(int fd) {
    if (fd >= 0)
        ::close(fd);
}

// The server's answers come in many small writes: without this, the kernel
// would hold one back until the last was acknowledged, a delay of its own.
void SendAtOnce(int fd) {
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void NonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

struct Chunk {
    Clock::time_point due;
    std::vector<char> bytes;
};

// One way through the proxy: what was read from `from` and waits to be
// written to `to`.
struct Direction {
    int from;
    int to;
    std::deque<Chunk> held;
    std::size_t written = 0; // of the first chunk
    bool ended = false;      // `from` will send nothing more
    bool shut = false;       // and `to` was told so

    bool Due(Clock::time_point now) const { return !held.empty() && held.front().due <= now; }
    bool Done() const { return shut; }

    // Reads what arrived; false when the connection failed.
    bool Read(Clock::time_point now, Clock::duration delay) {
        char buffer[65536];
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n > 0) {
            held.push_back({now + delay, std::vector<char>(buffer, buffer + n)});
            return true;
        }
        if (n == 0) {
            ended = true;
            return true;
        }
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }

    // Writes every chunk whose time has come, as far as `to` takes them;
    // false when the connection failed.
    bool Write(Clock::time_point now) {
        while (Due(now)) {
            const std::vector<char>& bytes = held.front().bytes;
            const ssize_t n = ::send(to, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
            if (n < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            written += static_cast<std::size_t>(n);
            if (written < bytes.size())
                return true; // the rest when `to` takes more
            held.pop_front();
            written = 0;
        }
        if (ended && held.empty() && !shut) {
            ::shutdown(to, SHUT_WR);
            shut = true;
        }
        return true;
    }
};

struct Link {
    Link(int client, int server) : up{client, server, {}}, down{server, client, {}} {}
    ~Link() {
        CloseQuietly(up.from);
        CloseQuietly(up.to);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    Direction up;   // client to server
    Direction down; // server to client
};

} // namespace

DelayProxy::DelayProxy(Target target, int delayMs) : m_target(std::move(target)), m_delayMs(delayMs) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        Fail("proxy socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0; // any free port
    socklen_t size = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        CloseQuietly(m_listener);
        Fail("proxy listen");
    }
    m_port = ntohs(address.sin_port);
    if (::pipe2(m_stop, O_CLOEXEC) != 0) {
        CloseQuietly(m_listener);
        Fail("proxy pipe");
    }
    m_thread = std::thread([this] { Serve(); });
}

DelayProxy::~DelayProxy() {
    const char stop = 0;
    while (::write(m_stop[1], &stop, 1) < 0 && errno == EINTR) {
    }
    m_thread.join();
    CloseQuietly(m_stop[0]);
    CloseQuietly(m_stop[1]);
    CloseQuietly(m_listener);
}

int DelayProxy::ConnectToServer() const {
    if (!m_target.socketPath.empty()) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (m_target.socketPath.size() >= sizeof address.sun_path)
            return -1;
        std::memcpy(address.sun_path, m_target.socketPath.c_str(), m_target.socketPath.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return fd;
        CloseQuietly(fd);
        return -1;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(m_target.host.c_str(), std::to_string(m_target.port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* each = found; each && fd < 0; each = each->ai_next) {
        fd = ::socket(each->ai_family, each->ai_socktype | SOCK_CLOEXEC, each->ai_protocol);
        if (fd >= 0 && ::connect(fd, each->ai_addr, each->ai_addrlen) != 0) {
            CloseQuietly(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd >= 0)
        SendAtOnce(fd);
    return fd;
}

void DelayProxy::Serve() {
    const Clock::duration delay = std::chrono::milliseconds(m_delayMs);
    std::list<Link> links;
    std::vector<pollfd> watched;
    for (;;) {
        // what each socket waits for: more to read, or room for a chunk
        // whose time has come; and how long until the next chunk is due
        Clock::time_point now = Clock::now();
        std::optional<Clock::time_point> next;
        watched.assign({{m_stop[0], POLLIN, 0}, {m_listener, POLLIN, 0}});
        for (Link& link : links) {
            for (Direction* way : {&link.up, &link.down}) {
                if (!way->held.empty() && !way->Due(now))
                    next = std::min(next.value_or(way->held.front().due), way->held.front().due);
            }
            auto events = [&](const Direction& reading, const Direction& writing) {
                const short wanted =
                    static_cast<short>((reading.ended ? 0 : POLLIN) | (writing.Due(now) ? POLLOUT : 0));
                // a closed socket with nothing wanted of it would wake the
                // poll at once, again and again
                return pollfd{wanted ? reading.from : -1, wanted, 0};
            };
            watched.push_back(events(link.up, link.down));
            watched.push_back(events(link.down, link.up));
        }
        timespec wait{};
        timespec* timeout = nullptr;
        if (next) {
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(*next - now).count();
            wait.tv_sec = static_cast<time_t>(left / 1000000000);
            wait.tv_nsec = static_cast<long>(left % 1000000000);
            timeout = &wait;
        }
        if (::ppoll(watched.data(), watched.size(), timeout, nullptr) < 0 && errno != EINTR)
            break;
        if (watched[0].revents)
            break; // the proxy goes
        now = Clock::now();

        std::size_t index = 2;
        for (auto link = links.begin(); link != links.end(); index += 2) {
            bool alive = true;
            if (watched[index].revents & (POLLIN | POLLHUP | POLLERR))
                alive = link->up.Read(now, delay);
            if (alive && watched[index + 1].revents & (POLLIN | POLLHUP | POLLERR))
                alive = link->down.Read(now, delay);
            alive = alive && link->up.Write(now) && link->down.Write(now);
            if (!alive || (link->up.Done() && link->down.Done()))
                link = links.erase(link);
            else
                ++link;
        }

        if (watched[1].revents & POLLIN) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (client >= 0) {
                const int server = ConnectToServer();
                if (server < 0) {
                    CloseQuietly(client); // the client learns that the server is not there
                } else {
                    SendAtOnce(client);
                    NonBlocking(server);
                    links.emplace_back(client, server);
                }
            }
        }
    }
}
