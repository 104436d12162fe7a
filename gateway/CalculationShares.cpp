/*
 * Counts the calculations computing and the bytes they reserve, in total and per client, and holds
 * both against limits fixed at construction. MayStart reserves nothing: the caller reports the
 * start with Started and the end with Ended, with the same client and bytes. Nothing here locks,
 * so callers serialise the calls.
 */
#include "CalculationShares.h"

#include <algorithm>

TCalculationShares::TCalculationShares(int maxCalculations, std::size_t maxBytes)
    : FMaxCalculations(std::max(1, maxCalculations))
    , FMaxBytes(maxBytes)
    , FShareOfCalculations(ShareOfCalculations(maxCalculations))
    , FShareOfBytes(ShareOfBytes(maxCalculations, maxBytes))
{}

int TCalculationShares::ShareOfCalculations(int maxCalculations)
{
    // Half rounded up: 1 gives 1, 4 gives 2, 5 gives 3.
    return std::max(1, (std::max(1, maxCalculations) + 1) / 2);
}

std::size_t TCalculationShares::ShareOfBytes(int maxCalculations, std::size_t maxBytes)
{
    // The memory in the proportion of the calculations: one computing at once takes it all, as it
    // leaves no other waiting for room beside it.
    const int all = std::max(1, maxCalculations);
    // Dividing first keeps the product from overflowing; the second term restores what the
    // remainder loses: 11 bytes, 3 calculations and a share of 2 give 6 + 1 = 7.
    return maxBytes / static_cast<std::size_t>(all) * static_cast<std::size_t>(ShareOfCalculations(all))
           + maxBytes % static_cast<std::size_t>(all) * static_cast<std::size_t>(ShareOfCalculations(all))
                 / static_cast<std::size_t>(all);
}

bool TCalculationShares::MayStart(const std::string& client, std::size_t bytes) const
{
    if (FComputing >= FMaxCalculations || bytes > FShareOfBytes || FReserved + bytes > FMaxBytes)
        return false;
    const auto held = FHeld.find(client);
    return held == FHeld.end()
           || (held->second.Calculations < FShareOfCalculations
               && held->second.Bytes + bytes <= FShareOfBytes);
}

void TCalculationShares::Started(const std::string& client, std::size_t bytes)
{
    THeld& held = FHeld[client];
    ++held.Calculations;
    held.Bytes += bytes;
    ++FComputing;
    FReserved += bytes;
}

void TCalculationShares::Ended(const std::string& client, std::size_t bytes)
{
    --FComputing;
    FReserved -= std::min(bytes, FReserved);
    const auto held = FHeld.find(client);
    if (held == FHeld.end())
        return;
    held->second.Bytes -= std::min(bytes, held->second.Bytes);
    // The entry goes with the client's last calculation, so idle clients take no memory.
    if (--held->second.Calculations <= 0)
        FHeld.erase(held);
}
