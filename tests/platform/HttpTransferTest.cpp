// The HTTP transfer of the web connection and the map query (libcurl) against a small scripted
// server on loopback: kept connections, answers in pieces, limits and the two kinds of failure.
#include "HttpTransfer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {
// A loopback server that serves one connection at a time and answers each request with what the
// test's handler gives: raw bytes, sent in pieces, after which it keeps or closes the connection.
class TScriptedServer
{
public:
    // Close takes effect after the last piece. With no pieces and Close false the request stays
    // unanswered on an open connection, which is how a silent server is played.
    struct TReply
    {
        std::vector<std::string> Pieces;
        bool Close = false;
    };
    using THandler = std::function<TReply(const std::string& request)>;

    // Binds to port 0, so the kernel picks a free port, which getsockname then reads back. If a
    // step fails, FPort stays 0. The socket listens before the constructor returns, so a client
    // may connect at once and wait in the backlog.
    explicit TScriptedServer(THandler handler)
        : FHandler(std::move(handler))
    {
        FListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (bind(FListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(FListen, 8) == 0
            && getsockname(FListen, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
            FPort = ntohs(addr.sin_port);
        // Started last, when every member is built and FPort has its final value, so the thread
        // and the test can both read the port without a lock.
        FThread = std::thread([this] { Run(); });
    }
    ~TScriptedServer()
    {
        // The thread has to end before the listening socket is closed, or Run would poll a
        // descriptor that is gone. The join takes about one poll interval, plus the rest of a
        // reply being sent.
        FStop = true;
        FThread.join();
        close(FListen);
    }
    TScriptedServer(const TScriptedServer&) = delete;
    TScriptedServer& operator=(const TScriptedServer&) = delete;

    int Port() const { return FPort; }
    int Accepted() const { return FAccepted; }
    int Closed() const { return FClosed; }
    // Returns a copy made under the lock, as the server thread may be appending at the same
    // moment.
    std::vector<std::string> Requests()
    {
        const std::lock_guard lock(FMutex);
        return FRequests;
    }

private:
    // Waits up to 50 ms for fd to become readable, so that the loop sees a stop soon.
    static bool Readable(int fd)
    {
        pollfd p{fd, POLLIN, 0};
        // A timeout (0) and an error (-1) both count as not readable, and the callers loop round
        // to look at FStop. A hang-up counts as readable, so that recv gets to report it.
        return poll(&p, 1, 50) > 0;
    }

    void Run()
    {
        while (!FStop) {
            if (!Readable(FListen))
                continue;
            const int fd = accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            ++FAccepted;
            // Returns only when this connection is over. Until then a further client stays in the
            // backlog, so a test must let one connection go before it can be answered on another.
            Serve(fd);
            close(fd);
            // Counted after close, so a test that sees the number knows the connection is already
            // shut on this side.
            ++FClosed;
        }
    }

    // Serves the requests of one connection until the peer or the handler ends it.
    void Serve(int fd)
    {
        std::string in;
        while (!FStop) {
            const std::size_t end = in.find("\r\n\r\n");
            const std::size_t length = in.find("Content-Length: ");
            // A missing Content-Length gives npos, which is larger than any end, so such a request
            // is never taken as complete. The same text inside a body lies behind end and is not
            // used either.
            if (end != std::string::npos && length < end) {
                // 4 skips the blank line and 16 is the length of "Content-Length: "; stoul stops
                // at the line end. With end at 100 and a stated length of 15 the request is 119
                // bytes long.
                const std::size_t total = end + 4 + std::stoul(in.substr(length + 16));
                if (in.size() >= total) {
                    const std::string request = in.substr(0, total);
                    // Bytes beyond this request stay in the buffer as the start of the next one.
                    in.erase(0, total);
                    {
                        // The lock covers only the append, not the handler or the pauses below. As
                        // the request is stored before its reply goes out, a test that has its
                        // answer finds the request in Requests().
                        const std::lock_guard lock(FMutex);
                        FRequests.push_back(request);
                    }
                    const TReply reply = FHandler(request);
                    for (const std::string& piece : reply.Pieces) {
                        // MSG_NOSIGNAL matters when the client has already hung up, as after an
                        // answer over its limit: SIGPIPE would end the whole test process.
                        send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
                        // The pause gives each piece a chance to reach the client as a read of its
                        // own.
                        std::this_thread::sleep_for(1ms);
                    }
                    if (reply.Close)
                        return;
                    // Looks at the buffer again before waiting, since a complete further request
                    // may already be in it.
                    continue;
                }
            }
            if (!Readable(fd))
                continue;
            char buffer[65536];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            in.append(buffer, static_cast<std::size_t>(n));
        }
    }

    THandler FHandler;
    int FListen = -1;
    int FPort = 0;
    std::atomic<bool> FStop{false};
    std::atomic<int> FAccepted{0};
    std::atomic<int> FClosed{0};
    std::mutex FMutex;
    std::vector<std::string> FRequests;
    std::thread FThread;
};

// Extra headers go directly before the blank line, so each must bring its own line end.
std::string Ok(const std::string& body, const std::string& headers = {})
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + headers + "\r\n"
           + body;
}

// Waits, for at most ten seconds, until the server has closed n connections.
bool WaitClosed(const TScriptedServer& server, int n)
{
    for (int i = 0; i < 1000 && server.Closed() < n; ++i)
        std::this_thread::sleep_for(10ms);
    return server.Closed() >= n;
}

std::string Url(const TScriptedServer& server, const char* path = "/Scripts/httpsrvr.dll")
{
    return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
}
} // namespace

TEST(HttpTransfer, SendsOneRequestAndKeepsTheConnectionForTheNext)
{
    TScriptedServer server([](const std::string& request) {
        const std::string body = request.substr(request.find("\r\n\r\n") + 4);
        return TScriptedServer::TReply{{Ok("got " + body, "X-Talbrix-HResult: 0x80004005\r\n")}};
    });
    THttpTransfer transfer(5s, 5s);
    transfer.SetHeaders({"User-Agent: DataSnap", "Content-Type: application/x-talbrix-call"});
    transfer.SetAnswerHeaders({"X-Talbrix-HResult", "X-Missing"});
    // The length is given because the leading zero byte would end a C string: 1 + 6 + 4 + 4 = 15.
    // The blank line inside the body shows that the body is framed by its length and not by its
    // content.
    const QByteArray body("\0binary\r\n\r\nbody", 15);
    for (int i = 0; i < 3; ++i) {
        const THttpAnswer answer = transfer.Post(Url(server), body);
        EXPECT_EQ(answer.Status, 200);
        EXPECT_EQ(answer.Body, "got " + body);
        // Answer headers come back in the order they were asked for, with an empty string for one
        // the server did not send.
        EXPECT_EQ(answer.Headers, (std::vector<std::string>{"0x80004005", ""}));
    }
    EXPECT_EQ(server.Accepted(), 1);
    const std::string request = server.Requests().at(0);
    const std::string head = request.substr(0, request.find("\r\n\r\n") + 4);
    // rfind from position 0 can match only at the start, so this tests what the head begins with.
    EXPECT_EQ(head.rfind("POST /Scripts/httpsrvr.dll HTTP/1.1\r\n", 0), 0u) << head;
    for (const char* line : {"User-Agent: DataSnap\r\n", "Content-Type: application/x-talbrix-call\r\n",
                             "Content-Length: 15\r\n"})
        EXPECT_NE(head.find(line), std::string::npos) << head;
}

TEST(HttpTransfer, SendsALargeBodyWithoutWaitingForAGoAhead)
{
    // The server never answers "100 Continue": the body must come with its head.
    TScriptedServer server([](const std::string& request) {
        return TScriptedServer::TReply{{Ok(std::to_string(request.size() - request.find("\r\n\r\n") - 4))}};
    });
    // libcurl adds an Expect header to large posts by itself, so it must be held back with and
    // without headers set by the caller.
    for (const bool ownHeaders : {false, true}) {
        THttpTransfer transfer(5s, 5s);
        if (ownHeaders)
            transfer.SetHeaders({"User-Agent: DataSnap"});
        const QByteArray body(3 * 1024 * 1024, 'x');
        EXPECT_EQ(transfer.Post(Url(server), body).Body, QByteArray::number(body.size()));
        const std::string request = server.Requests().back();
        const std::string head = request.substr(0, request.find("\r\n\r\n") + 4);
        EXPECT_EQ(head.find("Expect"), std::string::npos) << head;
    }
}

TEST(HttpTransfer, ConnectsAnewAfterTheServerClosed)
{
    // Closed after answering with "Connection: close", and closed while idle after a kept answer.
    int calls = 0;
    // The first reply announces the close but leaves it to the client. The second one promises
    // nothing and the server closes. calls is declared before the server and so outlives its
    // thread.
    TScriptedServer server([&calls](const std::string&) {
        ++calls;
        if (calls == 1)
            return TScriptedServer::TReply{{Ok("one", "Connection: close\r\n")}};
        return TScriptedServer::TReply{{Ok("idle")}, true};
    });
    THttpTransfer transfer(5s, 5s);
    EXPECT_EQ(transfer.Post(Url(server), "a").Body, "one");
    EXPECT_EQ(transfer.Post(Url(server), "b").Body, "idle");
    // Without this wait the third post could go out before the server has closed, and the test
    // would not be sure to meet a dead idle connection.
    ASSERT_TRUE(WaitClosed(server, 2));
    EXPECT_EQ(transfer.Post(Url(server), "c").Body, "idle");
    EXPECT_EQ(server.Accepted(), 3);
}

TEST(HttpTransfer, ReadsAnAnswerThatComesInPieces)
{
    TScriptedServer server([](const std::string&) {
        // The cuts fall inside a header name, a line end, a size line and the chunk data. The
        // chunks are 3 bytes "abc" and 2 bytes "de", the second with an extension to be skipped,
        // then the closing 0.
        return TScriptedServer::TReply{{"HTTP/1.1 200 OK\r\nTransfer-", "Encoding: chunked\r\n", "\r\n3\r",
                                        "\nabc\r\n", "2;x=1\r\nde", "\r\n0\r\n", "\r\n"}};
    });
    THttpTransfer transfer(5s, 5s);
    EXPECT_EQ(transfer.Post(Url(server), "x").Body, "abcde");
    EXPECT_EQ(transfer.Post(Url(server), "y").Body, "abcde");
    // One connection for both posts shows that the first answer was read to its very end; leftover
    // bytes would have spoilt the second.
    EXPECT_EQ(server.Accepted(), 1);
}

TEST(HttpTransfer, FailuresAreOfTheirKindAndTheNextCallGoesOn)
{
    struct TCase
    {
        const char* What;
        TScriptedServer::TReply Reply;
        EHttpTransferError::TKind Kind;
    };
    // The size is hexadecimal, so a chunk holds 16 bytes. Three of them make 48 and pass the limit
    // of 50, the fourth makes 64. No closing chunk follows, so the refusal has to come from the
    // limit.
    const std::string chunk = "10\r\n" + std::string(16, 'x') + "\r\n";
    const std::vector<TCase> cases = {
        {"closed in the middle",
         {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"}, true},
         EHttpTransferError::htUnreachable},
        {"closed without answering", {{}, true}, EHttpTransferError::htUnreachable},
        {"no answer at all", {{}}, EHttpTransferError::htUnreachable},
        {"no status line", {{"garbage\r\n\r\n"}, true}, EHttpTransferError::htBadAnswer},
        {"malformed status",
         {{"HTTP/1.1 2x0 OK\r\nContent-Length: 3\r\n\r\nabc"}, true},
         EHttpTransferError::htBadAnswer},
        {"stated length over the limit",
         {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n"}},
         EHttpTransferError::htBadAnswer},
        {"chunked over the limit",
         {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk + chunk + chunk + chunk}},
         EHttpTransferError::htBadAnswer},
    };
    std::size_t call = 0;
    TScriptedServer server([&](const std::string&) {
        // Counts requests, not posts: a request sent twice by the transfer would use up the reply
        // of the next case.
        const std::size_t at = call++;
        return at < cases.size() ? cases[at].Reply : TScriptedServer::TReply{{Ok("fine")}};
    });
    // The case without any answer ends only through a time limit given here, and the server is
    // free for the next case once the client has dropped that connection.
    THttpTransfer transfer(5s, 1s);
    transfer.SetMaxBodyBytes(50);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            transfer.Post(Url(server), "x");
            ADD_FAILURE() << "no failure";
        } catch (const EHttpTransferError& e) {
            EXPECT_EQ(e.Kind(), c.Kind) << e.what();
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
    // The same transfer still works after all the failures above.
    EXPECT_EQ(transfer.Post(Url(server), "x").Body, "fine");

    // A header value with a line break would smuggle a header of its own.
    EXPECT_THROW(transfer.SetHeaders({"User-Agent: a\r\nX-Forged: 1"}), EHttpTransferError);

    // Nobody listens on a port that was just free.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length), 0);
    close(fd);
    try {
        transfer.Post("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/", "x");
        ADD_FAILURE() << "no failure";
    } catch (const EHttpTransferError& e) {
        EXPECT_EQ(e.Kind(), EHttpTransferError::htUnreachable) << e.what();
    }
}
