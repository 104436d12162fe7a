#pragma once

// Questions and notices of the input pages. They go through the object-list library's message
// hook, where the planner shows its message dialog and tests answer by script; the main
// instruction stands on the message's first line.

#include "LangList.h"
#include "LibrarySettings.h"

namespace InputMessages {

int Show(const QString& MainInstruction, const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
// The same with both texts from the language list by id; a missing list gives empty texts.
int ShowTexts(const TLangList* Texts, std::int32_t MainInstruction, std::int32_t Msg, TMsgDlgType DlgType,
              TMsgDlgButtons Buttons);
QString Text(const TLangList* Texts, std::int32_t Id);

} // namespace InputMessages
