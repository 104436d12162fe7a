/*
 * Holds one message hook, set and fetched under a mutex.
 */
#include "ProcessMessages.h"

#include <mutex>

namespace ProcessMessages {
namespace {
std::mutex hookMutex;
THook& Slot()
{
    static THook hook;
    return hook;
}
} // namespace

void SetHook(THook Hook)
{
    const std::lock_guard lock(hookMutex);
    Slot() = std::move(Hook);
}

THook Hook()
{
    const std::lock_guard lock(hookMutex);
    // Copied under the lock, so callers run it unlocked.
    return Slot();
}
} // namespace ProcessMessages
