#include "PlanungsTexte.h"

namespace PlanungsTexte {
QString Res(const TLangList* Texts, std::int32_t Id, const char* German)
{
    const QString text = Texts ? Texts->getRes(Id) : QString();
    return text.isEmpty() ? QString::fromUtf8(German) : text;
}
} // namespace PlanungsTexte
