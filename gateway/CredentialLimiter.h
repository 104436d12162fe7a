#pragma once

#include "CheckBudget.h"
#include "WaitingCredentials.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

// Slows the guessing of the write credential, per client address and over all addresses together.
// - Per address: once an address has presented a credential that was refused, its calls carrying a
//   credential are checked one per delay: the delay starts at FirstDelay and doubles with every
//   further refusal up to LongestDelay. An address's refusals are forgotten once its credential is
//   accepted, or after ForgetAfter without a refusal. IPv6 addresses count by their /64 network: one
//   host holds all of it.
// - Over all addresses: at most OverallChecksPerSecond checks may fail (with a burst of
//   OverallBurst), so guessing from thousands of addresses in turn gets no further than that. A check
//   takes its place in that budget before it is made, and gives it back when it did not fail.
// - A writer who holds the credential and shares an address with a guesser: a credential told to
//   wait is remembered (TWaitingCredentials); when the same one comes again it holds the address's
//   next held turn, one per HeldTurnEvery of the address whatever its delay, out of a budget of
//   their own over all addresses (HeldChecksPerSecond), which guessers that never bring a credential
//   twice do not touch. A credential once refused never holds a turn. A guesser that brings each
//   guess twice gets one check per HeldTurnEvery from an address, and competes with the holder for
//   those turns.
// A call that comes before its turn is refused at once (429 with the wait), without being computed:
// nothing waits on the gateway's side, no thread or loop is held.
class TCredentialLimiter
{
public:
    using TClock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds FirstDelay{1000};
    static constexpr std::chrono::milliseconds LongestDelay{60000};
    static constexpr std::chrono::minutes ForgetAfter{15};
    static constexpr double OverallChecksPerSecond = 4;
    static constexpr double OverallBurst = 8;
    // What a credential told to wait for the first time is told: come back then, and the turn may be
    // yours.
    static constexpr std::chrono::milliseconds ComeBackAfter{1000};
    static constexpr std::chrono::milliseconds HeldTurnEvery{5000};
    static constexpr double HeldChecksPerSecond = 1;
    static constexpr double HeldBurst = 2;
    // How long a held turn waits for its credential to come back.
    static constexpr std::chrono::milliseconds HoldFor{3000};

    enum TBudget : std::uint8_t
    {
        cbNone,
        cbOverall,
        cbHeld,
    };

    // One call's turn: granted (its check may be made), or how long it must wait and why. A granted
    // turn is settled by what the check brought: Refused or Accepted; one left unsettled was not
    // checked and gives its place in the budget back.
    class TTurn
    {
    public:
        TTurn(TTurn&& other) noexcept;
        TTurn(const TTurn&) = delete;
        TTurn& operator=(const TTurn&) = delete;
        TTurn& operator=(TTurn&&) = delete;
        ~TTurn();

        bool Granted() const { return FWait.count() == 0; }
        std::chrono::milliseconds Wait() const { return FWait; }
        // The wait is for the checks of all addresses, not for this address's refusals.
        bool Overall() const { return FOverall; }

        void Refused(TClock::time_point now = TClock::now());
        void Accepted(TClock::time_point now = TClock::now());

    private:
        friend class TCredentialLimiter;
        TTurn(TCredentialLimiter* limiter, std::string key, std::uint64_t digest,
              std::chrono::milliseconds wait, bool overall, TBudget budget, TClock::time_point at);

        TCredentialLimiter* FLimiter;
        std::string FKey;
        std::uint64_t FDigest;
        std::chrono::milliseconds FWait;
        bool FOverall;
        TBudget FBudget;
        TClock::time_point FAt;
        // What the address's held turn was before this one took it.
        bool FHadHeldTurnBefore = false;
        TClock::time_point FLastHeldTurnBefore;
    };

    // Asks for a turn to have the credential of the address checked.
    TTurn Ask(const std::string& address, const std::string& credential,
              TClock::time_point now = TClock::now());

    // Asks for the address's turn for a credential not remembered: zero when it has it (the turn is
    // then taken, and counted as not checked), else how long it must still wait.
    std::chrono::milliseconds Admit(const std::string& address, TClock::time_point now = TClock::now());
    // The address's credential was refused: answers the delay before its next check.
    std::chrono::milliseconds Refused(const std::string& address, TClock::time_point now = TClock::now());
    // The address's credential was accepted: its refusals are forgotten.
    void Accepted(const std::string& address);

    // How long the address must wait now, without taking a turn.
    std::chrono::milliseconds Waiting(const std::string& address,
                                      TClock::time_point now = TClock::now()) const;
    // The delay after that many refusals.
    static std::chrono::milliseconds Delay(unsigned refusals);
    // What the address counts as.
    static std::string Key(const std::string& address);

private:
    struct TAddress
    {
        unsigned Refusals = 0;
        // Its next check not before.
        TClock::time_point NextCheck;
        TClock::time_point LastRefusal;
        // Its last held turn, if any.
        bool HadHeldTurn = false;
        TClock::time_point LastHeldTurn;
        // The credential its next held turn waits for, until when.
        std::uint64_t HeldFor = 0;
        TClock::time_point HeldUntil;

        TClock::time_point LastSeen() const;
        // Nothing of it matters any more.
        bool Old(TClock::time_point now) const;
    };
    // The address's entry by its key, made when missing; with the lock held.
    TAddress& Entry(const std::string& key, TClock::time_point now);
    // Forgets the address when its refusals are old; with the lock held.
    void ForgetIfOld(const std::string& key, TClock::time_point now);
    // A credential that came back asks for the address's held turn; with the lock held.
    TTurn AskHeldTurn(const std::string& key, std::uint64_t digest, std::chrono::milliseconds ordinaryWait,
                      bool overall, TClock::time_point now);
    std::chrono::milliseconds RefusedLocked(const std::string& key, TClock::time_point now);
    void Settle(TTurn& turn, bool refused, bool accepted, TClock::time_point now);
    // Makes room for one more address: forgets those whose refusals are old, else the one refused
    // least and longest ago (a guesser cannot make the gateway's memory grow by coming from ever new
    // addresses).
    void MakeRoom(TClock::time_point now);

    static constexpr std::size_t MostAddresses = 4096;

    mutable std::mutex FMutex;
    std::unordered_map<std::string, TAddress> FAddresses;
    TCheckBudget FOverall{OverallChecksPerSecond, OverallBurst};
    TCheckBudget FHeld{HeldChecksPerSecond, HeldBurst};
    TWaitingCredentials FWaiting;
};
