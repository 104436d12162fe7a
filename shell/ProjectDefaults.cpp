/*
 * Fills a project with starting values by writing through the objects its getters hand out:
 * header, planning, bolts, load parameters and house. The author and two print flags come from the
 * current user's settings, the rest are constants. Apply overwrites what these fields held, so it
 * has to run before the pages read the project and before the user types anything.
 */
#include "ProjectDefaults.h"

#include "ProjectData.h"
#include "ProjectDataPresenter.h"
#include "Registry.h"

namespace {
// A print option is on unless the user stored something other than 1.
bool PrintOption(const QString& Name)
{
    // Opened read-only, so asking for an option creates no key. With no key or no value the answer
    // is true; a stored 1 gives true, a stored 0 or 2 gives false.
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly(QStringLiteral("Software\\Talbrix Solar")) || !registry.ValueExists(Name))
        return true;
    return registry.ReadInteger(Name) == 1;
}
} // namespace

void ProjectDefaults::Apply(const TProjectData& Project)
{
    const TProjektInfos infos = Project.getProjectInfos();
    // This call can also write: where the user has no default author yet, GetLokalErsteller
    // creates the registry value from the login name.
    infos.SetErsteller(ProjectData::GetLokalErsteller());
    infos.SetPrintTitelBlatt(PrintOption(QStringLiteral("PrintTitle")));
    infos.SetPrintLangausdruck(PrintOption(QStringLiteral("PrintAll")));

    const TPlanungsParameterList planung = Project.getPlanungsparameter();
    planung.SetUse6000(true);
    planung.SetUse3000(true);
    planung.SetUse2400(true);
    planung.SetUse1800(true);
    planung.SetUse1200(true);
    planung.SetUse600(true);
    planung.SetUseTeleskop(false);
    planung.SetAbstandKreuzSchienen(-1);
    planung.SetKragArmeVerlaengern(true);
    planung.SetVerlegeArt(vaGesamt);
    planung.SetVerlegeRandFirst(500.0);
    planung.SetVerlegeRandTraufe(500.0);
    planung.SetVerlegeRandLinks(500.0);
    planung.SetVerlegeRandRechts(500.0);
    planung.SetVerlegeZeilen(0);
    planung.SetVerlegeSpalten(0);
    planung.SetSchraubenRandAbstandBeruecksichtigen(true);
    planung.SetMindestlaengeKragarmStatik(100.0);
    planung.SetSuedabweichung(0.0);
    planung.SetLaengengrad(11.6);
    planung.SetBreitengrad(48.1);
    planung.SetWartungsgangAbstand(12000.0);
    planung.SetWartungsgangBreite(200.0);

    // Both switches are written, so the project starts with exactly one of the two fastener kinds
    // in use.
    const TStockSchraubenList bolzen = Project.getStockschraubenParameter();
    bolzen.SetUseStockschrauben(false);
    bolzen.SetUseFassadenbauschrauben(true);
    bolzen.SetEinschraubtiefe(34.0);
    bolzen.SetMaterialUK(ukHolz);

    Project.getLastparameter().SetEingabeTyp(wtPLZ);

    const THausParameterList haus = Project.getHausparameter();
    haus.SetGebaeudehoehe(5000.0);
    haus.SetGebaeudelaenge(8000.0);
    haus.SetGebaeudebreite(6000.0);
    haus.SetUeberhangOrt(500.0);
    haus.SetUeberhangFirst(500.0);
    haus.SetUeberhangTraufe(500.0);
    haus.SetDachdicke(100.0);
    haus.SetGiebelneigung(35.0);
    haus.SetDachneigung(5.0);
    haus.SetDachtyp(dtSatteldach);
    haus.SetSparrenAbstand(800.0);
    haus.SetSparrenbreite(80);
    haus.SetSparrenhoehe(200);
    haus.SetPfettenAbstand(1200.0);
    haus.SetDachdeckung(ddPfanne);
    haus.SetShowDachFlaeche(true);
    haus.SetShowDachKonstruktion(true);
    haus.SetLattenBreite(40.0);
    haus.SetLattenHoehe(20.0);
    haus.SetLattenAbstand(200.0);
    haus.SetSickenAbstand(300.0);
}
