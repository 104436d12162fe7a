#pragma once

// A small HTTP/1.1 server for the gateway, built so that idle, slow or hostile clients cannot starve
// the others:
// - one event thread holds every connection that waits for a request: idle kept-alive connections
//   and requests whose head or body is still coming in. A connection reaches a worker only with a
//   complete head and, when its length is given, its whole body, so idle and trickling clients hold
//   no worker (chunked bodies and bodies behind "Expect: 100-continue" are read by the worker).
// - the whole head must arrive within HeadTimeoutMs and the body within BodyTimeoutMs after it,
//   plus the time it takes at MinBodyBytesPerSecond: a large body may take as long as it keeps
//   coming at that rate on average, a trickle is cut; an idle kept-alive connection is closed after
//   KeepAliveIdleMs.
// - at MaxConnections the longest idle connection gives way to a new one; with none idle the new
//   one is answered 503 at once and closed.
// - bodies are counted while they are read, chunked ones too: past MaxBodyBytes the answer is 413
//   at once and the rest is discarded, never kept.

#include "HttpRequestHead.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct THttpServerConfig
{
    std::string Host = "127.0.0.1";
    // 0 picks a free port.
    int Port = 8080;
    std::size_t MaxBodyBytes = 1024 * 1024;
    int Workers = 32;
    int MaxConnections = 512;
    int KeepAliveIdleMs = 2000;
    int HeadTimeoutMs = 5000;
    // Longest wait for the next bytes of a body, or for the peer to take the answer.
    int IoTimeoutMs = 10000;
    // The body must arrive within this, counted from the end of the head, plus the time its bytes
    // take at MinBodyBytesPerSecond.
    int BodyTimeoutMs = 10000;
    int MinBodyBytesPerSecond = 64 * 1024;
};

struct THttpResponse
{
    int Status = 200;
    std::string ContentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    // When not empty, the body instead of Body: bytes that KeepUntilSent holds, sent without
    // being copied into one buffer.
    std::vector<std::string_view> BodyParts;
    // What the answer was made from, released only after it is sent: freeing a large result
    // need not hold the answer back.
    std::shared_ptr<const void> KeepUntilSent;

    std::size_t BodySize() const;
};

class THttpServer
{
public:
    // Answers a request with its complete body; called on worker threads, may throw (answered 500).
    using THandler = std::function<THttpResponse(const THttpRequestHead& head, const std::string& body)>;
    // Builds the answer of a request the server refuses itself (400, 408, 413, 503, ...).
    using TErrorResponder = std::function<THttpResponse(int status, const std::string& message)>;

    THttpServer(THttpServerConfig config, THandler handler, TErrorResponder errorResponder);
    THttpServer(const THttpServer&) = delete;
    THttpServer& operator=(const THttpServer&) = delete;
    ~THttpServer();

    // Binds and listens; answers the port, or -1 when that failed.
    int Bind();
    // Serves until Stop(); false when it was not bound.
    bool Run();
    // Safe from any thread (not from a signal handler).
    void Stop();

    struct TConnection;

private:
    using TClock = std::chrono::steady_clock;

    void EventLoop();
    void Accept();
    void ReadHead(TConnection& connection);
    enum class TReadiness : std::uint8_t
    {
        Waiting,
        Complete,
        HeadTooLarge,
    };
    // Whether a waiting connection holds what a worker needs; starts the body's deadline once the
    // head is in.
    TReadiness Readiness(TConnection& connection) const;
    // Makes room for a new connection by closing the longest idle one; false when none is idle.
    bool DropIdle();
    void Dispatch(std::unique_ptr<TConnection> connection);
    void WorkerLoop();
    bool Serve(TConnection& connection);
    bool NextRequestComesSoon(TConnection& connection);
    void Respond(TConnection& connection, const THttpResponse& response, bool keepAlive);
    // Answers a refusal and closes. With linger the rest of the request is read and dropped for a
    // moment (worker threads only).
    void Refuse(TConnection& connection, int status, const std::string& message, bool linger);
    void Wake();

    THttpServerConfig FConfig;
    THandler FHandler;
    TErrorResponder FErrorResponder;
    int FListenFd = -1;
    int FWakeFd = -1;
    std::atomic<bool> FStopping{false};
    std::atomic<int> FBusy{0};

    // Connections waiting for a request; only the event thread touches them.
    std::vector<std::unique_ptr<TConnection>> FWaiting;

    // A worker waiting for a request; Dispatch hands one over in Job.
    struct TIdleWorker
    {
        std::condition_variable Wake;
        std::unique_ptr<TConnection> Job;
    };

    std::mutex FMutex;
    // Requests no worker was idle for, first come first served.
    std::deque<std::unique_ptr<TConnection>> FQueue;
    // The idle workers, the one that went idle last at the back.
    std::vector<TIdleWorker*> FIdle;
    // Kept-alive connections handed back by the workers.
    std::vector<std::unique_ptr<TConnection>> FReturned;
    std::vector<std::thread> FWorkers;
};
