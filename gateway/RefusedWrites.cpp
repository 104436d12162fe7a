/*
 * Keeps the tally per address under a lock, while the choice of which counts deserve a line needs
 * no state.
 */
#include "RefusedWrites.h"

#include <bit>

std::uint64_t TRefusedWrites::Count(const std::string& address)
{
    const std::lock_guard lock(FMutex);
    // An address already counted never empties a full table.
    if (FCounts.size() >= MostAddresses && !FCounts.contains(address))
        FCounts.clear();
    return ++FCounts[address];
}

std::string TRefusedWrites::Line(const std::string& address, std::uint64_t count)
{
    // Powers of two pass: 1, 2, 4 and 8 give a line, 3 an empty text.
    if (!std::has_single_bit(count))
        return {};
    return std::to_string(count) + " writes refused to " + address + " for want of the credential";
}
