#pragma once

// The short name of a roof zone kind, made of words of the language text list ("Rand Ort links").

#include "GlobaleTypen.h"

#include <QString>

class TLangList;

namespace BereichsNamen {
// Assigns the name of Description to Name; a value outside the zone kinds leaves Name as it was.
void GetBereichsName(TDachBereichDescription Description, QString& Name, const TLangList* Texts);
} // namespace BereichsNamen
