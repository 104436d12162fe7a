/*
 * Checks that failed calls are logged as a bounded number of message lines plus one line of counts
 * per status. The tests feed failures to a TFailedCalls whose sink collects its lines in memory,
 * then compare them after the object is destroyed and after its interval runs out.
 */
#include "FailedCalls.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {
// The mutex is needed because the counts can arrive from another thread while the test thread
// sleeps.
struct TLines
{
    std::mutex Mutex;
    std::vector<std::string> Lines;

    // The returned function keeps a pointer to this object, so the TLines must outlive the
    // TFailedCalls; the tests therefore declare it first.
    TFailedCalls::TLog Sink()
    {
        return [this](const std::string& line) {
            const std::lock_guard lock(Mutex);
            Lines.push_back(line);
        };
    }
    std::vector<std::string> Copy()
    {
        const std::lock_guard lock(Mutex);
        return Lines;
    }
};

TEST(FailedCalls, ManyFailuresCostAFewLinesAndTheirCounts)
{
    TLines log;
    {
        // An hour cannot pass during the loops, so only the destructor at the closing brace can
        // write the counts.
        TFailedCalls failed(std::chrono::hours(1), log.Sink());
        for (int i = 0; i < 1000; ++i)
            failed.Count(403, "setPLZListe changes the article database");
        for (int i = 0; i < 100; ++i)
            failed.Count(404, "Unknown server class: guess" + std::to_string(i));
        // Each message once, as it comes, up to the bound; the counts when the interval ends.
        const std::vector<std::string> lines = log.Copy();
        ASSERT_EQ(lines.size(), TFailedCalls::MostMessages);
        EXPECT_EQ(lines.front(), "403 setPLZListe changes the article database");
        EXPECT_EQ(lines[1], "404 Unknown server class: guess0");
    }
    const std::vector<std::string> lines = log.Copy();
    ASSERT_EQ(lines.size(), TFailedCalls::MostMessages + 1);
    // The line names the configured interval, not the time elapsed, and adds up by status: 100
    // different texts give 100 x 404.
    EXPECT_EQ(lines.back(), "failed calls in the last 3600 s: 1000 x 403, 100 x 404");
}

TEST(FailedCalls, TheCountsAreWrittenWhenTheIntervalEndsWithoutFurtherCalls)
{
    TLines log;
    TFailedCalls failed(std::chrono::milliseconds(1000), log.Sink());
    failed.Count(500, "Cannot load server library /opt/x/libX.so");
    failed.Count(500, "Cannot load server library /opt/x/libX.so");
    const auto counted = [&] {
        const std::vector<std::string> lines = log.Copy();
        // Two lines for two failures: the message once, then the counts.
        return lines.size() == 2 && lines.back() == "failed calls in the last 1 s: 2 x 500";
    };
    QElapsedTimer clock;
    clock.start();
    while (!counted() && clock.elapsed() < 20000)
        QThread::msleep(10);
    EXPECT_TRUE(counted());
    EXPECT_EQ(log.Copy().front(), "500 Cannot load server library /opt/x/libX.so");
    // The next interval writes the same message again, as new.
    failed.Count(500, "Cannot load server library /opt/x/libX.so");
    EXPECT_EQ(log.Copy().size(), 3u);
}
} // namespace
