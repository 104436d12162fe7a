#pragma once

// The request bodies a server holds at once, bounded so that a few clients cannot take the bound
// from everyone else:
// - a body holds the bytes that have come, whatever its framing, not the length it states: a slow
//   upload that states 64 MiB holds what it has sent;
// - all bodies together hold at most the bound;
// - bodies past NormalBytes (uploads rather than calls) together hold at most seven eighths of it,
//   so calls of normal size always find room beside them;
// - the bodies of one client address hold at most half of it.

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

class THeldBodies
{
public:
    // The largest body of a call of normal size.
    static constexpr std::size_t NormalBytes = 1024 * 1024;

    explicit THeldBodies(std::size_t bound, std::size_t normalBytes = NormalBytes);

    // Whether a body from address that holds held bytes may hold bytes more; takes them when it may.
    bool Take(const std::string& address, std::size_t held, std::size_t bytes);
    // Gives back all that a body from address held.
    void Give(const std::string& address, std::size_t held);

private:
    const std::size_t FBound;
    const std::size_t FNormalBytes;
    std::mutex FMutex;
    std::size_t FAll = 0;
    std::size_t FLarge = 0;
    std::unordered_map<std::string, std::size_t> FByAddress;
};
