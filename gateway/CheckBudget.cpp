/*
 * Keeps the checks left as a fraction and refills it lazily from the time the caller passes in, so
 * it needs no timer, but callers must serialise the calls.
 */
#include "CheckBudget.h"

#include <algorithm>
#include <cmath>

TCheckBudget::TCheckBudget(double perSecond, double burst)
    : FPerSecond(perSecond)
    , FBurst(burst)
    , FLeft(burst)
{}

void TCheckBudget::Refill(TClock::time_point now)
{
    // The first call only sets the starting time, as FFilled holds none yet.
    if (!FStarted) {
        FStarted = true;
        FFilled = now;
        return;
    }
    // A clock that a caller gives from before the last refill adds nothing.
    if (now <= FFilled)
        return;
    const double seconds = std::chrono::duration<double>(now - FFilled).count();
    FLeft = std::min(FBurst, FLeft + seconds * FPerSecond);
    FFilled = now;
}

bool TCheckBudget::Take(TClock::time_point now)
{
    Refill(now);
    if (FLeft < 1.0)
        return false;
    FLeft -= 1.0;
    return true;
}

void TCheckBudget::GiveBack(TClock::time_point now)
{
    Refill(now);
    FLeft = std::min(FBurst, FLeft + 1.0);
}

std::chrono::milliseconds TCheckBudget::Until(TClock::time_point now)
{
    Refill(now);
    if (FLeft >= 1.0)
        return std::chrono::milliseconds(0);
    // Rounded up so nobody is sent back early: half a check left at 4 per second gives 125 ms.
    return std::chrono::milliseconds(static_cast<long long>(std::ceil((1.0 - FLeft) / FPerSecond * 1000.0)));
}
