#pragma once

// Numbers and dates in the notation of the language the planner's texts are read in: a decimal
// comma beside German texts (also where the English table falls back to them), English notation
// beside English texts of their own. The planner's window makes this the default locale while it
// lives, so that its pages, its report and its dialogs write "9,00 m" alike, whatever locale the
// process was started with.

#include "LangList.h"

#include <QLocale>

namespace PlannerLocale {

// The language the texts Texts holds for the chosen Language are in: English where the English
// table has texts of its own, German for every other choice (no other table exists).
TLanguageselect TextLanguage(const TLangList& Texts, TLanguageselect Language);
// The locale of the texts Texts holds for the chosen Language.
QLocale Of(const TLangList& Texts, TLanguageselect Language);

} // namespace PlannerLocale
