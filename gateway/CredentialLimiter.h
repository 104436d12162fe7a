#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

// Slows the guessing of the write credential, per client address. Once an address has presented a
// credential that was refused, its calls carrying a credential are checked one per delay: the delay
// starts at FirstDelay and doubles with every further refusal up to LongestDelay. A call that comes
// before its address's turn is refused at once (429 with the wait), without being computed: nothing
// waits on the gateway's side, no thread or loop is held, and however many connections the address
// opens it gets one check per delay. Other addresses are not touched. An address's refusals are
// forgotten once its credential is accepted, or after ForgetAfter without a refusal.
// IPv6 addresses count by their /64 network: one host holds all of it.
class TCredentialLimiter
{
public:
    using TClock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds FirstDelay{1000};
    static constexpr std::chrono::milliseconds LongestDelay{60000};
    static constexpr std::chrono::minutes ForgetAfter{15};

    // Asks for the address's turn to have a credential checked: zero when it has it (the turn is
    // then taken), else how long it must still wait.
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
    };
    // Makes room for one more address: forgets those whose refusals are old, else the one refused
    // least and longest ago (a guesser cannot make the gateway's memory grow by coming from ever new
    // addresses).
    void MakeRoom(TClock::time_point now);

    static constexpr std::size_t MostAddresses = 4096;

    mutable std::mutex FMutex;
    std::unordered_map<std::string, TAddress> FAddresses;
};
