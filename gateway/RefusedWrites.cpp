#include "RefusedWrites.h"

#include <bit>
#include <cstdio>

std::uint64_t TRefusedWrites::Count(const std::string& address)
{
    std::uint64_t count = 0;
    {
        const std::lock_guard lock(FMutex);
        if (FCounts.size() >= MostAddresses && !FCounts.contains(address))
            FCounts.clear();
        count = ++FCounts[address];
    }
    if (std::has_single_bit(count))
        std::fprintf(stderr, "httpsrvr: %llu writes refused to %s for want of the credential\n",
                     static_cast<unsigned long long>(count), address.c_str());
    return count;
}
