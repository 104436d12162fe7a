/*
 * Keeps a deadline, its budget and a stop flag in thread-local variables, which TScope sets and
 * Check reads. Each scope saves the values it found and puts them back, so nested scopes must end
 * in reverse order, on the thread that made them. The flag is held by pointer and must outlive the
 * scope.
 */
#include "CallBudget.h"

#include "Registry.h"

#include <algorithm>
#include <atomic>

namespace {
using TClock = std::chrono::steady_clock;

// The maximum stands for no deadline, so the deadline of a first scope compares as earlier.
thread_local TClock::time_point TDeadline = TClock::time_point::max();
thread_local std::chrono::milliseconds TBudget{0};
thread_local const std::atomic<bool>* TStop = nullptr;

int WholeSeconds(std::chrono::milliseconds Budget)
{
    // Rounds up: 1500 ms gives 2499 / 1000 = 2, and 1 ms gives 1, not 0.
    return static_cast<int>((Budget.count() + 999) / 1000);
}
} // namespace

ECallBudgetExceeded::ECallBudgetExceeded(QString message, int budgetSeconds, bool stopped)
    : Exception(std::move(message))
    , FBudgetSeconds(budgetSeconds)
    , FStopped(stopped)
{}

ECallBudgetExceeded::~ECallBudgetExceeded() = default;

int CallBudget::SettingSeconds()
{
    try {
        TRegistry reg(HKEY_LOCAL_MACHINE);
        if (reg.OpenKeyReadOnly(QStringLiteral("Software\\Talbrix\\Calculation"))
            && reg.ValueExists(QStringLiteral("CallBudgetSeconds"))) {
            const int seconds = reg.ReadInteger(QStringLiteral("CallBudgetSeconds"));
            if (seconds > 0)
                return seconds;
        }
    } catch (const Exception&) {
        // An unreadable setting leaves the default in force.
    }
    return DefaultSeconds;
}

CallBudget::TScope::TScope(std::chrono::milliseconds Budget, const std::atomic<bool>* Stop)
    : FPreviousDeadline(TDeadline)
    , FPreviousBudget(TBudget)
    , FPreviousStop(TStop)
{
    if (Stop)
        TStop = Stop;
    // A zero or negative budget runs out almost at once; it does not mean unlimited.
    Budget = std::max(Budget, std::chrono::milliseconds(1));
    const TClock::time_point deadline = TClock::now() + Budget;
    // Inside a 10 s scope, a nested 60 s one changes neither value, so the message still names 10
    // s.
    if (deadline < TDeadline) {
        TDeadline = deadline;
        TBudget = Budget;
    }
}

CallBudget::TScope::~TScope()
{
    TDeadline = FPreviousDeadline;
    TBudget = FPreviousBudget;
    TStop = FPreviousStop;
}

void CallBudget::Check()
{
    // Tested before the clock, so a call both stopped and late reports the stop.
    if (TStop && TStop->load(std::memory_order_relaxed))
        throw ECallBudgetExceeded(
            QStringLiteral("Der Aufruf wurde abgebrochen, weil der Server beendet wird."), 0, true);
    if (TDeadline != TClock::time_point::max() && TClock::now() >= TDeadline)
        throw ECallBudgetExceeded(
            QStringLiteral("Der Aufruf hat seine Zeitgrenze von %1 s überschritten und wurde abgebrochen.")
                .arg(WholeSeconds(TBudget)),
            WholeSeconds(TBudget), false);
}
