#include "LastenAbleitung.h"

#include "CalcDEU_LastParameter.h"
#include "CalcESP_LastParameter.h"
#include "CalcFRA_LastParameter.h"
#include "CalcITA_LastParameter.h"
#include "CalcUK_LastParameter.h"
#include "Eingabegrenzen.h"
#include "ProjectData.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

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

// Which formulas a derivation takes: today's, or one of those earlier planners wrote their loads
// with (see FruehereZonenwerte).
struct TFormelstand
{
    // The German wind without the altitude factor.
    bool OhneHoehenfaktor = false;
    // Spain, Italy and the UK: the shape coefficient of a gable-side hip face from the main roof's
    // pitch, as the national formulas read it (the cosine took the hip face's all along).
    bool FormbeiwertDerHauptneigung = false;
    // Spain, Italy and the UK: a trough's shape coefficient from its pitch, as a plain roof's,
    // without the valley's drift.
    bool TrogOhneKehle = false;
    // A building height (m) in place of the house's, to ask what a formula takes; below 0 the house's.
    double Gebaeudehoehe = -1;
};

TSchneeFaktoren Dachfaktoren(double sk, const THausParameterList& H, TDachformel Formbeiwert,
                             TDachformel Abminderung, const TFormelstand& Stand)
{
    const TDachtyp typ = H.GetDachtyp();
    const bool alsSatteldach = (Stand.FormbeiwertDerHauptneigung && typ == dtWalmdach_Giebelseite)
                               || (Stand.TrogOhneKehle && typ == dtTrogdach);
    const TDachtyp typMu = alsSatteldach ? dtSatteldach : typ;
    return {sk, Formbeiwert(typMu, H.GetDachneigung(), H.GetGiebelneigung()),
            Abminderung(typ, H.GetDachneigung(), H.GetGiebelneigung())};
}

double Hoehe(const THausParameterList& H, const TFormelstand& Stand)
{
    return Stand.Gebaeudehoehe >= 0 ? Stand.Gebaeudehoehe : H.GetGebaeudehoehe() / 1000;
}

// What differs between the countries: the snow formulas, the wind formula, the factor of the
// exceptional snow load on mu · sk without and with the lowlands flag, whether a typed value counts
// in the record's input mode (the German postal-code and map modes lock both loads to their
// zones), the reset of the country being left and the start of the one entered, the choice on the
// load page that a load cannot be computed without (its text; 0 for none), the formulas earlier
// planners of the country used, and its name.
struct TLandFormeln
{
    TSchneeFaktoren (*Schnee)(const TUniversalObject* P, const THausParameterList& H,
                              const TFormelstand& Stand);
    double (*Wind)(const TUniversalObject* P, const THausParameterList& H, const TFormelstand& Stand);
    double AussergewoehnlichOhneTiefland;
    double AussergewoehnlichMitTiefland;
    bool (*TippenMoeglich)(const TUniversalObject* P);
    void (*Reset)(TUniversalObject* P);
    void (*Beginnen)(TUniversalObject* P);
    int (*FehlendeSchneeWahl)(const TUniversalObject* P);
    int (*FehlendeWindWahl)(const TUniversalObject* P);
    // Earlier planners of the country took the shape coefficient of the main roof's pitch on a
    // gable-side hip face, and a trough's from its pitch without the valley.
    bool FruehereFormbeiwerte;
    // The country's name in a sentence ("in Spanien").
    const char* ImLand;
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
    {[](const TUniversalObject* O, const THausParameterList& H, const TFormelstand& Stand) {
         const TLastParameter P = Sicht<TLastParameter>(O);
         return Dachfaktoren(
             CalcDEU_LastParameter::CalcSchneelastAufDemBoden(P.GetSLZ(), P.GetGelaendehoeheInM()), H,
             CalcDEU_LastParameter::CalcSchneeFormbeiwert, CalcDEU_LastParameter::CalcSchneeAbminderung,
             Stand);
     },
     [](const TUniversalObject* O, const THausParameterList& H, const TFormelstand& Stand) {
         const TLastParameter P = Sicht<TLastParameter>(O);
         const double q = CalcDEU_LastParameter::CalcBoeengeschwindigkeitsdruck(P.GetWLZ(), Hoehe(H, Stand));
         if (q == Unbestimmt || Stand.OhneHoehenfaktor)
             return q;
         return q * TLastParameter::HoehenfaktorWind(P.GetGelaendehoeheInM());
     },
     0.0, 2.3,
     [](const TUniversalObject* O) {
         const TLastEingabeTyp typ = Sicht<TLastParameter>(O).GetEingabeTyp();
         return typ != wtPLZ && typ != wtMapQuery;
     },
     [](TUniversalObject* O) { TLastParameter(O).Reset(); },
     // A German project starts with its postal code.
     [](TUniversalObject* O) { TLastParameter(O).SetEingabeTyp(wtPLZ); }, OhneSchneezone,
     [](const TUniversalObject* O) { return Sicht<TLastParameter>(O).GetWLZ() == wzNone ? TextWindzone : 0; },
     false, "in Deutschland"},
    // F
    {[](const TUniversalObject* O, const THausParameterList& H, const TFormelstand& Stand) {
         const TLastParameterFRA P = Sicht<TLastParameterFRA>(O);
         return Dachfaktoren(
             CalcFRA_LastParameter::CalcSchneelastAufDemBoden(P.GetSLZ(), P.GetGelaendehoeheInM()), H,
             CalcFRA_LastParameter::CalcSchneeFormbeiwert, CalcFRA_LastParameter::CalcSchneeAbminderung,
             Stand);
     },
     [](const TUniversalObject* O, const THausParameterList& H, const TFormelstand& Stand) {
         const TLastParameterFRA P = Sicht<TLastParameterFRA>(O);
         return CalcFRA_LastParameter::CalcBoeengeschwindigkeitsdruck(P.GetWLZ(), P.GetGelaendekategorie(),
                                                                      Hoehe(H, Stand));
     },
     1.0, 2.3, Immer, [](TUniversalObject* O) { TLastParameterFRA(O).Reset(); },
     // The ID of the German input mode is the French terrain category: it starts as none.
     [](TUniversalObject* O) { TLastParameterFRA(O).SetGelaendekategorie(FgkNone); }, OhneSchneezone,
     OhneWindzoneOderGelaende<TLastParameterFRA>, false, "in Frankreich"},
    // E
    {[](const TUniversalObject* O, const THausParameterList& H, const TFormelstand& Stand) {
         const TLastParameterESP P = Sicht<TLastParameterESP>(O);
         return Dachfaktoren(
             CalcESP_LastParameter::CalcSchneelastAufDemBoden(P.GetSLZ(), P.GetGelaendehoeheInM()), H,
             CalcESP_LastParameter::CalcSchneeFormbeiwert, CalcESP_LastParameter::CalcSchneeAbminderung,
             Stand);
     },
     [](const TUniversalObject* O, const THausParameterList& H, const TFormelstand& Stand) {
         const TLastParameterESP P = Sicht<TLastParameterESP>(O);
         return CalcESP_LastParameter::CalcBoeengeschwindigkeitsdruck(P.GetWLZ(), P.GetGelaendekategorie(),
                                                                      Hoehe(H, Stand));
     },
     1.0, 2.3, Immer, [](TUniversalObject* O) { TLastParameterESP(O).Reset(); },
     [](TUniversalObject* O) { TLastParameterESP(O).SetEingabeTyp(wtZone); }, OhneSchneezone,
     OhneWindzoneOderGelaende<TLastParameterESP>, true, "in Spanien"},
    // I
    {[](const TUniversalObject* O, const THausParameterList& H, const TFormelstand& Stand) {
         const TLastParameterITA P = Sicht<TLastParameterITA>(O);
         TSchneeFaktoren f = Dachfaktoren(
             CalcITA_LastParameter::CalcSchneelastAufDemBoden(P.GetSLZ(), P.GetGelaendehoeheInM()), H,
             CalcITA_LastParameter::CalcSchneeFormbeiwert, CalcITA_LastParameter::CalcSchneeAbminderung,
             Stand);
         f.Zusatzfaktor = CalcITA_LastParameter::GetUmgebungsbeiwert(P.GetUmgebung());
         return f;
     },
     [](const TUniversalObject* O, const THausParameterList& H, const TFormelstand& Stand) {
         const TLastParameterITA P = Sicht<TLastParameterITA>(O);
         return CalcITA_LastParameter::CalcBoeengeschwindigkeitsdruck(
             P.GetWLZ(), P.GetGelaendekategorie(), P.GetGelaendehoeheInM(), P.GetAbstandZurKueste(),
             Hoehe(H, Stand));
     },
     1.0, 2.3, Immer, [](TUniversalObject* O) { TLastParameterITA(O).Reset(); },
     [](TUniversalObject* O) { TLastParameterITA(O).SetGelaendekategorie(IgkNone); },
     [](const TUniversalObject* O) {
         if (const int text = OhneSchneezone(O))
             return text;
         return Sicht<TLastParameterITA>(O).GetUmgebung() == IsuNone ? TextUmgebung : 0;
     },
     OhneWindzoneOderGelaende<TLastParameterITA>, true, "in Italien"},
    // GB: the lowlands flag is not read.
    {[](const TUniversalObject* O, const THausParameterList& H, const TFormelstand& Stand) {
         const TLastParameterUK P = Sicht<TLastParameterUK>(O);
         return Dachfaktoren(
             CalcUK_LastParameter::CalcSchneelastAufDemBoden(P.GetSLZ(), P.GetGelaendehoeheInM()), H,
             CalcUK_LastParameter::CalcSchneeFormbeiwert, CalcUK_LastParameter::CalcSchneeAbminderung, Stand);
     },
     [](const TUniversalObject* O, const THausParameterList& H, const TFormelstand& Stand) {
         const TLastParameterUK P = Sicht<TLastParameterUK>(O);
         return CalcUK_LastParameter::CalcBoeengeschwindigkeitsdruck(
             P.GetGelaendekategorie(), P.GetGelaendehoeheInM(), P.GetAbstandZurKueste(), Hoehe(H, Stand),
             P.GetVbMap());
     },
     1.0, 1.0, Immer, [](TUniversalObject* O) { TLastParameterUK(O).Reset(); }, [](TUniversalObject*) {},
     OhneSchneezone,
     [](const TUniversalObject* O) {
         const TLastParameterUK P = Sicht<TLastParameterUK>(O);
         if (P.GetVbMap() <= 0)
             return TextWindgeschwindigkeit;
         return P.GetGelaendekategorie() == UKgkNone ? TextGelaende : 0;
     },
     true, "in Großbritannien"},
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

TLastwerte Zonenwerte(TLand Land, const TLastParameterBase& P, const THausParameterList& H,
                      const TFormelstand& Stand)
{
    const TLandFormeln& f = FormelnVon(Land);
    const TSchneeFaktoren s = f.Schnee(P.Object(), H, Stand);
    TLastwerte w;
    w.SchneelastAufDemBoden = OderNull(s.sk);
    w.SchneeFormbeiwert = s.mu;
    w.SchneeAbminderung = s.cosinus;
    if (s.sk != Unbestimmt && s.mu != Unbestimmt && s.cosinus != Unbestimmt) {
        if (s.Zusatzfaktor != Unbestimmt) {
            w.SchneeLast = s.Zusatzfaktor * s.mu * s.sk;
            w.SchneeBerechnet = true;
        }
        w.aussergewoehnlicheLast = Aussergewoehnlich(Land, P, s.mu * s.sk);
    }
    w.Boeengeschwindigkeitsdruck = OderNull(f.Wind(P.Object(), H, Stand));
    return w;
}

TFormelstand StandVon(TFruehererPlaner Planer)
{
    switch (Planer) {
    case fpOhneHoehenfaktor: return {.OhneHoehenfaktor = true};
    case fpOhneKehle: return {.TrogOhneKehle = true};
    case fpOhneEingabeart: return {.FormbeiwertDerHauptneigung = true, .TrogOhneKehle = true};
    default: return {};
    }
}

// What the zones gave with each set of formulas a planner may have written the record with: today's
// and the earlier ones. Files without the mark of the snow loads per m² of plan were written before
// the German wind's altitude factor; the formulas of Spain, Italy and the UK changed for the hip
// face and for the trough's valley, and a planner that knew neither may have edited any file.
std::vector<TLastwerte> FruehereZonenwerte(TLand Land, const TLastParameterBase& P,
                                           const THausParameterList& H, bool VorHoehenfaktor)
{
    std::vector<TLastwerte> werte{Zonenwerte(Land, P, H, {})};
    if (VorHoehenfaktor)
        werte.push_back(Zonenwerte(Land, P, H, StandVon(fpOhneHoehenfaktor)));
    if (FormelnVon(Land).FruehereFormbeiwerte) {
        werte.push_back(Zonenwerte(Land, P, H, StandVon(fpOhneKehle)));
        werte.push_back(Zonenwerte(Land, P, H, StandVon(fpOhneEingabeart)));
    }
    return werte;
}

QString Zahl(double Wert)
{
    return QLocale(QLocale::German).toString(Wert, 'f', 3);
}

} // namespace

TLand LastLand(TLand Land)
{
    return Land <= GB ? Land : D;
}

TLastwerte AusZonen(TLand Land, const TLastParameterBase& P, const THausParameterList& H)
{
    return Zonenwerte(Land, P, H, {});
}

TLastwerte ZonenwerteVon(TFruehererPlaner Planer, TLand Land, const TLastParameterBase& P,
                         const THausParameterList& H)
{
    return Zonenwerte(Land, P, H, StandVon(Planer));
}

bool SchneeformelFuerDach(TLand Land, const TLastParameterBase& P, const THausParameterList& H)
{
    const TSchneeFaktoren s = FormelnVon(Land).Schnee(P.Object(), H, {});
    return s.mu != Unbestimmt && s.cosinus != Unbestimmt;
}

QString GetippteSchneeAbgelehnt(TLand Land, const TLastParameterBase& P, const THausParameterList& H)
{
    if (SchneeformelFuerDach(Land, P, H))
        return {};
    const QString imLand = QString::fromUtf8(FormelnVon(Land).ImLand);
    if (H.GetDachtyp() == dtNone)
        return QStringLiteral(
            "Es ist keine Dachform gewählt; ohne sie kann keine Schneelast eingegeben werden. "
            "Bitte wählen Sie bei den Hausdaten die Dachform.");
    return QStringLiteral("Für %1 kann die Schneelast %2 weder berechnet noch eingegeben werden: die Formeln "
                          "des Landes kennen nur geneigte Dächer. Bitte wählen Sie bei den Hausdaten ein "
                          "geneigtes Dach, etwa ein Pultdach mit seiner geringen Neigung.")
        .arg(H.GetDachtyp() == dtFlachdach ? QStringLiteral("ein Flachdach")
                                           : QStringLiteral("diese Dachform"),
             imLand);
}

TLastwerte Ableiten(TLand Land, const TLastParameterBase& P, const THausParameterList& H)
{
    TLastwerte w = AusZonen(Land, P, H);
    const bool tippen = FormelnVon(Land).TippenMoeglich(P.Object());
    if (tippen && P.GetSchneeEingabe() == leDirekt && P.HatSchneeLastGetippt()) {
        // A value typed per m² of roof is that on the slope whatever the pitch.
        const double cosinus = w.SchneeAbminderung;
        const double getippt = P.GetSchneeLastGetippt();
        const double last =
            P.GetSchneeLastGetipptJeDachflaeche() && cosinus > 0 ? getippt / cosinus : getippt;
        // A value of a file that could not show it as typed gives way to a higher zone's.
        if (!(P.GetSchneeLastMindestensZone() && w.SchneeBerechnet && w.SchneeLast > last)) {
            w.SchneeGetippt = true;
            w.SchneeLast = last;
            // A typed 0 is no load.
            w.SchneeBerechnet = false;
            // Without a zone the typed roof load is mu · sk of the exceptional load.
            if (w.SchneelastAufDemBoden == 0 && w.SchneeFormbeiwert != Unbestimmt && cosinus != Unbestimmt)
                w.aussergewoehnlicheLast = Aussergewoehnlich(Land, P, w.SchneeLast);
        }
    }
    if (tippen && P.GetWindEingabe() == leDirekt && P.HatWindLastGetippt()) {
        const double getippt = P.GetWindLastGetippt();
        if (!(P.GetWindLastMindestensZone() && w.Boeengeschwindigkeitsdruck > getippt)) {
            w.WindGetippt = true;
            w.Boeengeschwindigkeitsdruck = getippt;
        }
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
    P.SetSchneeLastGeschrieben(w.SchneeLast);
    P.SetWindLastGeschrieben(w.Boeengeschwindigkeitsdruck);
    // A snow load of 0 is valid where the zone gives it (a roof too steep to hold snow), in every
    // country; a load that could not be computed is not, nor one typed for a roof form the country's
    // formulas do not know (its cosine is unknown: the calculation could not put it on the slope).
    const bool dachBekannt = w.SchneeFormbeiwert != Unbestimmt && w.SchneeAbminderung != Unbestimmt;
    P.SetIsSchneeLastValid((w.SchneeLast > 0 && dachBekannt) || (w.SchneeLast == 0 && w.SchneeBerechnet));
    P.SetIsWindLastValid(w.Boeengeschwindigkeitsdruck > 0);
}

void Schreiben(const TProjectData& Project)
{
    Schreiben(Project.getProjectInfos().GetLand(), Project.getLastparameter<TLastParameterBase>(),
              Project.getHausparameter());
}

TFehlendeLast SchneeFehlt(const TProjectData& Project)
{
    const TLand land = Project.getProjectInfos().GetLand();
    const TLandFormeln& f = FormelnVon(land);
    const TLastParameterBase P = Project.getLastparameter<TLastParameterBase>();
    const THausParameterList H = Project.getHausparameter();
    if (const int wahl = f.FehlendeSchneeWahl(P.Object()))
        return {TFehlendeLast::urWahl, wahl, {}};
    const TSchneeFaktoren s = f.Schnee(P.Object(), H, {});
    const QString imLand = QString::fromUtf8(f.ImLand);
    if (s.mu == Unbestimmt || s.cosinus == Unbestimmt) {
        const TDachtyp typ = H.GetDachtyp();
        if (typ == dtNone)
            return {TFehlendeLast::urDachform, 0,
                    QStringLiteral("Es ist keine Dachform gewählt; ohne sie kann die Schneelast nicht "
                                   "berechnet werden. Bitte wählen Sie die Dachform.")};
        if (typ == dtFlachdach || !Eingabegrenzen::BekannteDachform(typ))
            return {TFehlendeLast::urDachform, 0,
                    QStringLiteral("Für diese Dachform kann die Schneelast %1 nicht berechnet werden: die "
                                   "Formeln des Landes kennen nur geneigte Dächer. Bitte wählen Sie ein "
                                   "geneigtes Dach.")
                        .arg(imLand)};
        const double neigung =
            SchneeNeuberechnung::MassgebendeNeigung(typ, H.GetDachneigung(), H.GetGiebelneigung());
        return {TFehlendeLast::urDachneigung, 0,
                QStringLiteral("Für eine Dachneigung von %1° kann die Schneelast %2 nicht berechnet werden. "
                               "Bitte ändern Sie die Dachneigung.")
                    .arg(QLocale(QLocale::German).toString(neigung, 'f', 1), imLand)};
    }
    if (s.sk == Unbestimmt)
        return {TFehlendeLast::urGelaendehoehe, 0,
                QStringLiteral("Für eine Geländehöhe von %1 m kann die Schneelast auf dem Boden in dieser "
                               "Schneelastzone %2 nicht berechnet werden. Bitte ändern Sie die Geländehöhe "
                               "oder die Schneelastzone.")
                    .arg(P.GetGelaendehoeheInM())
                    .arg(imLand)};
    return {};
}

TFehlendeLast WindFehlt(const TProjectData& Project)
{
    const TLand land = Project.getProjectInfos().GetLand();
    const TLandFormeln& f = FormelnVon(land);
    const TLastParameterBase P = Project.getLastparameter<TLastParameterBase>();
    const THausParameterList H = Project.getHausparameter();
    if (const int wahl = f.FehlendeWindWahl(P.Object()))
        return {TFehlendeLast::urWahl, wahl, {}};
    if (f.Wind(P.Object(), H, {}) != Unbestimmt)
        return {};
    const QString imLand = QString::fromUtf8(f.ImLand);
    // Where the formula answers for a house of 10 m, the height is what it cannot take.
    TFormelstand zehnMeter;
    zehnMeter.Gebaeudehoehe = 10;
    if (f.Wind(P.Object(), H, zehnMeter) != Unbestimmt)
        return {TFehlendeLast::urGebaeudehoehe, 0,
                QStringLiteral("Für eine Gebäudehöhe von %1 m kann der Böengeschwindigkeitsdruck %2 nicht "
                               "berechnet werden. Bitte ändern Sie die Gebäudehöhe oder geben Sie den "
                               "Böengeschwindigkeitsdruck direkt ein.")
                    .arg(QLocale(QLocale::German).toString(H.GetGebaeudehoehe() / 1000, 'f', 2), imLand)};
    return {TFehlendeLast::urGelaendehoehe, 0,
            QStringLiteral("Für eine Geländehöhe von %1 m kann der Böengeschwindigkeitsdruck %2 mit den "
                           "gewählten Angaben nicht berechnet werden. Bitte ändern Sie die Geländehöhe "
                           "oder die Angaben zum Wind.")
                .arg(P.GetGelaendehoeheInM())
                .arg(imLand)};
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

namespace {

// One load section of a record read from a file, with what the record shows of it.
struct TAbschnittImDatensatz
{
    bool Schnee;
    TLastEingabe Eingabe;
    double Gespeichert;
    // The typed value per m² of plan (snow) as the record holds it, if any.
    std::optional<double> Getippt;
    // What this planner wrote there, as far as the record shows it.
    std::optional<double> Geschrieben;
    double TLastwerte::*Wert;
};

// Typed by a planner that keeps typed values apart: taken as it is.
void AlsGetippt(const TLastParameterBase& P, bool Schnee, double Wert)
{
    if (Schnee) {
        P.SchneeLastTippen(Wert);
        P.SetSchneeEingabe(leDirekt);
    } else {
        P.WindLastTippen(Wert);
        P.SetWindEingabe(leDirekt);
    }
}

// A value that may have been typed or left behind by its zone: the higher of it and the zone's is
// taken, now and after every later change, until the planner types a value or chooses the zone.
void MindestensZone(const TLastParameterBase& P, bool Schnee, double Wert)
{
    AlsGetippt(P, Schnee, Wert);
    Schnee ? P.SetSchneeLastMindestensZone(true) : P.SetWindLastMindestensZone(true);
}

// The section follows its zone: a typed value the record still holds is dropped; a direct-entry
// radio stays checked (never typed into, it follows the zone).
void FolgtZone(const TLastParameterBase& P, bool Schnee, TLastEingabe Eingabe)
{
    if (Schnee) {
        P.SetSchneeDirekt(false);
        if (Eingabe == leDirekt)
            P.SetSchneeEingabe(leDirekt);
    } else {
        P.SetWindDirekt(false);
        if (Eingabe == leDirekt)
            P.SetWindEingabe(leDirekt);
    }
}

} // namespace

std::vector<TUnklareLast> EingabenUebernehmen(TLand Land, const TLastParameterBase& P,
                                              const THausParameterList& H, bool VorHoehenfaktor)
{
    std::vector<TUnklareLast> unklar;
    if (!P)
        return unklar;
    const bool getrennt = P.GetGetippteWerteGetrennt();
    const bool markiert = P.HatGeschriebeneLasten();
    const std::vector<TLastwerte> zonen = FruehereZonenwerte(Land, P, H, VorHoehenfaktor);
    const TLastwerte& heute = zonen.front();
    const bool tippen = FormelnVon(Land).TippenMoeglich(P.Object());
    // What the planner that kept typed values apart but wrote no marks derived: the typed value, else
    // the zone's of its formulas.
    const TLastwerte ohneKehle = Zonenwerte(Land, P, H, StandVon(fpOhneKehle));
    const auto abgeleitet = [&](TLastEingabe Eingabe, const std::optional<double>& Getippt, double Zone) {
        return tippen && Eingabe == leDirekt && Getippt ? *Getippt : Zone;
    };

    std::optional<double> schneeGetippt;
    if (P.HatSchneeLastGetippt()) {
        const double cosinus = heute.SchneeAbminderung;
        schneeGetippt = P.GetSchneeLastGetipptJeDachflaeche() && cosinus > 0
                            ? P.GetSchneeLastGetippt() / cosinus
                            : P.GetSchneeLastGetippt();
    }
    std::optional<double> windGetippt;
    if (P.HatWindLastGetippt())
        windGetippt = P.GetWindLastGetippt();
    TAbschnittImDatensatz abschnitte[] = {
        {true, P.GetSchneeEingabe(), P.GetSchneeLast(), schneeGetippt, std::nullopt, &TLastwerte::SchneeLast},
        {false, P.GetWindEingabe(), P.GetBoeengeschwindigkeitsdruck(), windGetippt, std::nullopt,
         &TLastwerte::Boeengeschwindigkeitsdruck},
    };
    if (markiert) {
        abschnitte[0].Geschrieben = P.GetSchneeLastGeschrieben();
        abschnitte[1].Geschrieben = P.GetWindLastGeschrieben();
    } else if (getrennt) {
        // That planner stored the input mode of every section it wrote, and a load; a record without
        // them was never written by another. A value typed per m² of roof it stored as typed at first.
        const std::optional<double> roh[] = {
            P.HatSchneeLastGetippt() ? std::optional(P.GetSchneeLastGetippt()) : std::nullopt, windGetippt};
        for (int i = 0; i < 2; ++i) {
            TAbschnittImDatensatz& a = abschnitte[i];
            const bool wieGetippt =
                tippen && a.Eingabe == leDirekt && roh[i] && Gleich(a.Gespeichert, *roh[i]);
            a.Geschrieben = a.Eingabe == leUnbekannt || a.Gespeichert == 0 || wieGetippt
                                ? a.Gespeichert
                                : abgeleitet(a.Eingabe, a.Getippt, ohneKehle.*a.Wert);
        }
    }

    for (const TAbschnittImDatensatz& a : abschnitte) {
        // A section as this planner wrote it tells what was typed.
        if (a.Geschrieben && Gleich(a.Gespeichert, *a.Geschrieben))
            continue;
        // Anything else was written or changed by a planner that cannot show typed and derived
        // loads apart. A section on its zone (or locked to it) could not be typed into, and a load
        // that is what the zone gave with any formula a planner may have had follows the zone, as
        // does no load (0): the zone was not computed yet.
        const double zone = heute.*a.Wert;
        const bool zonenwert =
            a.Gespeichert == 0 || std::any_of(zonen.begin(), zonen.end(), [&](const TLastwerte& w) {
                return Gleich(a.Gespeichert, w.*a.Wert);
            });
        const bool getipptDort = getrennt && a.Eingabe == leDirekt && a.Getippt;
        if (!tippen) {
            if (a.Eingabe == leUnbekannt)
                a.Schnee ? P.SetSchneeEingabe(leZone) : P.SetWindEingabe(leZone);
            continue;
        }
        if (a.Eingabe == leZone) {
            FolgtZone(P, a.Schnee, a.Eingabe);
            continue;
        }
        if (zonenwert) {
            // A planner that did not keep the input mode put a typed value back on its zone: the
            // higher of the two is taken.
            if (getipptDort) {
                MindestensZone(P, a.Schnee, *a.Getippt);
                if (!Gleich(*a.Getippt, zone))
                    unklar.push_back({a.Schnee, *a.Getippt, zone});
            } else {
                FolgtZone(P, a.Schnee, a.Eingabe);
            }
            continue;
        }
        // A load stored where the zone gives none can only have been typed; one retyped in a
        // direct-entry field that held a typed value was typed there, on purpose also below the
        // zone's.
        const bool zoneGibtKeine = a.Schnee ? !heute.SchneeBerechnet : zone == 0;
        if (zoneGibtKeine || getipptDort) {
            AlsGetippt(P, a.Schnee, a.Gespeichert);
            continue;
        }
        // Any other may have been typed or left behind by an input changed under a direct-entry
        // radio never typed into.
        MindestensZone(P, a.Schnee, a.Gespeichert);
        unklar.push_back({a.Schnee, a.Gespeichert, zone});
    }
    // Taken over once: the record now tells what was typed, and the next look finds it as written.
    P.SetGetippteWerteGetrennt(true);
    P.SetSchneeLastGeschrieben(P.GetSchneeLast());
    P.SetWindLastGeschrieben(P.GetBoeengeschwindigkeitsdruck());
    return unklar;
}

QString Hinweis(const TUnklareLast& Last, const QString& Seite)
{
    const double genommen = std::max(Last.Gespeichert, Last.AusZone);
    const QString einheit = QStringLiteral(" kN/m²");
    return (Last.Schnee
                ? QStringLiteral("Die Projektdatei zeigt nicht, ob ihre Schneelast je m² Grundfläche "
                                 "eingegeben oder aus der Schneelastzone berechnet wurde: gespeichert "
                                 "sind %1, aus der Zone folgen %2. Genommen wird der höhere Wert, %3, "
                                 "und bis Sie eine Schneelast eingeben, nie weniger als die Zone. Sie "
                                 "können die Schneelast auf der Seite „%4“ ändern.")
                : QStringLiteral("Die Projektdatei zeigt nicht, ob ihr Böengeschwindigkeitsdruck "
                                 "eingegeben oder aus der Windzone berechnet wurde: gespeichert sind "
                                 "%1, aus der Zone folgen %2. Genommen wird der höhere Wert, %3, und "
                                 "bis Sie einen Wert eingeben, nie weniger als die Zone. Sie können den "
                                 "Böengeschwindigkeitsdruck auf der Seite „%4“ ändern."))
        .arg(Zahl(Last.Gespeichert) + einheit, Zahl(Last.AusZone) + einheit, Zahl(genommen) + einheit, Seite);
}

} // namespace LastenAbleitung
