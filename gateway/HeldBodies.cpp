#include "HeldBodies.h"

THeldBodies::THeldBodies(std::size_t bound, std::size_t normalBytes)
    : FBound(bound)
    , FNormalBytes(normalBytes)
{}

bool THeldBodies::Take(const std::string& address, std::size_t held, std::size_t bytes)
{
    const std::size_t after = held + bytes;
    const bool large = after > FNormalBytes;
    // A body that grows past the normal size brings what it held so far into the large ones.
    const bool grows = large && held <= FNormalBytes;
    const std::size_t largeBytes = !large ? 0 : grows ? after : bytes;
    const std::lock_guard lock(FMutex);
    TShare& share = FByAddress[address];
    const std::size_t ofAddress = large ? share.Large + largeBytes : share.Normal + bytes;
    if (FAll + bytes > FBound || (large && FLarge + largeBytes > FBound - FBound / 8)
        || ofAddress > FBound / 2) {
        if (share.Normal == 0 && share.Large == 0)
            FByAddress.erase(address);
        return false;
    }
    FAll += bytes;
    if (large) {
        FLarge += largeBytes;
        share.Large = ofAddress;
        if (grows)
            share.Normal -= held;
    } else {
        share.Normal = ofAddress;
    }
    return true;
}

void THeldBodies::Give(const std::string& address, std::size_t held)
{
    if (held == 0)
        return;
    const std::lock_guard lock(FMutex);
    FAll -= held;
    const auto share = FByAddress.find(address);
    if (held > FNormalBytes) {
        FLarge -= held;
        if (share != FByAddress.end())
            share->second.Large -= held;
    } else if (share != FByAddress.end()) {
        share->second.Normal -= held;
    }
    if (share != FByAddress.end() && share->second.Normal == 0 && share->second.Large == 0)
        FByAddress.erase(share);
}

std::size_t THeldBodies::Held() const
{
    const std::lock_guard lock(FMutex);
    return FAll;
}
