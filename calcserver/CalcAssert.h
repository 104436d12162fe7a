#pragma once

// Checks of broken preconditions in the calculation. A failed check raises the platform's
// EAssertionFailed (an Exception) whose message is the check's text followed by the source
// position, "<text> (<file>, Zeile <line>)"; a check without a text of its own reads
// "Assertion fehlgeschlagen". The call boundary of the calculation server turns it into the
// call's error like any other Exception.

#include "SystemErrors.h"

#include <source_location>

namespace CalcAssert {
// Text of a check that names no message of its own.
inline constexpr const char* DefaultText = "Assertion fehlgeschlagen";

[[noreturn]] void Fail(const char* Text, std::source_location Where);

// Raises EAssertionFailed with Text (UTF-8) unless Condition holds.
inline void Assert(bool Condition, const char* Text = DefaultText,
                   std::source_location Where = std::source_location::current())
{
    if (!Condition)
        Fail(Text, Where);
}
} // namespace CalcAssert
