// The gateway program against idle, slow and hostile clients on loopback.
#include "HostileClients.h"
#include "LangPackageSizes.h"
#include "LoopbackSocket.h"
#include "Registry.h"
#include "RemoteWire.h"
#include "ServerTestEnvironment.h"
#include "WebConnection.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

namespace {
const QString LangServerClass = QStringLiteral("{0C859112-A1A7-4337-BA1E-C96B3D26E860}");
const std::string ScriptPath = "/Scripts/httpsrvr.dll";

std::string Post(const QByteArray& body, const std::string& extraHeaders = {})
{
    return "POST " + ScriptPath
           + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-talbrix-call\r\nContent-Length: "
           + std::to_string(body.size()) + "\r\n" + extraHeaders + "\r\n" + body.toStdString();
}

// A gateway setting under HKEY_LOCAL_MACHINE\Software\Talbrix\Gateway, read when it starts.
void GatewaySetting(const QString& Name, int Value)
{
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Talbrix\\Gateway"), true));
    reg.WriteInteger(Name, Value);
}

// The request body of a call of the language server's English list.
QByteArray ListBody()
{
    return RemoteWire::EncodeRequest({LangServerClass, QStringLiteral("getResQK_ENG"), {}});
}

std::string ListCall()
{
    return Post(ListBody());
}

int Status(const std::string& response)
{
    return response.size() > 12 && response.compare(0, 9, "HTTP/1.1 ") == 0 ? std::stoi(response.substr(9, 3))
                                                                            : 0;
}

using TCounts = std::map<std::string, long long>;

// Whether every thread of the process has stopped for a signal: the state in /proc/<pid>/task/<tid>/stat
// follows the command's closing parenthesis.
bool AllThreadsStopped(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& thread : threads) {
        QFile stat(tasks.filePath(thread + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const qsizetype state = line.lastIndexOf(')') + 2;
        if (state < 2 || state >= line.size() || line.at(state) != 'T')
            return false;
    }
    return !threads.isEmpty();
}

class GatewayHostileClientsTest : public ::testing::Test
{
protected:
    void Start(const QStringList& args = {})
    {
        ASSERT_EQ(registry.RegisterLangServer(), S_OK);
        gateway = std::make_unique<TGatewayProcess>(
            QStringList{QStringLiteral("--max-request-bytes"), QStringLiteral("65536")} + args, LogFile());
        ASSERT_TRUE(gateway->Running());
    }
    void TearDown() override
    {
        if (gateway) {
            EXPECT_EQ(gateway->Stop(), 0);
        }
        CloseConnections();
    }
    QString LogFile() const { return registry.Path() + QStringLiteral("/httpsrvr.log"); }

    // Opens n connections and keeps them; each sends prefix, if any. With from they come from that
    // loopback address.
    void OpenConnections(int n, const std::string& prefix = {}, const char* from = nullptr)
    {
        for (int i = 0; i < n; ++i) {
            const int fd = ConnectLoopback(gateway->Port(), 20, from);
            ASSERT_GE(fd, 0);
            if (!prefix.empty())
                send(fd, prefix.data(), prefix.size(), MSG_NOSIGNAL);
            open.push_back(fd);
        }
    }

    void CloseConnections()
    {
        for (const int fd : open)
            close(fd);
        open.clear();
    }

    // Makes calls every half second, from the loopback address from if given; answers how many were
    // not answered 200, each reported.
    int FailedNormalCalls(int calls, const char* from = nullptr) const
    {
        int failed = 0;
        for (int call = 0; call < calls; ++call) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const std::string answer = RawExchange(gateway->Port(), ListCall(), false, from);
            if (Status(answer) != 200) {
                ++failed;
                ADD_FAILURE() << "call " << call << ": " << answer.substr(0, answer.find("\r\n\r\n"));
            }
        }
        return failed;
    }

    // The answer of a call once the gateway has noticed closed connections (at most some 2.5 s).
    std::string CallWhenServed() const
    {
        std::string answer;
        for (int attempt = 0; attempt < 50 && Status(answer) != 200; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            answer = RawExchange(gateway->Port(), ListCall());
        }
        return answer;
    }

    // The gateway's counts from its health check, asked from an address of its own.
    TCounts Counts() const
    {
        const std::string answer =
            RawExchange(gateway->Port(), "GET /health HTTP/1.1\r\nHost: x\r\n\r\n", false, HealthFrom);
        TCounts counts;
        std::istringstream lines(answer.substr(std::min(answer.size(), answer.find("\r\n\r\n") + 4)));
        std::string name;
        long long value = 0;
        std::getline(lines, name);
        while (lines >> name >> value)
            counts[name] = value;
        for (const char* expected : {"connections", "waiting", "calls", "held", "refused"})
            counts.try_emplace(expected, -1);
        return counts;
    }

    // Waits until the gateway's counts hold; false when they do not within 30 s.
    template <class Holds> bool WaitForCounts(Holds holds) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!holds(Counts()))
            if (std::chrono::steady_clock::now() > end)
                return false;
        return true;
    }

    static constexpr const char* HealthFrom = "127.0.0.250";
    TServerRegistry registry;
    std::unique_ptr<TGatewayProcess> gateway;
    std::vector<int> open;
};
} // namespace

TEST_F(GatewayHostileClientsTest, IdleAndTricklingConnectionsDoNotStarveANormalCall)
{
    Start();
    OpenConnections(100);
    OpenConnections(100, "POST " + ScriptPath + " HTTP/1.1\r\n");
    std::thread trickle([this] {
        for (int round = 0; round < 2; ++round) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            for (std::size_t i = 100; i < open.size(); ++i)
                send(open[i], "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    const std::string answer = RawExchange(gateway->Port(), ListCall());
    const auto took = std::chrono::steady_clock::now() - start;
    trickle.join();
    EXPECT_EQ(Status(answer), 200);
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST_F(GatewayHostileClientsTest, AtTheBoundsTheConnectionWaitingLongestGivesWay)
{
    // The unfinished heads must still be waiting when the bounds are reached, however slowly a busy
    // machine opens the connections: the head timeout would answer them 408 first.
    GatewaySetting(QStringLiteral("HeadTimeoutMs"), 60000);
    Start({QStringLiteral("--max-connections"), QStringLiteral("8"),
           QStringLiteral("--max-connections-per-address"), QStringLiteral("4")});
    const std::string started = "POST " + ScriptPath + " HTTP/1.1\r\n";
    // One address's bound: its fifth connection finds room, its first is answered 503.
    OpenConnections(4, started, "127.0.0.2");
    ASSERT_TRUE(WaitForCounts([](const TCounts& counts) { return counts.at("waiting") == 4; }));
    OpenConnections(1, started, "127.0.0.2");
    const std::string first = ReceiveResponse(open[0]);
    EXPECT_EQ(Status(first), 503) << first;
    EXPECT_NE(first.find("Retry-After: "), std::string::npos) << first;
    // The bound of all: a connection from another address finds room, and one of 127.0.0.2's, which
    // all waited longer than those of 127.0.0.3, is answered 503. The health check's connection is
    // such a one: it is asked until one made a connection give way. The connections come in on the
    // processors the test's thread runs on, and so are counted on several loops in any order (which
    // of 127.0.0.2's waited longest among them too): a call made once they were opened could be
    // answered and gone before the last of them was counted, and then nothing gave way.
    const long long refusedBefore = Counts().at("refused");
    OpenConnections(4, started, "127.0.0.3");
    ASSERT_TRUE(WaitForCounts([&](const TCounts& counts) { return counts.at("refused") > refusedBefore; }));
    std::vector<pollfd> sockets;
    for (std::size_t i = 1; i < open.size(); ++i)
        sockets.push_back({open[i], POLLIN, 0});
    // A health check's connection that had not closed yet when the next came can make two give way.
    ASSERT_GE(poll(sockets.data(), sockets.size(), 30000), 1);
    for (std::size_t i = 0; i < sockets.size(); ++i)
        if (sockets[i].revents) {
            EXPECT_LT(i, 4u) << "a connection of 127.0.0.3 gave way";
            EXPECT_EQ(Status(ReceiveResponse(sockets[i].fd)), 503);
        }
    EXPECT_EQ(Status(RawExchange(gateway->Port(), ListCall(), false, "127.0.0.4")), 200);
    // Connections that end are no longer counted.
    CloseConnections();
    ASSERT_TRUE(WaitForCounts([](const TCounts& counts) { return counts.at("waiting") == 0; }));
}

TEST_F(GatewayHostileClientsTest, AThousandCallsAtOnceAreEveryOneAnswered)
{
    rlimit files{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    files.rlim_cur = files.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
    ASSERT_GE(files.rlim_cur, 1100u) << "the test cannot open 1000 connections";
    QFile queued(QStringLiteral("/proc/sys/net/core/somaxconn"));
    ASSERT_TRUE(queued.open(QIODevice::ReadOnly));
    ASSERT_GE(queued.readAll().trimmed().toInt(), 1000)
        << "the system cannot queue 1000 connections for the gateway (net.core.somaxconn)";
    constexpr int HeldOfOneAddress = 256;
    Start({QStringLiteral("--max-connections-per-address"), QString::number(HeldOfOneAddress)});
    // The calls come at once: the gateway is stopped while they connect and send their requests, and
    // finds them all in its sockets' queues when it goes on. Left running, it answered the first
    // before the last had connected, and how many it served depended on how the processors took
    // turns between the client and the gateway.
    const auto pid = static_cast<pid_t>(gateway->ProcessId());
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    auto goOn = qScopeGuard([pid] { kill(pid, SIGCONT); });
    const auto stopping = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!AllThreadsStopped(pid)) {
        ASSERT_LT(std::chrono::steady_clock::now(), stopping) << "the gateway did not stop";
        std::this_thread::yield();
    }
    const std::string call = ListCall();
    std::vector<int> calls;
    for (int i = 0; i < 1000; ++i) {
        const int fd = ConnectLoopback(gateway->Port(), 60);
        ASSERT_GE(fd, 0) << i;
        calls.push_back(fd);
        ASSERT_EQ(send(fd, call.data(), call.size(), MSG_NOSIGNAL), static_cast<ssize_t>(call.size())) << i;
    }
    goOn.dismiss();
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    int served = 0;
    int refused = 0;
    std::vector<std::string> others;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::string answer = ReceiveResponse(calls[i]);
        close(calls[i]);
        const std::size_t head = answer.find("\r\n\r\n");
        const std::string body = head == std::string::npos ? std::string() : answer.substr(head + 4);
        if (Status(answer) == 200) {
            try {
                const QVariant list = RemoteWire::DecodeResponse(QByteArray::fromStdString(body));
                if (list.toStringList().size() == InProcessEnglishPackageSize()) {
                    ++served;
                    continue;
                }
            } catch (const ERemoteWireError&) {
            }
        } else if (Status(answer) == 503 && answer.find("Retry-After: ") != std::string::npos
                   && body.find("The gateway holds too many connections") != std::string::npos) {
            ++refused;
            continue;
        }
        others.push_back("call " + std::to_string(i) + ": " + answer.substr(0, head) + "\n"
                         + body.substr(0, 200));
    }
    // Every call is answered: beyond the connections the gateway holds of one address it is refused
    // with 503 and Retry-After, never closed without an answer. Those it holds are served whole: each
    // came with its request, so none waited for its client and gave way to a later one (503, "Too many
    // connections of this address"); a call is refused only when none of the address's connections
    // can give way.
    EXPECT_TRUE(others.empty()) << others.size() << " calls answered otherwise, the first:\n"
                                << others.front();
    EXPECT_GE(served, HeldOfOneAddress);
    std::printf("1000 calls at once: %d served, %d refused\n", served, refused);
}

TEST_F(GatewayHostileClientsTest, AFloodQueuedBeyondTheBoundIsClosedUnreadAndACallBesideItAnswered)
{
    // An address holds its bound; while the gateway stands, it queues many more connections and
    // another address a call behind them. The gateway takes them all at once: it holds no more of
    // them than its bound of connections (those of the address that holds many beyond it are closed
    // unread, their clients trying again), and the call, of an address that holds none, is given to
    // a loop before them. Before, each of the flood was taken in turn and made another give way with
    // an answer, the call waiting behind them.
    constexpr int OfOneAddress = 8;
    // Room for the health check's connection beside the address's.
    constexpr int Bound = OfOneAddress + 1;
    constexpr int Flood = 100;
    Start({QStringLiteral("--max-connections"), QString::number(Bound),
           QStringLiteral("--max-connections-per-address"), QString::number(OfOneAddress)});
    const std::string started = "POST " + ScriptPath + " HTTP/1.1\r\n";
    OpenConnections(OfOneAddress, started, "127.0.0.2");
    ASSERT_TRUE(WaitForCounts([](const TCounts& counts) { return counts.at("waiting") == OfOneAddress; }));
    const auto pid = static_cast<pid_t>(gateway->ProcessId());
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    auto goOn = qScopeGuard([pid] { kill(pid, SIGCONT); });
    const auto stopping = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!AllThreadsStopped(pid)) {
        ASSERT_LT(std::chrono::steady_clock::now(), stopping) << "the gateway did not stop";
        std::this_thread::yield();
    }
    OpenConnections(Flood, started, "127.0.0.2");
    const int call = ConnectLoopback(gateway->Port(), 60, "127.0.0.3");
    ASSERT_GE(call, 0);
    const std::string request = ListCall();
    ASSERT_EQ(send(call, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    goOn.dismiss();
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    EXPECT_EQ(Status(ReceiveResponse(call)), 200);
    close(call);
    // Every connection of the address ends: answered (503 when it gave way, 408 when its head did
    // not come in time), or closed unread.
    int unread = 0;
    int gaveWay = 0;
    for (const int fd : open) {
        const std::string answer = ReceiveResponse(fd);
        if (answer.empty())
            ++unread;
        else if (Status(answer) == 503)
            ++gaveWay;
        else
            EXPECT_EQ(Status(answer), 408) << answer;
    }
    // Loops that take their queues at the same moment may hold a few beyond the bound together.
    EXPECT_GE(unread, Flood - 2 * Bound);
    EXPECT_LE(gaveWay, 2 * Bound);
}

TEST_F(GatewayHostileClientsTest, AHeadEndedByBareLineFeedsOrAfterEmptyLinesIsAnsweredAtOnce)
{
    // A head that did not come whole would wait for its deadline, far beyond the client's patience.
    GatewaySetting(QStringLiteral("HeadTimeoutMs"), 60000);
    Start();
    const std::string body = ListBody().toStdString();
    const std::string length = std::to_string(body.size());
    const std::string heads[] = {
        "POST " + ScriptPath
            + " HTTP/1.1\nHost: 127.0.0.1\nContent-Type: application/x-talbrix-call\nContent-Length: "
            + length + "\n\n",
        "POST " + ScriptPath
            + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-talbrix-call\r\nContent-Length: "
            + length + "\r\n\n",
        "POST " + ScriptPath
            + " HTTP/1.1\nHost: 127.0.0.1\nContent-Type: application/x-talbrix-call\nContent-Length: "
            + length + "\n\r\n",
        // Empty lines before the request line are skipped.
        "\r\n\r\nPOST " + ScriptPath
            + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-talbrix-call\r\nContent-Length: "
            + length + "\r\n\r\n",
        "\n\nPOST " + ScriptPath
            + " HTTP/1.1\nHost: 127.0.0.1\nContent-Type: application/x-talbrix-call\nContent-Length: "
            + length + "\n\n",
    };
    for (const std::string& head : heads) {
        SCOPED_TRACE(head);
        const int fd = ConnectLoopback(gateway->Port(), 20);
        ASSERT_GE(fd, 0);
        const std::string request = head + body;
        ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
        const std::string answer = ReceiveResponse(fd);
        close(fd);
        EXPECT_EQ(Status(answer), 200) << answer.substr(0, answer.find("\r\n\r\n"));
    }
}

TEST_F(GatewayHostileClientsTest, ChunkedBodyOverTheLimitIsRefusedWhileItComes)
{
    Start();
    const int fd = ConnectLoopback(gateway->Port());
    ASSERT_GE(fd, 0);
    const std::string head =
        "POST " + ScriptPath + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    ASSERT_EQ(send(fd, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    const std::string chunk = "4000\r\n" + std::string(0x4000, 'x') + "\r\n";
    // Five chunks of 16 KiB pass the limit of 64 KiB; the answer comes without the body's end.
    for (int i = 0; i < 5; ++i)
        send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
    const std::string answer = ReceiveResponse(fd);
    close(fd);
    EXPECT_EQ(Status(answer), 413) << answer;
    EXPECT_NE(answer.find("X-Talbrix-HResult: 0x8007000E"), std::string::npos);
    EXPECT_NE(answer.find("Connection: close"), std::string::npos);

    // A chunked body within the limit is served.
    const QByteArray call = ListBody();
    const std::string split =
        "POST " + ScriptPath
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-talbrix-call\r\nTransfer-Encoding: "
          "chunked\r\n\r\n"
        + QByteArray::number(10, 16).toStdString() + ";ext=1\r\n" + call.left(10).toStdString() + "\r\n"
        + QByteArray::number(call.size() - 10, 16).toStdString() + "\r\n" + call.mid(10).toStdString()
        + "\r\n0\r\nX-Trailer: 1\r\n\r\n";
    EXPECT_EQ(Status(RawExchange(gateway->Port(), split)), 200);
}

TEST_F(GatewayHostileClientsTest, AClientStillSendingABodyOverTheLimitReadsThe413)
{
    Start();
    const std::string head = "POST " + ScriptPath + " HTTP/1.1\r\nHost: x\r\nContent-Length: 8388608\r\n\r\n";
    const int fd = ConnectLoopback(gateway->Port());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(send(fd, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    pollfd answered{fd, POLLIN, 0};
    ASSERT_EQ(poll(&answered, 1, 5000), 1);
    // A client that sends its body at once is still sending when the answer comes: the gateway
    // takes what follows for a while instead of resetting the connection under it.
    const std::string piece(64 * 1024, 'x');
    for (int i = 0; i < 16; ++i) {
        ASSERT_GT(send(fd, piece.data(), piece.size(), MSG_NOSIGNAL), 0) << "piece " << i << ": " << errno;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string answer = ReceiveResponse(fd);
    close(fd);
    EXPECT_EQ(Status(answer), 413) << answer;
    EXPECT_NE(answer.find("X-Talbrix-HResult: 0x8007000E"), std::string::npos);

    // One that waits for the go-ahead gets the refusal instead, and sends nothing.
    const std::string waits =
        "POST " + ScriptPath
        + " HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 8388608\r\n\r\n";
    EXPECT_EQ(Status(RawExchange(gateway->Port(), waits)), 413);
    EXPECT_EQ(Status(CallWhenServed()), 200);
}

TEST_F(GatewayHostileClientsTest, AmbiguousFramingIsRefused)
{
    Start();
    const QByteArray call = ListBody();
    const std::string length = std::to_string(call.size());
    const std::string head = "POST " + ScriptPath + " HTTP/1.1\r\nHost: x\r\n";
    const std::string cases[] = {
        head + "Content-Length: " + length + "\r\nContent-Length: " + length + "\r\n\r\n",
        head + "Content-Length: +" + length + "\r\n\r\n",
        head + "Content-Length: " + length + "\r\nTransfer-Encoding: chunked\r\n\r\n",
        head + "Transfer-Encoding: chunked\r\nContent-Length: " + length + "\r\n\r\n",
        head + "Transfer-Encoding: xchunked\r\n\r\n",
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        const std::string answer = RawExchange(gateway->Port(), c + call.toStdString(), true);
        EXPECT_EQ(Status(answer), 400) << answer;
        EXPECT_NE(answer.find("Connection: close"), std::string::npos);
    }
    EXPECT_EQ(Status(RawExchange(gateway->Port(), ListCall())), 200);
}

TEST_F(GatewayHostileClientsTest, AHeaderNameThatIsNoTokenIsRefusedAndEndsTheConnection)
{
    Start();
    // Each request hides a second one behind a framing header that a reader dropping the blank
    // before the colon takes for framing and the library does not. Neither reading may be served:
    // the answer is one 400, and the connection ends with it.
    const std::string hidden = "GET /smuggled HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string call = ListBody().toStdString();
    const std::string head = "POST " + ScriptPath + " HTTP/1.1\r\nHost: x\r\n";
    const std::string cases[] = {
        head + "Transfer-Encoding : chunked\r\nContent-Length: 4\r\n\r\n0\r\n\r\n" + hidden,
        head + "Transfer-Encoding\t: chunked\r\nContent-Length: 4\r\n\r\n0\r\n\r\n" + hidden,
        head + "Content-Length : " + std::to_string(call.size()) + "\r\n\r\n" + call + hidden,
        head + "Transfer-Encoding\x0b: chunked\r\nContent-Length: 4\r\n\r\n0\r\n\r\n" + hidden,
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        const int fd = ConnectLoopback(gateway->Port(), 5);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, c.data(), c.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.size()));
        const std::optional<std::string> answer = ReceiveUntilClosed(fd);
        close(fd);
        ASSERT_TRUE(answer) << "the gateway keeps the connection open";
        EXPECT_EQ(Status(*answer), 400) << *answer;
        EXPECT_EQ(StatusLines(*answer), 1) << *answer;
        EXPECT_NE(answer->find("Connection: close"), std::string::npos) << *answer;
    }
    EXPECT_EQ(Status(RawExchange(gateway->Port(), ListCall())), 200);
}

TEST_F(GatewayHostileClientsTest, RequestsTheLibraryRefusesItselfGetOneAnswer)
{
    Start();
    // The library refuses these heads itself; their answer is one status line and one head, in the
    // gateway's error form, and the connection ends with it.
    struct TCase
    {
        std::string Headers;
        int Status;
    };
    const TCase cases[] = {
        {"Host: x\r\nContent-Length: 4, 4\r\n", 400},
        {"Host: x\r\nContent-Length: +4\r\n", 400},
        {"Host: x\r\nContent-Length: -1\r\n", 400},
        {"Host: x\r\nContent-Length: 0x10\r\n", 400},
        {"Host: x\r\nContent-Length: 18446744073709551620\r\n", 413},
        {"Content-Length: 4\r\n", 400},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Headers);
        const int fd = ConnectLoopback(gateway->Port(), 5);
        ASSERT_GE(fd, 0);
        const std::string request = "POST " + ScriptPath + " HTTP/1.1\r\n" + c.Headers + "\r\nabcd";
        ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
        const std::optional<std::string> answer = ReceiveUntilClosed(fd);
        close(fd);
        ASSERT_TRUE(answer) << "the gateway keeps the connection open";
        EXPECT_EQ(Status(*answer), c.Status) << *answer;
        EXPECT_EQ(StatusLines(*answer), 1) << *answer;
        EXPECT_NE(answer->find("X-Talbrix-HResult: "), std::string::npos) << *answer;
    }
    EXPECT_EQ(Status(RawExchange(gateway->Port(), ListCall())), 200);
}

TEST_F(GatewayHostileClientsTest, ClientTextCannotStartALogLine)
{
    Start();
    const QString forged = QStringLiteral("X\nhttpsrvr: 200 forged\r\x1b[2J\\");
    const std::string answer = RawExchange(
        gateway->Port(), Post(RemoteWire::EncodeRequest({forged, QStringLiteral("getResQK_ENG"), {}})));
    EXPECT_EQ(Status(answer), 404);
    ASSERT_EQ(gateway->Stop(), 0);
    QFile log(LogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    bool found = false;
    for (const QByteArray& line : lines) {
        EXPECT_FALSE(line.startsWith("httpsrvr: 200")) << line.toStdString();
        EXPECT_FALSE(line.contains('\r') || line.contains('\x1b')) << line.toStdString();
        found = found || line.contains("X\\x0ahttpsrvr: 200 forged\\x0d\\x1b[2J\\\\");
    }
    EXPECT_TRUE(found);
}

TEST_F(GatewayHostileClientsTest, KeptAliveConnectionsServeSeveralAndPipelinedCalls)
{
    Start();
    const int fd = ConnectLoopback(gateway->Port());
    ASSERT_GE(fd, 0);
    const std::string two = ListCall() + ListCall();
    ASSERT_EQ(send(fd, two.data(), two.size(), MSG_NOSIGNAL), static_cast<ssize_t>(two.size()));
    TResponseReader responses(fd);
    EXPECT_EQ(Status(responses.Next()), 200);
    EXPECT_EQ(Status(responses.Next()), 200);
    const std::string expect = Post(ListBody(), "Expect: 100-continue\r\n");
    const std::size_t bodyStart = expect.find("\r\n\r\n") + 4;
    send(fd, expect.data(), bodyStart, MSG_NOSIGNAL);
    EXPECT_EQ(responses.Next(), "HTTP/1.1 100 Continue\r\n\r\n");
    send(fd, expect.data() + bodyStart, expect.size() - bodyStart, MSG_NOSIGNAL);
    EXPECT_EQ(Status(responses.Next()), 200);
    close(fd);
}

TEST_F(GatewayHostileClientsTest, TricklingBodiesHoldNoWorker)
{
    Start({QStringLiteral("--workers"), QStringLiteral("4")});
    // Forty bodies that come one byte at a time: more than there are workers.
    OpenConnections(40, "POST " + ScriptPath + " HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\nx");
    std::thread trickle([this] {
        for (int round = 0; round < 3; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            for (const int fd : open)
                send(fd, "x", 1, MSG_NOSIGNAL);
        }
    });
    for (int call = 0; call < 3; ++call) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Status(RawExchange(gateway->Port(), ListCall())), 200);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
    trickle.join();
}

TEST_F(GatewayHostileClientsTest, ABodyBeyondItsDeadlineIsAnswered408)
{
    GatewaySetting(QStringLiteral("BodyTimeoutMs"), 500);
    Start();
    const int fd = ConnectLoopback(gateway->Port());
    ASSERT_GE(fd, 0);
    const std::string head = "POST " + ScriptPath + " HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n";
    send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    // One byte now and then keeps every single wait short; the whole body still takes too long.
    const auto start = std::chrono::steady_clock::now();
    std::string answer;
    std::thread trickle([fd] {
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            if (send(fd, "x", 1, MSG_NOSIGNAL) < 0)
                return;
        }
    });
    answer = ReceiveResponse(fd);
    trickle.join();
    close(fd);
    EXPECT_EQ(Status(answer), 408) << answer;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST_F(GatewayHostileClientsTest, ALargeBodyComesInBeyondTheBodyTimeWhileItKeepsTheLeastRate)
{
    GatewaySetting(QStringLiteral("BodyTimeoutMs"), 400);
    GatewaySetting(QStringLiteral("MinBodyBytesPerSecond"), 16 * 1024);
    Start();
    // 48 KiB at some 40 KiB/s: twice the body time, yet well above the least rate.
    const QByteArray call = RemoteWire::EncodeRequest(
        {LangServerClass, QStringLiteral("getResQK_ENG"), {QByteArray(48 * 1024, 'x')}});
    for (const bool chunked : {false, true}) {
        const int fd = ConnectLoopback(gateway->Port());
        ASSERT_GE(fd, 0);
        const std::string head = "POST " + ScriptPath + " HTTP/1.1\r\nHost: x\r\n"
                                 + (chunked ? std::string("Transfer-Encoding: chunked")
                                            : "Content-Length: " + std::to_string(call.size()))
                                 + "\r\n\r\n";
        send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        const auto start = std::chrono::steady_clock::now();
        for (qsizetype sent = 0; sent < call.size(); sent += 4096) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const QByteArray piece = call.mid(sent, 4096);
            const std::string bytes = chunked ? QByteArray::number(piece.size(), 16).toStdString() + "\r\n"
                                                    + piece.toStdString() + "\r\n"
                                              : piece.toStdString();
            ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
        }
        if (chunked)
            send(fd, "0\r\n\r\n", 5, MSG_NOSIGNAL);
        const std::string answer = ReceiveResponse(fd);
        close(fd);
        EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(800));
        // The whole body was read: the call is answered (its surplus argument refused), not timed out.
        EXPECT_NE(Status(answer), 408) << (chunked ? "chunked: " : "by length: ") << answer;
        EXPECT_GT(Status(answer), 0) << answer;
    }
}

TEST_F(GatewayHostileClientsTest, SixHundredIdleConnectionsDoNotFailANormalCall)
{
    Start();
    // Beyond the bound of one address the longest waiting give way to new ones, the calls too.
    OpenConnections(600);
    ASSERT_TRUE(WaitForCounts([](const TCounts& counts) { return counts.at("waiting") == 256; }));
    for (int call = 0; call < 3; ++call)
        EXPECT_EQ(Status(RawExchange(gateway->Port(), ListCall())), 200);
}

TEST_F(GatewayHostileClientsTest, HeadsOverSixteenKibibytesAreAnswered431)
{
    Start();
    for (const std::size_t size : {17u * 1024, 19u * 1024}) {
        SCOPED_TRACE(size);
        const std::string head = "POST " + ScriptPath + " HTTP/1.1\r\nHost: x\r\nX-Filler: "
                                 + std::string(size, 'a') + "\r\nContent-Length: 0\r\n\r\n";
        EXPECT_EQ(Status(RawExchange(gateway->Port(), head)), 431);
    }
    // A head just below the bound is served.
    EXPECT_EQ(
        Status(RawExchange(gateway->Port(),
                           Post(ListBody(), "X-Filler: " + std::string(16u * 1024 - 300, 'a') + "\r\n"))),
        200);
}

TEST_F(GatewayHostileClientsTest, ErrorBodiesEscapeClientText)
{
    Start();
    const QString forged = QStringLiteral("X\r\n<b>\x1b");
    const std::string answer = RawExchange(
        gateway->Port(), Post(RemoteWire::EncodeRequest({forged, QStringLiteral("getResQK_ENG"), {}})));
    EXPECT_EQ(Status(answer), 404);
    const std::string body = answer.substr(answer.find("\r\n\r\n") + 4);
    EXPECT_EQ(body.find('\x1b'), std::string::npos) << body;
    EXPECT_EQ(body.find('\n'), std::string::npos) << body;
    EXPECT_NE(body.find("X\\x0d\\x0a<b>\\x1b"), std::string::npos) << body;
}

TEST_F(GatewayHostileClientsTest, SlowAndTricklingBodiesOfEveryFramingFailNoNormalCall)
{
    // The default request limit: the fast chunked bodies stay within it while the test runs.
    ASSERT_EQ(registry.RegisterLangServer(), S_OK);
    gateway = std::make_unique<TGatewayProcess>(QStringList{QStringLiteral("--workers"), QStringLiteral("4")},
                                                LogFile());
    ASSERT_TRUE(gateway->Running());
    const std::string chunked =
        "POST " + ScriptPath + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    // 4 KiB every 50 ms, some 80 KiB/s: just above the least rate.
    const std::string chunk = "1000\r\n" + std::string(0x1000, 'x') + "\r\n";
    const TAttack attack(
        gateway->Port(),
        {{40, chunked, chunk, std::chrono::milliseconds(50)},
         {200, chunked, "1\r\nx\r\n", std::chrono::seconds(1)},
         {40,
          "POST " + ScriptPath
              + " HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 1000\r\n\r\n",
          "x", std::chrono::seconds(1)}});
    TWebConnection connection;
    connection.SetURL(gateway->Url());
    connection.SetServerGUID(LangServerClass);
    connection.SetTimeouts(5, 10);
    int failed = 0;
    int calls = 0;
    for (; calls < 16; ++calls) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        try {
            if (!connection.Connected())
                connection.Open();
            if (DispatchInvoke(connection.GetServer().Get(), QStringLiteral("getResQK_ENG"))
                    .toStringList()
                    .size()
                != InProcessEnglishPackageSize())
                ++failed;
        } catch (const Exception& e) {
            ++failed;
            ADD_FAILURE() << "call " << calls << ": " << e.what();
        }
    }
    EXPECT_EQ(failed, 0) << "of " << calls;
}

TEST_F(GatewayHostileClientsTest, AtTheBoundOfTheHeldBodiesTheBodyWaitingLongestGivesWay)
{
    GatewaySetting(QStringLiteral("MaxHeldRequestBytes"), 100 * 1024);
    Start({QStringLiteral("--max-request-bytes"), QStringLiteral("65536")});
    // Two clients' bodies hold what has come of them, 80 000 bytes; each client may hold half the
    // bound. The second comes once the gateway holds the first, so the first has waited longest.
    const std::string head = "POST " + ScriptPath + " HTTP/1.1\r\nHost: x\r\nContent-Length: 40960\r\n\r\n";
    long long expected = 0;
    for (const char* client : {"127.0.0.2", "127.0.0.3"}) {
        const int fd = ConnectLoopback(gateway->Port(), 20, client);
        ASSERT_GE(fd, 0);
        const std::string sent = head + std::string(40000, 'x');
        send(fd, sent.data(), sent.size(), MSG_NOSIGNAL);
        open.push_back(fd);
        expected += 40000;
        ASSERT_TRUE(WaitForCounts([&](const TCounts& counts) { return counts.at("held") == expected; }));
    }
    // A third client's body passes the bound of all: the first body gives way with a 503, and the
    // third is held.
    const int third = ConnectLoopback(gateway->Port(), 20, "127.0.0.4");
    ASSERT_GE(third, 0);
    const std::string thirdSent = head + std::string(30000, 'x');
    send(third, thirdSent.data(), thirdSent.size(), MSG_NOSIGNAL);
    open.push_back(third);
    const std::string first = ReceiveResponse(open[0]);
    EXPECT_EQ(Status(first), 503) << first;
    EXPECT_NE(first.find("Retry-After: "), std::string::npos) << first;
    ASSERT_TRUE(WaitForCounts([](const TCounts& counts) { return counts.at("held") == 40000 + 30000; }));
    // A chunked body of the same client passes its half of the bound: of the bodies sharing that
    // half, the one waiting longest gives way; the body of the other client stays.
    const int fourth = ConnectLoopback(gateway->Port(), 20, "127.0.0.4");
    ASSERT_GE(fourth, 0);
    const std::string chunked = "POST " + ScriptPath
                                + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n8000\r\n"
                                + std::string(0x8000, 'x') + "\r\n";
    send(fourth, chunked.data(), chunked.size(), MSG_NOSIGNAL);
    open.push_back(fourth);
    const std::string refused = ReceiveResponse(third);
    EXPECT_EQ(Status(refused), 503) << refused;
    ASSERT_TRUE(WaitForCounts([](const TCounts& counts) { return counts.at("held") == 40000 + 0x8000; }));
    // A call of normal size still fits beside them.
    EXPECT_EQ(Status(RawExchange(gateway->Port(), ListCall())), 200);
    // Once the held bodies end, larger requests are taken again.
    CloseConnections();
    const QByteArray big = RemoteWire::EncodeRequest(
        {LangServerClass, QStringLiteral("getResQK_ENG"), {QByteArray(30 * 1024, 'x')}});
    // Each body is given back when its call ends: one after another they all fit.
    for (int i = 0; i < 5; ++i) {
        std::string answer;
        for (int attempt = 0; attempt < 50 && Status(answer) != 400; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            answer = RawExchange(gateway->Port(), Post(big));
        }
        EXPECT_EQ(Status(answer), 400) << i << answer;
    }
}

TEST_F(GatewayHostileClientsTest, TwoSlowUploadsOfTheLargestSizeLockNoCallOut)
{
    // The default limits: each upload states 64 MiB and sends 80 KiB/s, as slowly as the least rate
    // allows; calls of normal size go on beside them.
    ASSERT_EQ(registry.RegisterLangServer(), S_OK);
    gateway = std::make_unique<TGatewayProcess>(QStringList{}, LogFile());
    ASSERT_TRUE(gateway->Running());
    const TAttack uploads(gateway->Port(), {{2,
                                             "POST " + ScriptPath + " HTTP/1.1\r\nHost: x\r\nContent-Length: "
                                                 + std::to_string(64u << 20) + "\r\n\r\n",
                                             std::string(4096, 'x'), std::chrono::milliseconds(50)}});
    EXPECT_EQ(FailedNormalCalls(12), 0);
    EXPECT_EQ(uploads.Reconnects(), 0) << "the uploads kept their connections";
}

TEST_F(GatewayHostileClientsTest, SixHundredReconnectingSlowHeadsFailNoNormalCall)
{
    // A head must come within a second: the slow ones are cut often and come again.
    GatewaySetting(QStringLiteral("HeadTimeoutMs"), 1000);
    Start();
    const TAttack heads(gateway->Port(), {{600, "POST " + ScriptPath + " HTTP/1.1\r\n", "X-Slow: 1\r\n",
                                           std::chrono::milliseconds(400)}});
    EXPECT_EQ(FailedNormalCalls(12), 0);
    EXPECT_GE(heads.Reconnects(), 600) << "the slow heads were cut and came again";
}

TEST_F(GatewayHostileClientsTest, SixHundredReconnectingSlowHeadsOpeningWithEmptyLinesFailNoNormalCall)
{
    // Empty lines before the request line end no head: these wait in front as any slow head, and take
    // no place of the calls served at once.
    GatewaySetting(QStringLiteral("HeadTimeoutMs"), 1000);
    Start();
    const std::string line = "POST " + ScriptPath + " HTTP/1.1\r\n";
    const TAttack heads(gateway->Port(),
                        {{300, "\r\n\r\n" + line, "X-Slow: 1\r\n", std::chrono::milliseconds(400)},
                         {300, "\n\n" + line, "X-Slow: 1\r\n", std::chrono::milliseconds(400)}});
    EXPECT_EQ(FailedNormalCalls(10), 0);
    EXPECT_GE(heads.Reconnects(), 600) << "the slow heads were cut and came again";
}

TEST_F(GatewayHostileClientsTest, SixHundredReconnectingSlowBodiesFromOneAddressFailNoCallFromAnother)
{
    // Each body keeps above the least rate, and a body the gateway cuts comes again at once. Those of
    // 127.0.0.1 take at most half the connections served at once; calls from 127.0.0.2 find the rest.
    GatewaySetting(QStringLiteral("MinBodyBytesPerSecond"), 64);
    Start();
    const TAttack bodies(
        gateway->Port(),
        {{600, "POST " + ScriptPath + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
          "40\r\n" + std::string(0x40, 'x') + "\r\n", std::chrono::milliseconds(400)}});
    EXPECT_EQ(FailedNormalCalls(10, "127.0.0.2"), 0);
    EXPECT_GE(bodies.Reconnects(), 600 - 512 / 2) << "the bodies beyond the address's share were cut";
}

TEST_F(GatewayHostileClientsTest, CallsFromOneAddressGoOnBesideItsUploadsOfNearlyHalfTheHeldBytes)
{
    // The default limits: 128 MiB held at once, the uploads of one address at most half of it. Two
    // uploads from the calls' own address come nearly whole at once and then a byte every 2 s.
    ASSERT_EQ(registry.RegisterLangServer(), S_OK);
    gateway = std::make_unique<TGatewayProcess>(QStringList{}, LogFile());
    ASSERT_TRUE(gateway->Running());
    constexpr std::size_t Stated = (32u << 20) - 1024;
    const std::string upload = "POST " + ScriptPath + " HTTP/1.1\r\nHost: x\r\nContent-Length: "
                               + std::to_string(Stated) + "\r\n\r\n" + std::string(Stated - 64, 'x');
    for (int i = 0; i < 2; ++i) {
        const int fd = ConnectLoopback(gateway->Port());
        ASSERT_GE(fd, 0);
        open.push_back(fd);
        ASSERT_EQ(send(fd, upload.data(), upload.size(), MSG_NOSIGNAL), static_cast<ssize_t>(upload.size()));
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        while (!done) {
            for (int step = 0; step < 20 && !done; ++step)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (const int fd : open)
                send(fd, "x", 1, MSG_NOSIGNAL);
        }
    });
    // A calculation's request of 0.55 MB, answered as the call that only creates the server object.
    const std::string call =
        Post(RemoteWire::EncodeRequest({LangServerClass, QString(), {QByteArray(550 * 1000, 'x')}}));
    int failed = 0;
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::string answer = RawExchange(gateway->Port(), call);
        if (Status(answer) != 200) {
            ++failed;
            ADD_FAILURE() << "call " << i << ": " << answer.substr(0, answer.find("\r\n\r\n"));
        }
    }
    done = true;
    trickle.join();
    EXPECT_EQ(failed, 0);
    for (const int fd : open) {
        pollfd answered{fd, POLLIN, 0};
        EXPECT_EQ(poll(&answered, 1, 0), 0) << "an upload was answered: it held nothing";
    }
}

TEST_F(GatewayHostileClientsTest, SlowHeadsAreAnswered408AndIdleConnectionsClosed)
{
    GatewaySetting(QStringLiteral("HeadTimeoutMs"), 500);
    GatewaySetting(QStringLiteral("KeepAliveIdleMs"), 300);
    Start();
    // A header line now and then keeps every single wait short; the whole head still takes too long.
    const int slow = ConnectLoopback(gateway->Port());
    ASSERT_GE(slow, 0);
    const std::string line = "POST " + ScriptPath + " HTTP/1.1\r\n";
    send(slow, line.data(), line.size(), MSG_NOSIGNAL);
    const auto start = std::chrono::steady_clock::now();
    std::thread trickle([slow] {
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            if (send(slow, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL) < 0)
                return;
        }
    });
    const std::string answer = ReceiveResponse(slow);
    trickle.join();
    close(slow);
    EXPECT_EQ(Status(answer), 408) << answer;
    EXPECT_NE(answer.find("took too long"), std::string::npos) << answer;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

    // A kept-alive connection that stays idle after its answer is closed.
    const int idle = ConnectLoopback(gateway->Port());
    ASSERT_GE(idle, 0);
    const std::string call = ListCall();
    send(idle, call.data(), call.size(), MSG_NOSIGNAL);
    TResponseReader reader(idle);
    EXPECT_EQ(Status(reader.Next()), 200);
    const auto answered = std::chrono::steady_clock::now();
    EXPECT_EQ(reader.Next(), "") << "the gateway closes the connection";
    EXPECT_LT(std::chrono::steady_clock::now() - answered, std::chrono::seconds(3));
    close(idle);
}

namespace {
// The attacking connections in all of one run; a longer run locally:
// TALBRIX_ATTACK_CONNECTIONS=10000 tests_gateway --gtest_filter='*ManyAddresses*'
int AttackConnections()
{
    bool ok = false;
    const int set = qEnvironmentVariableIntValue("TALBRIX_ATTACK_CONNECTIONS", &ok);
    return ok && set > 0 ? set : 1200;
}

} // namespace

class GatewayAttackFromManyAddressesTest : public GatewayHostileClientsTest,
                                           public ::testing::WithParamInterface<int>
{};

TEST_P(GatewayAttackFromManyAddressesTest, FailsNoCallFromAnotherAddress)
{
    rlimit files{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    files.rlim_cur = files.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
    const int connections = AttackConnections();
    ASSERT_GE(files.rlim_cur, static_cast<rlim_t>(connections + 200))
        << "the test cannot open its connections";
    // Bounds scaled to the run: the addresses together may hold more than the gateway takes in all,
    // so at the bound of all too the connection waiting longest gives way.
    const int addresses = GetParam();
    const int bound = std::max(64, connections / 2);
    GatewaySetting(QStringLiteral("MinBodyBytesPerSecond"), 64);
    GatewaySetting(QStringLiteral("HeadTimeoutMs"), 2000);
    Start({QStringLiteral("--max-connections"), QString::number(bound),
           QStringLiteral("--max-connections-per-address"),
           QString::number(std::max(8, 2 * bound / addresses))});
    std::vector<TAttack::TKind> kinds;
    for (int a = 0; a < addresses; ++a)
        for (TAttack::TKind& kind :
             HostileFrom("127.0.1." + std::to_string(a + 1), connections / addresses, ListCall()))
            kinds.push_back(std::move(kind));
    const TAttack attack(gateway->Port(), std::move(kinds));
    // The attack holds connections before the calls begin.
    ASSERT_TRUE(WaitForCounts([&](const TCounts& counts) { return counts.at("waiting") >= bound / 2; }));
    auto slowest = std::chrono::steady_clock::duration::zero();
    int failed = 0;
    for (int call = 0; call < 20; ++call) {
        const auto start = std::chrono::steady_clock::now();
        const std::string answer = RawExchange(gateway->Port(), ListCall(), false, "127.0.0.200");
        slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
        if (Status(answer) != 200) {
            ++failed;
            ADD_FAILURE() << "call " << call << ": " << answer.substr(0, answer.find("\r\n\r\n"));
        }
    }
    EXPECT_EQ(failed, 0);
    const TCounts counts = Counts();
    std::printf(
        "%d addresses, %d attacking connections: slowest call %lld ms, %lld refused, %d reconnects\n",
        addresses, connections,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()),
        counts.at("refused"), attack.Reconnects());
    EXPECT_GT(counts.at("refused"), 0) << "the attack reached a bound";
}

INSTANTIATE_TEST_SUITE_P(Addresses, GatewayAttackFromManyAddressesTest, ::testing::Values(2, 4, 8, 16));

TEST_F(GatewayHostileClientsTest, AStopSendsTheAnswerUnderWayWholeAndEndsWith0)
{
    Start();
    // A client that takes its answer slowly: the call is still under way when the stop comes.
    const int slow = ConnectLoopback(gateway->Port(), 20, nullptr, 2048);
    ASSERT_GE(slow, 0);
    const std::string call = ListCall();
    ASSERT_EQ(send(slow, call.data(), call.size(), MSG_NOSIGNAL), static_cast<ssize_t>(call.size()));
    ASSERT_TRUE(WaitForCounts([](const TCounts& counts) { return counts.at("calls") == 1; }));
    ASSERT_EQ(kill(static_cast<pid_t>(gateway->ProcessId()), SIGTERM), 0);
    const std::string answer = ReceiveResponse(slow);
    close(slow);
    ASSERT_EQ(Status(answer), 200) << answer.substr(0, answer.find("\r\n\r\n"));
    const QByteArray body = QByteArray::fromStdString(answer.substr(answer.find("\r\n\r\n") + 4));
    EXPECT_EQ(RemoteWire::DecodeResponse(body).toStringList().size(), InProcessEnglishPackageSize());
    EXPECT_EQ(gateway->Stop(), 0);
}

TEST_F(GatewayHostileClientsTest, TheLogNamesWhatTheGatewayUsesAndCountsRefusals)
{
    Start();
    const std::string twoLengths =
        "POST " + ScriptPath + " HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\nx";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Status(RawExchange(gateway->Port(), twoLengths, true)), 400);
    ASSERT_EQ(gateway->Stop(), 0);
    QFile log(LogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray lines = log.readAll();
    EXPECT_TRUE(lines.contains("httpsrvr: article database: SQLite file ")) << lines.toStdString();
    EXPECT_TRUE(lines.contains("httpsrvr: serves {0C859112-A1A7-4337-BA1E-C96B3D26E860} from "))
        << lines.toStdString();
    // The refusals as one count, not a line each.
    EXPECT_TRUE(lines.contains("httpsrvr: refused in the last 10 s: 3 x 400\n")) << lines.toStdString();
    EXPECT_EQ(lines.count("refused"), 1) << lines.toStdString();
}

TEST_F(GatewayHostileClientsTest, FailedCallsAreLoggedAsCountsNotALineEach)
{
    Start();
    const int fd = ConnectLoopback(gateway->Port());
    ASSERT_GE(fd, 0);
    TResponseReader reader(fd);
    // The same failure again and again, then ever new ones (a client's text in each).
    const auto call = [&](const QString& serverClass) {
        const std::string request = Post(RemoteWire::EncodeRequest({serverClass, QStringLiteral("x"), {}}));
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        return Status(reader.Next());
    };
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(call(QStringLiteral("Nothing.Here")), 404);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(call(QStringLiteral("Guess.%1").arg(i)), 404);
    close(fd);
    ASSERT_EQ(gateway->Stop(), 0);
    QFile log(LogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    int messages = 0;
    long long counted = 0;
    for (const QByteArray& line : log.readAll().split('\n')) {
        messages += line.startsWith("httpsrvr: 404 ");
        // The calls may fall into two intervals.
        static const QByteArray prefix = "httpsrvr: failed calls in the last 10 s: ";
        if (line.startsWith(prefix) && line.endsWith(" x 404"))
            counted += line.mid(prefix.size()).split(' ').front().toLongLong();
    }
    EXPECT_EQ(counted, 100);
    EXPECT_GE(messages, 2);
    EXPECT_LE(messages, 32) << "at most 16 messages an interval";
}
