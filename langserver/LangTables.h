#pragma once

#include "LangList.h"

// The text tables compiled into the language server (data/lang/*.txt as Qt resources).
namespace LangTables {
// Add every text of the language with TLangList::addRes, one call per id.
void AddTexts_DEU(TLangList& List);
void AddTexts_ENG(TLangList& List);
} // namespace LangTables
