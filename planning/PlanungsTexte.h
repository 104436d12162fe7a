#pragma once

// Texts of the planning page and its dialogs: a language text by id, or its German wording while no
// text list is loaded (tests, a missing id).

#include "LangList.h"

#include <QString>

namespace PlanungsTexte {
QString Res(const TLangList* Texts, std::int32_t Id, const char* German);
} // namespace PlanungsTexte
