// The processors and memory the host grants the gateway: its affinity and its control groups' CPU
// quota and memory limit, of version 2, version 1 or both mounted.
#include "HostResources.h"
#include "ServerTestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace {
// The shift is done in std::size_t because 24 * GiB, the machine memory in the table, does not fit
// in 32 bits.
constexpr std::size_t GiB = std::size_t{1} << 30;

// A host of fixture files.
HostResources::TSources Host(int affinity, std::size_t machine, std::map<std::string, std::string> files)
{
    // The lambda owns the map, so the sources stay usable after the caller's temporary is gone. A
    // path that is not listed answers nullopt, as a file that does not exist, so a case lists only
    // the files its kind of host has; with an empty map there are no control groups at all.
    return {affinity, machine,
            [files = std::move(files)](const std::string& path) -> std::optional<std::string> {
                const auto found = files.find(path);
                if (found == files.end())
                    return std::nullopt;
                return found->second;
            }};
}

// What a hybrid host mounts: the controllers of version 1 apart, the unified hierarchy without them.
const std::string HybridMounts =
    "31 22 0:28 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "32 31 0:29 / /sys/fs/cgroup/cpu,cpuacct rw,relatime - cgroup cgroup rw,cpu,cpuacct\n"
    "35 31 0:32 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n"
    "41 31 0:38 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n";
// Each line is hierarchy id, controllers and group path. The limit files lie under the mount point
// of the controller joined with that path: /sys/fs/cgroup/memory and
// /system.slice/httpsrvr.service for the memory limit. The line with id 0 and no controllers
// belongs to the unified hierarchy, which carries no limits here.
const std::string HybridGroups = "4:memory:/system.slice/httpsrvr.service\n"
                                 "3:cpu,cpuacct:/system.slice/httpsrvr.service\n"
                                 "0::/system.slice/httpsrvr.service\n";
const std::string UnifiedMounts = "30 23 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n";
const std::string UnifiedGroups = "0::/system.slice/httpsrvr.service\n";
// The mount point of UnifiedMounts joined with the path in UnifiedGroups; a change to either of
// them must be made here too, or the fixture files are no longer found.
const std::string Service = "/sys/fs/cgroup/system.slice/httpsrvr.service";
// The parent group of Service. Its limits bind the service as well, even where the service's own
// files say "max".
const std::string Slice = "/sys/fs/cgroup/system.slice";
} // namespace

TEST(HostResourcesTest, TheAffinityQuotaAndMemoryLimitOfEachKindOfHost)
{
    const struct
    {
        const char* Name;
        HostResources::TSources Sources;
        // The smaller of the affinity and the quota divided by its period, rounded up: 150000 /
        // 100000 is 1.5 and gives 2, while 400000 / 100000 is 4 but an affinity of 2 keeps it at
        // 2. A quota of "max" or -1 leaves the affinity alone.
        int Processors;
        // The smaller of the machine's memory and the group's limit, in bytes: 3221225472 is 3
        // GiB. Version 1 has no word for "no limit" and shows a huge number instead,
        // 9223372036854771712, which must come out as the machine's 24 GiB.
        std::size_t Memory;
    } cases[] = {
        {"no control groups", Host(8, 24 * GiB, {}), 8, 24 * GiB},
        {"version 2 without limits",
         Host(8, 24 * GiB,
              {{"/proc/self/cgroup", UnifiedGroups},
               {"/proc/self/mountinfo", UnifiedMounts},
               {Service + "/cpu.max", "max 100000\n"},
               {Service + "/memory.max", "max\n"}}),
         8, 24 * GiB},
        // A quota of 1.5 processors runs two calculations.
        {"version 2, a quota and a limit of the service",
         Host(8, 24 * GiB,
              {{"/proc/self/cgroup", UnifiedGroups},
               {"/proc/self/mountinfo", UnifiedMounts},
               {Service + "/cpu.max", "150000 100000\n"},
               {Service + "/memory.max", "3221225472\n"}}),
         2, 3 * GiB},
        {"version 2, the limits of the slice above",
         Host(8, 24 * GiB,
              {{"/proc/self/cgroup", UnifiedGroups},
               {"/proc/self/mountinfo", UnifiedMounts},
               {Service + "/cpu.max", "max 100000\n"},
               {Service + "/memory.max", "max\n"},
               {Slice + "/cpu.max", "300000 100000\n"},
               {Slice + "/memory.max", "4294967296\n"}}),
         3, 4 * GiB},
        {"version 1 on a hybrid host",
         Host(
             8, 24 * GiB,
             {{"/proc/self/cgroup", HybridGroups},
              {"/proc/self/mountinfo", HybridMounts},
              {"/sys/fs/cgroup/cpu,cpuacct/system.slice/httpsrvr.service/cpu.cfs_quota_us", "200000\n"},
              {"/sys/fs/cgroup/cpu,cpuacct/system.slice/httpsrvr.service/cpu.cfs_period_us", "100000\n"},
              {"/sys/fs/cgroup/memory/system.slice/httpsrvr.service/memory.limit_in_bytes", "2147483648\n"}}),
         2, 2 * GiB},
        {"version 1 without limits",
         Host(8, 24 * GiB,
              {{"/proc/self/cgroup", HybridGroups},
               {"/proc/self/mountinfo", HybridMounts},
               {"/sys/fs/cgroup/cpu,cpuacct/system.slice/httpsrvr.service/cpu.cfs_quota_us", "-1\n"},
               {"/sys/fs/cgroup/cpu,cpuacct/system.slice/httpsrvr.service/cpu.cfs_period_us", "100000\n"},
               {"/sys/fs/cgroup/memory/system.slice/httpsrvr.service/memory.limit_in_bytes",
                "9223372036854771712\n"}}),
         8, 24 * GiB},
        // In a container the mount shows the container's group as its root.
        {"version 2 in a container",
         Host(8, 24 * GiB,
              {{"/proc/self/cgroup", "0::/\n"},
               {"/proc/self/mountinfo", "30 23 0:26 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n"},
               {"/sys/fs/cgroup/cpu.max", "100000 100000\n"},
               {"/sys/fs/cgroup/memory.max", "1073741824\n"}}),
         1, 1 * GiB},
        {"an affinity below the quota",
         Host(2, 24 * GiB,
              {{"/proc/self/cgroup", UnifiedGroups},
               {"/proc/self/mountinfo", UnifiedMounts},
               {Service + "/cpu.max", "400000 100000\n"}}),
         2, 24 * GiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const THostGrant grant = HostResources::Granted(c.Sources);
        // EXPECT rather than ASSERT, so that a wrong processor count still lets the memory and the
        // remaining cases be checked.
        EXPECT_EQ(grant.Processors, c.Processors) << grant.Describe();
        EXPECT_EQ(grant.MemoryBytes, c.Memory) << grant.Describe();
    }
}

namespace {
// Two processors of the calling thread's affinity; none when it has fewer.
std::optional<cpu_set_t> TwoProcessors()
{
    cpu_set_t all;
    CPU_ZERO(&all);
    // The 0 stands for the calling thread. A failed call is treated like too few processors, so
    // the tests skip instead of failing.
    if (sched_getaffinity(0, sizeof all, &all) != 0 || CPU_COUNT(&all) < 2)
        return std::nullopt;
    cpu_set_t two;
    CPU_ZERO(&two);
    // Counts down from the highest number: an affinity of 0 to 3 gives 3 and 2. Only processors
    // already allowed are picked, and the check above ensures that two are found.
    for (int cpu = CPU_SETSIZE - 1, taken = 0; cpu >= 0 && taken < 2; --cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    return two;
}
} // namespace

TEST(HostResourcesTest, AThreadOfTwoProcessorsIsGrantedTwo)
{
    const std::optional<cpu_set_t> two = TwoProcessors();
    if (!two)
        GTEST_SKIP() << "fewer than two processors";
    // Taken before the affinity is narrowed, so it shows what the host grants without this test's
    // own restriction.
    const int quota = HostResources::Granted().Processors;
    int granted = 0;
    // The affinity is set per thread, so a thread of its own keeps the narrowing away from the
    // later tests. The join comes before granted is read, which makes the unguarded write to it
    // sound.
    std::thread([&] {
        sched_setaffinity(0, sizeof *two, &*two);
        granted = HostResources::Granted().Processors;
    }).join();
    // Where a control group grants only one processor, two in the affinity still give 1.
    EXPECT_EQ(granted, std::min(2, quota));
}

TEST(HostResourcesTest, AGatewayStartedOnTwoProcessorsRunsTwoCalculationsAtOnceAndSaysSo)
{
    const std::optional<cpu_set_t> two = TwoProcessors();
    if (!two)
        GTEST_SKIP() << "fewer than two processors";
    // With a grant of one, the gateway would not report the two calculations expected below,
    // whatever its affinity.
    if (HostResources::Granted().Processors < 2)
        GTEST_SKIP() << "the host grants fewer than two processors";
    TServerRegistry registry;
    // Declared before the gateway and therefore destroyed after it, so the log's folder outlasts
    // the process object even when an ASSERT leaves the test early.
    QTemporaryDir folder(TestTempRoot() + QStringLiteral("/gateway-log-XXXXXX"));
    const QString log = folder.filePath(QStringLiteral("httpsrvr.log"));
    // The gateway inherits the affinity of the thread that starts it.
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    ASSERT_EQ(sched_setaffinity(0, sizeof *two, &*two), 0);
    TGatewayProcess gateway({}, log);
    // Restored right after the start and before the next ASSERT, since a return from there would
    // leave this thread, and the tests that run on it later, on two processors. The running
    // gateway keeps the affinity it inherited.
    sched_setaffinity(0, sizeof before, &before);
    ASSERT_TRUE(gateway.Running());
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read once without waiting, so the test relies on both lines being in the log by the time the
    // constructor of TGatewayProcess returns.
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("calculations: 2 at once"))) << text.toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("the host grants 2 processors \\(affinity\\), \\d+ MiB of memory"))
            .match(text)
            .hasMatch())
        << text.toStdString();
    EXPECT_EQ(gateway.Stop(), 0);
}
