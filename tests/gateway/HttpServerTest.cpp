// The gateway's HTTP server on its own, with handlers of the test's making.
#include "HttpServer.h"
#include "LoopbackSocket.h"

#include <QDir>

#include <poll.h>
#include <pthread.h>
#include <sched.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace {
// A server on a free loopback port, run on a thread of its own until the test ends.
class TRunningServer
{
public:
    TRunningServer(int workers, THttpServer::THandler handler)
        : TRunningServer(Config(workers), std::move(handler))
    {}
    TRunningServer(THttpServerConfig config, THttpServer::THandler handler)
        : FServer(std::move(config), std::move(handler), [](int status, const std::string& message) {
            THttpResponse response;
            response.Status = status;
            response.Body = message;
            return response;
        })
    {
        FPort = FServer.Bind();
        if (FPort > 0)
            FThread = std::thread([this] {
                FServer.Run();
                const std::lock_guard lock(FEndMutex);
                FRunEnded = true;
                FEnded.notify_all();
            });
    }
    ~TRunningServer()
    {
        FServer.Stop();
        if (FThread.joinable())
            FThread.join();
    }
    int Port() const { return FPort; }
    void Stop() { FServer.Stop(); }
    THttpServerCounts Counts() const { return FServer.Counts(); }
    // Waits for the server's counts to reach a state; false when they do not within 20 s.
    template <class Holds> bool WaitFor(Holds holds) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!holds(FServer.Counts()))
            if (std::chrono::steady_clock::now() > end)
                return false;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    // Whether Run returned, after a stop, within 20 s.
    bool WaitUntilEnded()
    {
        std::unique_lock lock(FEndMutex);
        return FEnded.wait_for(lock, std::chrono::seconds(20), [this] { return FRunEnded; });
    }

    static THttpServerConfig Config(int workers)
    {
        THttpServerConfig config;
        config.Port = 0;
        config.Workers = workers;
        return config;
    }

private:
    THttpServer FServer;
    int FPort = -1;
    std::mutex FEndMutex;
    std::condition_variable FEnded;
    bool FRunEnded = false;
    std::thread FThread;
};

// Holds the computations that pass it until it is opened.
class TGate
{
public:
    void Pass()
    {
        std::unique_lock lock(FMutex);
        ++FWaiting;
        FChanged.notify_all();
        FChanged.wait(lock, [this] { return FOpen; });
    }
    // Whether n calls came to the gate: counted as calculating, a call may not have reached it yet.
    bool WaitForWaiting(int n)
    {
        std::unique_lock lock(FMutex);
        return FChanged.wait_for(lock, std::chrono::seconds(30), [&] { return FWaiting >= n; });
    }
    void Open()
    {
        const std::lock_guard lock(FMutex);
        FOpen = true;
        FChanged.notify_all();
    }

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FOpen = false;
    int FWaiting = 0;
};

// Opens a gate when the test leaves, so that a failing test leaves no call held.
struct TOpenOnExit
{
    TGate& Gate;
    ~TOpenOnExit() { Gate.Open(); }
};

std::string Call(const std::string& body)
{
    return "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size())
           + "\r\n\r\n" + body;
}

// The threads of this process.
int Threads()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

THttpResponse Echo(std::string_view body)
{
    THttpResponse response;
    response.Body = body;
    return response;
}

// Two processors this process may run on whose numbers differ in parity: a server of two event loops
// gives the connections made on them to different loops.
std::optional<std::pair<int, int>> ProcessorsOfTwoLoops()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return std::nullopt;
    std::optional<int> even, odd;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        std::optional<int>& ofParity = cpu % 2 == 0 ? even : odd;
        if (CPU_ISSET(cpu, &allowed) && !ofParity)
            ofParity = cpu;
    }
    if (!even || !odd)
        return std::nullopt;
    return std::pair(*even, *odd);
}

// Opens count connections from a thread that runs on processor cpu only, each sending bytes; fewer
// when one cannot be opened.
std::vector<int> ConnectManyOnProcessor(int count, int cpu, int port, const char* from,
                                        const std::string& bytes)
{
    std::vector<int> fds;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) != 0)
            return;
        for (int i = 0; i < count; ++i) {
            const int fd = ConnectLoopback(port, 20, from);
            if (fd < 0)
                return;
            send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            fds.push_back(fd);
        }
    }).join();
    return fds;
}

// Connects from a thread that runs on processor cpu only, and sends bytes.
int ConnectOnProcessor(int cpu, int port, const char* from, const std::string& bytes)
{
    const std::vector<int> fds = ConnectManyOnProcessor(1, cpu, port, from, bytes);
    return fds.empty() ? -1 : fds.front();
}

std::string BodyOf(const std::string& response)
{
    const std::size_t end = response.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : response.substr(end + 4);
}
} // namespace

TEST(HttpServerTest, AnAnswerOfManyPartsArrivesWhole)
{
    // Few parts are sent as they stand; more than a single sendmsg carries (IOV_MAX is 1024 here),
    // or than the library's per-connection memory can list, are sent all the same.
    for (const int count : {200, 3000, 20000}) {
        SCOPED_TRACE(count);
        auto pieces = std::make_shared<std::vector<std::string>>();
        std::string expected;
        for (int i = 0; i < count; ++i) {
            pieces->push_back(std::to_string(i) + (i % 7 == 0 ? std::string(500, 'x') : std::string(",")));
            expected += pieces->back();
        }
        TRunningServer server(2, [pieces](const THttpRequest&, std::string_view) {
            THttpResponse response;
            for (const std::string& piece : *pieces)
                response.BodyParts.emplace_back(piece);
            response.KeepUntilSent = pieces;
            return response;
        });
        ASSERT_GT(server.Port(), 0);
        const std::string response = RawExchange(server.Port(), Call("a"));
        EXPECT_NE(response.find("Content-Length: " + std::to_string(expected.size()) + "\r\n"),
                  std::string::npos);
        EXPECT_EQ(BodyOf(response), expected);
    }
}

TEST(HttpServerTest, ACallComputingHoldsUpNoOtherConnection)
{
    // A call computes while the others' bytes go on moving. With one event loop, the loop computes
    // the slow call itself and another thread takes the loop over.
    for (const int loops : {1, 2}) {
        SCOPED_TRACE(loops);
        TGate gate;
        THttpServerConfig config = TRunningServer::Config(2);
        config.EventLoops = loops;
        TRunningServer server(std::move(config), [&](const THttpRequest&, std::string_view body) {
            if (body == "slow")
                gate.Pass();
            return Echo(body);
        });
        const TOpenOnExit opening{gate};
        ASSERT_GT(server.Port(), 0);
        const int slow = ConnectLoopback(server.Port());
        ASSERT_GE(slow, 0);
        const std::string call = Call("slow");
        ASSERT_EQ(send(slow, call.data(), call.size(), MSG_NOSIGNAL), static_cast<ssize_t>(call.size()));
        ASSERT_TRUE(server.WaitFor([](const THttpServerCounts& counts) { return counts.Calls == 1; }));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(BodyOf(RawExchange(server.Port(), Call("beside"))), "beside");
        gate.Open();
        EXPECT_EQ(BodyOf(ReceiveResponse(slow)), "slow");
        // The thread that computed the slow call left the loop to the other: calls go on.
        EXPECT_EQ(BodyOf(RawExchange(server.Port(), Call("after"))), "after");
        close(slow);
    }
}

TEST(HttpServerTest, ACallComputedAloneOnItsLoopKeepsNoNewConnectionOfThatLoopWaiting)
{
    // A call on a loop that holds no other connection is computed within the library's run, where
    // no other thread can take the loop over: the connections that come in on the same processor
    // meanwhile are served by the other loop, and the loop serves again once the call has ended.
    const auto processors = ProcessorsOfTwoLoops();
    ASSERT_TRUE(processors) << "the test needs two processors of different parity";
    TGate gate;
    THttpServerConfig config = TRunningServer::Config(2);
    config.EventLoops = 2;
    TRunningServer server(std::move(config), [&](const THttpRequest&, std::string_view body) {
        if (body == "slow")
            gate.Pass();
        return Echo(body);
    });
    const TOpenOnExit opening{gate};
    ASSERT_GT(server.Port(), 0);
    const int slow = ConnectOnProcessor(processors->first, server.Port(), "127.0.0.1", Call("slow"));
    ASSERT_GE(slow, 0);
    ASSERT_TRUE(server.WaitFor([](const THttpServerCounts& counts) { return counts.Calls == 1; }));
    for (int i = 0; i < 3; ++i) {
        const int beside = ConnectOnProcessor(processors->first, server.Port(), "127.0.0.1", Call("beside"));
        ASSERT_GE(beside, 0);
        EXPECT_EQ(BodyOf(ReceiveResponse(beside)), "beside");
        close(beside);
    }
    gate.Open();
    EXPECT_EQ(BodyOf(ReceiveResponse(slow)), "slow");
    close(slow);
    const int after = ConnectOnProcessor(processors->first, server.Port(), "127.0.0.1", Call("after"));
    ASSERT_GE(after, 0);
    EXPECT_EQ(BodyOf(ReceiveResponse(after)), "after");
    close(after);
}

TEST(HttpServerTest, AStopAnswersTheCallsTakenAndRefusesNewRequests)
{
    TGate gate;
    TRunningServer server(2, [&](const THttpRequest&, std::string_view body) {
        gate.Pass();
        return Echo(body);
    });
    const TOpenOnExit opening{gate};
    ASSERT_GT(server.Port(), 0);
    const int running = ConnectLoopback(server.Port());
    const int coming = ConnectLoopback(server.Port());
    ASSERT_GE(running, 0);
    ASSERT_GE(coming, 0);
    const std::string call = Call("running");
    ASSERT_EQ(send(running, call.data(), call.size(), MSG_NOSIGNAL), static_cast<ssize_t>(call.size()));
    // A request whose head is on its way when the stop comes.
    const std::string late = Call("late");
    ASSERT_EQ(send(coming, late.data(), 10, MSG_NOSIGNAL), 10);
    ASSERT_TRUE(server.WaitFor([](const THttpServerCounts& counts) { return counts.Calls == 1; }));
    server.Stop();
    ASSERT_TRUE(server.WaitFor([](const THttpServerCounts& counts) { return counts.Draining; }));
    ASSERT_EQ(send(coming, late.data() + 10, late.size() - 10, MSG_NOSIGNAL),
              static_cast<ssize_t>(late.size() - 10));
    const std::string refused = ReceiveResponse(coming);
    EXPECT_NE(refused.find("HTTP/1.1 503"), std::string::npos) << refused;
    EXPECT_NE(refused.find("Connection: close"), std::string::npos) << refused;
    EXPECT_NE(refused.find("Retry-After: "), std::string::npos) << refused;
    // New connections are taken and refused, and no other program can take the port meanwhile.
    const std::string fresh = RawExchange(server.Port(), Call("new"));
    EXPECT_NE(fresh.find("HTTP/1.1 503"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("Connection: close"), std::string::npos) << fresh;
    const int other = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    setsockopt(other, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    EXPECT_NE(bind(other, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
    close(other);
    gate.Open();
    const std::string answered = ReceiveResponse(running);
    EXPECT_NE(answered.find("HTTP/1.1 200"), std::string::npos) << answered;
    EXPECT_EQ(BodyOf(answered), "running");
    EXPECT_TRUE(server.WaitUntilEnded());
    close(running);
    close(coming);
}

TEST(HttpServerTest, AtMostWorkersRequestsComputeAtOnceAndTheOthersWaitTheirTurn)
{
    // Every connection has its thread, but only Workers of them compute at once: the rest wait for
    // a turn and are all answered.
    constexpr int Workers = 2;
    constexpr int Clients = 6;
    std::atomic<int> computing{0};
    std::atomic<int> most{0};
    TRunningServer server(Workers, [&](const THttpRequest&, std::string_view body) {
        const int now = ++computing;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        --computing;
        THttpResponse response;
        response.Body = body;
        return response;
    });
    ASSERT_GT(server.Port(), 0);
    std::vector<std::string> answers(Clients);
    std::vector<std::thread> clients;
    for (int c = 0; c < Clients; ++c)
        clients.emplace_back([&, c] {
            answers[static_cast<std::size_t>(c)] =
                BodyOf(RawExchange(server.Port(), Call(std::to_string(c))));
        });
    for (std::thread& client : clients)
        client.join();
    for (int c = 0; c < Clients; ++c)
        EXPECT_EQ(answers[static_cast<std::size_t>(c)], std::to_string(c));
    EXPECT_LE(most.load(), Workers);
}

TEST(HttpServerTest, FreshConnectionsOneAfterAnotherAreServedByThreadsThatServedBefore)
{
    // The threads outlive the connections: a client that connects anew for every call, as the
    // planner does, starts no thread and meets threads that served it before (the next connection
    // may come before the last one's thread has closed it, so two or, on a loaded machine, three
    // may take turns).
    std::atomic<int> most{0};
    TRunningServer server(8, [&](const THttpRequest&, std::string_view body) {
        thread_local int callsOnThisThread = 0;
        const int calls = ++callsOnThisThread;
        int seen = most.load();
        while (calls > seen && !most.compare_exchange_weak(seen, calls)) {
        }
        return Echo(body);
    });
    ASSERT_GT(server.Port(), 0);
    ASSERT_EQ(BodyOf(RawExchange(server.Port(), Call("first"))), "first");
    const int threads = Threads();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(BodyOf(RawExchange(server.Port(), Call(std::to_string(i)))), std::to_string(i));
    EXPECT_EQ(Threads(), threads);
    EXPECT_GE(most.load(), 7);
}

TEST(HttpServerTest, ConnectionsWaitingForTheirHeadTakeNoThread)
{
    TRunningServer server(8, [](const THttpRequest&, std::string_view body) { return Echo(body); });
    ASSERT_GT(server.Port(), 0);
    ASSERT_EQ(BodyOf(RawExchange(server.Port(), Call("running"))), "running");
    const int threads = Threads();
    // Idle ones, and ones whose head is on its way.
    const std::string started = "POST /x HTTP/1.1\r\nHost: x\r\n";
    std::vector<int> waiting;
    for (int i = 0; i < 100; ++i) {
        waiting.push_back(ConnectLoopback(server.Port()));
        if (i % 2 == 1)
            send(waiting.back(), started.data(), started.size(), MSG_NOSIGNAL);
    }
    EXPECT_EQ(BodyOf(RawExchange(server.Port(), Call("served"))), "served");
    EXPECT_EQ(Threads(), threads);
    for (const int fd : waiting)
        close(fd);
}

TEST(HttpServerTest, ABodyAnotherLoopReadsGivesWayAndItsBytesAreGivenBackOnce)
{
    const auto processors = ProcessorsOfTwoLoops();
    ASSERT_TRUE(processors) << "the test needs two processors of different parity";
    THttpServerConfig config = TRunningServer::Config(2);
    config.EventLoops = 2;
    config.MaxBodyBytes = 64 * 1024;
    config.MaxHeldBodyBytes = 100 * 1024;
    TRunningServer server(std::move(config),
                          [](const THttpRequest&, std::string_view body) { return Echo(body); });
    ASSERT_GT(server.Port(), 0);
    const std::string head = "POST /x HTTP/1.1\r\nHost: x\r\nContent-Length: 40960\r\n\r\n";
    // Two clients' bodies on the first loop hold 80 000 bytes, the first waiting longest.
    std::vector<int> open;
    std::size_t expected = 0;
    for (const char* client : {"127.0.0.2", "127.0.0.3"}) {
        open.push_back(
            ConnectOnProcessor(processors->first, server.Port(), client, head + std::string(40000, 'x')));
        ASSERT_GE(open.back(), 0);
        expected += 40000;
        ASSERT_TRUE(
            server.WaitFor([&](const THttpServerCounts& counts) { return counts.HeldBytes == expected; }));
    }
    // A third client's body on the other loop passes the bound of all: the first body gives way.
    open.push_back(
        ConnectOnProcessor(processors->second, server.Port(), "127.0.0.4", head + std::string(30000, 'x')));
    ASSERT_GE(open.back(), 0);
    ASSERT_TRUE(server.WaitFor([](const THttpServerCounts& c) { return c.Connections == 3; }));
    const THttpServerCounts counts = server.Counts();
    ASSERT_EQ(counts.ConnectionsPerLoop.size(), 2u);
    ASSERT_TRUE(counts.ConnectionsPerLoop[0] > 0 && counts.ConnectionsPerLoop[1] > 0)
        << "the third connection is on the loop of the first two";
    const std::string first = ReceiveResponse(open[0]);
    EXPECT_EQ(first.substr(0, 12), "HTTP/1.1 503") << first;
    ASSERT_TRUE(server.WaitFor([](const THttpServerCounts& c) { return c.HeldBytes == 40000 + 30000; }));
    // What still comes of the refused body is dropped by its own loop, which counts nothing again.
    send(open[0], "xxxx", 4, MSG_NOSIGNAL);
    close(open[0]);
    ASSERT_TRUE(server.WaitFor([](const THttpServerCounts& c) { return c.Connections == 2; }));
    EXPECT_EQ(server.Counts().HeldBytes, 40000u + 30000u);
    for (std::size_t i = 1; i < open.size(); ++i)
        close(open[i]);
    EXPECT_TRUE(
        server.WaitFor([](const THttpServerCounts& c) { return c.Connections == 0 && c.HeldBytes == 0; }));
}

TEST(HttpServerTest, AFloodQueuedForOneLoopIsTakenAtOnceJudgedByTheBoundsAndShared)
{
    // Every connection of a flood comes in on the first loop's processor, far more than its
    // address's bound, each holding an unfinished head. The loop takes its whole queue: the
    // connections beyond the bound are judged at once (the one waiting longest gives way), the flood
    // is shared with the other loop, and a call of another address behind the flood in the same
    // queue is answered while the flood holds its connections.
    const auto processors = ProcessorsOfTwoLoops();
    ASSERT_TRUE(processors) << "the test needs two processors of different parity";
    constexpr int Flood = 400;
    constexpr int OfOneAddress = 64;
    THttpServerConfig config = TRunningServer::Config(2);
    config.EventLoops = 2;
    config.MaxConnections = 1000;
    config.MaxConnectionsPerAddress = OfOneAddress;
    // Deadlines far beyond the test's patience: only the bounds end connections here.
    config.HeadTimeoutMs = 120000;
    config.IoTimeoutMs = 120000;
    config.KeepAliveIdleMs = 120000;
    TRunningServer server(std::move(config),
                          [](const THttpRequest&, std::string_view body) { return Echo(body); });
    ASSERT_GT(server.Port(), 0);
    const std::vector<int> flood =
        ConnectManyOnProcessor(Flood, processors->first, server.Port(), "127.0.0.2", "POST /x HTTP/1.1\r\n");
    ASSERT_EQ(flood.size(), static_cast<std::size_t>(Flood));
    const int call = ConnectOnProcessor(processors->first, server.Port(), "127.0.0.3", Call("beside"));
    ASSERT_GE(call, 0);
    EXPECT_EQ(BodyOf(ReceiveResponse(call)), "beside");
    close(call);
    // Every connection of the flood was taken and judged: all but its address's bound gave way.
    ASSERT_TRUE(server.WaitFor([](const THttpServerCounts& c) {
        return c.Refused == static_cast<std::uint64_t>(Flood - OfOneAddress) && c.Waiting == OfOneAddress;
    }));
    const std::string oldest = ReceiveResponse(flood.front());
    EXPECT_EQ(oldest.substr(0, 12), "HTTP/1.1 503") << oldest;
    const THttpServerCounts counts = server.Counts();
    ASSERT_EQ(counts.ConnectionsPerLoop.size(), 2u);
    EXPECT_GT(counts.ConnectionsPerLoop[1], 0) << "the flood queued for the first loop stayed on it";
    for (const int fd : flood)
        close(fd);
    EXPECT_TRUE(server.WaitFor([](const THttpServerCounts& c) { return c.Connections == 0; }));
}

TEST(HttpServerTest, ABodyWhoseClientClosesBeforeItIsWholeIsDroppedAtOnce)
{
    // Uploads from one client sent side by side, most of them refused at the bound of the held
    // bodies; then the client closes them all. The library can miss such an end of the stream; the
    // connections and the bodies' memory must not wait for the connections to time out.
    THttpServerConfig config = TRunningServer::Config(4);
    config.MaxBodyBytes = (8u << 20) + 1;
    config.MaxHeldBodyBytes = 16u << 20;
    config.IoTimeoutMs = 120000;
    config.BodyTimeoutMs = 120000;
    TRunningServer server(std::move(config),
                          [](const THttpRequest&, std::string_view body) { return Echo(body); });
    ASSERT_GT(server.Port(), 0);
    constexpr std::size_t Uploads = 8;
    const std::string head =
        "POST /x HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(8u << 20) + "\r\n\r\n";
    std::vector<int> fds;
    for (std::size_t i = 0; i < Uploads; ++i) {
        fds.push_back(ConnectLoopback(server.Port()));
        ASSERT_GE(fds.back(), 0);
        send(fds.back(), head.data(), head.size(), MSG_NOSIGNAL);
    }
    const std::string piece(64u << 10, 'x');
    std::vector<bool> open(Uploads, true);
    for (std::size_t sent = 0; sent < (6u << 20); sent += piece.size())
        for (std::size_t i = 0; i < Uploads; ++i) {
            pollfd answered{fds[i], POLLIN, 0};
            if (open[i] && poll(&answered, 1, 0) > 0)
                open[i] = false;
            if (open[i])
                send(fds[i], piece.data(), piece.size(), MSG_NOSIGNAL);
        }
    for (const int fd : fds)
        close(fd);
    EXPECT_TRUE(
        server.WaitFor([](const THttpServerCounts& c) { return c.Connections == 0 && c.HeldBytes == 0; }));
}

TEST(HttpServerTest, APortAnotherServerListensOnIsNotShared)
{
    // The event loops share their port among themselves only: a second server on it fails to bind,
    // as a second gateway started on the same port must.
    TRunningServer first(2, [](const THttpRequest&, std::string_view body) { return Echo(body); });
    ASSERT_GT(first.Port(), 0);
    THttpServerConfig config = TRunningServer::Config(2);
    config.Port = first.Port();
    THttpServer second(
        config, [](const THttpRequest&, std::string_view) { return THttpResponse(); },
        [](int, const std::string&) { return THttpResponse(); });
    EXPECT_EQ(second.Bind(), -1);
    EXPECT_EQ(BodyOf(RawExchange(first.Port(), Call("first"))), "first");
}

namespace {
// A server whose requests with a body starting "calc" are calculations that wait at a gate.
struct TCalculatingServer
{
    explicit TCalculatingServer(THttpServerConfig config)
        : Server(std::move(config), [this](const THttpRequest&, std::string_view body) {
            if (body.starts_with("calc")) {
                const int now = ++Computing;
                for (int seen = Most.load(); now > seen && !Most.compare_exchange_weak(seen, now);) {
                }
                Gate.Pass();
                --Computing;
            }
            return Echo(body);
        })
    {}
    static THttpServerConfig Config(int loops, int calculations)
    {
        THttpServerConfig config = TRunningServer::Config(32);
        config.EventLoops = loops;
        config.MaxCalculations = calculations;
        config.Weigh = [](const THttpRequest&, std::string_view body) {
            THttpWeighing weighing;
            weighing.Calculation = body.starts_with("calc");
            return weighing;
        };
        return config;
    }

    std::atomic<int> Computing{0};
    std::atomic<int> Most{0};
    TGate Gate;
    TRunningServer Server;
};
} // namespace

TEST(HttpServerTest, CalculationsTakeTurnsSharedByAddressWhileShortCallsAreAnsweredBeside)
{
    // Sixteen calculations from one address on a server of two loops that computes two at once: the
    // address gets one of the two, another address the other, the rest wait without a thread, and
    // short calls on both loops are answered meanwhile.
    TCalculatingServer server(TCalculatingServer::Config(2, 2));
    const TOpenOnExit opening{server.Gate};
    ASSERT_GT(server.Server.Port(), 0);
    std::vector<int> calculations;
    for (int i = 0; i < 16; ++i) {
        calculations.push_back(ConnectLoopback(server.Server.Port(), 20, "127.0.0.2"));
        ASSERT_GE(calculations.back(), 0);
        const std::string call = Call("calc " + std::to_string(i));
        send(calculations.back(), call.data(), call.size(), MSG_NOSIGNAL);
    }
    ASSERT_TRUE(server.Server.WaitFor(
        [](const THttpServerCounts& c) { return c.Calculating == 1 && c.CalculationsWaiting == 15; }));
    calculations.push_back(ConnectLoopback(server.Server.Port(), 20, "127.0.0.3"));
    const std::string other = Call("calc other");
    send(calculations.back(), other.data(), other.size(), MSG_NOSIGNAL);
    ASSERT_TRUE(server.Server.WaitFor(
        [](const THttpServerCounts& c) { return c.Calculating == 2 && c.CalculationsWaiting == 15; }));
    const auto processors = ProcessorsOfTwoLoops();
    for (int i = 0; i < 8; ++i) {
        const std::string call = Call("short " + std::to_string(i));
        const int fd = processors ? ConnectOnProcessor(i % 2 == 0 ? processors->first : processors->second,
                                                       server.Server.Port(), "127.0.0.2", call)
                                  : -1;
        const std::string answer = fd >= 0 ? ReceiveResponse(fd) : RawExchange(server.Server.Port(), call);
        EXPECT_EQ(BodyOf(answer), "short " + std::to_string(i));
        if (fd >= 0)
            close(fd);
    }
    ASSERT_TRUE(server.Gate.WaitForWaiting(2));
    EXPECT_EQ(server.Computing.load(), 2);
    server.Gate.Open();
    for (std::size_t i = 0; i < calculations.size(); ++i) {
        const std::string answer = ReceiveResponse(calculations[i]);
        EXPECT_EQ(BodyOf(answer), i < 16 ? "calc " + std::to_string(i) : "calc other") << answer;
        close(calculations[i]);
    }
    EXPECT_EQ(server.Most.load(), 2);
}

TEST(HttpServerTest, ACalculationThatWaitsTooLongForItsTurnIsAnswered503)
{
    THttpServerConfig config = TCalculatingServer::Config(1, 1);
    config.CalculationWaitMs = 200;
    TCalculatingServer server(std::move(config));
    const TOpenOnExit opening{server.Gate};
    ASSERT_GT(server.Server.Port(), 0);
    const int first = ConnectLoopback(server.Server.Port());
    const std::string call = Call("calc first");
    send(first, call.data(), call.size(), MSG_NOSIGNAL);
    ASSERT_TRUE(server.Server.WaitFor([](const THttpServerCounts& c) { return c.Calculating == 1; }));
    const std::string late = RawExchange(server.Server.Port(), Call("calc late"));
    EXPECT_EQ(late.substr(0, 12), "HTTP/1.1 503") << late;
    EXPECT_NE(late.find("Retry-After: "), std::string::npos) << late;
    server.Gate.Open();
    EXPECT_EQ(BodyOf(ReceiveResponse(first)), "calc first");
    close(first);
}

TEST(HttpServerTest, OneAddressReservingTheBoundLeavesAnotherAddresssCalculationItsTurn)
{
    // Eight at once and 1000 bytes of reservations: one address's calculations of 400 bytes each
    // take its share, 500 bytes, one at a time; a calculation of another address starts beside them
    // at once.
    THttpServerConfig config = TCalculatingServer::Config(2, 8);
    config.MaxCalculationBytes = 1000;
    config.Weigh = [](const THttpRequest&, std::string_view body) {
        THttpWeighing weighing;
        weighing.Calculation = body.starts_with("calc");
        weighing.Reservation = weighing.Calculation ? std::stoul(std::string(body.substr(5))) : 0;
        return weighing;
    };
    TCalculatingServer server(std::move(config));
    const TOpenOnExit opening{server.Gate};
    ASSERT_GT(server.Server.Port(), 0);
    std::vector<int> calculations;
    for (int i = 0; i < 3; ++i) {
        calculations.push_back(ConnectLoopback(server.Server.Port(), 20, "127.0.0.2"));
        ASSERT_GE(calculations.back(), 0);
        const std::string call = Call("calc 400");
        send(calculations.back(), call.data(), call.size(), MSG_NOSIGNAL);
    }
    ASSERT_TRUE(server.Server.WaitFor(
        [](const THttpServerCounts& c) { return c.Calculating == 1 && c.CalculationsWaiting == 2; }));
    calculations.push_back(ConnectLoopback(server.Server.Port(), 20, "127.0.0.3"));
    const std::string other = Call("calc 450");
    send(calculations.back(), other.data(), other.size(), MSG_NOSIGNAL);
    ASSERT_TRUE(server.Server.WaitFor(
        [](const THttpServerCounts& c) { return c.Calculating == 2 && c.CalculationsWaiting == 2; }));
    ASSERT_TRUE(server.Gate.WaitForWaiting(2));
    server.Gate.Open();
    for (const int fd : calculations) {
        EXPECT_EQ(BodyOf(ReceiveResponse(fd)).substr(0, 4), "calc");
        close(fd);
    }
    EXPECT_EQ(server.Most.load(), 2);
}

TEST(HttpServerTest, ARequestWhoseClientShutsItsSideBeforeItIsWholeIsDroppedAtOnce)
{
    // Deadlines far beyond the test's patience: only seeing the end of the stream ends these.
    THttpServerConfig config = TRunningServer::Config(2);
    config.HeadTimeoutMs = 120000;
    config.BodyTimeoutMs = 120000;
    config.IoTimeoutMs = 120000;
    config.KeepAliveIdleMs = 120000;
    TRunningServer server(std::move(config),
                          [](const THttpRequest&, std::string_view body) { return Echo(body); });
    ASSERT_GT(server.Port(), 0);
    const char* const parts[] = {
        "POST /x HTTP/1.1\r\nHost: x\r\nContent-Le",
        "POST /x HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nsome of it",
        "POST /x HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nsome\r\n",
        "",
    };
    for (const char* part : parts) {
        SCOPED_TRACE(part);
        const int fd = ConnectLoopback(server.Port());
        ASSERT_GE(fd, 0);
        send(fd, part, std::strlen(part), MSG_NOSIGNAL);
        shutdown(fd, SHUT_WR);
        EXPECT_TRUE(server.WaitFor([](const THttpServerCounts& c) { return c.Connections == 0; }));
        close(fd);
    }
    EXPECT_EQ(BodyOf(RawExchange(server.Port(), Call("whole"))), "whole");
}
