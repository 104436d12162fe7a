#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

// Logs the calls that failed as counts per interval, as the HTTP layer logs its refusals: a line
// each let a few clients write 19 000 lines a second. A message not seen yet in the interval is
// still written at once (with the server's paths, which the caller's answer lacks), so that the
// operator sees what fails, but at most MostMessages of them per interval; then, once per interval
// with failures, a line of counts by status, and by kind for failures that are no answer's status
// (calculations whose client left, the servers' own messages):
//   httpsrvr: failed calls in the last 10 s: 4211 x 403, 2 x 500, 10206 x client gone before its turn
class TFailedCalls
{
public:
    using TLog = std::function<void(const std::string& line)>;

    TFailedCalls(std::chrono::milliseconds interval, TLog log);
    TFailedCalls(const TFailedCalls&) = delete;
    TFailedCalls& operator=(const TFailedCalls&) = delete;
    // Writes the counts of the interval under way.
    ~TFailedCalls();

    void Count(int status, const std::string& message);
    // A failure of a kind that is no answer's status; the kind names it in the counts.
    void Count(const std::string& kind, const std::string& message);
    // A line about failures counted already (who guesses, and how often): written at once when not
    // seen yet in the interval, within the same MostMessages.
    void Tell(const std::string& line);

    static constexpr std::size_t MostMessages = 16;

private:
    void Watch();
    // Writes the counts of the interval and starts the next.
    void WriteCounts();

    const std::chrono::milliseconds FInterval;
    const TLog FLog;
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FEnd = false;
    // By status, then by kind (status 0 for a kind; statuses first).
    using TKey = std::pair<int, std::string>;
    void Count(const TKey& key, const std::string& line);
    std::map<TKey, std::uint64_t> FCounts;
    std::set<std::string> FWritten;
    std::thread FWatch;
};
