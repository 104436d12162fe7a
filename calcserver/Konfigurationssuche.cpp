/*
 * Searches the combinations of rails and fasteners that suit a request and adds a configuration
 * with its proofs for each. SucheKonfigurationen derives the system family from the planning and
 * runs the matching search; these take a fresh copy of the planning, set the articles on it, run
 * the proofs on the configuration's own copies and validate it at the end. A configuration joins
 * the result list before it is proved, so a high utilisation does not remove it. If the search
 * leaves the list empty although a module rail was chosen, one configuration that names the reason
 * is added instead.
 */
#include "Konfigurationssuche.h"

#include "AnfragePruefung.h"
#include "CallBudget.h"
#include "HangerBoltStrains.h"
#include "NachweisDEU.h"
#include "ZonenNachweise.h"

#include <cmath>

namespace Konfigurationssuche {
namespace {
bool Einzelartikel(const TCustomArtikel& Artikel)
{
    return Artikel.GetTypeOfArticle() == toaEinzelartikel;
}

TUDachLasten Zonen(const TCalcAnfrage& Anfrage)
{
    return TUDachLasten(Anfrage.Lasten->ChildList());
}

// Steps 1 and 3 of every configuration: a copy of the planning with the calculation's zones.
// With Neuaufbau the layout is generated anew before the zones are copied.
TPlanungsParameterList NeueKonfiguration(const TCalcAnfrage& Anfrage, const TKonfigurationen& Konfigurationen,
                                         bool Neuaufbau = false)
{
    // Checked once per configuration and before the item is added, so a check that throws leaves
    // no empty configuration behind.
    CallBudget::Check();
    const TPlanungsParameterList konfiguration = Konfigurationen.addItem();
    konfiguration->Assign(*Anfrage.Planung.Object(), true, true, 0);
    if (Neuaufbau)
        konfiguration.CreateAllMaterialsButModule(Anfrage.Haus, false);
    konfiguration.SetBereiche(Zonen(Anfrage));
    return konfiguration;
}

// The configuration's own copy of the bolt, with its strains and the screw edge distance; the
// catalogue's bolt stays as it is.
THangerBolt SetzeBolt(const TCalcAnfrage& Anfrage, const TPlanungsParameterList& Konfiguration,
                      const THangerBolt& Bolt)
{
    Konfiguration.SetHangerboltTyp(Bolt);
    // From here on only the copy read back is used; strains written to the argument would carry
    // over into later configurations with the same bolt.
    const THangerBolt kopie = Konfiguration.GetHangerboltTyp<THangerBolt>();
    HangerBoltStrains::SetHangerBoltStrains(kopie, Anfrage.Stockschrauben, Anfrage.Haus);
    HangerBoltStrains::SetSchraubenRandAbstand(Konfiguration, kopie, Anfrage.Stockschrauben, Anfrage.Haus);
    return kopie;
}

bool Gewaehlt(const QString& Wahl, const TBaseRail& Schiene)
{
    // Without a choice every rail is admitted; otherwise the name must match exactly.
    return Wahl.isEmpty() || Schiene.GetRailName() == Wahl;
}

// Each rail is combined with each fitting hook and then with each fitting bolt: two rails with
// three hooks and four bolts each give 14 configurations.
void Einlagig(const TCalcAnfrage& Anfrage, const TKatalogSatz& Kataloge,
              const TKonfigurationen& Konfigurationen)
{
    const bool vertikal = Anfrage.Planung.GetSchienenausrichtung() == sarVertikal;
    const QString wahl = GewaehlteSchienen(Anfrage.Planung).Modulschiene;
    const TBaseRails& schienen = *Kataloge.BaseRailsUnten;
    for (int r = 0; r < schienen.Count(); ++r) {
        const TBaseRail R = schienen.getItem(r);
        if (!Gewaehlt(wahl, R))
            continue;
        for (int h = 0; h < Kataloge.RoofHooks->Count(); ++h) {
            const TRoofHook H = Kataloge.RoofHooks->getItem(h);
            // A hook for sheet rails goes only with a ballast rail, and a ballast rail only with
            // such a hook. On vertical rails, msPomilo hooks must also be meant for trapezoidal
            // sheet.
            if (!Einzelartikel(H) || H.GetMontageSystem() != R.GetMontageSystem()
                || H.GetUseWithBlechschiene() != R.GetBallastRail()
                || (H.GetMontageSystem() == msPomilo && vertikal && !H.GetForTrapez()))
                continue;
            const TPlanungsParameterList konfiguration = NeueKonfiguration(Anfrage, Konfigurationen);
            // May be an empty view, when the hook names no screw or the catalogue lacks it; the
            // configuration is built and proved all the same.
            const TWoodScrew schraube = SchraubeFuerHaken(H, *Kataloge.WoodScrews);
            konfiguration.SetScrewTyp(schraube);
            konfiguration.SetRoofHookTyp(H);
            konfiguration.SetSchienenTyp(R);
            const TWoodScrew schraubenKopie = konfiguration.GetScrewTyp<TWoodScrew>();
            ZonenNachweise::BeweiseEinlagig(
                konfiguration, Anfrage.Haus,
                {konfiguration.GetRoofHookTyp<TRoofHook>(), THangerBolt(), nullptr}, schraubenKopie);
            konfiguration.Validate();
        }
        for (int b = 0; b < Kataloge.HangerBolts->Count(); ++b) {
            const THangerBolt S = Kataloge.HangerBolts->getItem(b);
            // Bolts are not combined with ballast rails, which are left to the hooks above.
            if (!Einzelartikel(S) || S.GetMontageSystem() != R.GetMontageSystem() || R.GetBallastRail())
                continue;
            const TPlanungsParameterList konfiguration = NeueKonfiguration(Anfrage, Konfigurationen);
            const THangerBolt bolt = SetzeBolt(Anfrage, konfiguration, S);
            konfiguration.SetSchienenTyp(R);
            ZonenNachweise::BeweiseEinlagig(konfiguration, Anfrage.Haus,
                                            {TRoofHook(), bolt, &Anfrage.Stockschrauben}, TWoodScrew());
            konfiguration.Validate();
        }
    }
}

// The cross connector of the module rail U; a catalogue without one refuses the request.
TXStone Kreuzverbinder(const TBaseRail& U, const TXStones& XStones, int Language)
{
    // The exception ends the whole request, not just this combination. The callers ask only after
    // a fitting hook or bolt was found, so a rail without fasteners does not trigger it.
    const TXStone stein = KreuzverbinderFuer(U, XStones);
    if (!stein)
        throw ECalcError(AnfragePruefung::KeinKreuzverbinder(Language, U.GetRailName()));
    return stein;
}

// A connector without its resistances cannot be proved: the configurations that need it are kept
// unproved, naming it, and the others are proved as usual.
template <class Beweis>
void BeweiseMitKreuzverbinder(const TPlanungsParameterList& Konfiguration, const TXStone& Stein,
                              Beweis&& Beweise)
{
    if (HatTragfaehigkeiten(Stein))
        Beweise();
    else
        Konfiguration.SetKreuzverbinderOhneTragfaehigkeit(Stein.GetItemNo());
    // Runs on both paths, so an unproved configuration is validated as well.
    Konfiguration.Validate();
}

// The two-layer and cross-rail families: an upper (module) rail U over a lower (cross) rail L of the
// same mounting system, with every admissible hook, then every admissible bolt.

void ZweiLagen(TSystemFamilie Familie, const TCalcAnfrage& Anfrage, const TKatalogSatz& Kataloge,
               const TKonfigurationen& Konfigurationen, int Language)
{
    using namespace ZonenNachweise;
    const bool zweilagigB = Familie == sfZweilagigB;
    const bool kreuz = Familie == sfKreuzschieneA || Familie == sfKreuzschieneB;
    // Both tables are indexed by the distance from sfZweilagigA. The families must therefore have
    // consecutive values in the order sfZweilagigA, sfZweilagigB, sfKreuzschieneA,
    // sfKreuzschieneB, and a new family needs an entry in each table.
    const TZweiLagenGlied mitHaken[] = {zgT1Haken, zgT2Haken, zgK1Haken, zgK2Haken};
    const TZweiLagenGlied mitBolt[] = {zgT1Bolt, zgT2Bolt, zgK1Bolt, zgK2Bolt};
    const int glied = Familie - sfZweilagigA;
    const TBaseRails& oben = *Kataloge.BaseRailsOben;
    const TBaseRails& unten = *Kataloge.BaseRailsUnten;
    const TSchienenWahl wahl = GewaehlteSchienen(Anfrage.Planung);
    for (int o = 0; o < oben.Count(); ++o) {
        const TBaseRail U = oben.getItem(o);
        // Only sfZweilagigB accepts a ballast rail as the upper rail. WarumKeineKonfiguration
        // repeats this rule to explain a refusal, so the two must agree.
        if ((!zweilagigB && U.GetBallastRail()) || !Gewaehlt(wahl.Modulschiene, U))
            continue;
        for (int l = 0; l < unten.Count(); ++l) {
            const TBaseRail L = unten.getItem(l);
            if (L.GetMontageSystem() != U.GetMontageSystem() || !Gewaehlt(wahl.Kreuzschiene, L))
                continue;
            for (int h = 0; h < Kataloge.RoofHooks->Count(); ++h) {
                const TRoofHook H = Kataloge.RoofHooks->getItem(h);
                // The hook's sheet-rail flag is compared with the lower rail L, not with U.
                // sfZweilagigB also asks for hooks made for vertical rails, and sfKreuzschieneB
                // leaves out msPomilo hooks.
                if (!Einzelartikel(H) || H.GetMontageSystem() != U.GetMontageSystem()
                    || H.GetUseWithBlechschiene() != L.GetBallastRail()
                    || (zweilagigB && !H.GetForVertikaleSchiene())
                    || (Familie == sfKreuzschieneB && H.GetMontageSystem() == msPomilo))
                    continue;
                // Looked up before the configuration is created, so a missing connector adds
                // nothing to the list.
                const TXStone X = Kreuzverbinder(U, *Kataloge.XStones, Language);
                const TPlanungsParameterList konfiguration =
                    NeueKonfiguration(Anfrage, Konfigurationen, Familie == sfKreuzschieneA);
                // Only the cross-rail families replace the screw; the two-layer families leave the
                // configuration's screw as the planning had it.
                const TWoodScrew schraube = kreuz ? SchraubeFuerHaken(H, *Kataloge.WoodScrews) : TWoodScrew();
                if (kreuz)
                    konfiguration.SetScrewTyp(schraube);
                konfiguration.SetRoofHookTyp(H);
                konfiguration.SetSchienenTyp(U);
                konfiguration.SetKreuzSchienenTyp(L);
                // The lambda runs inside this call, so capturing the local views by reference is
                // sound.
                BeweiseMitKreuzverbinder(konfiguration, X, [&] {
                    BeweiseZweilagig(mitHaken[glied], konfiguration, Anfrage.Haus,
                                     {konfiguration.GetRoofHookTyp<TRoofHook>(), THangerBolt(), nullptr},
                                     konfiguration.GetScrewTyp<TWoodScrew>(), X);
                });
            }
            for (int b = 0; b < Kataloge.HangerBolts->Count(); ++b) {
                const THangerBolt S = Kataloge.HangerBolts->getItem(b);
                if (!Einzelartikel(S) || S.GetMontageSystem() != U.GetMontageSystem() || L.GetBallastRail())
                    continue;
                const TXStone X = Kreuzverbinder(U, *Kataloge.XStones, Language);
                // With bolts the layout is generated anew for sfKreuzschieneB, with hooks for
                // sfKreuzschieneA.
                const TPlanungsParameterList konfiguration =
                    NeueKonfiguration(Anfrage, Konfigurationen, Familie == sfKreuzschieneB);
                const THangerBolt bolt = SetzeBolt(Anfrage, konfiguration, S);
                konfiguration.SetSchienenTyp(U);
                konfiguration.SetKreuzSchienenTyp(L);
                BeweiseMitKreuzverbinder(konfiguration, X, [&] {
                    BeweiseZweilagig(mitBolt[glied], konfiguration, Anfrage.Haus,
                                     {TRoofHook(), bolt, &Anfrage.Stockschrauben}, TWoodScrew(), X);
                });
            }
        }
    }
}

// No layout: one configuration per single-article bolt, each zone proved with one fastener per
// metre.
void Einfach(const TCalcAnfrage& Anfrage, const TKatalogSatz& Kataloge,
             const TKonfigurationen& Konfigurationen)
{
    for (int b = 0; b < Kataloge.HangerBolts->Count(); ++b) {
        const THangerBolt S = Kataloge.HangerBolts->getItem(b);
        if (!Einzelartikel(S))
            continue;
        const TPlanungsParameterList konfiguration = NeueKonfiguration(Anfrage, Konfigurationen);
        const THangerBolt bolt = SetzeBolt(Anfrage, konfiguration, S);
        // Ends as the highest utilisation of the zones: 0.4, 0.9 and 0.7 give 0.9, and a
        // configuration without zones keeps 0.
        double groesste = 0.0;
        const TKonfDachlasten zonen = konfiguration.GetBereiche();
        for (int i = 0; i < zonen.Count(); ++i) {
            const TKonfBereich zone = zonen.getBereich(i);
            double auslastung = 0.0;
            // The return value is stored as the spacing, while the utilisation comes back through
            // the reference argument; the call therefore has to stand before the line that stores
            // it.
            zone.SetHakenAbstand_ltHaken(NachweisDEU::NachweisStockschraube(
                bolt, Anfrage.Stockschrauben, zone, 1000.0, auslastung, 1, 1.0));
            zone.SetHakenAuslastung(auslastung);
            // With no rails laid out, nothing can mark the touched zones, so each zone counts as
            // used.
            zone.SetIsBereichUsed(true);
            zone.Validate();
            groesste = std::max(groesste, auslastung);
        }
        konfiguration.SetMaxHakenAuslastung(groesste);
        konfiguration.Validate();
    }
}

TBaseRail MitNamen(const TBaseRails& Liste, const QString& Name)
{
    // The first rail of that name wins; without a match the result is an empty view, which callers
    // test like a null pointer.
    for (int i = 0; i < Liste.Count(); ++i)
        if (Liste.getItem(i).GetRailName() == Name)
            return Liste.getItem(i);
    return TBaseRail();
}

// Why the catalogue filter of the layer left the planning's rail out, read from the planning's own
// copy of it; a rail the copy says would pass is missing from the calculation's catalogue.
TSchienenAblehnung Katalogfilter(const TBaseRail& Schiene, const TCalcAnfrage& Anfrage, bool Unten)
{
    // The tests follow the order of BaseRailEntfernen, so the reason given is the first one that
    // removed the rail.
    if (!Schiene)
        return saNichtImKatalog;
    if (!Schiene.GetActive())
        return saNichtAktiv;
    if (Schiene.GetBallastRail() && !Anfrage.Stockschrauben.GetUseDirektschiene())
        return saNurMitDirektschiene;
    if (Schiene.GetBlechRailStueck() && Anfrage.Haus.GetSickenAbstand() > 395)
        return saSickenAbstand;
    if (!Schiene.GetForSchraegdach())
        return saNichtSchraegdach;
    // The rail must carry the flag of its own layer and lack the other. One marked for both layers
    // is refused in either, just as the loading filter does.
    if (Schiene.GetUntereLageSchraegdach() != Unten || Schiene.GetObereLageSchraegdach() == Unten)
        return Unten ? saNichtUntereLage : saNichtObereLage;
    return saNichtImKatalog;
}

// The configuration that says why the chosen rails are not offered: the planning as it is, with its
// zones, without a fastener.
void Ablehnen(const TCalcAnfrage& Anfrage, const TKonfigurationen& Konfigurationen, const TAblehnung& Warum)
{
    const TPlanungsParameterList konfiguration = NeueKonfiguration(Anfrage, Konfigurationen);
    // The copied planning may bring its own hook, bolt and screw; they are emptied so that the
    // refusal does not look like an offer.
    konfiguration.SetRoofHookTyp(TUniObjectView());
    konfiguration.SetHangerboltTyp(TUniObjectView());
    konfiguration.SetScrewTyp(TUniObjectView());
    konfiguration.SetSchieneAbgelehnt(Warum.Grund);
    konfiguration.SetAbgelehnteSchiene(Warum.Schiene);
    konfiguration.Validate();
}
} // namespace

TSchienenWahl GewaehlteSchienen(const TPlanungsParameterList& Planung)
{
    TSchienenWahl wahl;
    const TSystemFamilie familie = Familie(Planung);
    // These families do not search by rail, so both names stay empty and SucheKonfigurationen adds
    // no refusal for them.
    if (familie == sfEinfach || familie == sfKeine)
        return wahl;
    if (const TBaseRail schiene = Planung.GetSchienenTyp<TBaseRail>())
        wahl.Modulschiene = schiene.GetRailName();
    // A cross rail still stored in a single-layer planning is ignored here, as it plays no part in
    // that search.
    if (const TBaseRail kreuz = Planung.GetKreuzSchienenTyp<TBaseRail>(); kreuz && familie != sfEinlagig)
        wahl.Kreuzschiene = kreuz.GetRailName();
    return wahl;
}

// Follows the conditions of the search from the module rail over the cross rail to the fastener
// and returns the first that fails. Changed search conditions have to be carried over here.
TAblehnung WarumKeineKonfiguration(const TCalcAnfrage& Anfrage, const TKatalogSatz& Kataloge)
{
    const TSystemFamilie familie = Familie(Anfrage.Planung);
    const TSchienenWahl wahl = GewaehlteSchienen(Anfrage.Planung);
    const bool zweiLagen = familie != sfEinlagig;
    const TBaseRails& unten = *Kataloge.BaseRailsUnten;
    // Not reached from SucheKonfigurationen, which returns earlier when no module rail is chosen.
    if (wahl.Modulschiene.isEmpty())
        return {saKeinBefestiger, QString()};
    // In a single-layer system the module rail lies directly on the fasteners and is therefore
    // looked up among the lower rails.
    const TBaseRail modul = MitNamen(zweiLagen ? *Kataloge.BaseRailsOben : unten, wahl.Modulschiene);
    if (!modul)
        return {Katalogfilter(Anfrage.Planung.GetSchienenTyp<TBaseRail>(), Anfrage, !zweiLagen),
                wahl.Modulschiene};
    if (!zweiLagen)
        return {saKeinBefestiger, wahl.Modulschiene};
    if (modul.GetBallastRail() && familie != sfZweilagigB)
        return {saNichtObereLage, wahl.Modulschiene};
    if (!wahl.Kreuzschiene.isEmpty()) {
        const TBaseRail kreuz = MitNamen(unten, wahl.Kreuzschiene);
        if (!kreuz)
            return {Katalogfilter(Anfrage.Planung.GetKreuzSchienenTyp<TBaseRail>(), Anfrage, true),
                    wahl.Kreuzschiene};
        if (kreuz.GetMontageSystem() != modul.GetMontageSystem())
            return {saKeinePartnerschiene, wahl.Kreuzschiene};
    } else {
        bool partner = false;
        // Without a chosen cross rail, one lower rail of the same mounting system is enough, and
        // the loop stops at the first.
        for (int l = 0; l < unten.Count() && !partner; ++l)
            partner = unten.getItem(l).GetMontageSystem() == modul.GetMontageSystem();
        if (!partner)
            return {saKeinePartnerschiene, wahl.Modulschiene};
    }
    // The rails exist and fit each other, so what remains is that no hook or bolt suited them.
    return {saKeinBefestiger, wahl.Modulschiene};
}

TSystemFamilie Familie(const TPlanungsParameterList& Planung)
{
    // The simple calculation takes precedence over layers and orientations.
    if (Planung.GetIsSimpleCalculation())
        return sfEinfach;
    const TModulAusrichtung modul = Planung.GetModulausrichtung();
    const TSchienenAusrichtung schiene = Planung.GetSchienenausrichtung();
    const TSchienen kreuz = Planung.GetKreuzSchienen();
    // A cross-rail list that exists but is empty counts as no cross rails.
    const bool kreuzschienen = kreuz && kreuz.Count() > 0;
    // Two layers need module and rail at right angles, and cross rails are not looked at; the
    // cross-rail families need both in the same direction. Horizontal modules on vertical rails,
    // for example, give sfZweilagigA with two layers but sfKeine with cross rails.
    if (Planung.GetZweilagig()) {
        if (modul == marHorizontal && schiene == sarVertikal)
            return sfZweilagigA;
        if (modul == marVertikal && schiene == sarHorizontal)
            return sfZweilagigB;
        return sfKeine;
    }
    if (!kreuzschienen)
        return sfEinlagig;
    if (modul == marHorizontal && schiene == sarHorizontal)
        return sfKreuzschieneA;
    if (modul == marVertikal && schiene == sarVertikal)
        return sfKreuzschieneB;
    return sfKeine;
}

void EigeneSchienenAlsKandidaten(const TPlanungsParameterList& Planung, TBaseRails& Unten, TBaseRails& Oben)
{
    const TBaseRail schiene = Planung.GetSchienenTyp<TBaseRail>();
    // The planning's rails only step in when both catalogue lists are empty; a single catalogue
    // rail in either list keeps them out.
    if (Unten.Count() > 0 || Oben.Count() > 0 || !schiene)
        return;
    // The setters write through the view into the planning's record before it is copied. With
    // msOmnu the rail matches fasteners of that system, such as the anchor from AddBetonduebel.
    // The numbers 0 and 1 keep module and cross rail apart wherever articles are looked up by
    // DBID.
    const auto uebernimm = [](TBaseRails& Liste, const TBaseRail& Typ, std::int32_t DBID) {
        Typ.SetDBID(DBID);
        Typ.SetMontageSystem(msOmnu);
        Liste.CopyItem(Typ.Object(), true, true, 0);
    };
    if (Familie(Planung) == sfEinlagig) {
        // Einlagig takes its rails from the lower list, so the module rail belongs there and not
        // in the upper one.
        uebernimm(Unten, schiene, 0);
        return;
    }
    uebernimm(Oben, schiene, 0);
    if (const TBaseRail kreuz = Planung.GetKreuzSchienenTyp<TBaseRail>())
        uebernimm(Unten, kreuz, 1);
}

TWoodScrew SchraubeFuerHaken(const TRoofHook& Haken, const TWoodScrews& Schrauben)
{
    const QString nummer = Haken.GetScrewItemNo();
    // Without this test a hook that names no screw would match the first screw without an item
    // number.
    if (nummer.isEmpty())
        return TWoodScrew();
    for (int i = 0; i < Schrauben.Count(); ++i)
        if (Schrauben.getItem(i).GetItemNo() == nummer)
            return Schrauben.getItem(i);
    return TWoodScrew();
}

TXStone KreuzverbinderFuer(const TBaseRail& Schiene, const TXStones& XStones)
{
    // Searched from the end, so the last match wins: if entries 1 and 4 both fit, entry 4 is
    // taken.
    for (int i = XStones.Count() - 1; i >= 0; --i) {
        const TXStone stein = XStones.getItem(i);
        if (stein.GetAnbindungObereSchiene() == Schiene.GetAnbindungObereSchiene()
            && stein.GetMontageSystem() == Schiene.GetMontageSystem())
            return stein;
    }
    return TXStone();
}

bool HatTragfaehigkeiten(const TXStone& Stein)
{
    const double parallel = Stein.GetStrainPressureSuctionParallelKN();
    const double druck = Stein.GetStrainPressureVerticalKN();
    const double sog = Stein.GetStrainSuctionVerticalKN();
    // Suction has to be negative: 2.5, 4.0 and -3.0 pass, while a 0 or a suction of 3.0 fails. The
    // finite test also rejects infinite values, which the comparisons alone would let through.
    return std::isfinite(parallel) && std::isfinite(druck) && std::isfinite(sog) && parallel > 0.0
           && druck > 0.0 && sog < 0.0;
}

void SucheKonfigurationen(const TCalcAnfrage& Anfrage, const TKatalogSatz& Kataloge,
                          const TKonfigurationen& Konfigurationen, int Language)
{
    const TSystemFamilie familie = Familie(Anfrage.Planung);
    switch (familie) {
    case sfEinfach: Einfach(Anfrage, Kataloge, Konfigurationen); break;
    case sfEinlagig: Einlagig(Anfrage, Kataloge, Konfigurationen); break;
    case sfZweilagigA:
    case sfZweilagigB:
    case sfKreuzschieneA:
    case sfKreuzschieneB: ZweiLagen(familie, Anfrage, Kataloge, Konfigurationen, Language); break;
    case sfKeine: break;
    }
    // Count covers the whole list, so entries present before the call also suppress the refusal.
    if (Konfigurationen.Count() > 0 || GewaehlteSchienen(Anfrage.Planung).Modulschiene.isEmpty())
        return;
    Ablehnen(Anfrage, Konfigurationen, WarumKeineKonfiguration(Anfrage, Kataloge));
}

} // namespace Konfigurationssuche
