#pragma once

// The load pages of the five countries driven alike, projects set up by their inputs, the loads the
// calculation request carries, and files as earlier planners wrote them.

#include "InputTestSupport.h"
#include "LastParameterLaender.h"
#include "LastParameterPresenter.h"
#include "LastenAbleitung.h"
#include "ListImage.h"
#include "SolarCalculation.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace LastenAusEingaben {

// One load page of any country, driven alike: the German page and the four others have no common
// base, so each is reached through these calls.
struct TSeite
{
    std::function<void()> SchneeRadioZone;
    std::function<void()> SchneeRadioCustom;
    std::function<void()> WindRadioZone;
    std::function<void()> WindRadioCustom;
    std::function<void(int)> SelectSchneeZone;
    std::function<void(double)> SetSchneelastCustom;
    std::function<void(double)> SetWindlastCustom;
    std::function<void(std::int32_t)> SetGelaendehoehe;
    std::function<void()> UpdateLasten;
    std::function<bool()> SchneeZoneChecked;
    std::function<double()> SchneeAufDachflaeche;
    std::shared_ptr<void> Presenter;
};

template <class Presenter> TSeite Seite(std::shared_ptr<Presenter> P)
{
    TSeite s;
    s.SchneeRadioZone = [P] { P->SchneeRadioZone(); };
    s.SchneeRadioCustom = [P] { P->SchneeRadioCustom(); };
    s.WindRadioZone = [P] { P->WindRadioZone(); };
    s.WindRadioCustom = [P] { P->WindRadioCustom(); };
    s.SelectSchneeZone = [P](int Index) { P->SelectSchneeZone(Index); };
    s.SetSchneelastCustom = [P](double Value) { P->SetSchneelastCustom(Value); };
    s.SetWindlastCustom = [P](double Value) { P->SetWindlastCustom(Value); };
    s.SetGelaendehoehe = [P](std::int32_t Value) { P->SetGelaendehoehe(Value); };
    s.UpdateLasten = [P] { P->UpdateLasten(); };
    s.SchneeZoneChecked = [P] { return P->State().Schnee.ZoneChecked; };
    s.SchneeAufDachflaeche = [P] { return P->State().SchneeAufDachflaeche; };
    s.Presenter = P;
    return s;
}

// A country, the snow zone its page offers first and the shape coefficient of a flat roof.
struct TLandFall
{
    const char* Name;
    TLand Land;
    int ErsteZone; // list index of a zone that has a ground snow load at 300 m
    double MuFlach;
};
inline const TLandFall Laender[] = {
    {"D", D, sz2 - 1, 0.8},   {"E", E, Esz1 - 1, 1.0},    {"I", I, Isz2 - 1, 0.8},
    {"F", F, FszC1 - 1, 0.8}, {"GB", GB, UKsz3 - 1, 0.8},
};

template <class Presenter, class View>
std::shared_ptr<Presenter> OeffneLand(TProjectData& Project, GermanProject& P)
{
    auto page = std::make_shared<Presenter>(Project.getLastparameter<View>(), Project.getHausparameter(),
                                            Project.getKonfigurationen(), &P.texts);
    page->Init();
    return page;
}

// Opens the page of Land on Project (Init included), as the main window does; Italy's with the
// normal snow exposure, without which it has no roof load.
inline TSeite Oeffne(const TLandFall& Land, TProjectData& Project, GermanProject& P)
{
    switch (Land.Land) {
    case D: {
        auto page = std::make_shared<TLastParameterPresenter>(
            Project.getLastparameter<TLastParameter>(), Project.getHausparameter(),
            Project.getKonfigurationen(), &P.plzListe, &P.texts);
        page->Init();
        return Seite(page);
    }
    case E: return Seite(OeffneLand<TLastParameterPresenterESP, TLastParameterESP>(Project, P));
    case I: {
        auto page = OeffneLand<TLastParameterPresenterITA, TLastParameterITA>(Project, P);
        page->SetUmgebung(Isu2);
        return Seite(page);
    }
    case F: return Seite(OeffneLand<TLastParameterPresenterFRA, TLastParameterFRA>(Project, P));
    case GB: return Seite(OeffneLand<TLastParameterPresenterUK, TLastParameterUK>(Project, P));
    }
    return {};
}

// A project of Land with a gable roof of Pitch degrees, 5 m high, at Altitude m.
inline void Setze(TProjectData& Project, TLand Land, double Pitch, std::int32_t Altitude)
{
    Project.getProjectInfos().SetLand(Land);
    const THausParameterList haus = Project.getHausparameter();
    haus.SetDachtyp(dtSatteldach);
    haus.SetDachneigung(Pitch);
    haus.SetGiebelneigung(35);
    haus.SetGebaeudehoehe(5000);
    Project.getLastparameter<TLastParameterBase>().SetGelaendehoeheInM(Altitude);
}

// The first zone of Land stored in the record, as a page would have stored it (Italy with the
// normal snow exposure).
inline void ZoneImDatensatz(const TProjectData& Project, const TLandFall& Land)
{
    const TLastParameterBase L = Project.getLastparameter<TLastParameterBase>();
    // Every country keeps its zone's ordinal under one ID; the first zones lie within Germany's.
    TLastParameter(L.Object()).SetSLZ(static_cast<TSLZ_D>(Land.ErsteZone + 1));
    if (Land.Land == I)
        TLastParameterITA(L.Object()).SetUmgebung(Isu2);
}

// The loads of the request package's load record, as the calculation takes them.
struct TLastwerte
{
    double SchneeAufDachflaeche = 0;
    double AussergewoehnlichAufDachflaeche = 0;
    double Boeengeschwindigkeitsdruck = 0;
    LastenAbleitung::TLastwerte Datensatz;
};

inline TLastwerte DerBerechnung(const TProjectData& Project)
{
    TUniversalList paket;
    EXPECT_EQ(paket.LoadFrom_OleVariant(SolarCalculation::RequestPackage(Project), QString()),
              ListImage::lrRead);
    const TLastParameterBase L(paket.GetItem(1));
    TLastwerte w;
    w.SchneeAufDachflaeche = L.SchneeLastAufDachflaeche();
    w.AussergewoehnlichAufDachflaeche = L.AussergewoehnlicheLastAufDachflaeche();
    w.Boeengeschwindigkeitsdruck = L.GetBoeengeschwindigkeitsdruck();
    w.Datensatz = {L.GetSchneelastAufDemBoden(),  L.GetSchneeFormbeiwert(),
                   L.GetSchneeAbminderung(),      L.GetSchneeLast(),
                   L.GetaussergewoehnlicheLast(), L.GetBoeengeschwindigkeitsdruck()};
    return w;
}

// The load record as the planners before the typed values were kept apart wrote it: no typed value
// kept apart, no marks of what was written.
inline void OhneGetrennteWerte(const TLastParameterBase& L)
{
    TPropertyList_Short* werte = L.Object()->ShortProps();
    for (const std::int32_t id :
         {TLastParameterBase::idSchneeLastGetippt, TLastParameterBase::idWindLastGetippt,
          TLastParameterBase::idSchneeLastGetipptJeDachflaeche, TLastParameterBase::idGetippteWerteGetrennt,
          TLastParameterBase::idSchneeLastGeschrieben, TLastParameterBase::idWindLastGeschrieben})
        werte->Remove_ByID(id);
}

// Project files in a folder of the test's own.
class TDateien
{
public:
    // What an earlier planner wrote: before the typed values were kept apart (the input mode of each
    // load present), before each load kept its input mode, before the altitude factor (and the mark
    // of the snow loads per m² of plan).
    enum TStand
    {
        VorGetrenntenWerten,
        VorEingabeart,
        VorHoehenfaktor
    };

    // Project as a file of that planner: the list as it is, without the marks of later ones.
    QString AlsFruehereDatei(const TProjectData& Project, TStand Stand)
    {
        const TLastParameterBase L = Project.getLastparameter<TLastParameterBase>();
        OhneGetrennteWerte(L);
        TPropertyList_Short* werte = L.Object()->ShortProps();
        if (Stand != VorGetrenntenWerten)
            for (const std::int32_t id :
                 {TLastParameterBase::idSchneeEingabe, TLastParameterBase::idWindEingabe})
                werte->Remove_ByID(id);
        if (Stand == VorHoehenfaktor)
            werte->Remove_ByID(TLastParameterBase::idSchneeJeGrundflaeche);
        else
            L.SetSchneeJeGrundflaeche(true);
        const QString file = NeueDatei();
        EXPECT_TRUE(const_cast<TProjectData&>(Project).SaveTo_File(file, true, QString(), false, 0));
        return file;
    }
    // Project saved as the planner saves it, then opened in a planner that knows the loads but
    // neither the typed values nor the marks of what was written, which keeps them as they are,
    // changes the load record as Bearbeiten says and saves it.
    QString ImFremdenPlaner(TProjectData& Project,
                            const std::function<void(const TLastParameterBase&)>& Bearbeiten)
    {
        TUniversalList liste;
        int version = 0;
        EXPECT_TRUE(liste.LoadFrom_FileEx(Gespeichert(Project), QString(), version, false));
        Bearbeiten(TLastParameterBase(liste.SearchObjectByTypID(TProjectData::TypLastparameter, true)));
        const QString file = NeueDatei();
        EXPECT_TRUE(liste.SaveTo_File(file, true, QString(), false, 0));
        return file;
    }
    // Project saved as the planner saves it, opened in an earlier planner, whose page Bearbeiten
    // works on the load and house records, and saved there.
    QString ImFrueherenPlaner(
        TProjectData& Project,
        const std::function<void(const TLastParameterBase&, const THausParameterList&)>& Bearbeiten)
    {
        TUniversalList liste;
        int version = 0;
        EXPECT_TRUE(liste.LoadFrom_FileEx(Gespeichert(Project), QString(), version, false));
        Bearbeiten(TLastParameterBase(liste.SearchObjectByTypID(TProjectData::TypLastparameter, true)),
                   THausParameterList(liste.SearchObjectByTypID(TProjectData::TypHausparameter, true)));
        const QString file = NeueDatei();
        EXPECT_TRUE(liste.SaveTo_File(file, true, QString(), false, 0));
        return file;
    }
    // Project saved as the planner saves it.
    QString Gespeichert(TProjectData& Project)
    {
        const QString file = NeueDatei();
        EXPECT_TRUE(Project.SaveToFile(file));
        return file;
    }

private:
    QString NeueDatei()
    {
        EXPECT_TRUE(FOrdner.isValid());
        return FOrdner.path() + QStringLiteral("/projekt-%1.tbs").arg(++FAnzahl);
    }

    QTemporaryDir FOrdner{TestTempRoot() + QStringLiteral("/talbrix-lasten-XXXXXX")};
    int FAnzahl = 0;
};

} // namespace LastenAusEingaben
