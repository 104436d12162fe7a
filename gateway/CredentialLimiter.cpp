#include "CredentialLimiter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <tuple>

namespace {
using std::chrono::milliseconds;

milliseconds Until(TCredentialLimiter::TClock::time_point then, TCredentialLimiter::TClock::time_point now)
{
    if (then <= now)
        return milliseconds(0);
    // Rounded up: a wait of a fraction of a millisecond is still a wait.
    return std::chrono::ceil<milliseconds>(then - now);
}
} // namespace

std::string TCredentialLimiter::Key(const std::string& address)
{
    std::array<unsigned char, 16> bytes{};
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1)
        return address;
    // An IPv4 address written as IPv6 is that IPv4 address.
    static constexpr std::array<unsigned char, 12> mappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::equal(mappedPrefix.begin(), mappedPrefix.end(), bytes.begin()))
        return std::to_string(bytes[12]) + '.' + std::to_string(bytes[13]) + '.' + std::to_string(bytes[14])
               + '.' + std::to_string(bytes[15]);
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    std::array<char, INET6_ADDRSTRLEN> text{};
    inet_ntop(AF_INET6, bytes.data(), text.data(), text.size());
    return std::string(text.data()) + "/64";
}

milliseconds TCredentialLimiter::Delay(unsigned refusals)
{
    if (refusals == 0)
        return milliseconds(0);
    // Doubling past the longest delay would overflow long before it mattered.
    const unsigned doublings = std::min(refusals - 1, 16U);
    return std::min(milliseconds(FirstDelay.count() << doublings), LongestDelay);
}

milliseconds TCredentialLimiter::Admit(const std::string& address, TClock::time_point now)
{
    const std::lock_guard lock(FMutex);
    const auto found = FAddresses.find(Key(address));
    if (found == FAddresses.end())
        return milliseconds(0);
    TAddress& entry = found->second;
    if (now < entry.NextCheck)
        return Until(entry.NextCheck, now);
    if (now - entry.LastRefusal >= ForgetAfter) {
        FAddresses.erase(found);
        return milliseconds(0);
    }
    // This call has the turn; the next waits the delay, whatever this check brings.
    entry.NextCheck = now + Delay(entry.Refusals);
    return milliseconds(0);
}

milliseconds TCredentialLimiter::Refused(const std::string& address, TClock::time_point now)
{
    const std::lock_guard lock(FMutex);
    const std::string key = Key(address);
    if (!FAddresses.contains(key) && FAddresses.size() >= MostAddresses)
        MakeRoom(now);
    TAddress& entry = FAddresses[key];
    ++entry.Refusals;
    entry.LastRefusal = now;
    entry.NextCheck = std::max(entry.NextCheck, now + Delay(entry.Refusals));
    return Until(entry.NextCheck, now);
}

void TCredentialLimiter::Accepted(const std::string& address)
{
    const std::lock_guard lock(FMutex);
    FAddresses.erase(Key(address));
}

milliseconds TCredentialLimiter::Waiting(const std::string& address, TClock::time_point now) const
{
    const std::lock_guard lock(FMutex);
    const auto found = FAddresses.find(Key(address));
    return found == FAddresses.end() ? milliseconds(0) : Until(found->second.NextCheck, now);
}

void TCredentialLimiter::MakeRoom(TClock::time_point now)
{
    std::erase_if(FAddresses, [&](const auto& entry) {
        return now - entry.second.LastRefusal >= ForgetAfter && now >= entry.second.NextCheck;
    });
    if (FAddresses.size() < MostAddresses)
        return;
    // The address that guessed least, and longest ago, is the least worth slowing.
    const auto least =
        std::min_element(FAddresses.begin(), FAddresses.end(), [](const auto& a, const auto& b) {
            return std::tie(a.second.Refusals, a.second.LastRefusal)
                   < std::tie(b.second.Refusals, b.second.LastRefusal);
        });
    FAddresses.erase(least);
}
