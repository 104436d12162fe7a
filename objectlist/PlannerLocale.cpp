#include "PlannerLocale.h"

namespace PlannerLocale {

QLocale Of(const TLangList& Texts, TLanguageselect Language)
{
    if (Language == lseng && !Texts.FallsBackToGerman())
        return QLocale(QLocale::English, QLocale::UnitedKingdom);
    return QLocale(QLocale::German, QLocale::Germany);
}

} // namespace PlannerLocale
