#include "LibrarySettings.h"

#include "ProcessMessages.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <cmath>
#include <cstdio>

namespace UniObject {
bool ErrorsAsMessage = true;
bool IndexErrorsAsMessage = true;
bool ShowValueMessages = true;
TCompressMode PackMode = TCompressMode::Fast;
std::uint8_t AccessKindLimit = 8;
TMessageHook MessageHook;

namespace {
thread_local unsigned shownErrors = 0;
// Set while a message travels through the process's hook, so a hook that answers by calling back
// into this copy of the library ends in the headless answer instead of going round.
thread_local bool forwarding = false;

// Without a dialog the message is logged, and a question is answered with its safe choice.
int HeadlessAnswer(const QString& Msg, TMsgDlgButtons Buttons)
{
    std::fprintf(stderr, "%s\n", Msg.toLocal8Bit().constData());
    if (Buttons.Contains(mbNo))
        return mrNo;
    if (Buttons.Contains(mbCancel))
        return mrCancel;
    return mrOk;
}
} // namespace

int ShowLibraryMessage(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx)
{
    if (DlgType == mtError)
        ++shownErrors;
    try {
        if (MessageHook)
            return MessageHook(Msg, DlgType, Buttons, HelpCtx);
        // Each server library has its own copy of this library and so no hook of its own: its
        // messages go to the program's place for them (the planner's dialog, a test), when set.
        if (!forwarding) {
            if (const ProcessMessages::THook process = ProcessMessages::Hook()) {
                forwarding = true;
                const auto done = qScopeGuard([] { forwarding = false; });
                return process(Msg, DlgType, Buttons.Bits(), HelpCtx);
            }
        }
        return HeadlessAnswer(Msg, Buttons);
    } catch (...) {
        // A failing hook must not take the caller down with it; the message is not lost, though.
        qWarning("Message hook failed; the message was: %s", qUtf8Printable(Msg));
        return 0;
    }
}

unsigned ShownErrorCount()
{
    return shownErrors;
}

bool CheckIndex(int Index, int MaxIndex)
{
    if (Index >= 0 && Index <= MaxIndex)
        return true;
    const QString msg = QStringLiteral("Der angegebene Index liegt außerhalb der Grenzwerte.  -  "
                                       "Index: %1, Maximal möglicher Wert: %2")
                            .arg(Index)
                            .arg(MaxIndex);
    ReportFailure<ETravikIndexError>(msg, IndexErrorsAsMessage);
    return false;
}

bool CheckSaveVersion(int& Version)
{
    if (Version == 0)
        Version = CurrentSaveVersion;
    // Only the versions this library can read back are written.
    if (Version >= 15 && Version <= CurrentSaveVersion)
        return true;
    ReportFailure<ETravikWriteError>(
        QStringLiteral("Die angegebene Version %1, unter der die Liste gespeichert werden soll, "
                       "wird nicht unterstützt.")
            .arg(Version));
    return false;
}

bool IsReadOnlyFile(const QString& FileName)
{
    const QFileInfo info(FileName);
    if (!info.exists())
        return false;
    // The user flags tell what this process may do (root may write anything); the attribute is the
    // absence of every write bit in the file's mode.
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return (info.permissions() & writeBits) == 0;
}

int CompareDouble(double A, double B)
{
    if (std::fabs(B - A) < 1e-15)
        return 0;
    return B > A ? 1 : -1;
}

bool IsBitSet_Integer(std::int32_t Set, int Bit)
{
    const unsigned bit = static_cast<unsigned>(Bit) & 31u;
    return (static_cast<std::uint32_t>(Set) >> bit) & 1u;
}

void SetBit_Integer(std::int32_t& Set, int Bit, bool Value)
{
    const std::uint32_t mask = 1u << (static_cast<unsigned>(Bit) & 31u);
    auto bits = static_cast<std::uint32_t>(Set);
    bits = Value ? (bits | mask) : (bits & ~mask);
    Set = static_cast<std::int32_t>(bits);
}

QString BoolToJaNein(bool Value)
{
    return Value ? QStringLiteral("Ja") : QStringLiteral("Nein");
}
} // namespace UniObject
