#pragma once

#include <chrono>

// A budget of checks that refills at a steady rate up to a burst (a token bucket), for the failed
// credential checks of all addresses together. A check takes one before it is made; one that did
// not fail gives it back, so a writer who holds the credential spends nothing.
class TCheckBudget
{
public:
    using TClock = std::chrono::steady_clock;

    TCheckBudget(double perSecond, double burst);

    // Takes one check when one is left.
    bool Take(TClock::time_point now);
    // A check taken did not fail.
    void GiveBack(TClock::time_point now);
    // How long until one is left.
    std::chrono::milliseconds Until(TClock::time_point now);

private:
    void Refill(TClock::time_point now);

    const double FPerSecond;
    const double FBurst;
    // It starts full, at its first use.
    double FLeft;
    TClock::time_point FFilled;
    bool FStarted = false;
};
