// The watch thread: the deadlines of the connections, the clients that closed their side before
// their request was whole, the calculations that waited too long, and the log of the refusals.
#include "HttpServerParts.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {
// How often the watch thread looks at the deadlines at least.
constexpr std::chrono::milliseconds WatchStep{100};
} // namespace

using namespace HttpServerParts;

void THttpServer::Watch()
{
    auto nextLog = TClock::now() + FConfig.LogInterval;
    auto nextLook = TClock::now();
    std::unique_lock lock(FMutex);
    while (!FWatchEnd) {
        const auto now = TClock::now();
        auto next = std::min(now + WatchStep, nextLog);
        for (TConnection* connection : FConnections) {
            if (connection->Cut || connection->Phase == TConnection::Computing
                || connection->Phase == TConnection::Sending)
                continue;
            if (now < connection->Deadline) {
                next = std::min(next, connection->Deadline);
                continue;
            }
            if (connection->Refused && connection->Phase != TConnection::Lingering)
                Cut(*connection, 503, "The gateway holds too many connections");
            else if (connection->Phase == TConnection::Idle || connection->Phase == TConnection::Lingering)
                Shut(*connection);
            else if (connection->Phase == TConnection::Head)
                Cut(*connection, 408, "The request head took too long");
            else
                Cut(*connection, 408, "The request body took too long");
        }
        // The looks at the clients' ends of the streams once a step, however often deadlines wake it.
        if (now >= nextLook) {
            ShutHalfClosed();
            nextLook = now + WatchStep;
        }
        lock.unlock();
        RefuseCalculationsWaitingTooLong();
        if (now >= nextLog) {
            LogRefusals();
            nextLog = now + FConfig.LogInterval;
        }
        lock.lock();
        FWatchWake.wait_until(lock, next);
    }
}

void THttpServer::ShutHalfClosed()
{
    // One look at all the connections whose request is not whole, at once. The library can miss the
    // end of a stream that came with the last bytes it read; such a connection would wait for its
    // deadline. A second round must find it so, since a loop may not yet have taken what it read.
    std::vector<pollfd> looks;
    std::vector<TConnection*> looked;
    for (TConnection* connection : FConnections) {
        if (connection->Cut || connection->Fd < 0
            || (connection->Phase != TConnection::Idle && connection->Phase != TConnection::Head
                && connection->Phase != TConnection::Body)) {
            connection->HalfClosedRounds = 0;
            continue;
        }
        looks.push_back({connection->Fd, POLLRDHUP, 0});
        looked.push_back(connection);
    }
    if (looks.empty() || ::poll(looks.data(), looks.size(), 0) <= 0) {
        for (TConnection* connection : looked)
            connection->HalfClosedRounds = 0;
        return;
    }
    for (std::size_t i = 0; i < looks.size(); ++i) {
        TConnection& connection = *looked[i];
        int unread = 0;
        const bool closed = (looks[i].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0
                            && ::ioctl(connection.Fd, FIONREAD, &unread) == 0 && unread == 0;
        connection.HalfClosedRounds = closed ? connection.HalfClosedRounds + 1 : 0;
        if (connection.HalfClosedRounds >= 2) {
            Uncount(connection);
            Shut(connection);
        }
    }
}

void THttpServer::LogRefusals()
{
    std::map<int, std::uint64_t> counts;
    {
        const std::lock_guard lock(FRefusalsMutex);
        counts.swap(FRefusals);
    }
    if (counts.empty() || !FConfig.Log)
        return;
    std::string line = "refused in the last " + std::to_string(FConfig.LogInterval.count() / 1000) + " s:";
    for (const auto& [status, count] : counts)
        line += ' ' + std::to_string(count) + " x " + std::to_string(status);
    FConfig.Log(line);
}
