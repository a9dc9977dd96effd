#pragma once

#include <string>
#include <thread>

// A site link between the bench and a catalogue server on this machine: a
// proxy on 127.0.0.1 that holds every chunk it reads, in either direction,
// for the given time after it arrived and then passes it on, in order. Each
// chunk is held from its own arrival, so the link adds its delay once per
// direction however the server's answer is cut up, as a long line does.
// Any number of connections at once, each on its own connection to the
// server; all handled on one thread of its own until the proxy goes.
class DelayProxy {
public:
    // Where the server listens: a Unix socket's path, or a TCP host and port.
    struct Target {
        std::string socketPath;
        std::string host;
        int port = 0;
    };

    DelayProxy(Target target, int delayMs);
    ~DelayProxy();
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    // The port it listens on (a free one, chosen by the system).
    int Port() const { return m_port; }

private:
    void Serve();
    int ConnectToServer() const;

    Target m_target;
    int m_delayMs;
    int m_listener = -1;
    int m_port = 0;
    int m_stop[2] = {-1, -1}; // written to when the proxy goes
    std::thread m_thread;
};
