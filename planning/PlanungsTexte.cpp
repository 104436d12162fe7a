/*
 * Forwards each text lookup to LangResOrGerman and adds no logic.
 */
#include "PlanungsTexte.h"

#include "LangResOrGerman.h"

namespace PlanungsTexte {
QString Res(const TLangList* Texts, std::int32_t Id, const char* German)
{
    return LangResOrGerman(Texts, Id, German);
}
} // namespace PlanungsTexte
