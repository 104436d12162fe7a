/*
 * Carries the choices of the module wizard from a planning and back to it. Ausfuehren has
 * Vorbereiten fill the wizard, lets the callback show it and, on OK, passes it to Uebernehmen,
 * which stores the options and lays the modules through GesamtesDach or Direkt. DirekterBlock and
 * Vorschau try a layout on a duplicate of the planning. The wizard holds margins in metres, the
 * planning in millimetres, while CalcPVFeldSize is given the wizard's metres.
 */
#include "ModulAuswahl.h"

#include "DirektPlatz.h"
#include "InputMessages.h"
#include "Modulflaeche.h"
#include "PlanungsTexte.h"
#include "UniversalObject.h"
#include "WizardPresenter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

namespace ModulAuswahl {

namespace {
double Rad(double Grad)
{
    return Grad * std::numbers::pi / 180.0;
}

// Counts how many whole Nenner fit into Zaehler: both are rounded, then the fraction is cut off,
// so 9950 over 1020 gives 9. A Nenner that rounds to 0, as for a module of length 0, gives 0
// instead of a division by zero.
std::int32_t Teile(double Zaehler, double Nenner)
{
    const std::int32_t nenner = PVFeld::RoundSingle(Nenner);
    return nenner == 0 ? 0 : PVFeld::RoundSingle(Zaehler) / nenner;
}

// The block of at most Spalten x Zeilen modules that the direct laying places on the face beside its
// obstacles, with the most modules (then the most rows); 0 x 0 when not even one module finds a place.
std::pair<std::int32_t, std::int32_t> PassenderBlock(const THausParameterList& Haus,
                                                     const TPlanungsParameterList& Planung,
                                                     std::int32_t Spalten, std::int32_t Zeilen)
{
    const auto passt = [&](std::int32_t S, std::int32_t Z) {
        PVFeld::TRechteck feld;
        return DirektesFeld(Haus, Planung, S, Z, feld) && DirektPlatz::Platz(Haus, Planung, feld, false);
    };
    // Rows are tried from the most down, until even the full width could not beat the best. With
    // 10 x 4 offered, 4 rows fitting 6 columns give 24 and 3 rows fitting 9 give 27; 2 rows could
    // reach 20 at most, so 9 x 3 is returned. The strict comparison lets a tie keep the greater
    // number of rows.
    std::pair<std::int32_t, std::int32_t> bester{0, 0};
    for (std::int32_t z = Zeilen; z >= 1 && z * Spalten > bester.first * bester.second; --z) {
        // The widest block of z rows: a narrower one finds a place where a wider one does.
        std::int32_t passend = 0;
        // passend is a width that fits, or 0, and zuBreit one that does not; Spalten + 1 counts as
        // too wide without a test. Starting from 0 and 11, where 6 is the widest that fits, the
        // search tests 5, 8, 6 and 7 and ends at 6.
        std::int32_t zuBreit = Spalten + 1;
        while (zuBreit - passend > 1) {
            const std::int32_t mitte = (passend + zuBreit) / 2;
            (passt(mitte, z) ? passend : zuBreit) = mitte;
        }
        if (passend * z > bester.first * bester.second)
            bester = {passend, z};
    }
    return bester;
}

// Block size along one axis: Anzahl modules of Mass, with 20 mm joints and 50 mm at the ends when
// Luecken.
double Blockmass(std::int32_t Anzahl, double Mass, bool Luecken)
{
    if (!Luecken)
        return Anzahl * Mass;
    // Three modules of 1000 take 3000 + 2 * 20 + 50 = 3090; below two modules there is no joint to
    // add.
    return Anzahl < 2 ? Anzahl * Mass + 50 : Anzahl * Mass + 20 * (Anzahl - 1) + 50;
}

// Fields are appended to those the planning holds, so a caller that replaces a layout has to empty
// the list first.
void LegeFelder(TPlanungsSeite& Seite, const PVFeld::TRechteck& Feld)
{
    PVFeld::AppendModulFelder(Seite.Planungsparameter(),
                              PVFeld::ModulFelder(Seite.Hausparameter(), Seite.Planungsparameter(), Feld));
    Seite.PVFeldChanged();
}

// The factors 1000 and 10 are those Vorbereiten divides by, so a corridor spacing of 12 is stored
// as 12000. Spacing and width of the expansion joint are fixed here; the wizard decides just
// whether there is one. Clamping at the short side is stored only for a module that can bear load
// there, whatever the wizard says.
void SetzeOptionen(const TPlanungsParameterList& Planung, const TWizardVerlegung& v, const TModultyp& Modul)
{
    Planung.SetUseWartungsgang(v.Wartungsgang);
    Planung.SetWartungsgangAbstand(v.WartungsgangAbstand * 1000);
    Planung.SetWartungsgangBreite(v.WartungsgangBreite * 10);
    Planung.SetUseDehnungsfuge(v.Dehnungsfuge);
    Planung.SetDehnungsfugeAbstand(12000);
    Planung.SetDehnungsfugeBreite(20);
    Planung.SetUseKlemmungKurzeSeite(v.KurzeSeite && Modul.GetAnDerKurzenSeiteBelastbar());
    Planung.SetModultyp(Modul);
}

void SpeichereOptionen(const TPlanungsParameterList& Planung, const TWizardPresenter& Wizard)
{
    SetzeOptionen(Planung, Wizard.Verlegung, Wizard.SelectedModul());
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

// Rows and columns are stored as 0 since the margins determine the field. CalcPVFeldSize writes
// its result into the planning, from where PVFeldSize reads it for the cut into module fields.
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
    // LegeFelder appends, so without this the fields of an earlier layout would remain beside the
    // new ones.
    if (TModelList felder = planung.GetModulFelder())
        felder.List()->Clear();
    LegeFelder(Seite, PVFeldSize(planung));
}

// A block that cannot be laid is reported; a planning that held modules is put back as it was
// (its module type included, the modules are of it), so that nothing laid is lost.
void Abgelehnt(TPlanungsSeite& Seite, const TPlanungsParameterList& Stand, const QString& Titel,
               const QString& Text)
{
    InputMessages::Show(Titel, Text, mtError, {mbOK});
    if (Stand.GetModulstraenge().Count() == 0)
        return;
    Seite.Planungsparameter()->Assign(*Stand.Object(), true, true, 0);
    Seite.NotifyChange();
}

// The settings are stored first; then the block must fit the face and find a free place, and only
// after both are old modules removed. DirektesFeld takes the module type from the planning, so the
// wizard's options must be stored before this is called.
void Direkt(TPlanungsSeite& Seite, const TWizardPresenter& Wizard, const TPlanungsParameterList& Stand)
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
    const TLangList* texts = Seite.Texts();
    PVFeld::TRechteck feld;
    if (!DirektesFeld(haus, planung, v.Spalten, v.Zeilen, feld)) {
        Abgelehnt(
            Seite, Stand, PlanungsTexte::Res(texts, 100096, "Fehlerhafte Abmessungen"),
            PlanungsTexte::Res(texts, 100097, "Das entstehende Modulfeld überschreitet die Dachgröße."));
        return;
    }
    const bool belegt = planung.GetModulstraenge().Count() > 0;
    // Existing modules stay unless the question is answered with Yes; leaving it in another way
    // counts as keeping them.
    bool behalten = belegt;
    if (belegt)
        behalten = InputMessages::Show(PlanungsTexte::Res(texts, 100098, "Planung löschen"),
                                       QStringLiteral("Sollen die vorhandenen Modulreihen gelöscht werden?"),
                                       mtConfirmation, {mbYes, mbNo})
                   != mrYes;
    // The block goes where the face, its obstacles and the kept modules leave room for it.
    const std::optional<PVFeld::TRechteck> platz = DirektPlatz::Platz(haus, planung, feld, behalten);
    // The search ran while the old modules were still in the planning; behalten told it whether
    // their places count as taken.
    if (!platz) {
        Abgelehnt(Seite, Stand, QStringLiteral("Kein Platz für das Modulfeld"),
                  QStringLiteral("Für %1 × %2 Module (Spalten × Zeilen) ist auf der Dachfläche kein freier "
                                 "Platz%3.%4")
                      .arg(v.Spalten)
                      .arg(v.Zeilen)
                      .arg(behalten ? QStringLiteral(" neben den vorhandenen Modulen") : QString())
                      // An empty planning keeps the wizard's choice to be corrected: nothing to put back.
                      .arg(belegt ? QStringLiteral(" Die Planung bleibt, wie sie war.") : QString()));
        return;
    }
    // Stand dates from before the wizard's options were stored, so the undo point holds the former
    // options too. An empty planning gets none.
    if (belegt)
        Seite.UndoPunkt(QStringLiteral("Module direkt verlegen"), Stand);
    if (!behalten) {
        // Only the modules were to go: the obstacles stay on the roof.
        PlanungLoeschen::Module(planung);
        Seite.PlanungCleared();
        Seite.NotifyChange();
        planung.SetModultyp(Wizard.SelectedModul());
    }
    SetzePVFeldSize(planung, *platz);
    LegeFelder(Seite, *platz);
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
    // The largest margin is half the shorter of building length and verge length, cut down to a
    // step of 50 mm and given in metres: 6130 / 2 = 3065 holds 61 steps, so 3.05.
    v.RandMax = 50.0 * PVFeld::TruncSingle(grenze / 50) / 1000;
    if (Planung.GetVerlegeArt() == vaDirekt) {
        v.FullSize = false;
        // A direct block has no margins: the whole face is offered with the wizard's own, which the
        // field then keeps, never with zeros no field lies at.
        v.RandFirst = v.RandTraufe = v.RandLinks = v.RandRechts =
            std::min(TWizardVerlegung().RandFirst, v.RandMax);
        v.Spalten = Planung.GetVerlegeSpalten();
        v.Zeilen = Planung.GetVerlegeZeilen();
        return;
    }
    v.FullSize = true;
    v.RandFirst = Planung.GetVerlegeRandFirst() / 1000;
    v.RandTraufe = Planung.GetVerlegeRandTraufe() / 1000;
    v.RandLinks = Planung.GetVerlegeRandLinks() / 1000;
    v.RandRechts = Planung.GetVerlegeRandRechts() / 1000;
    // Comes last because DirekterBlock reads the margins from v, which must be filled and in
    // metres by now.
    std::tie(v.Spalten, v.Zeilen) = DirekterBlock(Haus, Planung, Planung.GetModultyp(), v);
}

std::pair<std::int32_t, std::int32_t> DirekterBlock(const THausParameterList& Haus,
                                                    const TPlanungsParameterList& Planung,
                                                    const TModultyp& Modul, const TWizardVerlegung& Verlegung)
{
    if (!Haus || !Planung || !Modul)
        return {0, 0};
    const std::unique_ptr<TUniversalObject> kopie = Planung->DuplicateObject(false, true, true);
    const TPlanungsParameterList entwurf(kopie.get());
    entwurf.SetModultyp(Modul);
    const TWizardVerlegung& v = Verlegung;
    PVFeld::CalcPVFeldSize(Haus, entwurf, v.RandFirst, v.RandTraufe, v.RandLinks, v.RandRechts);
    const TKoord feld = entwurf.GetPVFeldSize();
    if (!feld)
        return {0, 0};
    const TPoint3D p1 = feld.GetP1();
    const TPoint3D p2 = feld.GetP2();
    const double W = entwurf.LaengeModulfeldOhneLaengenausdehnung(std::abs(p2.x - p1.x));
    // The field's y runs horizontally, so it is divided by the cosine of the pitch to get the
    // length up the slope: 4330 at 30 degrees is about 5000. The allowance for expansion is then
    // taken out, as it is for W.
    const double S = entwurf.BreiteModulfeldOhneLaengenausdehnung(
        std::abs(p2.y - p1.y) / std::cos(Rad(Modulflaeche::Neigung(Haus))));
    std::pair<std::int32_t, std::int32_t> block{0, 0};
    // Along the modules' width, 50 mm are set aside and each module is counted with a 20 mm joint:
    // 10000 mm and a width of 1000 give 9950 / 1020, so 9. Along their length the modules lie
    // without joints.
    switch (entwurf.GetModulausrichtung()) {
    case marVertikal: block = {Teile(W - 50, Modul.GetBreiteMM() + 20), Teile(S, Modul.GetLaengeMM())}; break;
    case marHorizontal:
        block = {Teile(W, Modul.GetLaengeMM()), Teile(S - 50, Modul.GetBreiteMM() + 20)};
        break;
    default: break;
    }
    // The field's rectangle bounds a hip face's trapezoid: offered is only a block the direct laying
    // finds a place for on the face as it is.
    if (DirektPlatz::Flaeche(Haus).empty())
        return block;
    return PassenderBlock(Haus, entwurf, block.first, block.second);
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
    // sx and sy are the free strips on either side of the block: a face 10000 long and a block of
    // 9000 leave sx = 500, so x runs from -4500 to 4500. S is measured up the slope but y
    // horizontally, hence the cosine in each sy.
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
    // Both strips must exceed 0, so a block that fills the face exactly is refused as well. Feld
    // has been written by then and counts only together with true.
    return sx > 0 && sy > 0;
}

std::vector<std::int32_t> Vorschau(const THausParameterList& Haus, const TPlanungsParameterList& Planung,
                                   const TModultyp& Modul, const TWizardVerlegung& Verlegung)
{
    std::vector<std::int32_t> zeilen;
    if (!Haus || !Planung || !Modul)
        return zeilen;
    const std::unique_ptr<TUniversalObject> kopie = Planung->DuplicateObject(false, true, true);
    const TPlanungsParameterList entwurf(kopie.get());
    SetzeOptionen(entwurf, Verlegung, Modul);
    const TModulStraenge straenge = entwurf.GetModulstraenge();
    const TModulFelder felder = entwurf.GetModulFelder();
    if (!straenge || !felder
        || !PVFeld::CalcPVFeldSize(Haus, entwurf, Verlegung.RandFirst, Verlegung.RandTraufe,
                                   Verlegung.RandLinks, Verlegung.RandRechts))
        return zeilen;
    // The duplicate brings along the modules of the planning, which would otherwise be counted
    // with the new ones.
    straenge.List()->Clear();
    felder.List()->Clear();
    const std::vector<PVFeld::TRechteck> bloecke = PVFeld::ModulFelder(Haus, entwurf, PVFeldSize(entwurf));
    // The modules as the layout lays them: trimmed at the hips, left out at obstacles.
    for (std::size_t f = 0; f < bloecke.size(); ++f) {
        // The whole field was cut into bloecke beforehand, since each pass overwrites the field
        // size with one block before its modules are created.
        SetzePVFeldSize(entwurf, bloecke[f]);
        entwurf.CreateModulKoords(Haus, static_cast<std::int32_t>(f));
    }
    // Modules share a row when their y rounds to the same whole number, as 1199.9 and 1200.2 both
    // do to 1200; std::greater puts the largest y, the top row, first.
    std::map<std::int64_t, std::int32_t, std::greater<>> jeZeile;
    for (int s = 0; s < straenge.Count(); ++s) {
        const TModulKoords strang = straenge.getModulStrang(s);
        for (int m = 0; m < strang.Count(); ++m)
            ++jeZeile[std::llround(strang.getModulKoord(m).GetP1().y)];
    }
    for (const auto& [y, anzahl] : jeZeile)
        zeilen.push_back(anzahl);
    return zeilen;
}

void Uebernehmen(TPlanungsSeite& Seite, const TWizardPresenter& Wizard)
{
    const TPlanungsParameterList planung = Seite.Planungsparameter();
    const bool einfach = planung.GetIsSimpleCalculation();
    const bool gesamt = Wizard.Verlegung.FullSize;
    // The planning as it stands: the undo point of an edit that removes modules, and what a block
    // that finds no place puts back.
    const std::unique_ptr<TUniversalObject> kopie = planung->DuplicateObject(false, true, true);
    const TPlanungsParameterList stand(kopie.get());
    // A simple calculation drops its layout unasked, the whole roof asks here, and a direct block
    // asks later in Direkt, once it is known to fit the face.
    if (planung.GetModulstraenge().Count() > 0) {
        if (einfach) {
            PlanungLoeschen::Layout(planung);
        } else if (gesamt) {
            // Asked before anything changes: declined, the planning stays as it was.
            const PVFeld::TRechteck feld = PVFeldSize(planung);
            if (!Seite.NeuePlanung())
                return;
            Seite.UndoPunkt(QStringLiteral("Module neu verlegen"), stand);
            // Written back after NeuePlanung because CalcPVFeldSize leaves the field alone on a
            // roof without a face, and GesamtesDach then lays the one it finds.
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
        Direkt(Seite, Wizard, stand);
}

void Ausfuehren(TPlanungsSeite& Seite, const std::function<bool(TWizardPresenter&)>& Zeige)
{
    const TPlanungsParameterList planung = Seite.Planungsparameter();
    TWizardPresenter wizard(planung.GetModultyp(), planung.GetIsSimpleCalculation(), Seite.Texts());
    Vorbereiten(wizard, Seite.Hausparameter(), planung);
    // With an empty callback or an answer of false the wizard is dropped, and nothing has been
    // stored in the planning.
    if (Zeige && Zeige(wizard))
        Uebernehmen(Seite, wizard);
}

} // namespace ModulAuswahl
