#include "HeldBodies.h"

THeldBodies::THeldBodies(std::size_t bound, std::size_t normalBytes)
    : FBound(bound)
    , FNormalBytes(normalBytes)
{}

bool THeldBodies::Take(const std::string& address, std::size_t held, std::size_t bytes)
{
    const std::size_t after = held + bytes;
    const bool large = after > FNormalBytes;
    const std::lock_guard lock(FMutex);
    // A body that grows past the normal size brings what it held so far into the large ones.
    const std::size_t largeAfter = FLarge + (!large ? 0 : held > FNormalBytes ? bytes : after);
    std::size_t& ofAddress = FByAddress[address];
    if (FAll + bytes > FBound || (large && largeAfter > FBound - FBound / 8)
        || ofAddress + bytes > FBound / 2) {
        if (ofAddress == 0)
            FByAddress.erase(address);
        return false;
    }
    FAll += bytes;
    if (large)
        FLarge = largeAfter;
    ofAddress += bytes;
    return true;
}

void THeldBodies::Give(const std::string& address, std::size_t held)
{
    if (held == 0)
        return;
    const std::lock_guard lock(FMutex);
    FAll -= held;
    if (held > FNormalBytes)
        FLarge -= held;
    const auto ofAddress = FByAddress.find(address);
    if (ofAddress != FByAddress.end() && (ofAddress->second -= held) == 0)
        FByAddress.erase(ofAddress);
}
