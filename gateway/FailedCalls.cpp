#include "FailedCalls.h"

TFailedCalls::TFailedCalls(std::chrono::milliseconds interval, TLog log)
    : FInterval(interval)
    , FLog(std::move(log))
    , FWatch([this] { Watch(); })
{}

TFailedCalls::~TFailedCalls()
{
    {
        const std::lock_guard lock(FMutex);
        FEnd = true;
    }
    FWake.notify_all();
    FWatch.join();
    WriteCounts();
}

void TFailedCalls::Count(int status, const std::string& message)
{
    const std::string line = std::to_string(status) + ' ' + message;
    bool write = false;
    {
        const std::lock_guard lock(FMutex);
        ++FCounts[status];
        write = FWritten.size() < MostMessages && FWritten.insert(line).second;
    }
    if (write)
        FLog(line);
}

void TFailedCalls::Watch()
{
    std::unique_lock lock(FMutex);
    while (!FEnd) {
        if (FWake.wait_for(lock, FInterval, [this] { return FEnd; }))
            return;
        lock.unlock();
        WriteCounts();
        lock.lock();
    }
}

void TFailedCalls::WriteCounts()
{
    std::map<int, std::uint64_t> counts;
    {
        const std::lock_guard lock(FMutex);
        counts.swap(FCounts);
        FWritten.clear();
    }
    if (counts.empty())
        return;
    std::string line = "failed calls in the last " + std::to_string(FInterval.count() / 1000) + " s:";
    const char* separator = " ";
    for (const auto& [status, count] : counts) {
        line += separator + std::to_string(count) + " x " + std::to_string(status);
        separator = ", ";
    }
    FLog(line);
}
