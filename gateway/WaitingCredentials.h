#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Remembers which credentials of which address were told to wait for their turn, and which were
// refused, for a minute: a writer who holds the credential comes back with the same one, while a
// guesser brings a new one each time, so the one that comes back may hold the address's next turn.
// Kept by a salted 64-bit digest of the address and the credential, never the credential itself, in a
// table of fixed size (a guesser's flood cannot make it grow): each digest has a set of four places,
// and a new one takes the place of the oldest of them, so a credential told to wait is forgotten only
// after some 65 000 younger ones.
class TWaitingCredentials
{
public:
    using TClock = std::chrono::steady_clock;

    enum TSeen : std::uint8_t
    {
        // Not told to wait within the minute.
        wsNew,
        // Told to wait, and not refused since.
        wsWaited,
        // Checked and refused: coming back does not make it right.
        wsRefused,
    };

    TWaitingCredentials();

    // The digest of a credential presented from an address (by its key); never 0.
    std::uint64_t Digest(const std::string& addressKey, const std::string& credential) const;

    TSeen Seen(std::uint64_t digest, TClock::time_point now) const;
    void Waited(std::uint64_t digest, TClock::time_point now) { Remember(digest, false, now); }
    void Refused(std::uint64_t digest, TClock::time_point now) { Remember(digest, true, now); }

    static constexpr std::chrono::seconds RememberFor{60};
    static constexpr std::size_t Ways = 4;
    static constexpr std::size_t Sets = 16384;

private:
    struct TPlace
    {
        // The digest with its lowest bit set when it was refused; 0 for a free place.
        std::uint64_t Tag = 0;
        std::int64_t AtMs = 0;
    };
    void Remember(std::uint64_t digest, bool refused, TClock::time_point now);
    static std::int64_t Ms(TClock::time_point now);

    std::string FSalt;
    // Made at the first credential told to wait.
    std::vector<TPlace> FPlaces;
};
