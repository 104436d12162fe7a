#include "ServerHeap.h"

#include <algorithm>
#include <cstdlib> // defines __GLIBC__ where the C library is glibc
#include <fstream>
#include <iterator>
#include <string_view>
#include <thread>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
constexpr std::string_view HugePagesTunable = "glibc.malloc.hugetlb";
// A heap of a thread is reserved in pieces of 64 MiB; padding its top to a whole piece makes the C
// library ask for huge pages on all of it, and a calculation of a large roof fits in a few pieces.
constexpr int TopPadBytes = 64 * 1024 * 1024;

// Whether the system gives huge pages to memory that asks for them, and only to it.
bool HugePagesOnRequest()
{
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    const std::string text{std::istreambuf_iterator<char>(mode), std::istreambuf_iterator<char>()};
    return text.find("[madvise]") != std::string::npos;
}
} // namespace

std::optional<std::string> ServerHeap::TunablesWithHugePages(const char* current)
{
    const std::string_view tunables = current ? current : "";
    if (tunables.find(HugePagesTunable) != std::string_view::npos)
        return std::nullopt;
    std::string added(HugePagesTunable);
    added += "=1";
    if (tunables.empty())
        return added;
    return std::string(tunables) + ':' + added;
}

void ServerHeap::UseHugePages(char** argv)
{
#if defined(__GLIBC__)
    if (!HugePagesOnRequest())
        return;
    const std::optional<std::string> tunables = TunablesWithHugePages(std::getenv("GLIBC_TUNABLES"));
    if (!tunables)
        return;
    // The program's own path, not /proc/self/exe, so that it keeps its name among the processes.
    std::string program(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", program.data(), program.size() - 1);
    if (length <= 0)
        return;
    program.resize(static_cast<std::size_t>(length));
    if (::setenv("GLIBC_TUNABLES", tunables->c_str(), 1) != 0)
        return;
    ::execv(program.c_str(), argv);
#else
    (void)argv;
#endif
}

void ServerHeap::KeepMemoryForTheNextCalculation()
{
#if defined(__GLIBC__)
    mallopt(M_TOP_PAD, TopPadBytes);
    mallopt(M_ARENA_MAX, static_cast<int>(std::max(2u, std::thread::hardware_concurrency())));
#endif
}
