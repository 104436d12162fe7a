#pragma once

// What the sources of THttpServer share: the event loops, the connections and the requests as the
// loops, the workers and the watch see them. Only the server's own sources include it.

#include "BodyBuffer.h"
#include "HttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace HttpServerParts {
// A loop that found its socket's queue empty tries it again when the socket reports a connection,
// or after this long while the loop has work enough not to wait for events.
inline constexpr std::chrono::milliseconds AcceptLookInterval{1};
// Wakes what waits on the event descriptor fd.
inline void Signal(int fd)
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
}

inline std::int64_t Ticks(std::chrono::steady_clock::time_point t)
{
    return t.time_since_epoch().count();
}
} // namespace HttpServerParts

// A connection accepted, before a loop's daemon takes it.
struct THttpServer::TAccepted
{
    int Fd = -1;
    sockaddr_storage Address{};
    socklen_t Length = 0;
};

// One event loop: a listening socket, the library's daemon of the connections given to the loop,
// and what its thread needs.
struct THttpServer::TLoop
{
    THttpServer* Server = nullptr;
    MHD_Daemon* Daemon = nullptr;
    int ListenFd = -1;
    // What the loop waits on: the daemon's events, WakeFd and the listening socket.
    int EventsFd = -1;
    int WakeFd = -1;
    // Held while the library's loop runs.
    std::mutex Running;
    // A connection of the loop was resumed or handed to it, and whether the loop waits for events:
    // a worker that resumes a connection wakes the loop only then, and whichever of the two comes
    // second sees the other.
    std::atomic<bool> Resumed{false};
    std::atomic<bool> Waiting{false};
    // Since when the loop computes a request itself (steady clock ticks); 0 when it does not. Set
    // to 0 by the loop when it ends computing, or by the relief when it gives the loop to another
    // thread; whichever comes second knows.
    std::atomic<std::int64_t> ComputingSince{0};
    // Since when the loop's thread computes a request inside the library's run (steady clock
    // ticks), the loop holding no other connection; 0 when it does not. Another thread cannot run
    // the library meanwhile: the relief takes the connections its socket queues to other loops.
    std::atomic<std::int64_t> ComputingInLibrarySince{0};
    // The requests that came whole in the round the loop runs.
    std::vector<TRequest*> CameWhole;
    // The connections given to it, by itself or handed by another loop, that have not closed yet:
    // how loaded it is.
    std::atomic<int> Load{0};
    // Connections whose answer the library was given in the run before, and in this run: they wait
    // for their client only once the library had a run to send it (guarded by FMutex).
    std::vector<TConnection*> AnsweredBefore;
    std::vector<TConnection*> Answered;
    // Connections given to its daemon since its last run: they wait for their clients only once the
    // library had a run to read what came with them (only the loop's thread touches it).
    std::vector<TConnection*> Unread;
    // Those handed to it that it has not taken yet.
    std::mutex HandedMutex;
    std::vector<TAccepted> Handed;
    // Connections it took from its socket's queue and has not yet given to a loop (only the loop's
    // thread touches them): those whose address held few connections when they came, and the
    // others, each in the order they came.
    std::deque<TAccepted> TakenOfFew;
    std::deque<TAccepted> TakenOfMany;
    // Its socket's queue may hold connections; none are accepted until AcceptAgain once there was
    // no room for one.
    bool MayAccept = true;
    std::chrono::steady_clock::time_point AcceptAgain;
    // Its socket reported a connection, or was not found empty yet; else the next look is due at
    // NextAcceptLook.
    bool ListenReady = true;
    std::chrono::steady_clock::time_point NextAcceptLook;
};

// A thread that runs a loop, or waits to take over a relieved one.
struct THttpServer::TRunner
{
    std::condition_variable Wake;
    TLoop* Loop = nullptr;
};

// One open connection, as the event and watch threads see it. Guarded by FMutex.
struct THttpServer::TConnection
{
    enum TPhase : std::uint8_t
    {
        // Waiting for a request: new, or kept alive after an answer.
        Idle,
        // The request line is in, the rest of the head is coming.
        Head,
        // The head is in, the body is coming.
        Body,
        // Whole: waiting to be computed, or computing.
        Computing,
        // Its answer is going out.
        Sending,
        // Refused: the rest of what comes is read and dropped for a moment, so that the client
        // reads the answer instead of a reset.
        Lingering,
    };
    MHD_Connection* Handle = nullptr;
    TLoop* Loop = nullptr;
    int Fd = -1;
    // The client's address as raw bytes.
    std::string Address;
    TPhase Phase = Idle;
    std::chrono::steady_clock::time_point Deadline;
    // No request came on it yet: its first head keeps the deadline it got when it was accepted.
    bool Fresh = true;
    // Counted against the bounds: not refused, not cut.
    bool Counted = false;
    // Refused when it came, for want of room: its first request is answered 503.
    bool Refused = false;
    // Shut by us; the library closes it soon.
    bool Cut = false;
    // Where it stands among those waiting for their client, when it does.
    bool Waiting = false;
    // Its answer was given to the library, which has not had a run to send it yet.
    bool AnswerQueued = false;
    // Given to its loop's daemon, which has not had a run to read it yet.
    bool Unread = false;
    // Rounds of the watch in a row that found its client's side closed with nothing left to read.
    int HalfClosedRounds = 0;
    // Its request, from the end of its head until the request ends; its body is read and held on
    // its loop's thread only, while the connection is in the phase Body.
    TRequest* Reading = nullptr;
    std::list<TConnection*>::iterator InAll;
    std::list<TConnection*>::iterator InWaiting;
    std::list<TConnection*>::iterator InAddressWaiting;
};

// One request, from its head to its end.
struct THttpServer::TRequest
{
    enum TState : std::uint8_t
    {
        Reading,
        // Waiting to be computed, or computing.
        Computing,
        Refused,
        Answered,
    };
    MHD_Connection* Connection = nullptr;
    TConnection* Link = nullptr;
    TLoop* Loop = nullptr;
    THttpRequest Head;
    TBodyBuffer Body;
    TState State = Reading;
    bool Chunked = false;
    bool Dispatched = false;
    std::optional<std::uint64_t> Length;
    // The client's address, and the bytes counted against the held bodies (given back at once by a
    // loop that makes the body give way).
    std::string Address;
    std::atomic<std::size_t> Held{0};
    std::chrono::steady_clock::time_point BodyStart;
    // Weigh found it a calculation and what it reserves; since when it waits for its turn among them.
    bool Calculation = false;
    std::size_t Reservation = 0;
    std::chrono::steady_clock::time_point Queued;
    // Written by the thread that computes it before it resumes the connection, read by the loop after.
    THttpResponse Response;
};
