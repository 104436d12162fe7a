#include "SampleProjects.h"

#include "CatalogueSource.h"
#include "DBCustom.h"
#include "DBRails.h"
#include "Exception.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <numbers>

namespace SampleProjects {
namespace {
// A module type of the sample module database: 992 x 1640 mm, 35 mm frame, 18.5 kg.
void SetModul(const TPlanungsParameterList& Planung)
{
    TUniversalList vorlage;
    const TModultyp modul(vorlage.NewItem(&vorlage, 2000, QStringLiteral("Modul")));
    modul->PreparePropertyListShort();
    modul.SetGUID(TGUID::FromString(QStringLiteral("{3F6A1C20-5B7E-4D11-9A2C-000000000001}")));
    modul.SetHersteller(QStringLiteral("Muster Solar"));
    modul.SetBezeichnung(QStringLiteral("MS-300M 60"));
    modul.SetBreiteMM(992);
    modul.SetLaengeMM(1640);
    modul.SetHoeheMM(35);
    modul.SetLeistung(300);
    modul.SetGewichtG(18.5);
    modul.SetMaxFlaechenLast(5.4);
    Planung.SetModultyp(modul);
}

// A rail profile as the planning page stores it when the planner picks it: the record of the
// sample catalogue's base rails (cbaserail) of that name. Without one "=" lacks its inputs.
TBaseRail Profil(TUniversalList& Katalog, const QString& Name)
{
    if (Katalog.Count() == 0) {
        QFile file(QStringLiteral(TALBRIX_CATALOGUE_SOURCE_DIR "/cbaserail.txt"));
        QString error;
        if (!file.open(QIODevice::ReadOnly)
            || !CatalogueSource::Parse(QString::fromUtf8(file.readAll()), Katalog, error))
            throw Exception(QStringLiteral("cbaserail.txt: ") + error);
    }
    for (TUniversalObject* item : Katalog)
        if (TBaseRail(item).GetRailName() == Name)
            return TBaseRail(item);
    throw Exception(QStringLiteral("cbaserail.txt has no rail ") + Name);
}

// The records every project starts with: a house of 8 x 6 m and 5 m height with 500 mm
// overhangs, loads of a low-lying site, no exposed site, hanger bolts in timber.
std::unique_ptr<TProjectData> NeuesProjekt(const QString& Bezeichnung)
{
    auto projekt = std::make_unique<TProjectData>();
    projekt->getProjectInfos().SetBauBezeichnung(Bezeichnung);

    const THausParameterList haus = projekt->getHausparameter();
    haus.SetDachtyp(dtSatteldach);
    haus.SetDachdeckung(ddPfanne);
    haus.SetDachdicke(100);
    haus.SetGebaeudebreite(6000);
    haus.SetGebaeudehoehe(5000);
    haus.SetGebaeudelaenge(8000);
    haus.SetDachneigung(30);
    haus.SetGiebelneigung(45);
    haus.SetPfettenAbstand(1200);
    haus.SetSparrenAbstand(800);
    haus.SetUeberhangFirst(500);
    haus.SetUeberhangOrt(500);
    haus.SetUeberhangTraufe(500);
    haus.SetLattenAbstand(200);
    haus.SetSparrenbreite(80);
    haus.SetSparrenhoehe(200);
    haus.SetLattenBreite(40);
    haus.SetLattenHoehe(20);
    haus.SetSickenAbstand(300);
    // The eaves-side view shows the roof and its structure, as in a project the planner starts.
    haus.SetShowDachFlaeche(true);
    haus.SetShowDachKonstruktion(true);

    // Snow zone 2 at 120 m (a ground snow load of 0.85), both loads typed: the pressure, and the
    // snow load on the slope. The file carries the loads derived from them.
    const TLastParameter lasten = projekt->getLastparameter();
    lasten.SetEingabeTyp(wtCustom);
    lasten.SetGelaendehoeheInM(120);
    lasten.SetSLZ(sz2);
    lasten.SetWindEingabe(leDirekt);
    lasten.SetWindLastGetippt(0.65);
    lasten.SetSchneeEingabe(leDirekt);
    lasten.SetSchneeLastGetippt(0.68);
    lasten.SetSchneeLastGetipptJeDachflaeche(true);
    lasten.SetGetippteWerteGetrennt(true);

    projekt->getExponierteLage().SetTopographieBeiwert(1.0);
    projekt->getExponierteLage().SetIsValid(true);
    projekt->getStockschraubenParameter().SetStartParameter(lsdeu);

    const TPlanungsParameterList planung = projekt->getPlanungsparameter();
    planung.Init();
    // A new planning starts as a simple calculation; these lay out modules.
    planung.SetIsSimpleCalculation(false);
    SetModul(planung);
    planung.SetAbstandKreuzSchienen(-1);
    planung.SetKragArmeVerlaengern(true);
    planung.SetUse6000(true);
    planung.SetUse3000(true);
    planung.SetShowModule(true);
    planung.SetShowRails(true);
    TUniversalList katalog;
    planung.SetSchienenTyp(Profil(katalog, QStringLiteral("Profil S40")));
    return projekt;
}

// A module field's corners lie on the roof face, as a field drawn in the roof view does: the modules
// are laid from the field's upper corner and would otherwise float above or sink below the roof.
// The samples' fields lie on the face that falls towards -y (the ridge or top edge at y = Top).
void Feld(const TPlanungsParameterList& Planung, const THausParameterList& Haus, double Top, TPoint3D P1,
          TPoint3D P2)
{
    const double tanp = std::tan(Haus.GetDachneigung() * std::numbers::pi / 180);
    for (TPoint3D* p : {&P1, &P2})
        p->z = Haus.GetGebaeudehoehe() - (Top - p->y) * tanp;
    const TModulFeld feld = Planung.GetModulFelder().Add();
    feld.GetPVFeldSize().SetP1(P1);
    feld.GetPVFeldSize().SetP2(P2);
}
} // namespace

std::unique_ptr<TProjectData> GableRoofOnRafters()
{
    auto projekt = NeuesProjekt(QStringLiteral("Satteldach auf Sparren, Hochformat"));
    const THausParameterList haus = projekt->getHausparameter();
    haus.SetBefestigungsArt(baSparren);
    const TPlanungsParameterList planung = projekt->getPlanungsparameter();
    planung.SetModulausrichtung(marVertikal);
    Feld(planung, haus, 0, {-2000, -300, 0}, {2100, -3300, 0});
    planung.CreateAllMaterials(haus);
    return projekt;
}

std::unique_ptr<TProjectData> HipRoofOnRafters()
{
    // A hip roof takes no corrugated or trapezoidal sheets (the house page turns them into pan
    // tiles): pan tiles on rafters, as the page keeps it.
    auto projekt = NeuesProjekt(QStringLiteral("Walmdach auf Sparren, Hochformat"));
    const THausParameterList haus = projekt->getHausparameter();
    haus.SetDachtyp(dtWalmdach_Laengsseite);
    haus.SetDachdeckung(ddPfanne);
    haus.SetBefestigungsArt(baSparren);
    const TPlanungsParameterList planung = projekt->getPlanungsparameter();
    planung.SetModulausrichtung(marVertikal);
    Feld(planung, haus, 0, {-1600, -300, 0}, {1500, -3400, 0});
    planung.CreateAllMaterials(haus);
    return projekt;
}

std::unique_ptr<TProjectData> MonoPitchTwoLayers()
{
    auto projekt = NeuesProjekt(QStringLiteral("Pultdach, zweilagig"));
    const THausParameterList haus = projekt->getHausparameter();
    haus.SetDachtyp(dtPultdach);
    haus.SetDachneigung(15);
    haus.SetBefestigungsArt(baSparren);
    const TPlanungsParameterList planung = projekt->getPlanungsparameter();
    planung.SetModulausrichtung(marVertikal);
    planung.SetZweilagig(true);
    planung.SetAbstandKreuzSchienen(800);
    // Two layers: the module rails above, the cross rails on the roof below.
    TUniversalList katalog;
    planung.SetSchienenTyp(Profil(katalog, QStringLiteral("Profil K30 Kreuzschiene")));
    planung.SetKreuzSchienenTyp(Profil(katalog, QStringLiteral("Profil S40")));
    Feld(planung, haus, haus.GetGebaeudebreite() / 2, {-2000, 1500, 0}, {2100, -2000, 0});
    planung.CreateAllMaterials(haus);
    return projekt;
}

std::vector<TSample> All()
{
    std::vector<TSample> samples;
    samples.push_back({QStringLiteral("Satteldach-Sparren.tbs"), GableRoofOnRafters()});
    samples.push_back({QStringLiteral("Walmdach-Sparren.tbs"), HipRoofOnRafters()});
    samples.push_back({QStringLiteral("Pultdach-Zweilagig.tbs"), MonoPitchTwoLayers()});
    return samples;
}

bool WriteAll(const QString& Folder, QString& Error)
{
    if (!QDir().mkpath(Folder)) {
        Error = Folder;
        return false;
    }
    for (const TSample& sample : All()) {
        const QString file = DBCustom::FileInFolder(Folder, sample.FileName);
        if (!sample.Project->SaveToFile(file)) {
            Error = file;
            return false;
        }
    }
    return true;
}

} // namespace SampleProjects
