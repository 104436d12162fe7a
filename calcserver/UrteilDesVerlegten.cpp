#include "UrteilDesVerlegten.h"

#include "ZonenNachweise.h"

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
} // namespace

void Beurteile(const TPlanungsParameterList& Konfiguration)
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
}

} // namespace UrteilDesVerlegten
