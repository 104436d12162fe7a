#pragma once

// Hostile clients of the gateway on loopback, for the tests and benchmarks that attack it: slow
// heads, slow bodies and slow readers, each connection opened again at once when the gateway closed
// it.

#include "LoopbackSocket.h"

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

// Hostile clients kept going on non-blocking sockets by one or more threads: each round sends every
// connection its next piece (or, for slow readers, takes a few bytes of its answer); a connection
// the gateway closed is opened again.
class TAttack
{
public:
    struct TKind
    {
        int Connections;
        std::string Head;
        std::string Piece;
        std::chrono::milliseconds Every;
        // The loopback address the connections come from; none: 127.0.0.1.
        std::string From = {};
        // Sends Head whole and then takes its answer a few bytes at a time, Piece unused.
        bool ReadsSlowly = false;
    };

    // With threads the connections are shared out among as many threads, each keeping its own going.
    TAttack(int port, std::vector<TKind> kinds, int threads = 1)
        : FPort(port)
        , FKinds(std::move(kinds))
    {
        for (std::size_t k = 0; k < FKinds.size(); ++k)
            for (int i = 0; i < FKinds[k].Connections; ++i)
                FSockets.push_back({k, Open(FKinds[k]), {}});
        const std::size_t count = static_cast<std::size_t>(std::max(1, threads));
        const std::size_t share = (FSockets.size() + count - 1) / count;
        for (std::size_t from = 0; from < FSockets.size(); from += share)
            FThreads.emplace_back(
                [this, from, to = std::min(FSockets.size(), from + share)] { Run(from, to); });
    }
    TAttack(const TAttack&) = delete;
    TAttack& operator=(const TAttack&) = delete;
    ~TAttack()
    {
        FStop = true;
        for (std::thread& thread : FThreads)
            thread.join();
        for (const TSocket& s : FSockets)
            if (s.Fd >= 0)
                close(s.Fd);
    }
    int Reconnects() const { return FReconnects; }

private:
    struct TSocket
    {
        std::size_t Kind;
        int Fd;
        std::chrono::steady_clock::time_point Next;
    };

    int Open(const TKind& kind) const
    {
        const int fd = ConnectLoopback(FPort, 20, kind.From.empty() ? nullptr : kind.From.c_str(),
                                       kind.ReadsSlowly ? 1024 : 0);
        if (fd >= 0) {
            send(fd, kind.Head.data(), kind.Head.size(), MSG_NOSIGNAL);
            fcntl(fd, F_SETFL, O_NONBLOCK);
        }
        return fd;
    }

    // Keeps the sockets [from, to) going.
    void Run(std::size_t from, std::size_t to)
    {
        char sink[4096];
        while (!FStop) {
            const auto now = std::chrono::steady_clock::now();
            for (std::size_t i = from; i < to && !FStop; ++i) {
                TSocket& s = FSockets[i];
                const TKind& kind = FKinds[s.Kind];
                const bool due = now >= s.Next;
                // Answers (a refusal, a timeout) are read and the connection made anew; a slow
                // reader takes a few bytes when its time comes.
                const std::size_t take = !kind.ReadsSlowly ? sizeof sink : due ? 16 : 0;
                const ssize_t got = s.Fd >= 0 && take > 0 ? recv(s.Fd, sink, take, 0) : take > 0 ? 0 : -1;
                if (s.Fd < 0 || got == 0
                    || (got < 0 && take > 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    if (s.Fd >= 0)
                        close(s.Fd);
                    s.Fd = Open(kind);
                    ++FReconnects;
                    continue;
                }
                if (due) {
                    if (!kind.ReadsSlowly)
                        send(s.Fd, kind.Piece.data(), kind.Piece.size(), MSG_NOSIGNAL);
                    s.Next = now + kind.Every;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    int FPort;
    std::vector<TKind> FKinds;
    std::vector<TSocket> FSockets;
    std::atomic<bool> FStop{false};
    std::atomic<int> FReconnects{0};
    std::vector<std::thread> FThreads;
};

// The hostile kinds from one address, connections of it in all: slow heads in many pieces, slow
// chunked bodies and readers that send call and take its answer a few bytes at a time.
inline std::vector<TAttack::TKind> HostileFrom(const std::string& from, int connections,
                                               const std::string& call)
{
    const std::string line = "POST /Scripts/httpsrvr.dll HTTP/1.1\r\n";
    const int third = std::max(1, connections / 3);
    return {
        {third, line, "X-Slow: 1\r\n", std::chrono::milliseconds(400), from},
        {third, line + "Host: x\r\nTransfer-Encoding: chunked\r\n\r\n",
         "40\r\n" + std::string(0x40, 'x') + "\r\n", std::chrono::milliseconds(400), from},
        {connections - 2 * third, call, {}, std::chrono::milliseconds(200), from, true},
    };
}
