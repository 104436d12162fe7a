#pragma once

// The time budget of a call. The code that serves a call arms a deadline for its thread, and may
// name a flag that stops the call early (the gateway's, set when it is told to end); long loops ask
// Check() now and then, which raises ECallBudgetExceeded once the deadline has passed or the flag is
// set. A thread without a budget goes on unchecked. The state lives in this shared library, so a
// server library loaded into the gateway sees what the gateway armed.

#include "Exception.h"
#include "PlatformExport.h"

#include <atomic>
#include <chrono>

class TALBRIX_PLATFORM_EXPORT ECallBudgetExceeded : public Exception
{
public:
    ECallBudgetExceeded(QString message, int budgetSeconds, bool stopped);
    ~ECallBudgetExceeded() override;

    // The budget that ran out, in whole seconds rounded up (0 when the call was stopped).
    int BudgetSeconds() const { return FBudgetSeconds; }
    // True when the call was stopped through its flag, not by the deadline.
    bool Stopped() const { return FStopped; }

private:
    int FBudgetSeconds;
    bool FStopped;
};

namespace CallBudget {
inline constexpr int DefaultSeconds = 60;

// HKEY_LOCAL_MACHINE\Software\Talbrix\Calculation, value CallBudgetSeconds; a missing, unreadable
// or non-positive value gives DefaultSeconds.
TALBRIX_PLATFORM_EXPORT int SettingSeconds();

// Arms a deadline for the calling thread while it lives. A deadline already armed that ends earlier
// stays in force, and so does a stop flag armed before when this scope names none; the previous
// state is restored at the end.
class TALBRIX_PLATFORM_EXPORT TScope
{
public:
    explicit TScope(std::chrono::milliseconds Budget, const std::atomic<bool>* Stop = nullptr);
    ~TScope();
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

private:
    std::chrono::steady_clock::time_point FPreviousDeadline;
    std::chrono::milliseconds FPreviousBudget;
    const std::atomic<bool>* FPreviousStop;
};

// Raises ECallBudgetExceeded when the thread's deadline has passed or its stop flag is set.
TALBRIX_PLATFORM_EXPORT void Check();
} // namespace CallBudget
