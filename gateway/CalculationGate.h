#pragma once

// The memory of the calculations in flight, bounded together. A calculation takes far more memory
// than its request (a roof of 9 900 modules: a request of 2.1 MB, some 460 MiB while it computes),
// and anyone who reaches the port may send one, so:
// - every calculation reserves memory for its time in flight, BytesPerUnpackedByte times what its
//   request unpacks to (at least MinReservedBytes); one whose reservation alone passes MaxBytes is
//   refused at once (Fits), never run; one whose reservation would pass MaxBytes beside those in
//   flight waits for room, at most MaxWait, and is then refused (the gateway answers 503 with
//   Retry-After);
// - a watch looks at the calls in flight every WatchStep: a call whose client has gone is stopped
//   (nobody takes its answer; see TClientEnd), and while the process holds more than MaxBytes
//   above its idle size the call admitted last is stopped and answered 503 as well;
// - once a calculation has ended, the watch has the heaps give back what they keep beyond a
//   calculation's worth; with none in flight it takes the process's size as its idle size.
// Stopping a call sets its flag, which the call's budget checks (CallBudget).

#include "ClientClosed.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct TCalculationGateConfig
{
    std::size_t MaxBytes = DefaultMaxBytes();
    std::chrono::milliseconds MaxWait{10000};
    std::size_t BytesPerUnpackedByte = DefaultBytesPerUnpackedByte;
    std::size_t MinReservedBytes = 16u << 20;

    // What a calculation whose request unpacks to that many bytes reserves.
    std::size_t Reservation(std::uint64_t unpackedBytes) const;

    // What a calculation takes per byte its request unpacks to, with a margin: on a fresh gateway
    // gable, hip and two-layer roofs of 2 000 to 55 000 modules took 44 to 50 times (two-layer ones
    // the most), warm ones 14 to 40 times (bench_calculation_memory, docs/gateway.md).
    static constexpr std::size_t DefaultBytesPerUnpackedByte = 64;
    // A quarter of the memory the process may have (the machine's, or its control group's when that
    // is less: a service's MemoryMax), at most 4 GiB and at least 256 MiB.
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
        TClientEnd FClient;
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

    // What a calculation whose request unpacks to that many bytes reserves, and whether that fits the
    // bound at all.
    std::size_t Reservation(std::uint64_t unpackedBytes) const { return FConfig.Reservation(unpackedBytes); }
    bool Fits(std::uint64_t unpackedBytes) const { return Reservation(unpackedBytes) <= FConfig.MaxBytes; }
    // Admits a calculation whose request unpacks to that many bytes from client, once there is room;
    // none when it does not fit at all, when there was no room within MaxWait or the gateway is
    // ending.
    std::unique_ptr<TAdmission> Enter(std::uint64_t unpackedBytes, const TClientEnd& client,
                                      const std::string& peer);
    // Stops every call in flight and admits none any more.
    void StopAll();

    std::size_t MaxBytes() const { return FConfig.MaxBytes; }

private:
    void Leave(std::list<TCall>::iterator call);
    void Watch();
    // Has the heaps give back what the calculations that ended left; called and returns with the
    // lock held.
    void GiveBack(std::unique_lock<std::mutex>& lock);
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
