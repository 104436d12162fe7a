/*
 * Treats texts as English only when English was chosen and has its own table; Of builds its
 * QLocale on that answer, so both agree.
 */
#include "PlannerLocale.h"

namespace PlannerLocale {

TLanguageselect TextLanguage(const TLangList& Texts, TLanguageselect Language)
{
    return Language == lseng && !Texts.FallsBackToGerman() ? lseng : lsdeu;
}

QLocale Of(const TLangList& Texts, TLanguageselect Language)
{
    if (TextLanguage(Texts, Language) == lseng)
        return QLocale(QLocale::English, QLocale::UnitedKingdom);
    return QLocale(QLocale::German, QLocale::Germany);
}

} // namespace PlannerLocale
