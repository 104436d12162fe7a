#include "ModulAuswahl.h"

#include "CADUtilities.h"
#include "InputMessages.h"
#include "Modulflaeche.h"
#include "PlanungsTexte.h"
#include "RoofEditController.h"
#include "UniversalObject.h"
#include "WizardPresenter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ModulAuswahl {

namespace {
double Rad(double Grad)
{
    return Grad * std::numbers::pi / 180.0;
}

std::int32_t Teile(double Zaehler, double Nenner)
{
    const std::int32_t nenner = PVFeld::RoundSingle(Nenner);
    return nenner == 0 ? 0 : PVFeld::RoundSingle(Zaehler) / nenner;
}

// Columns and rows that the PV field between the margins holds.
void Anzahlen(TWizardPresenter& Wizard, const THausParameterList& Haus, const TPlanungsParameterList& Planung)
{
    TWizardVerlegung& v = Wizard.Verlegung;
    v.Spalten = 0;
    v.Zeilen = 0;
    const TModultyp modul = Planung.GetModultyp();
    if (!modul)
        return;
    const std::unique_ptr<TUniversalObject> kopie = Planung->DuplicateObject(false, true, true);
    const TPlanungsParameterList entwurf(kopie.get());
    PVFeld::CalcPVFeldSize(Haus, entwurf, v.RandFirst, v.RandTraufe, v.RandLinks, v.RandRechts);
    const TKoord feld = entwurf.GetPVFeldSize();
    if (!feld)
        return;
    const TPoint3D p1 = feld.GetP1();
    const TPoint3D p2 = feld.GetP2();
    const double W = entwurf.LaengeModulfeldOhneLaengenausdehnung(std::abs(p2.x - p1.x));
    const double S = entwurf.BreiteModulfeldOhneLaengenausdehnung(
        std::abs(p2.y - p1.y) / std::cos(Rad(Modulflaeche::Neigung(Haus))));
    switch (Planung.GetModulausrichtung()) {
    case marVertikal:
        v.Spalten = Teile(W - 50, modul.GetBreiteMM() + 20);
        v.Zeilen = Teile(S, modul.GetLaengeMM());
        break;
    case marHorizontal:
        v.Spalten = Teile(W, modul.GetLaengeMM());
        v.Zeilen = Teile(S - 50, modul.GetBreiteMM() + 20);
        break;
    default: break;
    }
}

// Block size along one axis: Anzahl modules of Mass, with 20 mm joints and 50 mm at the ends when
// Luecken.
double Blockmass(std::int32_t Anzahl, double Mass, bool Luecken)
{
    if (!Luecken)
        return Anzahl * Mass;
    return Anzahl < 2 ? Anzahl * Mass + 50 : Anzahl * Mass + 20 * (Anzahl - 1) + 50;
}

// The plan extents (x and y) of a rectangle given by two corners.
struct TGrundriss
{
    double Links, Rechts, Unten, Oben;
};

TGrundriss Grundriss(const TPoint3D& P1, const TPoint3D& P2)
{
    return {std::min(P1.x, P2.x), std::max(P1.x, P2.x), std::min(P1.y, P2.y), std::max(P1.y, P2.y)};
}

bool Ueberlappen(const TGrundriss& A, const TGrundriss& B)
{
    return A.Links < B.Rechts && B.Links < A.Rechts && A.Unten < B.Oben && B.Unten < A.Oben;
}

// A field laid beside the kept ones goes where none of them lies and the planner sees it: to their
// right, their left, below or above them on the face, in this order. Where none of these places is
// free on the face it stays in the middle.
PVFeld::TRechteck FreierPlatz(const THausParameterList& Haus, const TPlanungsParameterList& Planung,
                              const PVFeld::TRechteck& Feld)
{
    constexpr double Abstand = 100;
    const TDachtyp typ = Haus.GetDachtyp();
    if (typ != dtPultdach && typ != dtSatteldach && typ != dtTrogdach && typ != dtWalmdach_Laengsseite)
        return Feld;
    std::vector<TGrundriss> belegt;
    const TModulFelder felder = Planung.GetModulFelder();
    for (int i = 0; i < felder.Count(); ++i)
        if (const TKoord k = felder.getItem(i).GetPVFeldSize())
            belegt.push_back(Grundriss(k.GetP1(), k.GetP2()));
    const TGrundriss neu = Grundriss(Feld.P1, Feld.P2);
    const auto frei = [&](const PVFeld::TRechteck& R) {
        const TGrundriss g = Grundriss(R.P1, R.P2);
        return std::none_of(belegt.begin(), belegt.end(),
                            [&](const TGrundriss& b) { return Ueberlappen(g, b); });
    };
    if (belegt.empty() || frei(Feld))
        return Feld;
    TGrundriss alle = belegt.front();
    for (const TGrundriss& b : belegt)
        alle = {std::min(alle.Links, b.Links), std::max(alle.Rechts, b.Rechts), std::min(alle.Unten, b.Unten),
                std::max(alle.Oben, b.Oben)};
    const Modulflaeche::TGefaelle gefaelle = Modulflaeche::Gefaelle(Haus);
    const double c = gefaelle.Cos;
    const double s = gefaelle.Sin;
    // Sideways in plan; along the slope the height follows.
    const auto verschoben = [&](double dx, double dy) {
        PVFeld::TRechteck r = Feld;
        const double dz = c != 0 ? dy / c * s : 0;
        for (TPoint3D* p : {&r.P1, &r.P2})
            *p = {p->x + dx, p->y + dy, p->z + dz};
        return r;
    };
    const PVFeld::TRechteck kandidaten[] = {
        verschoben(alle.Rechts + Abstand - neu.Links, 0),
        verschoben(alle.Links - Abstand - neu.Rechts, 0),
        verschoben(0, alle.Unten - Abstand - neu.Oben),
        verschoben(0, alle.Oben + Abstand - neu.Unten),
    };
    for (const PVFeld::TRechteck& k : kandidaten) {
        // On the face when keeping it there moves it no more than rounding.
        TPoint3D p1 = k.P1;
        TPoint3D p2 = k.P2;
        RoofEditController::KlemmeAufDachflaeche(Haus, p1, p2);
        if (CADUtilities::Distance(p1, k.P1) < 1 && CADUtilities::Distance(p2, k.P2) < 1 && frei(k))
            return k;
    }
    return Feld;
}

void LegeFelder(TPlanungsSeite& Seite, const PVFeld::TRechteck& Feld)
{
    PVFeld::AppendModulFelder(Seite.Planungsparameter(),
                              PVFeld::ModulFelder(Seite.Hausparameter(), Seite.Planungsparameter(), Feld));
    Seite.PVFeldChanged();
}

void SpeichereOptionen(const TPlanungsParameterList& Planung, const TWizardPresenter& Wizard)
{
    const TWizardVerlegung& v = Wizard.Verlegung;
    Planung.SetUseWartungsgang(v.Wartungsgang);
    Planung.SetWartungsgangAbstand(v.WartungsgangAbstand * 1000);
    Planung.SetWartungsgangBreite(v.WartungsgangBreite * 10);
    Planung.SetUseDehnungsfuge(v.Dehnungsfuge);
    Planung.SetDehnungsfugeAbstand(12000);
    Planung.SetDehnungsfugeBreite(20);
    Planung.SetUseKlemmungKurzeSeite(v.KurzeSeite && Wizard.SelectedModul().GetAnDerKurzenSeiteBelastbar());
    Planung.SetModultyp(Wizard.SelectedModul());
}

PVFeld::TRechteck PVFeldSize(const TPlanungsParameterList& Planung)
{
    const TKoord feld = Planung.GetPVFeldSize();
    return feld ? PVFeld::TRechteck{feld.GetP1(), feld.GetP2()} : PVFeld::TRechteck{};
}

void SetzePVFeldSize(const TPlanungsParameterList& Planung, const PVFeld::TRechteck& Feld)
{
    if (const TKoord feld = Planung.GetPVFeldSize()) {
        feld.SetP1(Feld.P1);
        feld.SetP2(Feld.P2);
    }
}

void GesamtesDach(TPlanungsSeite& Seite, const TWizardPresenter& Wizard)
{
    const TPlanungsParameterList planung = Seite.Planungsparameter();
    const TWizardVerlegung& v = Wizard.Verlegung;
    planung.SetVerlegeArt(vaGesamt);
    planung.SetVerlegeRandFirst(v.RandFirst * 1000);
    planung.SetVerlegeRandTraufe(v.RandTraufe * 1000);
    planung.SetVerlegeRandLinks(v.RandLinks * 1000);
    planung.SetVerlegeRandRechts(v.RandRechts * 1000);
    planung.SetVerlegeZeilen(0);
    planung.SetVerlegeSpalten(0);
    // A roof without a face keeps the field as it stood.
    PVFeld::CalcPVFeldSize(Seite.Hausparameter(), planung, v.RandFirst, v.RandTraufe, v.RandLinks,
                           v.RandRechts);
    if (TModelList felder = planung.GetModulFelder())
        felder.List()->Clear();
    LegeFelder(Seite, PVFeldSize(planung));
}

void Direkt(TPlanungsSeite& Seite, const TWizardPresenter& Wizard)
{
    const TPlanungsParameterList planung = Seite.Planungsparameter();
    const THausParameterList haus = Seite.Hausparameter();
    const TWizardVerlegung& v = Wizard.Verlegung;
    planung.SetVerlegeArt(vaDirekt);
    planung.SetVerlegeRandFirst(0);
    planung.SetVerlegeRandTraufe(0);
    planung.SetVerlegeRandLinks(0);
    planung.SetVerlegeRandRechts(0);
    planung.SetVerlegeZeilen(v.Zeilen);
    planung.SetVerlegeSpalten(v.Spalten);
    const TDachtyp typ = haus.GetDachtyp();
    if (typ < dtPultdach || typ > dtWalmdach_Giebelseite)
        return;
    PVFeld::TRechteck feld;
    if (!DirektesFeld(haus, planung, v.Spalten, v.Zeilen, feld)) {
        const TLangList* texts = Seite.Texts();
        InputMessages::Show(
            PlanungsTexte::Res(texts, 100096, "Fehlerhafte Abmessungen"),
            PlanungsTexte::Res(texts, 100097, "Das entstehende Modulfeld überschreitet die Dachgröße."),
            mtError, {mbOK});
        return;
    }
    SetzePVFeldSize(planung, feld);
    if (planung.GetModulstraenge().Count() > 0) {
        const int antwort =
            InputMessages::Show(PlanungsTexte::Res(Seite.Texts(), 100098, "Planung löschen"),
                                QStringLiteral("Sollen die vorhandenen Modulreihen gelöscht werden?"),
                                mtConfirmation, {mbYes, mbNo});
        if (antwort == mrYes) {
            PlanungLoeschen::Alles(planung);
            Seite.PlanungCleared();
            Seite.NotifyChange();
            planung.SetModultyp(Wizard.SelectedModul());
        } else {
            feld = FreierPlatz(haus, planung, feld);
            SetzePVFeldSize(planung, feld);
        }
    }
    LegeFelder(Seite, feld);
}
} // namespace

void Vorbereiten(TWizardPresenter& Wizard, const THausParameterList& Haus,
                 const TPlanungsParameterList& Planung)
{
    Wizard.Hausparameter = Haus;
    Wizard.Planungsparameter = Planung;
    TWizardVerlegung& v = Wizard.Verlegung;
    v.Wartungsgang = Planung.GetUseWartungsgang();
    v.WartungsgangAbstand = Planung.GetWartungsgangAbstand() / 1000;
    v.WartungsgangBreite = Planung.GetWartungsgangBreite() / 10;
    v.Dehnungsfuge = Planung.GetUseDehnungsfuge();
    v.KurzeSeite = Planung.GetUseKlemmungKurzeSeite();
    const double grenze = std::min(Haus.GetGebaeudelaenge() / 2, Haus.GetOrtganglaenge() / 2);
    v.RandMax = 50.0 * PVFeld::TruncSingle(grenze / 50) / 1000;
    if (Planung.GetVerlegeArt() == vaDirekt) {
        v.FullSize = false;
        v.RandFirst = v.RandTraufe = v.RandLinks = v.RandRechts = 0;
        v.Spalten = Planung.GetVerlegeSpalten();
        v.Zeilen = Planung.GetVerlegeZeilen();
        return;
    }
    v.FullSize = true;
    v.RandFirst = Planung.GetVerlegeRandFirst() / 1000;
    v.RandTraufe = Planung.GetVerlegeRandTraufe() / 1000;
    v.RandLinks = Planung.GetVerlegeRandLinks() / 1000;
    v.RandRechts = Planung.GetVerlegeRandRechts() / 1000;
    Anzahlen(Wizard, Haus, Planung);
}

bool DirektesFeld(const THausParameterList& Haus, const TPlanungsParameterList& Planung, std::int32_t Spalten,
                  std::int32_t Zeilen, PVFeld::TRechteck& Feld)
{
    const TModultyp modul = Planung.GetModultyp();
    double W = 0;
    double S = 0;
    switch (Planung.GetModulausrichtung()) {
    case marVertikal:
        W = Blockmass(Spalten, modul.GetBreiteMM(), true);
        S = Blockmass(Zeilen, modul.GetLaengeMM(), false);
        break;
    case marHorizontal:
        W = Blockmass(Spalten, modul.GetLaengeMM(), false);
        S = Blockmass(Zeilen, modul.GetBreiteMM(), true);
        break;
    default: break;
    }
    W = Planung.LaengeModulfeldMitLaengenausdehnung(W);
    S = Planung.BreiteModulfeldMitLaengenausdehnung(S);

    const auto [L, B, H, UO, UF, UT, alpha, beta] = PVFeld::Masse(Haus);
    const double laenge = L + 2 * UO;
    double sx = (laenge - W) / 2;
    double sy = 0;
    switch (Haus.GetDachtyp()) {
    case dtPultdach:
        sy = (UF + B + UT - S * std::cos(alpha)) / 2;
        Feld.P1 = {-laenge / 2 + sx, B / 2 + UF - sy, H + UF * std::sin(alpha) - sy * std::tan(alpha)};
        Feld.P2 = {laenge / 2 - sx, -B / 2 - UT + sy, 0};
        break;
    case dtTrogdach:
        sy = (UT + B / 2 - S * std::cos(alpha)) / 2;
        Feld.P1 = {-laenge / 2 + sx, B / 2 + UT, H - sy * std::tan(alpha)};
        Feld.P2 = {laenge / 2 - sx, 0, 0};
        break;
    case dtSatteldach:
    case dtWalmdach_Laengsseite:
        sy = (UT + B / 2 - S * std::cos(alpha)) / 2;
        Feld.P1 = {-laenge / 2 + sx, -sy, H - sy * std::tan(alpha)};
        Feld.P2 = {laenge / 2 - sx, -(B + 2 * UT) / 2 + sy, 0};
        break;
    case dtWalmdach_Giebelseite: {
        // Centred in the hip face, as the whole-roof field without margins spans it.
        const double d = (B / 2) * std::tan(alpha) / std::tan(beta);
        const double breite = B + 2 * UT;
        const double traufe = -(L / 2 + UO);
        sx = (breite - W) / 2;
        sy = (d - S * std::cos(beta)) / 2;
        Feld.P1 = {-breite / 2 + sx, d + traufe - sy, H - sy * std::tan(beta)};
        Feld.P2 = {breite / 2 - sx, traufe + sy, 0};
        break;
    }
    default: return false;
    }
    return sx > 0 && sy > 0;
}

void Uebernehmen(TPlanungsSeite& Seite, const TWizardPresenter& Wizard)
{
    const TPlanungsParameterList planung = Seite.Planungsparameter();
    const bool einfach = planung.GetIsSimpleCalculation();
    const bool gesamt = Wizard.Verlegung.FullSize;
    if (planung.GetModulstraenge().Count() > 0) {
        if (einfach) {
            PlanungLoeschen::Layout(planung);
        } else if (gesamt) {
            // Asked before anything changes: declined, the planning stays as it was.
            const PVFeld::TRechteck feld = PVFeldSize(planung);
            if (!Seite.NeuePlanung())
                return;
            SetzePVFeldSize(planung, feld);
        }
    }
    SpeichereOptionen(planung, Wizard);
    Seite.PlanungCleared();
    Seite.NotifyChange();
    if (einfach)
        return;
    if (gesamt)
        GesamtesDach(Seite, Wizard);
    else
        Direkt(Seite, Wizard);
}

void Ausfuehren(TPlanungsSeite& Seite, const std::function<bool(TWizardPresenter&)>& Zeige)
{
    const TPlanungsParameterList planung = Seite.Planungsparameter();
    TWizardPresenter wizard(planung.GetModultyp(), planung.GetIsSimpleCalculation(), Seite.Texts());
    Vorbereiten(wizard, Seite.Hausparameter(), planung);
    if (Zeige && Zeige(wizard))
        Uebernehmen(Seite, wizard);
}

} // namespace ModulAuswahl
