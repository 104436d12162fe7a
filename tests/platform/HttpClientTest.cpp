// The plain HTTP client: its answer reader on a socket pair, and its connection handling against a
// small scripted server on loopback.
#include "HttpClient.h"
#include "FuzzCorpus.h"
#include "FuzzTargets.h"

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
// Reads the answer bytes as they would come from a server that closes after them.
THttpAnswer ReadFromBytes(const std::string& bytes, bool* keep = nullptr, std::uint64_t maxBody = 1 << 30)
{
    // pair[0] is the client's end, pair[1] the end the scripted bytes are written to.
    int pair[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    // A writer of its own: an answer may be larger than the socket holds.
    std::thread writer([&] {
        for (std::size_t at = 0; at < bytes.size();) {
            // send may take just a part, hence the loop. MSG_NOSIGNAL turns a reader that has
            // already given up into an error return; otherwise SIGPIPE would end the test process.
            const ssize_t n = send(pair[1], bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            at += static_cast<std::size_t>(n);
        }
        // Closes the sending direction only, so the reader sees the end of the stream after the
        // last byte. Bodies without a length and the early-end cases depend on it.
        shutdown(pair[1], SHUT_WR);
    });
    THttpAnswer answer;
    // ReadAnswer throws on a bad answer, and destroying a thread that is still joinable ends the
    // process. A destructor does the joining on both ways out.
    struct TClose
    {
        int* Fds;
        std::thread& Writer;
        ~TClose()
        {
            // The shutdown comes first because the writer may be blocked in send on a full socket,
            // and join would then wait forever. The descriptors are closed after the join, so the
            // writer never uses a number that has been given away.
            shutdown(Fds[0], SHUT_RDWR);
            Writer.join();
            close(Fds[0]);
            close(Fds[1]);
        }
    } closer{pair, writer};
    const bool kept = HttpClient::ReadAnswer(pair[0], 5s, maxBody, answer);
    if (keep)
        *keep = kept;
    return answer;
}

// Gives the kind of failure that reading these bytes causes. If nothing is thrown, the test is
// marked failed at that point, so the value returned then cannot make a comparison pass unnoticed.
EHttpClientError::TKind FailureOf(const std::string& bytes, QString* message = nullptr,
                                  std::uint64_t maxBody = 1 << 30)
{
    try {
        ReadFromBytes(bytes, nullptr, maxBody);
    } catch (const EHttpClientError& e) {
        if (message)
            *message = e.Message();
        return e.Kind();
    }
    ADD_FAILURE() << "read without failure: " << bytes.substr(0, 100);
    return EHttpClientError::hcUnreachable;
}
} // namespace

TEST(HttpClientAnswer, ReadsLengthChunkedAndClosedBodies)
{
    bool keep = false;
    THttpAnswer a =
        ReadFromBytes("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Talbrix-HResult: 0x1\r\n\r\nhello", &keep);
    EXPECT_EQ(a.Status, 200);
    EXPECT_EQ(a.Body, "hello");
    // Header names are found regardless of case, and a name that is absent gives null.
    ASSERT_NE(a.Header("x-talbrix-hresult"), nullptr);
    EXPECT_EQ(*a.Header("x-talbrix-hresult"), "0x1");
    EXPECT_EQ(a.Header("Missing"), nullptr);
    EXPECT_TRUE(keep);

    // Chunks with an extension, upper-case digits and a trailer; bare line feeds are taken too.
    a = ReadFromBytes("HTTP/1.1 500 Internal Server Error\r\nTransfer-Encoding: Chunked\r\n\r\n"
                      "4;name=value\r\nWiki\r\nA\r\npedia in c\r\n5\nhunks\n0\r\nX-Trailer: 1\r\n\r\n",
                      &keep);
    EXPECT_EQ(a.Status, 500);
    // Chunk sizes are hexadecimal: 4 for "Wiki", A for the ten bytes "pedia in c", 5 for "hunks",
    // 19 bytes in all. The trailer after the 0 chunk must be consumed too, or the connection could
    // not be kept.
    EXPECT_EQ(a.Body, "Wikipedia in chunks");
    EXPECT_TRUE(keep);

    // No length: the body ends with the connection, which cannot serve again.
    a = ReadFromBytes("HTTP/1.1 200 OK\r\n\r\nuntil the end", &keep);
    EXPECT_EQ(a.Body, "until the end");
    EXPECT_FALSE(keep);

    // Interim answers are skipped; HTTP/1.0 closes unless asked to keep alive.
    a = ReadFromBytes("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", &keep);
    EXPECT_EQ(a.Body, "ok");
    EXPECT_FALSE(keep);
    a = ReadFromBytes("HTTP/1.0 204 No Content\r\nConnection: Keep-Alive\r\n\r\n", &keep);
    EXPECT_EQ(a.Status, 204);
    // A 204 answer has no body, so it is complete without a length and does not need the
    // connection to end.
    EXPECT_TRUE(keep);
    ReadFromBytes("HTTP/1.1 200 OK\r\nConnection: foo, close\r\nContent-Length: 0\r\n\r\n", &keep);
    // "close" counts as one entry of a comma-separated list, not only as the whole value.
    EXPECT_FALSE(keep);
    // Bytes beyond the answer: nothing asked for them, so the connection is not used again.
    ReadFromBytes("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP/1.1 200 OK\r\n", &keep);
    EXPECT_FALSE(keep);
}

TEST(HttpClientAnswer, ReadsALargeBodyWhole)
{
    // The three extra bytes keep the size off any round block boundary, so the last read is a
    // partial one.
    std::string body(5 * 1024 * 1024 + 3, '\0');
    // The pattern repeats every 251 bytes, which does not divide a power of two, so a block lost,
    // doubled or shifted by a buffer length shows up. It also contains zero bytes and line ends.
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7 % 251);
    THttpAnswer a = ReadFromBytes("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size())
                                  + "\r\n\r\n" + body);
    EXPECT_EQ(a.Body.size(), static_cast<qsizetype>(body.size()));
    // Comparing inside EXPECT_TRUE keeps five megabytes of text out of the output when the bodies
    // differ.
    EXPECT_TRUE(a.Body.toStdString() == body);

    std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Seventeen chunks of 300000 bytes, written as 493e0, and a last one of 142883, written as
    // 22e23.
    for (std::size_t at = 0; at < body.size(); at += 300000) {
        const std::size_t n = std::min<std::size_t>(300000, body.size() - at);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", n);
        chunked += size + body.substr(at, n) + "\r\n";
    }
    a = ReadFromBytes(chunked + "0\r\n\r\n");
    EXPECT_TRUE(a.Body.toStdString() == body);
}

TEST(HttpClientAnswer, RefusesMalformedAnswers)
{
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    // Some cases look harmless and are refused all the same: two Content-Length lines that agree,
    // and a chunk size of 1000000000000000, which is 2^60 and would fit into 64 bits. The length
    // of twenty nines does not fit. In the "abc" case the chunk announces two bytes, so "c" stands
    // where the line end belongs.
    const struct
    {
        std::string Bytes;
        // A piece of the expected message; it shows that the intended check refused the answer and
        // not some other one.
        const char* Says;
    } cases[] = {
        {"HTTP/2 200 OK\r\n\r\n", "status line"},
        {"HTTP/1.1 20 OK\r\n\r\n", "status line"},
        {"HTTP/1.1 099 Low\r\n\r\n", "status line"},
        {"HTTP/1.1 200OK\r\n\r\n", "status line"},
        {"<html>\r\n\r\n", "status line"},
        {ok + "No colon here\r\n\r\n", "header line"},
        {ok + "Bad Name: x\r\n\r\n", "header line"},
        {ok + "X-A: 1\r\n folded\r\n\r\n", "folded"},
        {ok + "X-A: a\x01z\r\n\r\n", "control character"},
        {ok + "Content-Length: 12x\r\n\r\n", "Content-Length"},
        {ok + "Content-Length: -1\r\n\r\n", "Content-Length"},
        {ok + "Content-Length: 99999999999999999999\r\n\r\n", "Content-Length"},
        {ok + "Content-Length: 2\r\nContent-Length: 2\r\n\r\nok", "Content-Length"},
        {ok + "Transfer-Encoding: gzip, chunked\r\n\r\n", "transfer coding"},
        {ok + "Content-Encoding: gzip\r\nContent-Length: 0\r\n\r\n", "content coding"},
        {ok + "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n", "together"},
        {ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", "chunk size"},
        {ok + "Transfer-Encoding: chunked\r\n\r\n\r\n", "chunk size"},
        {ok + "Transfer-Encoding: chunked\r\n\r\n1000000000000000\r\n", "chunk size"},
        {ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n", "longer than its size"},
        {ok + "Transfer-Encoding: chunked\r\n\r\n" + std::string(2000, '1'), "longer than 1024"},
        {ok + "X-Fill: " + std::string(70 * 1024, 'a') + "\r\n\r\n", "head of the answer is larger"},
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 100 Continue\r\n\r\n"
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 100 Continue\r\n\r\n"
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 100 Continue\r\n\r\n",
         "interim"},
    };
    for (const auto& c : cases) {
        QString message;
        EXPECT_EQ(FailureOf(c.Bytes, &message), EHttpClientError::hcBadAnswer) << c.Bytes.substr(0, 80);
        EXPECT_TRUE(message.contains(QLatin1String(c.Says))) << message.toStdString();
    }
    // The loop gives 101 header lines of about 900 bytes together, far below the size limit for
    // the head, so it is their number that is refused.
    std::string manyHeaders = ok;
    for (int i = 0; i <= 100; ++i)
        manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
    EXPECT_EQ(FailureOf(manyHeaders + "\r\n"), EHttpClientError::hcBadAnswer);
}

TEST(HttpClientAnswer, BelievesNoLengthBeyondTheLimit)
{
    QString message;
    // Refused from the head alone: none of the announced bytes exist.
    EXPECT_EQ(FailureOf("HTTP/1.1 200 OK\r\nContent-Length: 1001\r\n\r\n", &message, 1000),
              EHttpClientError::hcBadAnswer);
    EXPECT_TRUE(message.contains(QLatin1String("limit of 1000 bytes"))) << message.toStdString();
    // 1f4 is 500 and 1f5 is 501, together 1001 against a limit of 1000. No data follows the second
    // size, so the answer has to be refused on the size line itself.
    EXPECT_EQ(FailureOf("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1f4\r\n" + std::string(500, 'a')
                            + "\r\n1f5\r\n",
                        nullptr, 1000),
              EHttpClientError::hcBadAnswer);
    // Nothing is announced here, so the limit has to be applied to the bytes as they arrive.
    EXPECT_EQ(FailureOf("HTTP/1.1 200 OK\r\n\r\n" + std::string(2000, 'a'), nullptr, 1000),
              EHttpClientError::hcBadAnswer);
    // A length far beyond memory, and the bytes stop early: a broken connection, not a crash.
    EXPECT_EQ(FailureOf("HTTP/1.1 200 OK\r\nContent-Length: 900000000000000000\r\n\r\nabc", &message,
                        ~std::uint64_t(0)),
              EHttpClientError::hcUnreachable);
    // The highest possible limit lets the announced length pass, so the failure comes from the
    // stream ending after three bytes.
    EXPECT_TRUE(message.contains(QLatin1String("in the middle of the answer"))) << message.toStdString();
}

TEST(HttpClientAnswer, EarlyEndsAreBrokenConnections)
{
    // The last case has a whole chunk but no closing 0 chunk. That is a broken answer, not a short
    // body, although the connection ends in an orderly way.
    const std::string cases[] = {
        "",
        "HTTP/1.1 200 OK\r\nContent-",
        "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n",
    };
    for (const std::string& c : cases) {
        QString message;
        EXPECT_EQ(FailureOf(c, &message), EHttpClientError::hcUnreachable) << c;
        // With no byte received the message says the server did not answer; after the first byte
        // it speaks of the middle of the answer.
        EXPECT_TRUE(message.contains(QLatin1String(c.empty() ? "without answering" : "in the middle")))
            << message.toStdString();
    }
}

namespace {
// A loopback server that serves one connection at a time and answers each request with what the
// test's handler gives: raw bytes, sent in pieces, after which it keeps or closes the connection.
class TScriptedServer
{
public:
    struct TReply
    {
        // Sent one after the other with a short pause. An empty list sends nothing, which the
        // tests use for a server that stays silent.
        std::vector<std::string> Pieces;
        bool Close = false;
    };
    using THandler = std::function<TReply(const std::string& request)>;

    // The handler runs on the server's thread. Whatever it captures by reference has to be
    // declared before the server, so that it still exists when the destructor joins.
    explicit TScriptedServer(THandler handler)
        : FHandler(std::move(handler))
    {
        FListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The zeroed address asks for port 0, for which the system picks a free port. getsockname
        // then reads the number back; FPort stays 0 if one of the steps fails.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (bind(FListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(FListen, 8) == 0
            && getsockname(FListen, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
            FPort = ntohs(addr.sin_port);
        // Started last, once the socket and the port are in place for Run.
        FThread = std::thread([this] { Run(); });
    }
    ~TScriptedServer()
    {
        // The flag has to be set before the join; the loops notice it at their next pass, as a
        // single wait for input lasts at most 50 ms. The listening socket is closed when the
        // thread no longer uses it.
        FStop = true;
        FThread.join();
        close(FListen);
    }
    // The thread holds this, so a copy would leave it working on the wrong object.
    TScriptedServer(const TScriptedServer&) = delete;
    TScriptedServer& operator=(const TScriptedServer&) = delete;

    int Port() const { return FPort; }
    int Accepted() const { return FAccepted; }
    int Closed() const { return FClosed; }
    std::vector<std::string> Requests()
    {
        // The server thread may be appending at this moment, so the list is copied under the lock
        // and the caller gets a snapshot.
        const std::lock_guard lock(FMutex);
        return FRequests;
    }

private:
    // Waits up to 50 ms for fd to become readable, so that the loop sees a stop soon.
    static bool Readable(int fd)
    {
        pollfd p{fd, POLLIN, 0};
        // A timeout gives 0 and an error -1; both count as not readable. A peer that hung up
        // counts as readable, and recv then reports the end.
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
            Serve(fd);
            close(fd);
            // Counted only after close, so a test that has waited for this number knows the socket
            // is really shut.
            ++FClosed;
        }
    }

    // Serves the requests of one connection until the peer or the handler ends it.
    void Serve(int fd)
    {
        // Carries bytes over between reads: a request may come in parts, or the start of the next
        // one right behind it.
        std::string in;
        while (!FStop) {
            const std::size_t end = in.find("\r\n\r\n");
            const std::size_t length = in.find("Content-Length: ");
            // A header that is not found gives npos, which is never below end. A request without a
            // Content-Length in exactly this spelling is therefore never taken as complete.
            if (end != std::string::npos && length < end) {
                // The 4 covers the blank line and the 16 is the length of "Content-Length: ". With
                // a body of 15 bytes the request ends 19 bytes after the start of the blank line.
                const std::size_t total = end + 4 + std::stoul(in.substr(length + 16));
                if (in.size() >= total) {
                    const std::string request = in.substr(0, total);
                    in.erase(0, total);
                    {
                        // Held for the append only, so the handler runs without the lock.
                        const std::lock_guard lock(FMutex);
                        FRequests.push_back(request);
                    }
                    const TReply reply = FHandler(request);
                    for (const std::string& piece : reply.Pieces) {
                        send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
                        // Gives the client time to read each piece by itself; sent back to back,
                        // the pieces could arrive as one.
                        std::this_thread::sleep_for(1ms);
                    }
                    if (reply.Close)
                        return;
                    // Looks into the buffer again before waiting, since the next request may
                    // already be there.
                    continue;
                }
            }
            if (!Readable(fd))
                continue;
            char buffer[65536];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            // The client closed the connection or it broke; Run then closes this end and accepts
            // the next one.
            if (n <= 0)
                return;
            in.append(buffer, static_cast<std::size_t>(n));
        }
    }

    THandler FHandler;
    int FListen = -1;
    int FPort = 0;
    // The flag and the two counters are shared between the test and the server thread without a
    // lock, hence atomic. FRequests is guarded by FMutex.
    std::atomic<bool> FStop{false};
    std::atomic<int> FAccepted{0};
    std::atomic<int> FClosed{0};
    std::mutex FMutex;
    std::vector<std::string> FRequests;
    std::thread FThread;
};

// Extra headers are put in as they are, so each must bring its own line end; the blank line is
// added here.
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
} // namespace

TEST(HttpClient, SendsOneRequestAndKeepsTheConnectionForTheNext)
{
    TScriptedServer server([](const std::string& request) {
        const std::string body = request.substr(request.find("\r\n\r\n") + 4);
        return TScriptedServer::TReply{{Ok("got " + body)}};
    });
    THttpClient client("127.0.0.1", server.Port(), 5s, 5s);
    // The length is given because the body starts with a zero byte, where a C string would end.
    // The blank line inside the body must not be mistaken for the end of the head.
    const QByteArray body("\0binary\r\n\r\nbody", 15);
    for (int i = 0; i < 3; ++i) {
        const THttpAnswer answer = client.Post("/Scripts/httpsrvr.dll", {{"User-Agent", "DataSnap"}}, body);
        EXPECT_EQ(answer.Status, 200);
        EXPECT_EQ(answer.Body, "got " + body);
        EXPECT_TRUE(client.Connected());
    }
    // Three posts and one accepted connection: the client really used it again.
    EXPECT_EQ(server.Accepted(), 1);
    // Compares the head byte for byte, so the order of the headers, the port in Host and the
    // length are all fixed by this test.
    const std::string request = server.Requests().at(0);
    EXPECT_EQ(request.substr(0, request.find("\r\n\r\n") + 4),
              "POST /Scripts/httpsrvr.dll HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port())
                  + "\r\nUser-Agent: DataSnap\r\nContent-Length: 15\r\n\r\n");
}

TEST(HttpClient, ConnectsAnewAfterTheServerClosed)
{
    // Closed after answering with "Connection: close", and closed while idle after a kept answer.
    int calls = 0;
    TScriptedServer server([&calls](const std::string&) {
        ++calls;
        if (calls == 1)
            return TScriptedServer::TReply{{Ok("one", "Connection: close\r\n")}};
        // Closes after a complete answer without announcing it, so the client still believes in
        // the connection afterwards.
        return TScriptedServer::TReply{{Ok("idle")}, true};
    });
    THttpClient client("127.0.0.1", server.Port(), 5s, 5s);
    EXPECT_EQ(client.Post("/", {}, "a").Body, "one");
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(client.Post("/", {}, "b").Body, "idle");
    EXPECT_TRUE(client.Connected());
    // Without this wait the third post might go out before the server has closed, and the idle
    // case would not be tested.
    ASSERT_TRUE(WaitClosed(server, 2));
    // The kept connection is dead by now; the post has to succeed on a new one, the third, without
    // the caller noticing.
    EXPECT_EQ(client.Post("/", {}, "c").Body, "idle");
    EXPECT_EQ(server.Accepted(), 3);
}

TEST(HttpClient, ReadsAnAnswerThatComesInPieces)
{
    TScriptedServer server([](const std::string&) {
        // The cuts fall inside a header name, between the carriage return and line feed of a size
        // line, and between a chunk's data and its line end.
        return TScriptedServer::TReply{{"HTTP/1.1 200 OK\r\nTransfer-", "Encoding: chunked\r\n", "\r\n3\r",
                                        "\nabc\r\n", "2;x=1\r\nde", "\r\n0\r\n", "\r\n"}};
    });
    THttpClient client("127.0.0.1", server.Port(), 5s, 5s);
    EXPECT_EQ(client.Post("/", {}, "x").Body, "abcde");
    EXPECT_EQ(client.Post("/", {}, "y").Body, "abcde");
    // The second answer arrives over the same connection, so the first was consumed to its very
    // last line end.
    EXPECT_EQ(server.Accepted(), 1);
}

TEST(HttpClient, FailuresAreClearAndCloseTheConnection)
{
    const auto failure = [](THttpClient& client, EHttpClientError::TKind kind, const char* says) {
        try {
            client.Post("/", {}, "x");
            ADD_FAILURE() << "no failure, expected: " << says;
        } catch (const EHttpClientError& e) {
            EXPECT_EQ(e.Kind(), kind) << e.what();
            EXPECT_TRUE(e.Message().contains(QLatin1String(says))) << e.what();
        }
        // After a failure the position in the stream is unknown, so the connection must be gone
        // before the next post.
        EXPECT_FALSE(client.Connected());
    };
    int calls = 0;
    TScriptedServer server([&calls](const std::string&) {
        // One step for each post, in the order of the calls below; a failed post closes its
        // connection, so each step meets a new one.
        switch (++calls) {
        case 1: return TScriptedServer::TReply{{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"}, true};
        case 2: return TScriptedServer::TReply{{}, true};
        case 3:
            return TScriptedServer::TReply{{"HTTP/1.1 200 OK\r\nX: " + std::string(70000, 'x') + "\r\n\r\n"}};
        case 4: return TScriptedServer::TReply{{}}; // no answer at all
        default: return TScriptedServer::TReply{{Ok("fine")}};
        }
    });
    // The last argument is the wait for an answer. It is short so that the silent fourth step
    // fails after 0.3 s.
    THttpClient client("127.0.0.1", server.Port(), 5s, 300ms);
    failure(client, EHttpClientError::hcUnreachable, "closed in the middle of the answer");
    failure(client, EHttpClientError::hcUnreachable, "closed the connection without answering");
    failure(client, EHttpClientError::hcBadAnswer, "head of the answer is larger than 65536 bytes");
    failure(client, EHttpClientError::hcUnreachable, "no answer within 0.3 s");
    // The same client works again after four failures, with nothing to reset in between.
    EXPECT_EQ(client.Post("/", {}, "x").Body, "fine");

    // A header value with a line break would smuggle a header of its own: nothing is sent.
    EXPECT_THROW(client.Post("/", {{"User-Agent", "a\r\nX-Forged: 1"}}, "x"), EHttpClientError);
    // Four failed posts and the good one; the post with the forged header did not reach the
    // server.
    EXPECT_EQ(server.Requests().size(), 5u);

    // Nobody listens on a port that was just free.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    // Bound to learn a free port number but never set to listen, then closed, so a connection to
    // it is refused at once.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length), 0);
    close(fd);
    THttpClient refused("127.0.0.1", ntohs(addr.sin_port), 5s, 5s);
    failure(refused, EHttpClientError::hcUnreachable, "refused");
}

TEST(HttpClientAnswer, FuzzCorpusReplays)
{
    ReplayFuzzCorpus(QStringLiteral("http_answer"), FuzzHttpAnswer);
}
