#include "CalculationGate.h"

#include "ClientClosed.h"
#include "HostResources.h"
#include "ServerHeap.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

namespace {
constexpr std::chrono::milliseconds CallWatchStep{200};
// Rounds in a row a client must be seen gone: one look may meet a connection in the middle of its
// shutdown.
constexpr int GoneRounds = 2;

std::size_t PageBytes()
{
    return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// The memory the process holds now (resident).
std::size_t ProcessBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    return resident * PageBytes();
}

} // namespace

std::size_t TCalculationGateConfig::DefaultMaxBytes()
{
    return std::clamp<std::size_t>(HostResources::Granted().MemoryBytes / 4, std::size_t{256} << 20,
                                   std::size_t{4} << 30);
}

std::size_t TCalculationGateConfig::Reservation(std::uint64_t unpackedBytes) const
{
    // Beyond what any bound could hold the product is not needed exactly, only not wrapped.
    constexpr std::uint64_t Huge = std::uint64_t{1} << 56;
    const std::uint64_t bytes =
        std::min(unpackedBytes, Huge / std::max<std::size_t>(1, BytesPerUnpackedByte));
    return std::max<std::size_t>(static_cast<std::size_t>(bytes * BytesPerUnpackedByte), MinReservedBytes);
}

TCalculationGate::TAdmission::TAdmission(TCalculationGate& gate, std::list<TCall>::iterator call)
    : FGate(gate)
    , FCall(call)
{}

TCalculationGate::TAdmission::~TAdmission()
{
    FGate.Leave(FCall);
}

TCalculationGate::TCalculationGate(TCalculationGateConfig config)
    : FConfig(config)
    , FIdleBytes(ProcessBytes())
    , FWatch([this] { Watch(); })
{}

TCalculationGate::~TCalculationGate()
{
    {
        const std::lock_guard lock(FMutex);
        FEnding = true;
    }
    FRoom.notify_all();
    FWatchWake.notify_all();
    FWatch.join();
}

std::unique_ptr<TCalculationGate::TAdmission>
TCalculationGate::Enter(std::uint64_t unpackedBytes, const TClientEnd& client, const std::string& peer)
{
    const std::size_t wanted = Reservation(unpackedBytes);
    // A call that would not fit alone is never run: running it alone locked every other call out.
    if (wanted > FConfig.MaxBytes)
        return nullptr;
    std::unique_lock lock(FMutex);
    const auto fits = [&] { return FEnding || FReserved + wanted <= FConfig.MaxBytes; };
    if (!FRoom.wait_for(lock, FConfig.MaxWait, fits) || FEnding)
        return nullptr;
    FCalls.emplace_back();
    const auto call = std::prev(FCalls.end());
    call->FReserved = wanted;
    call->FClient = client;
    call->FPeer = peer;
    FReserved += wanted;
    return std::make_unique<TAdmission>(*this, call);
}

void TCalculationGate::Leave(std::list<TCall>::iterator call)
{
    {
        const std::lock_guard lock(FMutex);
        FReserved -= call->FReserved;
        FCalls.erase(call);
        FGiveBackDue = true;
    }
    FRoom.notify_all();
}

void TCalculationGate::StopAll()
{
    const std::lock_guard lock(FMutex);
    FEnding = true;
    for (TCall& call : FCalls)
        Stop(call, srEnding);
    FRoom.notify_all();
}

void TCalculationGate::Stop(TCall& call, TStopReason reason)
{
    TStopReason none = srNone;
    call.FReason.compare_exchange_strong(none, reason);
    call.FStop = true;
}

void TCalculationGate::GiveBack(std::unique_lock<std::mutex>& lock)
{
    // Here rather than at the end of each calculation: giving memory back flushes every processor's
    // address cache, once a round is enough. Not only once all have ended: each worker has a heap of
    // its own, and the heap of one that computed before kept its calculation's memory while the
    // next computed on another, which took the process to twice a calculation's worth and more.
    if (std::exchange(FGiveBackDue, false)) {
        lock.unlock();
        ServerHeap::GiveBackWhatACalculationLeft();
        lock.lock();
    }
}

void TCalculationGate::Watch()
{
    std::unique_lock lock(FMutex);
    while (!FEnding) {
        FWatchWake.wait_for(lock, CallWatchStep);
        GiveBack(lock);
        if (FCalls.empty()) {
            // Reading the process's size opens a file: only here and while calculations compute.
            FIdleBytes = ProcessBytes();
            continue;
        }
        for (TCall& call : FCalls) {
            if (call.FStop)
                continue;
            call.FClosedRounds = call.FClient.Gone() ? call.FClosedRounds + 1 : 0;
            // The gateway counts it when the call ends: a line each would let clients flood the log.
            if (call.FClosedRounds >= GoneRounds)
                Stop(call, srClientGone);
        }
        // A call stopped for memory is still giving its memory back: the next gives way only after.
        const bool giving = std::any_of(FCalls.begin(), FCalls.end(),
                                        [](const TCall& call) { return call.FReason == srMemory; });
        if (giving || ProcessBytes() <= FIdleBytes + FConfig.MaxBytes)
            continue;
        // Over the bound: the call admitted last gives way, one a round, until the memory is below.
        for (auto it = FCalls.rbegin(); it != FCalls.rend(); ++it) {
            if (!it->FStop) {
                Stop(*it, srMemory);
                break;
            }
        }
    }
}
