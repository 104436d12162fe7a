#pragma once

// Raw loopback connections for tests that speak HTTP by hand (hostile or broken clients).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>

// A connected loopback socket, or -1. Reads time out after receiveSeconds. With from the connection
// comes from that loopback address (127.0.0.2, ...), as from another client. With receiveBuffer the
// socket takes no more than about that many bytes before they are read (a slow reader).
inline int ConnectLoopback(int port, int receiveSeconds = 20, const char* from = nullptr,
                           int receiveBuffer = 0)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (from) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        if (inet_pton(AF_INET, from, &source.sin_addr) != 1
            || bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
            close(fd);
            return -1;
        }
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    timeval tv{receiveSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

// A socket listening on a free loopback port, or -1; port is set to the port.
inline int ListenOnLoopback(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// A server on a free loopback port for stand-ins: its thread takes one connection at a time and
// gives it to serve, which answers it; the connection is closed after. Reads time out after
// receiveSeconds. Declared after what serve uses, so that it stops first.
class TLoopbackServer
{
public:
    TLoopbackServer(int receiveSeconds, std::function<void(int)> serve)
        : FReceiveSeconds(receiveSeconds)
        , FServe(std::move(serve))
    {
        FListen = ListenOnLoopback(FPort);
        FThread = std::thread([this] { Run(); });
    }
    ~TLoopbackServer()
    {
        FStop = true;
        FThread.join();
        close(FListen);
    }
    TLoopbackServer(const TLoopbackServer&) = delete;
    TLoopbackServer& operator=(const TLoopbackServer&) = delete;

    int Port() const { return FPort; }

private:
    void Run()
    {
        while (!FStop) {
            pollfd incoming{FListen, POLLIN, 0};
            if (poll(&incoming, 1, 50) != 1)
                continue;
            const int client = accept(FListen, nullptr, nullptr);
            if (client < 0)
                continue;
            timeval tv{FReceiveSeconds, 0};
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            FServe(client);
            close(client);
        }
    }

    int FReceiveSeconds;
    std::function<void(int)> FServe;
    int FListen = -1;
    int FPort = 0;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// Reads the responses of one connection in turn; bytes of the next response that come with one are
// kept for the next call.
class TResponseReader
{
public:
    explicit TResponseReader(int fd)
        : FFd(fd)
    {}

    // The next response (headers and the declared body); what came when the peer closes early.
    std::string Next()
    {
        for (;;) {
            const std::size_t end = FPending.find("\r\n\r\n");
            if (end != std::string::npos) {
                const std::size_t length = FPending.find("Content-Length: ");
                const std::size_t total = length != std::string::npos && length < end
                                              ? end + 4 + std::stoul(FPending.substr(length + 16))
                                              : end + 4;
                if (FPending.size() >= total) {
                    std::string response = FPending.substr(0, total);
                    FPending.erase(0, total);
                    return response;
                }
            }
            char buf[4096];
            const ssize_t n = recv(FFd, buf, sizeof buf, 0);
            if (n <= 0)
                return std::exchange(FPending, std::string());
            FPending.append(buf, static_cast<std::size_t>(n));
        }
    }

private:
    int FFd;
    std::string FPending;
};

// Reads one response from fd (for connections that carry one request).
inline std::string ReceiveResponse(int fd)
{
    return TResponseReader(fd).Next();
}

// Everything the peer sends until it closes the connection; nothing when it keeps the connection open
// past the socket's receive timeout.
inline std::optional<std::string> ReceiveUntilClosed(int fd)
{
    std::string received;
    char buf[4096];
    for (;;) {
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n == 0)
            return received;
        if (n < 0)
            return std::nullopt;
        received.append(buf, static_cast<std::size_t>(n));
    }
}

// How many status lines of HTTP/1.1 answers the bytes hold.
inline int StatusLines(const std::string& bytes)
{
    int lines = 0;
    for (std::size_t at = bytes.find("HTTP/1.1 "); at != std::string::npos;
         at = bytes.find("HTTP/1.1 ", at + 1))
        ++lines;
    return lines;
}

// Sends raw bytes on a fresh loopback connection and answers the response that comes back (empty
// when the peer closes without one). With halfClose the sending side is closed after the bytes, so
// the peer sees the end of the request at once. With from it comes from that loopback address.
inline std::string RawExchange(int port, const std::string& bytes, bool halfClose = false,
                               const char* from = nullptr)
{
    const int fd = ConnectLoopback(port, 20, from);
    std::string answer;
    if (fd >= 0 && send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
        if (halfClose)
            shutdown(fd, SHUT_WR);
        answer = ReceiveResponse(fd);
    }
    if (fd >= 0)
        close(fd);
    return answer;
}
