#pragma once

// The gateway's HTTP server over libmicrohttpd, built so that idle, slow or hostile clients cannot
// starve the others:
// - event loops (epoll, one per processor by default) accept the connections and move their heads,
//   bodies and answers, whatever their framing (by length, chunked, behind "Expect: 100-continue").
//   A client that waits or trickles costs a descriptor and its buffered bytes, never a thread. Each
//   loop listens on a socket of its own on the same port; the system gives a new connection to the
//   loop of the processor it came in on. A loop accepts its queue as it comes, so that connections
//   waiting there are judged by the bounds below, and hands them to the least loaded loop while it
//   holds far more than that one, or holds some while that one holds none.
// - a request whose body is whole is looked at once more (Dispatch) and computed, its connection
//   suspended meanwhile and resumed with the answer. The loop that found it computes it itself, so
//   that a call costs no hand-over between threads, and hands the others that came whole in the
//   same round to a pool of workers; at most Workers compute at once, the loops included. A loop
//   that computes longer than InlineLimit is relieved: another thread takes its loop over, so that
//   its other clients wait no longer than that. A short call on a loop that holds no other
//   connection is computed and answered within the library's run, without suspending it; when it
//   computes that long, the connections its loop's socket queues go to the other loops. Loops and
//   workers see whole requests only.
// - the open connections are bounded in total (MaxConnections) and for each client address
//   (MaxConnectionsPerAddress). At a bound the connection that has waited longest for its client
//   (for its request, or for the client to take its answer) is refused first, so that clients that
//   hold connections open cannot keep a call that comes whole out. A connection whose request is
//   computing is never cut, nor a new one before its loop has read what came with it.
// - a watch thread cuts what takes too long: a head not in within HeadTimeoutMs, a body not in within
//   BodyTimeoutMs plus the time its bytes take at MinBodyBytesPerSecond (both answered 408), a
//   kept-alive connection idle for KeepAliveIdleMs. It logs the refusals as counts per interval.
// - bodies are counted while they come, chunked ones too: past MaxBodyBytes the answer is 413 at
//   once. The bodies held at once share MaxHeldBodyBytes by the rule of THeldBodies: at a bound the
//   body that has waited longest for its client (and whose share is at the bound) is answered 503
//   with Retry-After, the new one only when none has waited longer; a body's memory is given back
//   when its request is computed or refused.
// - a request Weigh finds to be a calculation is never computed on a loop: at most MaxCalculations
//   compute at once, at most half of them of one client address, and the others wait their turn
//   without a thread, at most CalculationWaitMs (then 503).
// - Stop drains: the listening sockets stay (no other program can take the port, no connection
//   waiting to be accepted is reset), new requests are answered 503 with Connection: close, the
//   requests already taken are computed and answered, then Run returns once no new request has
//   come for a moment.
// The sources: HttpServer.cpp the loops, the connections and the requests; HttpServerAccepting.cpp
// the listening sockets and accepting; HttpServerRelief.cpp computing on a loop and its relief;
// HttpServerTurns.cpp the calculations' turns; HttpServerWatch.cpp the deadlines and the log;
// HttpServerDrain.cpp the stop and the drain. What they share is in HttpServerParts.h.

#include "CalculationShares.h"
#include "HeldBodies.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

struct MHD_Daemon;
struct MHD_Connection;

struct THttpRequest;

// A request the server is told to refuse: the status and the text of its answer.
struct THttpRefusal
{
    int Status = 0;
    std::string Message;
};

// What Weigh finds a whole request to be.
struct THttpWeighing
{
    // Answered at once, before it is computed.
    std::optional<THttpRefusal> Refusal;
    // A calculation: computed by a worker in its turn among the calculations, never on a loop.
    bool Calculation = false;
    // Given to the handler with the request (THttpRequest::Weight).
    std::uint64_t Weight = 0;
    // The bytes a calculation reserves for its time computing, and the client whose share they come
    // from (empty: the connection's address).
    std::size_t Reservation = 0;
    std::string Client;
};

struct THttpServerConfig
{
    std::string Host = "127.0.0.1";
    // 0 picks a free port.
    int Port = 8080;
    // A listening socket handed over by the service manager (socket activation), else -1: the loops
    // take their connections from it, and Host and Port are not bound.
    int ListenSocket = -1;
    std::size_t MaxBodyBytes = 1024 * 1024;
    // The bytes of all bodies held at once.
    std::size_t MaxHeldBodyBytes = 128 * 1024 * 1024;
    int Workers = 32;
    // Event loops; 0: one per processor.
    int EventLoops = 0;
    // Open connections in all, and of one client address.
    int MaxConnections = 4096;
    int MaxConnectionsPerAddress = 256;
    int KeepAliveIdleMs = 2000;
    int HeadTimeoutMs = 5000;
    // Longest wait for the next bytes of a client, or for the client to take the answer.
    int IoTimeoutMs = 10000;
    // The body must arrive within this, counted from the end of the head, plus the time its bytes
    // take at MinBodyBytesPerSecond.
    int BodyTimeoutMs = 10000;
    int MinBodyBytesPerSecond = 64 * 1024;
    // How long a stop waits for the requests taken before it to be answered; then AbortCalls is
    // called, and Run returns once they have ended.
    int DrainTimeoutMs = 65000;
    std::function<void()> AbortCalls;
    // Looks at every whole request before it is computed (on a loop's thread, so it must not
    // wait); a refusal is answered at once and the connection closed.
    std::function<std::optional<THttpRefusal>(const THttpRequest& request)> Screen;
    // Weighs every whole request that passed Screen, its body too (on a loop's thread: quickly,
    // without copying it).
    std::function<THttpWeighing(const THttpRequest& request, std::string_view body)> Weigh;
    // Calculations computing at once (0: one per processor), together reserving at most
    // MaxCalculationBytes (0: no bound), and of one client at most its share of both (see
    // TCalculationShares); the others wait their turn without a thread, at most CalculationWaitMs,
    // and are then answered 503.
    int MaxCalculations = 0;
    std::size_t MaxCalculationBytes = 0;
    int CalculationWaitMs = 10000;
    // Where the counts of refusals go, one line per interval with refusals.
    std::function<void(const std::string& line)> Log;
    std::chrono::milliseconds LogInterval{10000};
};

struct THttpRequest
{
    std::string Method;
    // "HTTP/1.1" or "HTTP/1.0".
    std::string Version;
    // The target without its query.
    std::string Path;
    std::vector<std::pair<std::string, std::string>> Headers;
    // The client's address as text ("127.0.0.1", "::1"), and its connection's socket (-1: none), to
    // see whether the client is still there while its request is computed.
    std::string Peer;
    int Socket = -1;
    // What Weigh found it to weigh, and the client it is from (Peer unless Weigh named another).
    std::uint64_t Weight = 0;
    std::string Client;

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

// What the server holds at a moment, for a health check and for tests.
struct THttpServerCounts
{
    // Open connections; those waiting for their client (a request coming, or an answer being
    // taken); requests taken to be computed whose answer has not all gone out.
    int Connections = 0;
    int Waiting = 0;
    int Calls = 0;
    // The bytes of the request bodies held.
    std::size_t HeldBytes = 0;
    // Connections refused since the start (any status the server gives itself).
    std::uint64_t Refused = 0;
    // Calculations computing, and waiting their turn.
    int Calculating = 0;
    int CalculationsWaiting = 0;
    // No more connections are taken.
    bool Draining = false;
    // The open connections of each event loop.
    std::vector<int> ConnectionsPerLoop;
};

class THttpServer
{
public:
    // Answers a request with its complete body; called on a worker or a loop, at most Workers at once, and
    // may throw (answered 500).
    using THandler = std::function<THttpResponse(const THttpRequest& request, std::string_view body)>;
    // Builds the answer of a request the server refuses itself (400, 408, 413, 503, ...).
    using TErrorResponder = std::function<THttpResponse(int status, const std::string& message)>;

    THttpServer(THttpServerConfig config, THandler handler, TErrorResponder errorResponder);
    THttpServer(const THttpServer&) = delete;
    THttpServer& operator=(const THttpServer&) = delete;
    ~THttpServer();

    // Binds and listens, a socket for each event loop (or takes the socket handed over in the
    // settings); answers the port, or -1 when that failed.
    int Bind();
    // Serves until Stop() and the drain after it; false when it was not bound or the library would
    // not start.
    bool Run();
    // Starts the drain. Safe from any thread (not from a signal handler).
    void Stop();
    THttpServerCounts Counts() const;

    struct TConnection;
    struct TRequest;
    struct TLoop;
    struct TAccepted;

private:
    using TClock = std::chrono::steady_clock;

    // The library's callbacks, in the .cpp.
    struct TEvents;
    friend struct TEvents;
    struct TIdleWorker;
    struct TRunner;

    // The connections of one client address, and those of them waiting for their client, the one
    // waiting longest first.
    struct TAddress
    {
        int Open = 0;
        std::list<TConnection*> Waiting;
    };

    // The steps of one request on its loop's thread; each answers false when the library is to
    // close the connection at once.
    bool Start(TRequest& request);
    bool TakeBody(TRequest& request, const char* data, std::size_t size);
    // Sees the whole request before it is computed: refuses it, or takes it to be computed.
    bool Dispatch(TRequest& request);
    // Queues the answer computed.
    bool Answer(TRequest& request);
    // Refuses a request whose head is in and whose body has not started.
    bool Refuse(TRequest& request, int status, const std::string& message);
    // The same for a request of sound framing whose body may be on its way: it is read and
    // dropped for a while after the answer.
    bool RefuseBeforeBody(TRequest& request, int status, const std::string& message);
    bool RefuseWhileReading(TRequest& request, int status, const std::string& message);
    // Whether the request's connection was refused or cut meanwhile; drops the request when it was.
    bool WasRefused(TRequest& request);
    void Drop(TRequest& request);
    bool Queue(TRequest& request, const THttpResponse& response, bool close);
    THttpResponse Refusal(int status, const std::string& message);
    std::string TooLarge() const;
    // Whether the request's body may hold bytes more; takes them when it may, once the bodies that
    // have waited longer than it have given way as far as needed.
    bool Hold(TRequest& request, std::size_t bytes);
    // Makes the body whose giving way brings the bound broken by bytes more of request down give
    // way, of those waiting longer than it, the one waiting longest first; false when there is none.
    bool LongestWaitingBodyGivesWay(TRequest& request, std::size_t bytes, THeldBodies::TBound broken);
    void Release(TRequest& request);

    // The connection bookkeeping, all under FMutex.
    void Opened(TConnection& connection);
    void Closed(TConnection& connection);
    void StartWaiting(TConnection& connection);
    void StopWaiting(TConnection& connection);
    // No longer counted against the bounds: refused, cut or closed.
    void Uncount(TConnection& connection);
    // Makes room for a new connection of address: cuts the connection that has waited longest of
    // the address, or in all; false when none can give way.
    bool MakeRoom(const std::string& address);
    void GiveWay(TConnection& connection, const char* message);
    // Refuses a connection the library is not writing an answer of ours to, and lets it linger.
    void Cut(TConnection& connection, int status, const char* message);
    // Ends a connection at once.
    void Shut(TConnection& connection);
    // Answers in place of a refusal the library is making itself, in the server's own form.
    void RefuseForTheLibrary(const TLoop& loop, int status);
    // Writes a refusal straight to the socket.
    void Write(TConnection& connection, const THttpResponse& refusal);

    // The workers: each computes whole requests, the one idle last takes the next.
    void Work();
    // A calculation starts computing when its turn has come, else waits for it.
    void TakeTurn(TRequest& request);
    // A calculation has ended: the ones waiting longest that have room take its place.
    void CalculationEnded(const std::string& client, std::size_t reservation);
    // Answers the calculations that waited longer than CalculationWaitMs for their turn with 503.
    void RefuseCalculationsWaitingTooLong();
    // Sends a response made without computing to a request whose connection rests.
    void AnswerResting(TRequest& request, THttpResponse response);
    int MaxCalculations() const;
    // Shuts the connections whose client closed its side before its request was whole.
    void ShutHalfClosed();
    void Compute(TRequest& request);
    // Computes a short request at once, inside the library's run, when its loop holds no other
    // connection and a worker's place is free; false when it is left to the loop.
    bool ComputeAtOnce(TRequest& request);
    // Hands a whole request to an idle worker, or queues it.
    void HandOn(TRequest& request);
    // An idle worker's place for a loop that computes a request itself; none when none is idle or
    // requests wait for one. Given back, it takes what waits.
    TIdleWorker* TakeWorkersPlace();
    void GiveWorkersPlaceBack(TIdleWorker* place);

    // An event loop: runs the library's loop of its daemon, and computes one of the requests that
    // came whole in each round. Returns when the loops end, or when it was relieved while computing.
    void Loop(TLoop& loop);
    // Runs the library's loop until it has nothing more to do at once; answers how long the loop
    // may wait for the next event, in milliseconds.
    int Turn(TLoop& loop);
    // Tells a loop, from another thread, that a connection of it was resumed or one was handed to
    // it: wakes it when it waits.
    static void Wake(TLoop& loop);
    // Takes the connections the loop's socket queues, and gives those it holds, a few each turn, to
    // the loop or to the least loaded one; takes those other loops handed to it.
    void Accept(TLoop& loop);
    // Takes what the loop's socket queues at once and holds it, those of addresses that hold few
    // connections apart; answers false when there was no room for a connection.
    bool TakeQueued(TLoop& loop);
    // Gives the connections the loop holds to the loops, those of addresses that held few first.
    void GiveTaken(TLoop& loop);
    void TakeHanded(TLoop& loop);
    // Accepts the connections a loop computing inside the library queues, for the other loops.
    void AcceptForOtherLoops(TLoop& busy);
    // Gives an accepted connection to the loop's daemon.
    static void Add(TLoop& loop, const TAccepted& connection);
    // The connections whose answers the library had a run to send since they were given to it wait
    // for their clients from now on.
    void AnswersOnTheirWay(TLoop& loop);
    // The connections given to the loop before the library's run wait for their clients from now
    // on, those whose request is not yet whole.
    void NewConnectionsRead(TLoop& loop);
    // The loops take the listening socket of the settings; answers its port, or -1.
    int TakeListenSocket(int loops);
    // The loop a connection the loop accepts goes to.
    TLoop* LeastLoaded(TLoop& own) const;
    // The loop takes no connection for a moment: there is no room for one.
    static void PauseAccepting(TLoop& loop);
    // The connections a loop accepts, or takes of those handed to it, each time it turns to the
    // library.
    int AcceptedAtOnce() const;
    // An address that holds fewer connections than this holds few: its new connections are given
    // to the loops before those of others.
    int FewConnections() const;
    // The connections one loop's daemon takes at most.
    unsigned int LibraryBound() const;
    // The loop computes a request itself in a worker's place, and gives the place back; false when
    // it was relieved meanwhile.
    bool ComputeInLoop(TLoop& loop, TRequest& request, TIdleWorker* place);
    // A thread that runs loop, or none; once relieved of it, it waits to take a relieved loop over.
    void RunLoops(TLoop* loop);
    // Gives the loops that compute longer than InlineLimit to a waiting runner.
    void Relieve();
    // Called by a loop that starts computing a request.
    void WakeTheRelief();
    void Watch();
    void LogRefusals();
    // Waits for Stop, then drains: answers the requests taken, and new ones 503 until they stop
    // coming for a moment.
    void Drain();
    // Ends the workers, the loops' threads, the relief and the watch, and closes the sockets.
    void EndServing();

    THttpServerConfig FConfig;
    THandler FHandler;
    TErrorResponder FErrorResponder;
    std::atomic<bool> FStopping{false};
    THeldBodies FHeldBodies;

    // The open connections, their addresses and those waiting for their client, the one waiting
    // longest first.
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    std::list<TConnection*> FConnections;
    std::list<TConnection*> FWaiting;
    std::unordered_map<std::string, TAddress> FAddresses;
    // The connections counted against the bounds.
    int FCounted = 0;
    // The connections the loops have taken from their sockets and not yet given to a loop.
    std::atomic<int> FTaken{0};
    // Set once no more connections are taken.
    bool FDraining = false;
    bool FWatchEnd = false;
    // Requests taken to be computed whose answer has not yet been sent.
    int FInCall = 0;

    // The workers' queue; the idle workers as a stack. A loop that computes a request itself takes
    // an idle worker's place for that time.
    struct TIdleWorker
    {
        std::condition_variable Wake;
        TRequest* Request = nullptr;
    };
    mutable std::mutex FWorkMutex;
    std::deque<TRequest*> FQueue;
    std::vector<TIdleWorker*> FIdleWorkers;
    std::vector<std::thread> FWorkers;
    bool FWorkersEnd = false;
    // The calculations waiting their turn, the longest first; the shares of those computing.
    std::list<TRequest*> FCalculationQueue;
    TCalculationShares FShares;
    // When the last request came, during a drain (steady clock ticks).
    std::atomic<std::int64_t> FLastRequest{0};

    // The event loops, the threads that run them or wait to, and the thread that relieves a loop
    // that computes too long.
    std::vector<std::unique_ptr<TLoop>> FLoops;
    std::atomic<bool> FLoopsEnd{false};
    std::vector<std::thread> FRunners;
    std::mutex FReliefMutex;
    std::condition_variable FReliefWake;
    std::atomic<bool> FReliefSleeping{false};
    std::vector<TRunner*> FSpareRunners;
    std::thread FRelief;

    // Refusals by status since the last log line, and in all.
    std::mutex FRefusalsMutex;
    std::map<int, std::uint64_t> FRefusals;
    std::atomic<std::uint64_t> FRefusedInAll{0};

    std::condition_variable FWatchWake;
    std::thread FWatch;
};
