/*
 * Keeps running totals of held body bytes, overall, for large bodies and per address, behind one
 * mutex. No single body is recorded: callers pass what a body already holds, and whether it counts
 * as normal or large follows from that number. Give therefore needs the same address and the sum
 * of what Take granted, or the totals drift.
 */
#include "HeldBodies.h"

THeldBodies::THeldBodies(std::size_t bound, std::size_t normalBytes)
    : FBound(bound)
    , FNormalBytes(normalBytes)
{}

std::size_t THeldBodies::LargeBytes(std::size_t held, std::size_t bytes) const
{
    // A body that grows past the normal size brings what it held so far into the large ones.
    const std::size_t after = held + bytes;
    // With a normal size of 1024 KiB, a body at 600 KiB that takes 600 more adds 1200 KiB to the
    // large bytes; the next 600 add just 600.
    return !Large(after) ? 0 : !Large(held) ? after : bytes;
}

THeldBodies::TBound THeldBodies::BreaksHolding(const TShare& share, std::size_t held, std::size_t bytes) const
{
    const bool large = Large(held + bytes);
    const std::size_t largeBytes = LargeBytes(held, bytes);
    if ((large ? share.Large + largeBytes : share.Normal + bytes) > FBound / 2)
        return bAddress;
    if (large && FLarge + largeBytes > FBound - FBound / 8)
        return bLarge;
    if (FAll + bytes > FBound)
        return bAll;
    return bNone;
}

THeldBodies::TBound THeldBodies::Breaks(const std::string& address, std::size_t held, std::size_t bytes) const
{
    const std::lock_guard lock(FMutex);
    const auto share = FByAddress.find(address);
    return BreaksHolding(share == FByAddress.end() ? TShare{} : share->second, held, bytes);
}

bool THeldBodies::Take(const std::string& address, std::size_t held, std::size_t bytes)
{
    const std::lock_guard lock(FMutex);
    TShare& share = FByAddress[address];
    if (BreaksHolding(share, held, bytes) != bNone) {
        // The lookup above may have created an empty entry; erasing it keeps refused addresses
        // from filling the map.
        if (share.Normal == 0 && share.Large == 0)
            FByAddress.erase(address);
        return false;
    }
    const std::size_t largeBytes = LargeBytes(held, bytes);
    FAll += bytes;
    if (Large(held + bytes)) {
        FLarge += largeBytes;
        share.Large += largeBytes;
        // The bytes held so far were counted as normal and are now part of largeBytes, so they
        // leave the normal share.
        if (!Large(held))
            share.Normal -= held;
    } else {
        share.Normal += bytes;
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
    if (Large(held)) {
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
