#pragma once

// Small shared types of the object-list library.

#include <cstdint>
#include <functional>

// Root of the library's classes that are passed as event senders.
class TObject
{
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// The state of a list: a busy guard against re-entry (not a lock).
enum TTravikStatus : std::uint8_t
{
    lsReady,
    lsSaving,
    lsLoading,
    lsUpdating,
    lsDestroying,
    lsCreating,
};
