#pragma once

// The memory of the calls in flight, bounded together. A calculation takes far more memory than its
// request (a roof of 9 900 modules: a request of 2.1 MB, some 460 MiB while it computes), and
// anyone who reaches the port may send one, so:
// - every call reserves memory for its time in flight, BytesPerRequestByte times its request
//   (at least MinReservedBytes, at most the whole bound: a call larger than the bound runs alone);
//   a call whose reservation would pass MaxBytes waits for room, at most MaxWait, and is then
//   refused (the gateway answers 503 with Retry-After);
// - a watch looks at the calls in flight every WatchStep: a call whose client has closed its
//   connection is stopped (nobody takes its answer), and while the process holds more than MaxBytes
//   above its idle size the call admitted last is stopped and answered 503 as well;
// - once no call is in flight, the watch has the heaps give back what they keep beyond a
//   calculation's worth, and takes the process's size as its idle size.
// Stopping a call sets its flag, which the call's budget checks (CallBudget).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct TCalculationGateConfig
{
    std::size_t MaxBytes = DefaultMaxBytes();
    std::chrono::milliseconds MaxWait{10000};
    std::size_t BytesPerRequestByte = 256;
    std::size_t MinReservedBytes = 16u << 20;

    // Half of the memory the process may have: the machine's, or its control group's when that is
    // less (a service's MemoryMax).
    static std::size_t DefaultMaxBytes();
};

class TCalculationGate
{
public:
    enum TStopReason : std::uint8_t
    {
        srNone,
        srClientGone,
        srMemory,
        srEnding,
    };

    // One call in flight, from its admission to its end.
    class TCall
    {
    public:
        // The flag the call's budget checks.
        const std::atomic<bool>* StopFlag() const { return &FStop; }
        TStopReason StopReason() const { return FReason.load(); }

    private:
        friend class TCalculationGate;
        std::size_t FReserved = 0;
        int FSocket = -1;
        std::string FPeer;
        std::atomic<bool> FStop{false};
        std::atomic<TStopReason> FReason{srNone};
        int FClosedRounds = 0;
    };

    // Leaves the gate when it goes.
    class TAdmission
    {
    public:
        TAdmission(TCalculationGate& gate, std::list<TCall>::iterator call);
        ~TAdmission();
        TAdmission(const TAdmission&) = delete;
        TAdmission& operator=(const TAdmission&) = delete;
        TCall& Call() const { return *FCall; }

    private:
        TCalculationGate& FGate;
        std::list<TCall>::iterator FCall;
    };

    explicit TCalculationGate(TCalculationGateConfig config);
    ~TCalculationGate();
    TCalculationGate(const TCalculationGate&) = delete;
    TCalculationGate& operator=(const TCalculationGate&) = delete;

    // Admits a call of a request of that size from the client on socket (-1: none to watch), once
    // there is room; none when there was none within MaxWait or the gateway is ending.
    std::unique_ptr<TAdmission> Enter(std::size_t requestBytes, int socket, const std::string& peer);
    // Stops every call in flight and admits none any more.
    void StopAll();

    std::size_t MaxBytes() const { return FConfig.MaxBytes; }

private:
    void Leave(std::list<TCall>::iterator call);
    void Watch();
    // A round of the watch with no call in flight; called and returns with the lock held.
    void Idle(std::unique_lock<std::mutex>& lock);
    static void Stop(TCall& call, TStopReason reason);

    TCalculationGateConfig FConfig;
    std::mutex FMutex;
    std::condition_variable FRoom;
    std::condition_variable FWatchWake;
    std::list<TCall> FCalls;
    std::size_t FReserved = 0;
    // The process's size when the watch saw no call in flight last.
    std::size_t FIdleBytes = 0;
    // Calls have ended since the heaps last gave memory back.
    bool FGiveBackDue = false;
    bool FEnding = false;
    std::thread FWatch;
};
