// The end of serving: a stop drains the calls taken, then the threads, the loops and the listening
// sockets end.
#include "HttpServerParts.h"

#include <microhttpd.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {
// A drain whose calls are answered ends once no request or connection has come for QuietTime, at
// most LastCallsTime after.
constexpr std::chrono::milliseconds QuietTime{300};
constexpr std::chrono::seconds LastCallsTime{3};
} // namespace

using namespace HttpServerParts;

void THttpServer::Stop()
{
    {
        const std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FChanged.notify_all();
    FWatchWake.notify_all();
}

void THttpServer::Drain()
{
    {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [this] { return FStopping.load(); });
    }
    // The drain: the listening sockets stay until the end, so that no other program can take the
    // port meanwhile and no connection waiting to be accepted is reset; new requests are answered
    // 503 with Connection: close, and the requests taken are answered.
    {
        std::unique_lock lock(FMutex);
        FDraining = true;
        FLastRequest = Ticks(TClock::now());
        if (!FChanged.wait_for(lock, std::chrono::milliseconds(FConfig.DrainTimeoutMs),
                               [this] { return FInCall == 0; })) {
            lock.unlock();
            if (FConfig.AbortCalls)
                FConfig.AbortCalls();
            lock.lock();
            // A call that ignores the abort holds the program; its owner decides how long to wait.
            FChanged.wait(lock, [this] { return FInCall == 0; });
        }
        // Clients calling back to back are answered 503 until they stop: the sockets close once no
        // request or connection has come for a moment.
        const auto latest = TClock::now() + LastCallsTime;
        for (auto now = TClock::now(); now < latest; now = TClock::now()) {
            const auto quietFrom = TClock::time_point(TClock::duration(FLastRequest.load())) + QuietTime;
            if (now >= quietFrom)
                break;
            FChanged.wait_until(lock, std::min(quietFrom, latest));
        }
    }
}

void THttpServer::EndServing()
{
    {
        const std::lock_guard lock(FWorkMutex);
        FWorkersEnd = true;
        for (TIdleWorker* idle : FIdleWorkers)
            idle->Wake.notify_one();
    }
    for (std::thread& worker : FWorkers)
        worker.join();
    FWorkers.clear();
    {
        const std::lock_guard lock(FReliefMutex);
        FLoopsEnd = true;
        FReliefWake.notify_all();
        for (TRunner* spare : FSpareRunners)
            spare->Wake.notify_one();
    }
    for (const auto& loop : FLoops)
        if (loop->WakeFd >= 0)
            Signal(loop->WakeFd);
    for (std::thread& runner : FRunners)
        runner.join();
    FRunners.clear();
    if (FRelief.joinable())
        FRelief.join();
    for (const auto& loop : FLoops) {
        for (const TAccepted& handed : loop->Handed)
            ::close(handed.Fd);
        loop->Handed.clear();
        for (auto* taken : {&loop->TakenOfFew, &loop->TakenOfMany}) {
            for (const TAccepted& connection : *taken)
                ::close(connection.Fd);
            taken->clear();
        }
        if (loop->Daemon)
            MHD_stop_daemon(loop->Daemon);
        loop->Daemon = nullptr;
        ::close(std::exchange(loop->ListenFd, -1));
    }
    {
        const std::lock_guard lock(FMutex);
        FWatchEnd = true;
    }
    FWatchWake.notify_all();
    FWatch.join();
    LogRefusals();
}
