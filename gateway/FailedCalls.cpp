/*
 * Counts failures by key and writes a new message at once while the interval's allowance lasts; a
 * background thread logs the totals after each interval. The log function runs with the mutex
 * released, so slow logging does not block counting.
 */
#include "FailedCalls.h"

// The thread uses the other members at once, so FWatch must stay declared last.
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
    // Joined first, so the final counts follow any the thread is still writing.
    FWatch.join();
    WriteCounts();
}

void TFailedCalls::Count(int status, const std::string& message)
{
    Count(TKey(status, {}), std::to_string(status) + ' ' + message);
}

void TFailedCalls::Count(const std::string& kind, const std::string& message)
{
    // A kind sorts after every status.
    Count(TKey(1000, kind), message);
}

void TFailedCalls::Count(const TKey& key, const std::string& line)
{
    bool write = false;
    {
        const std::lock_guard lock(FMutex);
        ++FCounts[key];
        // At 16 distinct lines the insert is skipped: a 17th is counted, but neither written nor
        // remembered.
        write = FWritten.size() < MostMessages && FWritten.insert(line).second;
    }
    if (write)
        FLog(line);
}

void TFailedCalls::Tell(const std::string& line)
{
    bool write = false;
    {
        const std::lock_guard lock(FMutex);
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
        // WriteCounts locks this non-recursive mutex itself.
        lock.unlock();
        WriteCounts();
        lock.lock();
    }
}

void TFailedCalls::WriteCounts()
{
    std::map<TKey, std::uint64_t> counts;
    {
        const std::lock_guard lock(FMutex);
        counts.swap(FCounts);
        FWritten.clear();
    }
    if (counts.empty())
        return;
    std::string line = "failed calls in the last " + std::to_string(FInterval.count() / 1000) + " s:";
    const char* separator = " ";
    for (const auto& [key, count] : counts) {
        // Key (403, "") counted 4211 times gives "4211 x 403"; a kind prints its name, not 1000.
        line += separator + std::to_string(count) + " x "
                + (key.second.empty() ? std::to_string(key.first) : key.second);
        separator = ", ";
    }
    FLog(line);
}
