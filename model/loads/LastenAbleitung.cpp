#include "LastenAbleitung.h"

#include "CalcDEU_LastParameter.h"
#include "CalcESP_LastParameter.h"
#include "CalcFRA_LastParameter.h"
#include "CalcITA_LastParameter.h"
#include "CalcUK_LastParameter.h"
#include "ProjectData.h"

#include <cmath>

namespace LastenAbleitung {

using SchneeNeuberechnung::Unbestimmt;

namespace {

// What a country's snow formulas give for the zone and the roof; the roof snow load per m² of plan
// is Zusatzfaktor · mu · sk (Italy's snow exposure, 1 elsewhere).
struct TSchneeFaktoren
{
    double sk, mu, cosinus, Zusatzfaktor = 1.0;
};

using TDachformel = double (*)(TDachtyp, double, double);

TSchneeFaktoren Dachfaktoren(double sk, const THausParameterList& H, TDachformel Formbeiwert,
                             TDachformel Abminderung)
{
    return {sk, Formbeiwert(H.GetDachtyp(), H.GetDachneigung(), H.GetGiebelneigung()),
            Abminderung(H.GetDachtyp(), H.GetDachneigung(), H.GetGiebelneigung())};
}

double Hoehe(const THausParameterList& H)
{
    return H.GetGebaeudehoehe() / 1000;
}

// What differs between the countries: the snow formulas, the wind formula, the factor of the
// exceptional snow load on mu · sk without and with the lowlands flag, the validity, whether a
// typed value counts in the record's input mode (the German postal-code and map modes lock both
// loads to their zones), the reset of the country being left and the start of the one entered,
// and the choice on the load page that a load cannot be computed without (its text; 0 for none).
struct TLandFormeln
{
    TSchneeFaktoren (*Schnee)(const TUniversalObject* P, const THausParameterList& H);
    double (*Wind)(const TUniversalObject* P, const THausParameterList& H, bool OhneHoehenfaktor);
    double AussergewoehnlichOhneTiefland;
    double AussergewoehnlichMitTiefland;
    void (*Validate)(TUniversalObject* P);
    bool (*TippenMoeglich)(const TUniversalObject* P);
    void (*Reset)(TUniversalObject* P);
    void (*Beginnen)(TUniversalObject* P);
    int (*FehlendeSchneeWahl)(const TUniversalObject* P);
    int (*FehlendeWindWahl)(const TUniversalObject* P);
};

// The views are stateless: each formula looks at the one object through its country's view.
template <class View> View Sicht(const TUniversalObject* P)
{
    return View(const_cast<TUniversalObject*>(P));
}

bool Immer(const TUniversalObject*)
{
    return true;
}

// The texts of the choices: snow zone, snow exposure, wind zone, terrain category, wind speed.
constexpr int TextSchneezone = 100076, TextUmgebung = 100536, TextWindzone = 100077, TextGelaende = 100269,
              TextWindgeschwindigkeit = 100573;

// Every country keeps its snow zone under one ID, 0 for none.
int OhneSchneezone(const TUniversalObject* P)
{
    return Sicht<TLastParameter>(P).GetSLZ() == szNone ? TextSchneezone : 0;
}

// The wind zone, then the terrain category of the country's view.
template <class View> int OhneWindzoneOderGelaende(const TUniversalObject* P)
{
    const View v = Sicht<View>(P);
    if (v.GetWLZ() == 0)
        return TextWindzone;
    return v.GetGelaendekategorie() == 0 ? TextGelaende : 0;
}

const TLandFormeln Formeln[] = {
    // D
    {[](const TUniversalObject* O, const THausParameterList& H) {
         const TLastParameter P = Sicht<TLastParameter>(O);
         return Dachfaktoren(
             CalcDEU_LastParameter::CalcSchneelastAufDemBoden(P.GetSLZ(), P.GetGelaendehoeheInM()), H,
             CalcDEU_LastParameter::CalcSchneeFormbeiwert, CalcDEU_LastParameter::CalcSchneeAbminderung);
     },
     [](const TUniversalObject* O, const THausParameterList& H, bool OhneHoehenfaktor) {
         const TLastParameter P = Sicht<TLastParameter>(O);
         const double q = CalcDEU_LastParameter::CalcBoeengeschwindigkeitsdruck(P.GetWLZ(), Hoehe(H));
         if (q == Unbestimmt || OhneHoehenfaktor)
             return q;
         return q * TLastParameter::HoehenfaktorWind(P.GetGelaendehoeheInM());
     },
     0.0, 2.3, [](TUniversalObject* O) { TLastParameter(O).Validate(); },
     [](const TUniversalObject* O) {
         const TLastEingabeTyp typ = Sicht<TLastParameter>(O).GetEingabeTyp();
         return typ != wtPLZ && typ != wtMapQuery;
     },
     [](TUniversalObject* O) { TLastParameter(O).Reset(); },
     // A German project starts with its postal code.
     [](TUniversalObject* O) { TLastParameter(O).SetEingabeTyp(wtPLZ); }, OhneSchneezone,
     [](const TUniversalObject* O) {
         return Sicht<TLastParameter>(O).GetWLZ() == wzNone ? TextWindzone : 0;
     }},
    // F
    {[](const TUniversalObject* O, const THausParameterList& H) {
         const TLastParameterFRA P = Sicht<TLastParameterFRA>(O);
         return Dachfaktoren(
             CalcFRA_LastParameter::CalcSchneelastAufDemBoden(P.GetSLZ(), P.GetGelaendehoeheInM()), H,
             CalcFRA_LastParameter::CalcSchneeFormbeiwert, CalcFRA_LastParameter::CalcSchneeAbminderung);
     },
     [](const TUniversalObject* O, const THausParameterList& H, bool) {
         const TLastParameterFRA P = Sicht<TLastParameterFRA>(O);
         return CalcFRA_LastParameter::CalcBoeengeschwindigkeitsdruck(P.GetWLZ(), P.GetGelaendekategorie(),
                                                                      Hoehe(H));
     },
     1.0, 2.3, [](TUniversalObject* O) { TLastParameterFRA(O).Validate(); }, Immer,
     [](TUniversalObject* O) { TLastParameterFRA(O).Reset(); },
     // The ID of the German input mode is the French terrain category: it starts as none.
     [](TUniversalObject* O) { TLastParameterFRA(O).SetGelaendekategorie(FgkNone); }, OhneSchneezone,
     OhneWindzoneOderGelaende<TLastParameterFRA>},
    // E
    {[](const TUniversalObject* O, const THausParameterList& H) {
         const TLastParameterESP P = Sicht<TLastParameterESP>(O);
         return Dachfaktoren(
             CalcESP_LastParameter::CalcSchneelastAufDemBoden(P.GetSLZ(), P.GetGelaendehoeheInM()), H,
             CalcESP_LastParameter::CalcSchneeFormbeiwert, CalcESP_LastParameter::CalcSchneeAbminderung);
     },
     [](const TUniversalObject* O, const THausParameterList& H, bool) {
         const TLastParameterESP P = Sicht<TLastParameterESP>(O);
         return CalcESP_LastParameter::CalcBoeengeschwindigkeitsdruck(P.GetWLZ(), P.GetGelaendekategorie(),
                                                                      Hoehe(H));
     },
     1.0, 2.3, [](TUniversalObject* O) { TLastParameterESP(O).Validate(); }, Immer,
     [](TUniversalObject* O) { TLastParameterESP(O).Reset(); },
     [](TUniversalObject* O) { TLastParameterESP(O).SetEingabeTyp(wtZone); }, OhneSchneezone,
     OhneWindzoneOderGelaende<TLastParameterESP>},
    // I
    {[](const TUniversalObject* O, const THausParameterList& H) {
         const TLastParameterITA P = Sicht<TLastParameterITA>(O);
         TSchneeFaktoren f = Dachfaktoren(
             CalcITA_LastParameter::CalcSchneelastAufDemBoden(P.GetSLZ(), P.GetGelaendehoeheInM()), H,
             CalcITA_LastParameter::CalcSchneeFormbeiwert, CalcITA_LastParameter::CalcSchneeAbminderung);
         f.Zusatzfaktor = CalcITA_LastParameter::GetUmgebungsbeiwert(P.GetUmgebung());
         return f;
     },
     [](const TUniversalObject* O, const THausParameterList& H, bool) {
         const TLastParameterITA P = Sicht<TLastParameterITA>(O);
         return CalcITA_LastParameter::CalcBoeengeschwindigkeitsdruck(P.GetWLZ(), P.GetGelaendekategorie(),
                                                                      P.GetGelaendehoeheInM(),
                                                                      P.GetAbstandZurKueste(), Hoehe(H));
     },
     1.0, 2.3, [](TUniversalObject* O) { TLastParameterITA(O).Validate(); }, Immer,
     [](TUniversalObject* O) { TLastParameterITA(O).Reset(); },
     [](TUniversalObject* O) { TLastParameterITA(O).SetGelaendekategorie(IgkNone); },
     [](const TUniversalObject* O) {
         if (const int text = OhneSchneezone(O))
             return text;
         return Sicht<TLastParameterITA>(O).GetUmgebung() == IsuNone ? TextUmgebung : 0;
     },
     OhneWindzoneOderGelaende<TLastParameterITA>},
    // GB: the lowlands flag is not read.
    {[](const TUniversalObject* O, const THausParameterList& H) {
         const TLastParameterUK P = Sicht<TLastParameterUK>(O);
         return Dachfaktoren(
             CalcUK_LastParameter::CalcSchneelastAufDemBoden(P.GetSLZ(), P.GetGelaendehoeheInM()), H,
             CalcUK_LastParameter::CalcSchneeFormbeiwert, CalcUK_LastParameter::CalcSchneeAbminderung);
     },
     [](const TUniversalObject* O, const THausParameterList& H, bool) {
         const TLastParameterUK P = Sicht<TLastParameterUK>(O);
         return CalcUK_LastParameter::CalcBoeengeschwindigkeitsdruck(
             P.GetGelaendekategorie(), P.GetGelaendehoeheInM(), P.GetAbstandZurKueste(), Hoehe(H),
             P.GetVbMap());
     },
     1.0, 1.0, [](TUniversalObject* O) { TLastParameterUK(O).Validate(); }, Immer,
     [](TUniversalObject* O) { TLastParameterUK(O).Reset(); }, [](TUniversalObject*) {}, OhneSchneezone,
     [](const TUniversalObject* O) {
         const TLastParameterUK P = Sicht<TLastParameterUK>(O);
         if (P.GetVbMap() <= 0)
             return TextWindgeschwindigkeit;
         return P.GetGelaendekategorie() == UKgkNone ? TextGelaende : 0;
     }},
};

const TLandFormeln& FormelnVon(TLand Land)
{
    return Formeln[LastLand(Land)];
}

double OderNull(double Wert)
{
    return Wert == Unbestimmt ? 0.0 : Wert;
}

// The exceptional snow load on mu · sk (per m² of plan) as the country and the lowlands flag have it.
double Aussergewoehnlich(TLand Land, const TLastParameterBase& P, double MuSk)
{
    const TLandFormeln& f = FormelnVon(Land);
    return (P.GetNorddeutschesTiefland() ? f.AussergewoehnlichMitTiefland : f.AussergewoehnlichOhneTiefland)
           * MuSk;
}

// Equal as two computations of one formula are; a typed value differs by far more.
bool Gleich(double A, double B)
{
    return std::abs(A - B) <= 1e-9 * std::max(1.0, std::abs(B));
}

} // namespace

TLand LastLand(TLand Land)
{
    return Land <= GB ? Land : D;
}

TLastwerte AusZonen(TLand Land, const TLastParameterBase& P, const THausParameterList& H,
                    bool OhneHoehenfaktor)
{
    const TLandFormeln& f = FormelnVon(Land);
    const TSchneeFaktoren s = f.Schnee(P.Object(), H);
    TLastwerte w;
    w.SchneelastAufDemBoden = OderNull(s.sk);
    w.SchneeFormbeiwert = s.mu;
    w.SchneeAbminderung = s.cosinus;
    if (s.sk != Unbestimmt && s.mu != Unbestimmt && s.cosinus != Unbestimmt) {
        if (s.Zusatzfaktor != Unbestimmt)
            w.SchneeLast = s.Zusatzfaktor * s.mu * s.sk;
        w.aussergewoehnlicheLast = Aussergewoehnlich(Land, P, s.mu * s.sk);
    }
    w.Boeengeschwindigkeitsdruck = OderNull(f.Wind(P.Object(), H, OhneHoehenfaktor));
    return w;
}

TLastwerte Ableiten(TLand Land, const TLastParameterBase& P, const THausParameterList& H)
{
    TLastwerte w = AusZonen(Land, P, H);
    const bool tippen = FormelnVon(Land).TippenMoeglich(P.Object());
    if (tippen && P.GetSchneeEingabe() == leDirekt && P.HatSchneeLastGetippt()) {
        w.SchneeGetippt = true;
        // A value typed per m² of roof is that on the slope whatever the pitch.
        const double cosinus = w.SchneeAbminderung;
        const double getippt = P.GetSchneeLastGetippt();
        w.SchneeLast = P.GetSchneeLastGetipptJeDachflaeche() && cosinus > 0 ? getippt / cosinus : getippt;
        // Without a zone the typed roof load is mu · sk of the exceptional load.
        if (w.SchneelastAufDemBoden == 0 && w.SchneeFormbeiwert != Unbestimmt && cosinus != Unbestimmt)
            w.aussergewoehnlicheLast = Aussergewoehnlich(Land, P, w.SchneeLast);
    }
    if (tippen && P.GetWindEingabe() == leDirekt && P.HatWindLastGetippt()) {
        w.WindGetippt = true;
        w.Boeengeschwindigkeitsdruck = P.GetWindLastGetippt();
    }
    return w;
}

void Schreiben(TLand Land, const TLastParameterBase& P, const THausParameterList& H)
{
    if (!P)
        return;
    EingabenUebernehmen(Land, P, H);
    const TLastwerte w = Ableiten(Land, P, H);
    P.SetSchneelastAufDemBoden(w.SchneelastAufDemBoden);
    P.SetSchneeFormbeiwert(w.SchneeFormbeiwert);
    P.SetSchneeAbminderung(w.SchneeAbminderung);
    P.SetSchneeLast(w.SchneeLast);
    P.SetaussergewoehnlicheLast(w.aussergewoehnlicheLast);
    P.SetBoeengeschwindigkeitsdruck(w.Boeengeschwindigkeitsdruck);
    P.SetSchneeJeGrundflaeche(true);
    FormelnVon(Land).Validate(P.Object());
}

void Schreiben(const TProjectData& Project)
{
    Schreiben(Project.getProjectInfos().GetLand(), Project.getLastparameter<TLastParameterBase>(),
              Project.getHausparameter());
}

int FehlendeSchneeWahl(const TProjectData& Project)
{
    return FormelnVon(Project.getProjectInfos().GetLand())
        .FehlendeSchneeWahl(Project.getLastparameter<TLastParameterBase>().Object());
}

int FehlendeWindWahl(const TProjectData& Project)
{
    return FormelnVon(Project.getProjectInfos().GetLand())
        .FehlendeWindWahl(Project.getLastparameter<TLastParameterBase>().Object());
}

void LandWechseln(const TProjectData& Project, TLand Land)
{
    const TProjektInfos infos = Project.getProjectInfos();
    TUniversalObject* lasten = Project.getLastparameter<TLastParameterBase>().Object();
    // The views share their IDs with other meanings: the record is reset through the view of the
    // country being left, and the new country starts from nothing.
    FormelnVon(infos.GetLand()).Reset(lasten);
    infos.SetLand(Land);
    FormelnVon(Land).Beginnen(lasten);
    Schreiben(Project);
}

void EingabenUebernehmen(TLand Land, const TLastParameterBase& P, const THausParameterList& H,
                         bool VorHoehenfaktor)
{
    if (!P || P.GetGetippteWerteGetrennt())
        return;
    const TLastwerte zone = AusZonen(Land, P, H, VorHoehenfaktor);
    const bool tippen = FormelnVon(Land).TippenMoeglich(P.Object());
    // A section the planner left on its zone could not be typed into; any other was typed where its
    // stored load is not the zone's. No load (0) was never typed: the zone was not computed yet.
    const auto uebernehmen = [&](TLastEingabe Eingabe, double Gespeichert, double Zone, auto SetGetippt,
                                 auto SetEingabe) {
        if (tippen && Eingabe != leZone && Gespeichert != 0 && !Gleich(Gespeichert, Zone)) {
            (P.*SetGetippt)(Gespeichert);
            (P.*SetEingabe)(leDirekt);
        } else if (Eingabe == leUnbekannt) {
            (P.*SetEingabe)(leZone);
        }
    };
    uebernehmen(P.GetSchneeEingabe(), P.GetSchneeLast(), zone.SchneeLast,
                &TLastParameterBase::SetSchneeLastGetippt, &TLastParameterBase::SetSchneeEingabe);
    uebernehmen(P.GetWindEingabe(), P.GetBoeengeschwindigkeitsdruck(), zone.Boeengeschwindigkeitsdruck,
                &TLastParameterBase::SetWindLastGetippt, &TLastParameterBase::SetWindEingabe);
    P.SetGetippteWerteGetrennt(true);
}

} // namespace LastenAbleitung
