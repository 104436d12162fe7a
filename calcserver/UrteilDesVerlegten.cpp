#include "UrteilDesVerlegten.h"

#include "CADUtilities.h"
#include "Lastbreiten.h"
#include "Materialbestimmung.h"
#include "ModulAuflage.h"
#include "ZonenNachweise.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace UrteilDesVerlegten {
namespace {
// The preparation of the bill measured the overhangs the laid rails have. They may differ from those
// the search proved on the planning's own rails (short pieces have none, another layout other
// lengths), so each is proved again as the search proves it, with the span the search took there.
void KragarmeNachVerlegung(const TPlanungsParameterList& Konfiguration, const TKonfBereich& Zone)
{
    const double mmin = Konfiguration.GetMindestlaengeKragarmStatik();
    if (const double s = Zone.GetKragArmSpannweiteRail(); s > 0.0)
        Zone.SetSchienenAuslastungKragArm(ZonenNachweise::KragarmAuslastung(
            Konfiguration.GetSchienenTyp<TBaseRail>(), Zone, s, Zone.GetCurrentKragArmlaenge(), mmin));
    if (const double s = Zone.GetKragArmSpannweiteXRail(); s > 0.0)
        Zone.SetKreuzSchienenAuslastungKragArm(ZonenNachweise::KragarmAuslastung(
            Konfiguration.GetKreuzSchienenTyp<TBaseRail>(), Zone, s, Zone.GetCurrentKragArmXLaenge(), mmin));
}

// The preparation of the bill resets the overhang flags and checks only the laid overhang's length;
// an overhang whose proof failed still fails its zone.
void KragarmFlagsNachAuslastung(const TKonfBereich& Zone)
{
    if (Zone.GetSchienenAuslastungKragArm() > 1.0)
        Zone.SetKragarmValid(false);
    if (Zone.GetKreuzSchienenAuslastungKragArm() > 1.0)
        Zone.SetKragarmXValid(false);
}

// Overhangs are compared in millimetres; the layout computes them in floating point.
constexpr double Toleranz = 1e-6;
// The layout lays the cross connectors at whole millimetres in plan (where the bands of the two rails
// meet), so a gap or width between two of them may come out up to a millimetre off what the proof
// counted with; a laid length is beyond its proof only past that.
constexpr double Rundung = 1.0;

// The laid gaps and overhangs of a configuration against what the proofs of their zones admitted:
// a gap at most the zone's count times the spacing its proof step took, an overhang at most the
// zone's admissible one. The first member beyond is kept.
class TAbgleich
{
public:
    TAbgleich(const TPlanungsParameterList& K, const THausParameterList& Haus)
        : FKonfiguration(K)
        , FHaus(Haus)
        , FKreuz(static_cast<bool>(K.GetKreuzSchienenTyp()))
        , FStuetzabstand(ZonenNachweise::Groessen(Haus, K).u)
    {}

    void Pruefe()
    {
        // Every module lies on its rails before anything is held against the proofs.
        if (const std::optional<ModulAuflage::TBefund> mangel =
                ModulAuflage::ErsterMangel(FKonfiguration, FHaus))
            Melde(mangel->Mangel == ModulAuflage::mgKanteOhneKlemme ? unModulkanteOhneKlemme
                                                                    : unKlemmeAmSchienenende,
                  ZoneBei(mangel->Ort), mangel->Verlegt, mangel->Noetig);
        // The module rails hold the fasteners or, where cross rails carry them, the cross connectors.
        PruefeSchienen(FKonfiguration.GetSchienen(), FKreuz ? unKreuzverbinderAbstand : unBefestigerAbstand,
                       unKragarm);
        if (FKreuz) {
            PruefeSchienen(FKonfiguration.GetKreuzSchienen(), unBefestigerAbstand, unKragarmX);
            PruefeLastbreiten();
        }
    }

    // Stores the member found, if any. Written only then, so that the package of a sound layout keeps
    // its bytes.
    bool Speichere() const
    {
        if (FGlied == unKeins)
            return false;
        FKonfiguration.SetUeberNachweisGlied(FGlied);
        FKonfiguration.SetUeberNachweisZone(FZone);
        FKonfiguration.SetUeberNachweisVerlegt(FVerlegt);
        FKonfiguration.SetUeberNachweisBewiesen(FBewiesen);
        return true;
    }

private:
    // The spacing (mm) the zone's proof admitted for the gap: the smallest of its three counts times
    // the spacing the proof step counted in; 0 where the zone holds no such proof.
    double Bewiesen(TUeberNachweis Glied, const TKonfBereich& Z) const
    {
        if (Glied == unKreuzverbinderAbstand)
            return Z.KreuzverbinderSchritte() * Z.GetNachweisAbstandRail();
        return Z.BefestigerSchritte() * (FKreuz ? Z.GetNachweisAbstandXRail() : FStuetzabstand);
    }

    double Zulaessig(TUeberNachweis Glied, const TKonfBereich& Z) const
    {
        return (Glied == unKragarmX ? Z.GetMaxKragArmXRail() : Z.GetMaxKragArmRail()) * 1000.0;
    }

    TKonfBereich ZoneBei(const TPoint3D& P) const
    {
        return Materialbestimmung::GetBereichForPoint(
            QPoint(static_cast<int>(std::trunc(P.x)), static_cast<int>(std::trunc(P.y))), FKonfiguration);
    }

    void Melde(TUeberNachweis Glied, const TKonfBereich& Z, double Verlegt, double Grenze)
    {
        if (FGlied != unKeins)
            return;
        FGlied = Glied;
        FZone = Z ? Z.GetBezeichnung() : QString();
        FVerlegt = Verlegt;
        FBewiesen = Grenze;
    }

    // Each crossing hands its cross rail a width of module rail; the zone's cross rails were proved
    // with the load factor 2 / Lm times the width they carry.
    void PruefeLastbreiten()
    {
        const double halbeModullaenge = FKonfiguration.GetModultyp().GetLaengeMM() / 2;
        for (const Lastbreiten::TKreuzung& k : Lastbreiten::Verlegt(FKonfiguration))
            if (const TKonfBereich zone = ZoneBei(k.P)) {
                const double bewiesen = zone.GetNachweisLastfaktorXRail() * halbeModullaenge;
                if (bewiesen > 0.0 && k.Breite > bewiesen + Rundung)
                    Melde(unLastbreite, zone, k.Breite, bewiesen);
            }
    }

    void PruefeSchienen(const TSchienen& Schienen, TUeberNachweis Abstand, TUeberNachweis Kragarm)
    {
        for (int i = 0; Schienen && i < Schienen.Count(); ++i)
            PruefeSchiene(Schienen.getSchiene(i), Abstand, Kragarm);
    }

    void PruefeSchiene(const TSchiene& Schiene, TUeberNachweis Abstand, TUeberNachweis Kragarm)
    {
        const THakenKoords punkte = Schiene.GetBefestigerKoords();
        if (!punkte || punkte.Count() == 0)
            return;
        const TPoint3D A = Schiene.GetSchienenKoords().GetP1();
        const TPoint3D B = Schiene.GetSchienenKoords().GetP2();
        // The points in their order along the rail.
        std::vector<std::pair<double, TPoint3D>> entlang;
        for (int j = 0; j < punkte.Count(); ++j) {
            const TPoint3D P = punkte.getHakenKoord(j).GetP1();
            entlang.push_back({CADUtilities::Distance(A, P), P});
        }
        std::sort(entlang.begin(), entlang.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t j = 1; j < entlang.size(); ++j) {
            const double luecke = CADUtilities::Distance(entlang[j - 1].second, entlang[j].second);
            // A gap reaching into another zone holds for the proofs of both.
            for (const TPoint3D& ende : {entlang[j - 1].second, entlang[j].second})
                if (const TKonfBereich zone = ZoneBei(ende)) {
                    const double bewiesen = Bewiesen(Abstand, zone);
                    if (bewiesen > 0.0 && luecke > bewiesen + Rundung)
                        Melde(Abstand, zone, luecke, bewiesen);
                }
        }
        // Overhangs in whole millimetres, as the layout measures them.
        const auto kragarm = [&](const TPoint3D& Ende, double Laenge) {
            if (const TKonfBereich zone = ZoneBei(Ende)) {
                const double zulaessig = Zulaessig(Kragarm, zone);
                if (std::trunc(Laenge) > zulaessig + Toleranz)
                    Melde(Kragarm, zone, Laenge, zulaessig);
            }
        };
        kragarm(A, entlang.front().first);
        kragarm(B, CADUtilities::Distance(A, B) - entlang.back().first);
    }

    const TPlanungsParameterList& FKonfiguration;
    const THausParameterList& FHaus;
    bool FKreuz = false;
    double FStuetzabstand = 0.0;
    TUeberNachweis FGlied = unKeins;
    QString FZone;
    double FVerlegt = 0.0;
    double FBewiesen = 0.0;
};
} // namespace

void Beurteile(const TPlanungsParameterList& Konfiguration, const THausParameterList& Haus)
{
    // Written only where there are such rails, so that the package of a sound layout keeps its bytes.
    if (const int ohne = Konfiguration.ZaehleSchienenOhneBefestiger(); ohne > 0)
        Konfiguration.SetSchienenOhneBefestiger(ohne);
    const TKonfDachlasten zonen = Konfiguration.GetBereiche();
    for (int i = 0; zonen && i < zonen.Count(); ++i) {
        KragarmeNachVerlegung(Konfiguration, zonen.getBereich(i));
        KragarmFlagsNachAuslastung(zonen.getBereich(i));
    }
    // The maxima over the zones as the laying left them: an overhang the pieces do not have no longer
    // counts (its zone's utilisation was set to 0).
    ZonenNachweise::SpeichereMaximaDerZonen(Konfiguration);
    Konfiguration.Validate();
    // What its figures already refuse is shown with them; what they would offer is held against
    // what was laid.
    if (Konfiguration.GetValidState() == vsInvalid)
        return;
    TAbgleich abgleich(Konfiguration, Haus);
    abgleich.Pruefe();
    if (abgleich.Speichere())
        Konfiguration.Validate();
}

} // namespace UrteilDesVerlegten
