#include "CalculationGate.h"

#include "ClientClosed.h"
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

// The memory limit of the process's control group (cgroup v2), none when it has none.
std::size_t ControlGroupLimit()
{
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    while (std::getline(groups, line)) {
        if (!line.starts_with("0::"))
            continue;
        std::ifstream max("/sys/fs/cgroup" + line.substr(3) + "/memory.max");
        std::string value;
        if (max >> value && value != "max" && !value.empty()
            && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::stoull(value);
    }
    return 0;
}

} // namespace

std::size_t TCalculationGateConfig::DefaultMaxBytes()
{
    std::size_t memory = static_cast<std::size_t>(::sysconf(_SC_PHYS_PAGES)) * PageBytes();
    if (const std::size_t group = ControlGroupLimit(); group > 0)
        memory = std::min(memory, group);
    return std::max<std::size_t>(memory / 2, 256u << 20);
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

std::unique_ptr<TCalculationGate::TAdmission> TCalculationGate::Enter(std::size_t requestBytes, int socket,
                                                                      const std::string& peer)
{
    const std::size_t wanted =
        std::clamp(requestBytes * FConfig.BytesPerRequestByte, FConfig.MinReservedBytes, FConfig.MaxBytes);
    std::unique_lock lock(FMutex);
    const auto fits = [&] { return FEnding || FCalls.empty() || FReserved + wanted <= FConfig.MaxBytes; };
    if (!FRoom.wait_for(lock, FConfig.MaxWait, fits) || FEnding)
        return nullptr;
    FCalls.emplace_back();
    const auto call = std::prev(FCalls.end());
    call->FReserved = wanted;
    call->FSocket = socket;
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

void TCalculationGate::Idle(std::unique_lock<std::mutex>& lock)
{
    // Here rather than at the end of each call: giving memory back flushes every processor's address
    // cache, and reading the process's size opens a file; at the end of every call both cost more
    // than a short call itself.
    if (std::exchange(FGiveBackDue, false)) {
        lock.unlock();
        ServerHeap::GiveBackWhatACalculationLeft();
        lock.lock();
    }
    const std::size_t bytes = ProcessBytes();
    if (FCalls.empty())
        FIdleBytes = bytes;
}

void TCalculationGate::Watch()
{
    std::unique_lock lock(FMutex);
    while (!FEnding) {
        FWatchWake.wait_for(lock, CallWatchStep);
        if (FCalls.empty()) {
            Idle(lock);
            continue;
        }
        for (TCall& call : FCalls) {
            if (call.FStop || call.FSocket < 0)
                continue;
            call.FClosedRounds = ClientClosed(call.FSocket) ? call.FClosedRounds + 1 : 0;
            if (call.FClosedRounds >= GoneRounds) {
                Stop(call, srClientGone);
                std::fprintf(stderr, "httpsrvr: the client %s closed its connection; its call is stopped\n",
                             call.FPeer.c_str());
            }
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
                std::fprintf(stderr,
                             "httpsrvr: calculations hold more than %zu bytes; the call of %s is stopped\n",
                             FConfig.MaxBytes, it->FPeer.c_str());
                break;
            }
        }
    }
}
