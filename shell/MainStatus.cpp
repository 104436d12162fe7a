/*
 * Chooses the one-line status text by page index: the planning page gets module count and power,
 * the two result pages at most a note about the rail, and other pages an empty string. Both paths
 * read the project's planning parameters first and give up with an empty text when there are none.
 * Nothing is stored between calls, so the text is worked out anew from the project each time.
 */
#include "MainStatus.h"

#include "DBRails.h"
#include "LangList.h"
#include "MainPages.h"
#include "ProjectData.h"

namespace {
constexpr std::int32_t TextLaminatHochformat = 100346;
constexpr std::int32_t TextLaminatSchiene = 100347;

// The German table leaves both notes empty; these are our wording for them.
QString Note(const TLangList* Texts, std::int32_t Id)
{
    const QString text = Texts ? Texts->getRes(Id) : QString();
    if (!text.isEmpty())
        return text;
    if (Id == TextLaminatHochformat)
        return QStringLiteral("Hinweis: Laminatmodule im Hochformat - bitte Modulausrichtung prüfen.");
    return QStringLiteral("Hinweis: Die gewählte Schiene ist für Laminatmodule nicht vorgesehen.");
}

QString PlanungInfos(const TProjectData& Project, const TLangList* Texts, const QLocale& Locale)
{
    const TPlanungsParameterList planung = Project.getPlanungsparameter();
    if (!planung)
        return {};
    const TModultyp modul = planung.GetModultyp();
    // The note on portrait laminates takes precedence: it replaces the count and power and appears
    // even before a module is placed.
    if (modul && MainStatus::IsLaminatHoehe(modul.GetHoeheMM())
        && planung.GetModulausrichtung() == marVertikal)
        return Note(Texts, TextLaminatHochformat);
    const TModulStraenge straenge = planung.GetModulstraenge();
    // The test uses all modules but the text counts visible ones, so a layout whose modules are
    // all hidden still shows a line with 0.
    if (straenge.TotalModulCount() <= 0)
        return {};
    const int sichtbar = straenge.TotalVisibleModulCount();
    // Watts to kilowatts: 25 visible modules of 400 W give 400 * 25 / 1000 = 10 kW. Without a
    // module type the power is 0.
    const double leistung = (modul ? modul.GetLeistung() : 0.0) * sichtbar / 1000.0;
    return QStringLiteral("Modulanzahl: ") + QString::number(sichtbar) + QStringLiteral(" / ")
           + QStringLiteral("Gesamtleistung: ") + Locale.toString(leistung, 'f', 2) + QStringLiteral(" kW");
}

QString ErgebnisInfos(const TProjectData& Project, const TLangList* Texts)
{
    const TPlanungsParameterList planung = Project.getPlanungsparameter();
    if (!planung || planung.GetIsSimpleCalculation())
        return {};
    const TModultyp modul = planung.GetModultyp();
    if (!modul || !MainStatus::IsLaminatHoehe(modul.GetHoeheMM()))
        return {};
    const TKonfigurationen konfigurationen = Project.getKonfigurationen();
    // Deselected configurations are passed over; the first selected one whose rail is not of the
    // msPomilo system settles the answer.
    for (int i = 0; i < konfigurationen.Count(); ++i) {
        const TPlanungsParameterList konfiguration = konfigurationen.getItem(i);
        if (!konfiguration.GetSelected())
            continue;
        const TBaseRail schiene = konfiguration.GetSchienenTyp<TBaseRail>();
        if (schiene && schiene.GetMontageSystem() != msPomilo)
            return Note(Texts, TextLaminatSchiene);
    }
    return {};
}
} // namespace

bool MainStatus::IsLaminatHoehe(double HoeheMM)
{
    // The bounds lie 0.0001 outside 6.8 and 7.0, so stored heights with a rounding error still
    // match, while 7.01 does not.
    return HoeheMM >= 6.7999 && HoeheMM <= 7.0001;
}

QString MainStatus::ModulInfos(int PageIndex, const TProjectData& Project, const TLangList* Texts,
                               const QLocale& Locale)
{
    switch (PageIndex) {
    case piPVPlanung: return PlanungInfos(Project, Texts, Locale);
    case piErgebnis:
    case piMaterialliste: return ErgebnisInfos(Project, Texts);
    default: return {};
    }
}
