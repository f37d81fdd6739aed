#pragma once
// A real HTTP server on 127.0.0.1 at a free port, serving from its own thread while it lives;
// the test sets its routes before start(). url("/path") is its address.
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace vv::test {

template <class Server = httplib::Server>
class BasicLocalServer {
public:
    template <class... Args>
    explicit BasicLocalServer(Args&&... args) : m_server(std::forward<Args>(args)...) {}
    ~BasicLocalServer() {
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
    }
    BasicLocalServer(const BasicLocalServer&) = delete;
    BasicLocalServer& operator=(const BasicLocalServer&) = delete;

    Server& routes() { return m_server; }
    void start() {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // Bound and listening already: connections wait in the backlog until the loop accepts.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() before the loop runs would be lost, and the join would wait for ever.
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int port() const { return m_port; }
    std::string url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

using LocalServer = BasicLocalServer<>;

} // namespace vv::test
