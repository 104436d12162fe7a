#pragma once

// The request bodies a server holds at once, bounded so that a few clients cannot take the bound
// from everyone else:
// - a body holds the bytes that have come, whatever its framing, not the length it states: a slow
//   upload that states 64 MiB holds what it has sent;
// - all bodies together hold at most the bound;
// - bodies past NormalBytes (uploads rather than calls) together hold at most seven eighths of it,
//   so calls of normal size always find room beside them;
// - the uploads of one client address hold at most half of it, and its calls of normal size at
//   most half of it too, counted apart: behind a proxy or a NAT every client has one address, and
//   the calls of a planner go on whatever uploads the same address holds.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

class THeldBodies
{
public:
    // The largest body of a call of normal size.
    static constexpr std::size_t NormalBytes = 1024 * 1024;

    explicit THeldBodies(std::size_t bound, std::size_t normalBytes = NormalBytes);

    // The bounds a body can break, the narrowest first.
    enum TBound : std::uint8_t
    {
        bNone,
        // The share of its address.
        bAddress,
        // The share of the large bodies.
        bLarge,
        bAll,
    };

    // Whether a body from address that holds held bytes may hold bytes more; takes them when it may.
    bool Take(const std::string& address, std::size_t held, std::size_t bytes);
    // The narrowest bound such a body would break by taking bytes more; bNone when it would not.
    TBound Breaks(const std::string& address, std::size_t held, std::size_t bytes) const;
    // Whether a body holding held bytes is a large one.
    bool Large(std::size_t held) const { return held > FNormalBytes; }
    // Gives back all that a body from address held.
    void Give(const std::string& address, std::size_t held);
    // The bytes all bodies hold now.
    std::size_t Held() const;

private:
    // What the bodies of one address hold: those of normal size and the larger ones.
    struct TShare
    {
        std::size_t Normal = 0;
        std::size_t Large = 0;
    };
    // What taking bytes more brings into the large bodies, and the bound it breaks (under FMutex).
    std::size_t LargeBytes(std::size_t held, std::size_t bytes) const;
    TBound BreaksHolding(const TShare& share, std::size_t held, std::size_t bytes) const;

    const std::size_t FBound;
    const std::size_t FNormalBytes;
    mutable std::mutex FMutex;
    std::size_t FAll = 0;
    std::size_t FLarge = 0;
    std::unordered_map<std::string, TShare> FByAddress;
};
