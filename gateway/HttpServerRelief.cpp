// Computing on a loop's thread, in an idle worker's place, and the relief that gives a loop that
// computes too long to another thread.
#include "HttpServerParts.h"

#include <microhttpd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace {
// How long a loop computes a request itself before another thread takes its loop over; the relief
// looks this often while loops compute, and sleeps once none has computed for ReliefIdleTime.
constexpr std::chrono::milliseconds InlineLimit{5};
constexpr std::chrono::seconds ReliefIdleTime{1};
} // namespace

using namespace HttpServerParts;

bool THttpServer::ComputeAtOnce(TRequest& request)
{
    // A short call on a loop that holds no other connection is computed inside the library's run
    // and answered there: no other client waits for the loop, and the call is spared suspending and
    // resuming its connection, a second run of the library and a wake-up of the loop. Connections
    // still to come to the loop's socket are taken to other loops by the relief when it computes
    // long; with one loop there is no other loop to take them.
    TLoop& loop = *request.Loop;
    if (request.Calculation || FLoops.size() < 2 || loop.Load != 1)
        return false;
    {
        const std::lock_guard lock(loop.HandedMutex);
        if (!loop.Handed.empty())
            return false;
    }
    TIdleWorker* place = TakeWorkersPlace();
    if (!place)
        return false;
    loop.ComputingInLibrarySince = Ticks(TClock::now());
    WakeTheRelief();
    Compute(request);
    loop.ComputingInLibrarySince = 0;
    GiveWorkersPlaceBack(place);
    return true;
}

bool THttpServer::ComputeInLoop(TLoop& loop, TRequest& request, TIdleWorker* place)
{
    std::int64_t since = Ticks(TClock::now());
    loop.ComputingSince = since;
    WakeTheRelief();
    Compute(request);
    // The place goes back before the answer can go out, so that the workers have it back when the
    // call has ended.
    GiveWorkersPlaceBack(place);
    MHD_resume_connection(request.Connection);
    // Still this thread's loop, unless the relief gave it to another thread meanwhile (which may be
    // computing a request of its own by now).
    if (loop.ComputingSince.compare_exchange_strong(since, 0))
        return true;
    // Another thread runs the loop now: it is told of the resumed connection as by a worker.
    Wake(loop);
    return false;
}

void THttpServer::WakeTheRelief()
{
    // A loop that starts computing wakes the relief only while it sleeps; whichever of the two comes
    // second sees the other.
    if (FReliefSleeping) {
        const std::lock_guard lock(FReliefMutex);
        FReliefWake.notify_one();
    }
}

void THttpServer::RunLoops(TLoop* loop)
{
    TRunner self;
    for (;;) {
        if (loop)
            Loop(*loop);
        std::unique_lock lock(FReliefMutex);
        if (FLoopsEnd)
            return;
        self.Loop = nullptr;
        FSpareRunners.push_back(&self);
        self.Wake.wait(lock, [&] { return self.Loop || FLoopsEnd.load(); });
        std::erase(FSpareRunners, &self);
        loop = self.Loop;
    }
}

void THttpServer::Relieve()
{
    std::unique_lock lock(FReliefMutex);
    const auto computing = [this] {
        return std::any_of(FLoops.begin(), FLoops.end(), [](const auto& loop) {
            return loop->ComputingSince != 0 || loop->ComputingInLibrarySince != 0;
        });
    };
    auto lastComputing = TClock::now();
    while (!FLoopsEnd) {
        const auto now = TClock::now();
        for (const auto& loop : FLoops) {
            if (const std::int64_t inLibrary = loop->ComputingInLibrarySince; inLibrary != 0) {
                lastComputing = now;
                if (Ticks(now) - inLibrary >= TClock::duration(InlineLimit).count())
                    AcceptForOtherLoops(*loop);
            }
            std::int64_t since = loop->ComputingSince;
            if (since == 0)
                continue;
            lastComputing = now;
            // A waiting runner takes the loop over; the loop's thread goes on computing and waits in
            // its turn when it has. With none waiting (the loops' threads all compute), a new one
            // does: a loop never stays without a thread. Loops compute only in a worker's place, so
            // there are at most as many runners as loops, workers and loops again.
            if (Ticks(now) - since < TClock::duration(InlineLimit).count()
                || !loop->ComputingSince.compare_exchange_strong(since, 0))
                continue;
            if (FSpareRunners.empty()) {
                FRunners.emplace_back([this, relieved = loop.get()] { RunLoops(relieved); });
                continue;
            }
            TRunner* spare = FSpareRunners.back();
            FSpareRunners.pop_back();
            spare->Loop = loop.get();
            spare->Wake.notify_one();
        }
        if (now - lastComputing < ReliefIdleTime) {
            FReliefWake.wait_for(lock, InlineLimit);
            continue;
        }
        // A loop that starts computing wakes the relief only while it sleeps here; whichever of the
        // two comes second sees the other.
        FReliefSleeping = true;
        FReliefWake.wait(lock, [&] { return FLoopsEnd || computing(); });
        FReliefSleeping = false;
        lastComputing = TClock::now();
    }
}
