// The turns of the calculations: how many compute at once and what they reserve, of one client
// (TCalculationShares), and how long the others wait for their turn.
#include "HttpServerParts.h"

#include <microhttpd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace HttpServerParts;

int THttpServer::MaxCalculations() const
{
    return FConfig.MaxCalculations > 0 ? FConfig.MaxCalculations
                                       : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void THttpServer::TakeTurn(TRequest& request)
{
    {
        const std::lock_guard lock(FWorkMutex);
        if (!FShares.MayStart(request.Head.Client, request.Reservation)) {
            request.Queued = TClock::now();
            FCalculationQueue.push_back(&request);
            return;
        }
        FShares.Started(request.Head.Client, request.Reservation);
    }
    HandOn(request);
}

void THttpServer::CalculationEnded(const std::string& client, std::size_t reservation)
{
    std::vector<TRequest*> next;
    {
        const std::lock_guard lock(FWorkMutex);
        FShares.Ended(client, reservation);
        // The ones waiting longest that have room start, in their order; one that waits for its
        // client's share or for more room than there is lets the next go first.
        for (auto it = FCalculationQueue.begin(); it != FCalculationQueue.end();) {
            TRequest& waiting = **it;
            if (!FShares.MayStart(waiting.Head.Client, waiting.Reservation)) {
                ++it;
                continue;
            }
            FShares.Started(waiting.Head.Client, waiting.Reservation);
            next.push_back(&waiting);
            it = FCalculationQueue.erase(it);
        }
    }
    for (TRequest* request : next)
        HandOn(*request);
}

void THttpServer::RefuseCalculationsWaitingTooLong()
{
    std::vector<TRequest*> late;
    {
        const std::lock_guard lock(FWorkMutex);
        const auto since = TClock::now() - std::chrono::milliseconds(FConfig.CalculationWaitMs);
        while (!FCalculationQueue.empty() && FCalculationQueue.front()->Queued < since) {
            late.push_back(FCalculationQueue.front());
            FCalculationQueue.pop_front();
        }
    }
    for (TRequest* request : late)
        AnswerResting(*request,
                      Refusal(503, "The gateway computes as many calculations as it may; try again"));
}

void THttpServer::AnswerResting(TRequest& request, THttpResponse response)
{
    TLoop& loop = *request.Loop;
    request.Response = std::move(response);
    Release(request);
    MHD_resume_connection(request.Connection);
    Wake(loop);
}
