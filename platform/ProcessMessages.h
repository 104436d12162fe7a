#pragma once

// The process's own place for library messages. Every server library keeps its own copy of the
// object-list library, and so its own message hook; a copy with no hook of its own forwards its
// messages here, where the program (the planner's dialog, a test) can take them.

#include "PlatformExport.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace ProcessMessages {
// DlgType and Buttons as the object-list library numbers its dialog types and button bits.
using THook = std::function<int(const QString& Msg, int DlgType, std::uint16_t Buttons, int HelpCtx)>;

// Replaces the hook; an empty one removes it.
TALBRIX_PLATFORM_EXPORT void SetHook(THook Hook);
// The hook set last; empty when none is set.
TALBRIX_PLATFORM_EXPORT THook Hook();
} // namespace ProcessMessages
