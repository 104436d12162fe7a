/*
 * Joins a main instruction and a message into one text, hands it to UniObject::ShowLibraryMessage
 * and returns the answer to the caller.
 */
#include "InputMessages.h"

namespace InputMessages {

int Show(const QString& MainInstruction, const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    // Without a main instruction no line break is added, so the message does not begin with an
    // empty line.
    const QString text = MainInstruction.isEmpty() ? Msg : MainInstruction + QLatin1Char('\n') + Msg;
    return UniObject::ShowLibraryMessage(text, DlgType, Buttons, 0);
}

int ShowTexts(const TLangList* Texts, std::int32_t MainInstruction, std::int32_t Msg, TMsgDlgType DlgType,
              TMsgDlgButtons Buttons)
{
    return Show(Text(Texts, MainInstruction), Text(Texts, Msg), DlgType, Buttons);
}

QString Text(const TLangList* Texts, std::int32_t Id)
{
    return Texts ? Texts->getRes(Id) : QString();
}

} // namespace InputMessages
