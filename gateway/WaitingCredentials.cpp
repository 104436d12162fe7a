/*
 * Remembers for a limited time which credentials were seen from an address and whether they were
 * refused, as salted digests instead of the credentials. The table is split into sets of Ways
 * places; a digest picks its set, and Seen and Remember search that set alone, so memory and work
 * stay bounded. A caller gets the digest from Digest first and passes it to both.
 */
#include "WaitingCredentials.h"

#include <sys/random.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace {
// The lowest bit of a Tag holds the refusal, so Digest keeps that bit clear.
constexpr std::uint64_t RefusedBit = 1;
} // namespace

TWaitingCredentials::TWaitingCredentials()
    : FSalt(16, '\0')
{
    // A digest nobody can work out from outside: a guesser cannot pick credentials that meet the
    // holder's places. A short read leaves zeros, which still works, only guessably.
    [[maybe_unused]] const ssize_t read = ::getrandom(FSalt.data(), FSalt.size(), GRND_NONBLOCK);
}

std::uint64_t TWaitingCredentials::Digest(const std::string& addressKey, const std::string& credential) const
{
    std::string keyed;
    keyed.reserve(FSalt.size() + addressKey.size() + 1 + credential.size());
    // The zero byte keeps "ab" with "c" apart from "a" with "bc".
    keyed.append(FSalt).append(addressKey).append(1, '\0').append(credential);
    const std::uint64_t digest = std::hash<std::string>{}(keyed) & ~RefusedBit;
    // Tag 0 marks a free place, so a digest of 0 becomes 2, the smallest value with the refusal
    // bit clear.
    return digest == 0 ? 2 : digest;
}

std::int64_t TWaitingCredentials::Ms(TClock::time_point now)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

TWaitingCredentials::TSeen TWaitingCredentials::Seen(std::uint64_t digest, TClock::time_point now) const
{
    if (FPlaces.empty())
        return wsNew;
    // The lowest bit is 0 in every digest, so it is shifted out before the set is chosen.
    const std::size_t set = (digest >> 1) % Sets;
    const std::int64_t since = Ms(now) - std::chrono::milliseconds(RememberFor).count();
    for (std::size_t way = 0; way < Ways; ++way) {
        const TPlace& place = FPlaces[set * Ways + way];
        // An outdated place counts as new even while its tag still stands.
        if ((place.Tag & ~RefusedBit) == digest && place.AtMs >= since)
            return (place.Tag & RefusedBit) != 0 ? wsRefused : wsWaited;
    }
    return wsNew;
}

void TWaitingCredentials::Remember(std::uint64_t digest, bool refused, TClock::time_point now)
{
    if (FPlaces.empty())
        FPlaces.resize(Sets * Ways);
    TPlace* const first = &FPlaces[((digest >> 1) % Sets) * Ways];
    TPlace* const last = first + Ways;
    // Age is ignored here, so an outdated entry of the same digest is reused and does not take a
    // second place.
    TPlace* place =
        std::find_if(first, last, [&](const TPlace& p) { return (p.Tag & ~RefusedBit) == digest; });
    if (place == last) {
        // A free place, else the oldest.
        const auto age = [](const TPlace& p) {
            return p.Tag == 0 ? std::numeric_limits<std::int64_t>::min() : p.AtMs;
        };
        place =
            std::min_element(first, last, [&](const TPlace& a, const TPlace& b) { return age(a) < age(b); });
    }
    // Refused stays refused while it is remembered.
    const std::int64_t since = Ms(now) - std::chrono::milliseconds(RememberFor).count();
    // Must be read before the tag is overwritten. Digest 6 refused is stored as 7; remembered
    // again in time without a refusal it stays 7, and its time starts anew.
    const bool wasRefused = place->Tag == (digest | RefusedBit) && place->AtMs >= since;
    place->Tag = digest | (refused || wasRefused ? RefusedBit : 0);
    place->AtMs = Ms(now);
}
