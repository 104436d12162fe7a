// The tunables the gateway program starts itself again with.
#include "ServerHeap.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(ServerHeapTest, HugePagesAreAddedToTheTunablesUnlessTheyAlreadyDecide)
{
    struct TCase
    {
        const char* Current;
        std::optional<std::string> Expected;
    };
    const TCase cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        // Whoever started the program decided: a restart would only repeat itself.
        {"glibc.malloc.hugetlb=0", std::nullopt},
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1", std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Current ? c.Current : "(unset)");
        EXPECT_EQ(ServerHeap::TunablesWithHugePages(c.Current), c.Expected);
    }
}
