#pragma once

// Process-wide settings of the object-list library, its failure reporting and the small shared
// routines every part of the library uses.

#include "Exception.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>

enum TMsgDlgType : std::uint8_t
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom,
};

enum TMsgDlgBtn : std::uint8_t
{
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose,
};

// A set of dialog buttons, one bit per TMsgDlgBtn ordinal.
class TMsgDlgButtons
{
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
    {
        for (TMsgDlgBtn b : buttons)
            FBits |= static_cast<std::uint16_t>(1u << b);
    }
    // The set of a Bits() value, as it crosses to another copy of the library.
    static constexpr TMsgDlgButtons FromBits(std::uint16_t Bits)
    {
        TMsgDlgButtons set;
        set.FBits = Bits;
        return set;
    }
    constexpr bool Contains(TMsgDlgBtn b) const { return (FBits >> b) & 1u; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr std::uint16_t Bits() const { return FBits; }
    constexpr bool operator==(const TMsgDlgButtons&) const = default;

private:
    std::uint16_t FBits = 0;
};

// Modal results answered by message dialogs.
enum TModalResult : int
{
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
    mrClose = 11,
};

enum class TCompressMode : std::uint8_t
{
    Good = 0,
    Fast = 1,
    Auto = 2,
};

using TMessageHook =
    std::function<int(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx)>;

// The library's exception family.
class ETravikError : public Exception
{
public:
    using Exception::Exception;
};
class ETravikIndexError : public ETravikError
{
public:
    using ETravikError::ETravikError;
};
class ETravikReadError : public ETravikError
{
public:
    using ETravikError::ETravikError;
};
class ETravikVersionError : public ETravikError
{
public:
    using ETravikError::ETravikError;
};
class ETravikWriteError : public ETravikError
{
public:
    using ETravikError::ETravikError;
};

namespace UniObject {
// Read, write and capacity failures are shown (and answered with a failure result) instead of
// raised.
extern bool ErrorsAsMessage;
// CheckIndex shows its message instead of raising ETravikIndexError.
extern bool IndexErrorsAsMessage;
// Value-range warnings and list-update warnings are shown; otherwise refused values drop silently.
extern bool ShowValueMessages;
extern TCompressMode PackMode;
extern std::uint8_t AccessKindLimit;
// Replaces the message dialog for every library message. Without a hook the message goes to
// standard error and no window is shown.
extern TMessageHook MessageHook;

// The format version written when a caller asks for version 0.
constexpr int CurrentSaveVersion = 17;

int ShowLibraryMessage(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
// How many error messages this thread has shown. Readers that show and swallow their failures in
// message mode leave no other trace; an outer reader compares the count before and after them.
unsigned ShownErrorCount();

// The failure-reporting pattern: with the governing mode flag set, the text is shown as an error;
// otherwise the exception E is raised with that text.
template <class E> void ReportFailure(const QString& Msg, bool asMessage = ErrorsAsMessage)
{
    if (asMessage)
        ShowLibraryMessage(Msg, mtError, {mbOK}, 0);
    else
        throw E(Msg);
}

bool CheckIndex(int Index, int MaxIndex);
bool CheckSaveVersion(int& Version);
bool IsReadOnlyFile(const QString& FileName);
int CompareDouble(double A, double B);

// The status bits are read and set on every value change: inline, they cost a few instructions.
inline bool IsBitSet_Byte(std::uint8_t Set, int Bit)
{
    return Bit >= 0 && Bit < 8 && ((Set >> Bit) & 1u);
}

inline void SetBit_Byte(std::uint8_t& Set, int Bit, bool Value)
{
    if (Bit < 0 || Bit >= 8)
        return;
    const auto mask = static_cast<std::uint8_t>(1u << Bit);
    Set = Value ? static_cast<std::uint8_t>(Set | mask) : static_cast<std::uint8_t>(Set & ~mask);
}

bool IsBitSet_Integer(std::int32_t Set, int Bit);
void SetBit_Integer(std::int32_t& Set, int Bit, bool Value);

inline int BoolToInt(bool Value)
{
    return Value ? 1 : 0;
}
inline bool IntToBool(int Value)
{
    return Value != 0;
}
QString BoolToJaNein(bool Value);
} // namespace UniObject
