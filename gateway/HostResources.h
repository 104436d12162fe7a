#pragma once

// What the host grants the gateway: the processors it may run on (its affinity, lowered by a CPU
// quota of its control group or of one above it) and the memory it may take (the machine's, lowered
// by a memory limit of its control group or of one above it), on hosts with control groups of
// version 2, of version 1, or both mounted (hybrid). The count of processors the machine has is no
// guide: under `taskset -c 4,5` or a quota of two processors the gateway ran eight calculations on
// two of them, and on a version 1 host a service's MemoryMax was not seen.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

struct THostGrant
{
    int Processors = 1;
    std::size_t MemoryBytes = 0;
    // What lowered each of them, for the log ("affinity", "cgroup v2 cpu.max 150000 100000", ...).
    std::string ProcessorsFrom;
    std::string MemoryFrom;

    // One line for the log at start.
    std::string Describe() const;
};

namespace HostResources {
// Reads a whole small file; none when it cannot be read.
using TReadFile = std::function<std::optional<std::string>(const std::string& path)>;

// Where the grant is read from: this process's affinity and memory, and its files below /proc and
// the control groups' mounts, through Read (tests give fixtures).
struct TSources
{
    int AffinityProcessors = 1;
    std::size_t MachineBytes = 0;
    TReadFile Read;
};

TSources OfThisProcess();
THostGrant Granted(const TSources& sources);
// The grant of this process, as it is now (the calling thread's affinity).
THostGrant Granted();
} // namespace HostResources
