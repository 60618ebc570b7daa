#pragma once

// Test servers on 127.0.0.1 with an ephemeral port, each serving from a background thread that
// ends when the server object is destroyed.
//
// LoopbackHttpServer: a well-behaved HTTP server (cpp-httplib). Handle(path, handler) sets what a
// GET of path (without its query) answers; any other path answers 404. Handlers may be set or
// replaced at any time and run on the server's threads. Url(path) is the address to fetch;
// Url(QString()) is the base URL (scheme, host and port), as the update server setting takes it.
//
//     LoopbackHttpServer server;
//     server.Handle("/ruk.7z", [](const httplib::Request&, httplib::Response& response) {
//         response.set_content(std::string(10000, 'x'), "application/octet-stream");
//     });
//     DownloadFile(server.Url("/ruk.7z"), file, &window);
//
// RawLoopbackServer: answers every connection with fixed bytes and then closes, resets or holds
// the connection, for what no well-behaved server does: a body cut short, a broken connection, a
// server that accepts and then says nothing (an empty reply held open).
//
// ClosedLoopbackPort: a port on which connections are refused, held for the object's lifetime.
//
// ClearProxyEnvironment(): unsets the proxy variables that libcurl honours, so that the
// transfers of a test reach the loopback servers directly.
//
// Debian's cpp-httplib is a compiled library: zemplar_test_support links it for every suite.

#include <httplib.h>

#include <QString>
#include <QtGlobal>
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

inline void ClearProxyEnvironment()
{
    for (const char* name : { "http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY" })
        qunsetenv(name);
}

inline QString LoopbackUrl(int port, const QString& path)
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
}

class LoopbackHttpServer {
public:
    using Handler = httplib::Server::Handler;

    LoopbackHttpServer()
    {
        // Connections left open by a client must not keep the destructor waiting long.
        m_server.set_keep_alive_timeout(1);
        m_server.Get(".*",
            [this](const httplib::Request& request, httplib::Response& response) { Dispatch(request, response); });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() only takes effect once the server runs.
        while (!m_server.is_running())
            std::this_thread::yield();
    }

    ~LoopbackHttpServer()
    {
        m_server.stop();
        m_thread.join();
    }

    Q_DISABLE_COPY_MOVE(LoopbackHttpServer)

    void Handle(const std::string& path, Handler handler)
    {
        const std::lock_guard lock(m_mutex);
        m_handlers[path] = std::move(handler);
    }

    int Port() const { return m_port; }
    QString Url(const QString& path = QStringLiteral("/")) const { return LoopbackUrl(m_port, path); }

private:
    void Dispatch(const httplib::Request& request, httplib::Response& response)
    {
        Handler handler;
        {
            const std::lock_guard lock(m_mutex);
            const auto found = m_handlers.find(request.path);
            if (found != m_handlers.end())
                handler = found->second;
        }
        if (handler)
            handler(request, response);
        else
            response.status = 404;
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::map<std::string, Handler> m_handlers;
};

class RawLoopbackServer {
public:
    // What happens to a connection after the reply: an orderly close, a reset (a broken
    // connection), or nothing until the server is destroyed.
    enum class Ending { Close, Reset, Hold };

    RawLoopbackServer(std::string reply, Ending ending)
        : m_reply(std::move(reply))
        , m_ending(ending)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const bool listening = m_listener >= 0 && ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) == 0
            && ::listen(m_listener, 8) == 0
            && ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        if (!listening || ::pipe2(m_wake.data(), O_CLOEXEC) != 0) {
            if (m_listener >= 0)
                ::close(m_listener);
            throw std::runtime_error("cannot open a loopback socket");
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    ~RawLoopbackServer()
    {
        ::close(m_wake[1]);
        m_thread.join();
        for (const int connection : m_held)
            ::close(connection);
        ::close(m_wake[0]);
        ::close(m_listener);
    }

    Q_DISABLE_COPY_MOVE(RawLoopbackServer)

    int Port() const { return m_port; }
    QString Url(const QString& path = QStringLiteral("/")) const { return LoopbackUrl(m_port, path); }

private:
    // Waits until fd is readable; false when the server is being destroyed.
    bool WaitForInput(int fd) const
    {
        std::array<pollfd, 2> fds { { { fd, POLLIN, 0 }, { m_wake[0], POLLIN, 0 } } };
        while (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno != EINTR)
                return false;
        }
        return fds[1].revents == 0;
    }

    void Serve()
    {
        while (WaitForInput(m_listener)) {
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            // Reading the whole request first lets a close be an orderly one.
            if (!ReadRequest(connection)) {
                ::close(connection);
                return;
            }
            ::send(connection, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
            End(connection);
        }
    }

    bool ReadRequest(int connection) const
    {
        std::string request;
        std::array<char, 4096> buffer;
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!WaitForInput(connection))
                return false;
            const ssize_t count = ::recv(connection, buffer.data(), buffer.size(), 0);
            if (count <= 0)
                return true;
            request.append(buffer.data(), static_cast<size_t>(count));
        }
        return true;
    }

    void End(int connection)
    {
        switch (m_ending) {
        case Ending::Close:
            ::close(connection);
            break;
        case Ending::Reset: {
            const linger abort { 1, 0 };
            ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            ::close(connection);
            break;
        }
        case Ending::Hold:
            m_held.push_back(connection);
            break;
        }
    }

    std::string m_reply;
    Ending m_ending;
    int m_listener = -1;
    std::array<int, 2> m_wake { -1, -1 };
    int m_port = 0;
    std::vector<int> m_held;
    std::thread m_thread;
};

class ClosedLoopbackPort {
public:
    // A bound socket that never listens answers every connection attempt with a refusal.
    ClosedLoopbackPort()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            if (m_socket >= 0)
                ::close(m_socket);
            throw std::runtime_error("cannot bind a loopback socket");
        }
        m_port = ntohs(address.sin_port);
    }

    ~ClosedLoopbackPort() { ::close(m_socket); }

    Q_DISABLE_COPY_MOVE(ClosedLoopbackPort)

    int Port() const { return m_port; }
    QString Url(const QString& path = QStringLiteral("/")) const { return LoopbackUrl(m_port, path); }

private:
    int m_socket = -1;
    int m_port = 0;
};
