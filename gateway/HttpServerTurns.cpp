// The turns of the calculations: how many compute at once, of one client address, and how long the
// others wait for their turn.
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
    const int ofOneAddress = std::max(1, (MaxCalculations() + 1) / 2);
    {
        const std::lock_guard lock(FWorkMutex);
        int& ofAddress = FCalculatingOf[request.Address];
        if (FCalculating >= MaxCalculations() || ofAddress >= ofOneAddress) {
            request.Queued = TClock::now();
            FCalculationQueue.push_back(&request);
            return;
        }
        ++FCalculating;
        ++ofAddress;
    }
    HandOn(request);
}

void THttpServer::CalculationEnded(const std::string& address)
{
    const int ofOneAddress = std::max(1, (MaxCalculations() + 1) / 2);
    TRequest* next = nullptr;
    {
        const std::lock_guard lock(FWorkMutex);
        --FCalculating;
        if (const auto found = FCalculatingOf.find(address);
            found != FCalculatingOf.end() && --found->second <= 0)
            FCalculatingOf.erase(found);
        for (auto it = FCalculationQueue.begin(); it != FCalculationQueue.end(); ++it) {
            int& ofAddress = FCalculatingOf[(*it)->Address];
            if (ofAddress < ofOneAddress) {
                next = *it;
                FCalculationQueue.erase(it);
                ++FCalculating;
                ++ofAddress;
                break;
            }
            if (ofAddress == 0)
                FCalculatingOf.erase((*it)->Address);
        }
    }
    if (next)
        HandOn(*next);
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
