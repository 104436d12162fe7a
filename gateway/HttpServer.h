#pragma once

// The gateway's HTTP server over libmicrohttpd, built so that idle, slow or hostile clients cannot
// starve the others:
// - one front thread accepts the connections and holds them until their first head has come whole:
//   idle connections and slow heads take no other thread.
// - then a thread of a pool serves the connection to its end, one at a time, through an instance of
//   the library of its own, which reads its heads and bodies whatever their framing (by length,
//   chunked, behind "Expect: 100-continue"). A request is computed on that thread once its whole
//   body is in: a slow body or a long calculation holds its own connection and no other, and a call
//   costs no hand-over between threads. At most Workers requests compute at once; the others wait
//   for a turn. The threads outlive the connections, so a new connection costs no thread start.
// - a watch thread cuts what takes too long: a head not in within HeadTimeoutMs of its request
//   line, a body not in within BodyTimeoutMs plus the time its bytes take at MinBodyBytesPerSecond
//   (both answered 408), a kept-alive connection idle for KeepAliveIdleMs.
// - every connection is taken and gets an answer. At most MaxConnections whose head has come are
//   served at once: beyond them the longest idle one gives way, and with none idle the new call is
//   answered 503 with Retry-After. The connections of one address whose request is still coming
//   take at most half of them: beyond that the address's body furthest behind its time is answered
//   503, so one address's slow bodies leave room for the calls of others. The front holds at most
//   WaitingPerServed times as many waiting for their head; beyond them the one waiting longest is
//   answered 503, so trickling heads take no place of calls that have come whole. Empty lines
//   before a request line do not make a head whole.
// - bodies are counted while they come, chunked ones too: past MaxBodyBytes the answer is 413 at
//   once. The bodies held at once share MaxHeldBodyBytes by the rule of THeldBodies: a body that
//   would break it is answered 503 with Retry-After, and a body's memory is given back when its
//   request ends.

#include "HeldBodies.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

struct MHD_Daemon;
struct MHD_Connection;

struct THttpServerConfig
{
    std::string Host = "127.0.0.1";
    // 0 picks a free port.
    int Port = 8080;
    std::size_t MaxBodyBytes = 1024 * 1024;
    // The bytes of all bodies held at once.
    std::size_t MaxHeldBodyBytes = 128 * 1024 * 1024;
    int Workers = 32;
    int MaxConnections = 512;
    int KeepAliveIdleMs = 2000;
    int HeadTimeoutMs = 5000;
    // Longest wait for the next bytes of a client, or for the client to take the answer.
    int IoTimeoutMs = 10000;
    // The body must arrive within this, counted from the end of the head, plus the time its bytes
    // take at MinBodyBytesPerSecond.
    int BodyTimeoutMs = 10000;
    int MinBodyBytesPerSecond = 64 * 1024;
};

struct THttpRequest
{
    std::string Method;
    // The target without its query.
    std::string Path;
    std::vector<std::pair<std::string, std::string>> Headers;
    // The client's address as text ("127.0.0.1", "::1"), and its connection's socket (-1: none), to
    // see whether the client is still there while its request is computed.
    std::string Peer;
    int Socket = -1;

    // The value of the first header of that name (compared without case), or empty.
    std::string Header(std::string_view name) const;
};

struct THttpResponse
{
    int Status = 200;
    std::string ContentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    // When not empty, the body instead of Body: bytes that KeepUntilSent holds, sent as they stand
    // without being joined or copied.
    std::vector<std::string_view> BodyParts;
    // What the parts were made from; released once the answer is sent or the connection is gone.
    std::shared_ptr<const void> KeepUntilSent;
};

class THttpServer
{
public:
    // Answers a request with its complete body; called on the connection's thread, at most Workers
    // at once, and may throw (answered 500).
    using THandler = std::function<THttpResponse(const THttpRequest& request, std::string_view body)>;
    // Builds the answer of a request the server refuses itself (400, 408, 413, 503, ...).
    using TErrorResponder = std::function<THttpResponse(int status, const std::string& message)>;

    THttpServer(THttpServerConfig config, THandler handler, TErrorResponder errorResponder);
    THttpServer(const THttpServer&) = delete;
    THttpServer& operator=(const THttpServer&) = delete;
    ~THttpServer();

    // Binds and listens; answers the port, or -1 when that failed.
    int Bind();
    // Serves until Stop(); false when it was not bound or the library would not start. After Stop
    // the requests already being computed are answered (for at most StopGrace) before it returns.
    bool Run();
    // Safe from any thread (not from a signal handler).
    void Stop();

    // How long Run waits, after Stop, for the answers of the requests being computed.
    static constexpr std::chrono::milliseconds StopGrace{2500};

    struct TConnection;
    struct TRequest;

private:
    using TClock = std::chrono::steady_clock;

    // The library's callbacks, in the .cpp.
    struct TEvents;
    friend struct TEvents;

    // The steps of one request on its connection's thread; each answers false when the library is
    // to close the connection at once.
    bool Start(TRequest& request);
    bool TakeBody(TRequest& request, const char* data, std::size_t size);
    // Computes the request whose body is in and queues its answer.
    bool Answer(TRequest& request);
    // Refuses a request whose head is in and whose body has not started.
    bool Refuse(TRequest& request, int status, const std::string& message);
    // The same for a request of sound framing whose body may be on its way: it is read and
    // dropped for a while after the answer.
    bool RefuseBeforeBody(TRequest& request, int status, const std::string& message);
    bool RefuseWhileReading(TRequest& request, int status, const std::string& message);
    void Drop(TRequest& request);
    bool Queue(TRequest& request, const THttpResponse& response, bool close);
    THttpResponse Refusal(int status, const std::string& message) const;
    std::string TooLarge() const;
    // Whether the request's body may hold bytes more; takes them when it may.
    bool Hold(TRequest& request, std::size_t bytes);
    void Release(TRequest& request);

    THttpResponse Compute(TRequest& request);
    // Waits for one of the Workers turns to compute; false when the server stops meanwhile.
    bool TakeTurn();
    void GiveTurnBack();
    void Watch();
    // Answers a connection the library is not writing to and shuts it; the library then closes it.
    void Cut(TConnection& connection, int status, const char* message);
    // Answers in place of a refusal the library is making itself, in the server's own form.
    void RefuseForTheLibrary(TConnection& connection, int status);
    // Writes a refusal straight to the socket.
    void Write(TConnection& connection, const THttpResponse& refusal);
    // Whether the client has closed a connection whose request cannot come whole any more.
    static bool ClientGone(TConnection& connection);
    // Makes room for a new connection by cutting the longest idle one; false when none is idle.
    bool DropIdle();
    // Whether a connection whose head has come may be served: makes room for it, if need be, by
    // cutting a body of its address beyond the address's share, or the longest idle connection.
    bool MakeRoomFor(const TConnection& connection);
    // Makes room in the front by answering the connection that has waited longest for its head.
    void CutLongestWaiting();

    // The front: one thread accepts the connections and holds them until their first request head
    // has come whole, so that idle and slow clients take no thread of the pool.
    void Front();
    void Accept(int events);
    // Hands a connection to the pool once its head is in, or refuses it when the pool serves
    // MaxConnections already.
    void LookAtHead(int events, TConnection& connection, std::uint32_t happened, std::vector<char>& head);
    // Answers a connection the front holds and drops what the client still sends for a moment.
    void RefuseInFront(TConnection& connection, int status, const char* message);
    // Ends a connection that no instance of the library holds.
    void Close(TConnection* connection);
    // The pool: each thread serves one connection at a time, from its head to its end, through an
    // instance of the library of its own, then waits for the next. The pool's lists and counts are
    // guarded by FPoolMutex. StartThreads answers how many of count it started.
    int StartThreads(int count);
    void Serve(MHD_Daemon* daemon);
    // The next connection for the calling thread of the pool; none when it is to end.
    TConnection* NextConnection();

    THttpServerConfig FConfig;
    THandler FHandler;
    TErrorResponder FErrorResponder;
    int FListenFd = -1;
    std::thread FFront;
    struct TIdleThread
    {
        std::condition_variable Wake;
        TConnection* Connection = nullptr;
    };
    std::mutex FPoolMutex;
    std::condition_variable FPoolChanged;
    int FThreads = 0;
    // The idle threads, the one that went idle last at the back, and the connections whose head is
    // in that no thread was idle for.
    std::vector<TIdleThread*> FIdleThreads;
    std::deque<TConnection*> FHandedOver;
    std::atomic<bool> FStopping{false};
    THeldBodies FHeldBodies;

    // The open connections and their deadlines, for the watch thread.
    std::mutex FConnectionsMutex;
    std::condition_variable FWatchWake;
    std::vector<TConnection*> FConnections;

    std::mutex FMutex;
    std::condition_variable FChanged;
    // Requests computing now, only Workers at once, and those waiting for a turn.
    int FComputing = 0;
    int FWaitingForTurn = 0;
    std::condition_variable FTurnFreed;
    // Requests that started computing whose answer has not yet been sent.
    std::atomic<int> FInCall{0};
    std::thread FWatch;
};
