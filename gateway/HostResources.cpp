/*
 * Works out a processor count and a memory size by starting from the affinity and the physical
 * memory and lowering both to the control group limits. TControlGroups parses the group list and
 * the mount table once, when it is built; Find joins the two into a folder, and Files reads one
 * limit file on the levels from that folder up to the mount. LowerProcessors and LowerMemory
 * accept a value only when it is strictly lower than the grant so far, so the smallest wins
 * whatever the order, and they note where it came from. File access goes through the Read function
 * of the sources, so the same path runs on fixtures.
 */
#include "HostResources.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace {
// Empty parts in the middle are kept, so "a,,b" gives three, but an empty text gives no part at
// all and a separator at the end adds none.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// A mount point as mountinfo writes it: blanks and the like as octal escapes ("\040").
std::string Unescaped(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash; a shorter tail is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.size() == 3
                && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                // "\040" is octal 40, which is 32, a space. The index moves over the three digits
                // here and over the backslash in the loop's own step.
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// Reads the first word as a decimal number, so "150000\n" gives 150000, while an empty text or
// "max" gives none. The digit test comes first because stoull would take "-1" and wrap it into a
// huge value.
std::optional<std::uint64_t> Number(const std::string& text)
{
    const std::vector<std::string> words = Words(text);
    if (words.empty() || words[0].empty()
        || !std::all_of(words[0].begin(), words[0].end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    try {
        return std::stoull(words[0]);
    } catch (const std::exception&) {
        // More digits than 64 bits can hold make stoull throw; the callers then see no number and
        // leave the grant as it is.
        return std::nullopt;
    }
}

// A hierarchy of control groups: where it is mounted and the folder of this process in it.
struct THierarchy
{
    std::string MountPoint;
    std::string Folder;
    int Version = 2;
};

class TControlGroups
{
public:
    explicit TControlGroups(const HostResources::TReadFile& read)
        : FRead(read)
    {
        // A file that cannot be read counts as empty: Find then finds no hierarchy and the grant
        // is not lowered.
        const std::string groups = read("/proc/self/cgroup").value_or(std::string());
        FMounts = read("/proc/self/mountinfo").value_or(std::string());
        for (const std::string& line : Split(groups, '\n')) {
            // Only the first two colons separate, so a path may contain more. "4:cpu,cpuacct:/app"
            // is stored as "cpu,cpuacct" and "/app"; the version 2 line "0::/app" is stored with
            // an empty controller list, which is what Find looks for when asked for "".
            const std::size_t first = line.find(':');
            const std::size_t second = line.find(':', first + 1);
            if (first == std::string::npos || second == std::string::npos)
                continue;
            FPaths.push_back({line.substr(first + 1, second - first - 1), line.substr(second + 1)});
        }
    }

    // The hierarchy that holds the controller (version 1), or the unified one (version 2, "").
    std::optional<THierarchy> Find(const std::string& controller) const
    {
        for (const auto& [controllers, path] : FPaths) {
            const std::vector<std::string> named = Split(controllers, ',');
            const bool unified = controller.empty();
            if (unified ? !controllers.empty()
                        : std::find(named.begin(), named.end(), controller) == named.end())
                continue;
            for (const std::string& line : Split(FMounts, '\n')) {
                const std::vector<std::string> fields = Words(line);
                const auto dash = std::find(fields.begin(), fields.end(), "-");
                // The number of optional fields before the dash varies, so type and options are
                // addressed from the dash. Behind it come the type, the source and the options,
                // and the last test makes sure that dash[3] exists.
                if (fields.size() < 5 || dash == fields.end() || fields.end() - dash < 4)
                    continue;
                const std::string& type = dash[1];
                const std::vector<std::string> options = Split(dash[3], ',');
                if (unified ? type != "cgroup2"
                            : type != "cgroup"
                                  || std::find(options.begin(), options.end(), controller) == options.end())
                    continue;
                // The process's path is seen from the hierarchy's root; the mount may show a part of it.
                const std::string root = Unescaped(fields[3]);
                std::string below = path;
                if (root != "/" && below.starts_with(root))
                    below = below.substr(root.size());
                std::string mountPoint = Unescaped(fields[4]);
                // Files appends its own slash and compares lengths with the mount point, so
                // slashes at the end are removed, except for a mount at "/" itself.
                while (mountPoint.size() > 1 && mountPoint.ends_with('/'))
                    mountPoint.pop_back();
                if (below == "/")
                    below.clear();
                return THierarchy{mountPoint, mountPoint + below, unified ? 2 : 1};
            }
        }
        return std::nullopt;
    }

    // The file in the process's folder and in every folder above it up to the mount, nearest first.
    std::vector<std::pair<std::string, std::string>> Files(const THierarchy& hierarchy,
                                                           const std::string& name) const
    {
        // For a mount at /sys/fs/cgroup and the folder /sys/fs/cgroup/a/b this tries b, then a,
        // then the mount itself. A level without the file is passed over, since a limit further up
        // still binds the process.
        std::vector<std::pair<std::string, std::string>> found;
        std::string folder = hierarchy.Folder;
        for (;;) {
            const std::string path = folder + "/" + name;
            if (const std::optional<std::string> text = FRead(path))
                found.emplace_back(path, *text);
            // Tested after the read, so that the mount's own folder is looked at before the walk
            // stops.
            if (folder.size() <= hierarchy.MountPoint.size())
                break;
            folder.erase(folder.rfind('/'));
            // Cutting off the last part must not lead above the mount; the folder is set back to
            // it and the next round is the last.
            if (folder.size() < hierarchy.MountPoint.size())
                folder = hierarchy.MountPoint;
        }
        return found;
    }

    const HostResources::TReadFile& Read() const { return FRead; }

private:
    // Held by reference, so the function given to the constructor must outlive this object; in
    // Granted it belongs to the sources, which do.
    const HostResources::TReadFile& FRead;
    std::string FMounts;
    std::vector<std::pair<std::string, std::string>> FPaths;
};

// The processors a quota grants, rounded up: a quota of 1.5 processors runs two calculations.
int QuotaProcessors(std::uint64_t quota, std::uint64_t period)
{
    // 150000/100000 is 1.5 and becomes 2; 50000/100000 is 0.5 and becomes 1. The lower end of 1
    // also covers a quota of 0.
    return std::max(1, static_cast<int>(std::ceil(static_cast<double>(quota) / static_cast<double>(period))));
}

void LowerProcessors(THostGrant& grant, const TControlGroups& groups)
{
    if (const auto v2 = groups.Find(""))
        for (const auto& [path, text] : groups.Files(*v2, "cpu.max")) {
            const std::vector<std::string> words = Words(text);
            // The file holds a quota and a period, as in "150000 100000". An unlimited group has
            // "max" as its quota, which Number turns into none.
            const auto quota = words.size() == 2 ? Number(words[0]) : std::nullopt;
            const auto period = words.size() == 2 ? Number(words[1]) : std::nullopt;
            // The period is tested before the division. On equal values the source found first
            // stays, which is the folder nearest to the process.
            if (quota && period && *period > 0 && QuotaProcessors(*quota, *period) < grant.Processors) {
                grant.Processors = QuotaProcessors(*quota, *period);
                grant.ProcessorsFrom = "cgroup v2 quota " + words[0] + "/" + words[1] + " (" + path + ")";
            }
        }
    if (const auto v1 = groups.Find("cpu"))
        for (const auto& [path, text] : groups.Files(*v1, "cpu.cfs_quota_us")) {
            const std::string folder = path.substr(0, path.rfind('/'));
            // Version 1 writes -1 for no quota; Number refuses the sign, so such a group lowers
            // nothing.
            const auto quota = Number(text);
            // Quota and period are separate files in version 1, and both must come from the same
            // folder to form a ratio.
            const auto period = Number(groups.Read()(folder + "/cpu.cfs_period_us").value_or(std::string()));
            if (quota && period && *period > 0 && QuotaProcessors(*quota, *period) < grant.Processors) {
                grant.Processors = QuotaProcessors(*quota, *period);
                grant.ProcessorsFrom = "cgroup v1 quota " + std::to_string(*quota) + "/"
                                       + std::to_string(*period) + " (" + folder + ")";
            }
        }
}

void LowerMemory(THostGrant& grant, const TControlGroups& groups)
{
    const auto lower = [&](const std::string& path, const std::string& text, const char* version) {
        // "max", and version 1's page-rounded 2^63 when no limit is set, are no limit.
        const auto limit = Number(text);
        if (limit && *limit > 0 && *limit < grant.MemoryBytes) {
            grant.MemoryBytes = static_cast<std::size_t>(*limit);
            grant.MemoryFrom = std::string("cgroup ") + version + " limit (" + path + ")";
        }
    };
    if (const auto v2 = groups.Find(""))
        for (const auto& [path, text] : groups.Files(*v2, "memory.max"))
            lower(path, text, "v2");
    if (const auto v1 = groups.Find("memory"))
        for (const auto& [path, text] : groups.Files(*v1, "memory.limit_in_bytes"))
            lower(path, text, "v1");
}
} // namespace

std::string THostGrant::Describe() const
{
    return std::to_string(Processors) + " processors (" + ProcessorsFrom + "), "
           + std::to_string(MemoryBytes >> 20) + " MiB of memory (" + MemoryFrom + ")";
}

HostResources::TSources HostResources::OfThisProcess()
{
    TSources sources;
    cpu_set_t set;
    CPU_ZERO(&set);
    // When the affinity cannot be read, the processors online stand in for it. A result below 1,
    // such as the -1 of a failed sysconf, is raised to 1.
    sources.AffinityProcessors = sched_getaffinity(0, sizeof set, &set) == 0
                                     ? std::max(1, CPU_COUNT(&set))
                                     : std::max(1, static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)));
    sources.MachineBytes = static_cast<std::size_t>(::sysconf(_SC_PHYS_PAGES))
                           * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    sources.Read = [](const std::string& path) -> std::optional<std::string> {
        std::ifstream file(path);
        if (!file)
            return std::nullopt;
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    };
    return sources;
}

THostGrant HostResources::Granted(const TSources& sources)
{
    THostGrant grant;
    // The starting values must be set before the two Lower calls, which compare with them: against
    // the default of 0 bytes no memory limit would ever be lower.
    grant.Processors = std::max(1, sources.AffinityProcessors);
    grant.ProcessorsFrom = "affinity";
    grant.MemoryBytes = sources.MachineBytes;
    grant.MemoryFrom = "the machine's";
    const TControlGroups groups(sources.Read);
    LowerProcessors(grant, groups);
    LowerMemory(grant, groups);
    return grant;
}

THostGrant HostResources::Granted()
{
    return Granted(OfThisProcess());
}
