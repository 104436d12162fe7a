#pragma once

// A language text by id, or its German wording where no text list is loaded (tests) or the list
// lacks the id (an English table without it, an older language server).

#include "LangList.h"

#include <QString>

inline QString LangResOrGerman(const TLangList* Texts, std::int32_t Id, const char* German)
{
    const QString text = Texts ? Texts->getRes(Id) : QString();
    return text.isEmpty() ? QString::fromUtf8(German) : text;
}
