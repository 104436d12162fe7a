/*
 * Turns a configuration that the search has settled on into laid material and a bill, then has it
 * judged. CompleteKonfiguration drives a fixed sequence in which the steps hand results on through
 * the shared configuration object rather than through return values. Clamps and fasteners come
 * first, then rails, then slipping protection. The bill is completed once these have been added,
 * and the verdict comes last because it reads the finished layout.
 */
#include "Vervollstaendigung.h"

#include "BefestigerUndKlemmen.h"
#include "BereicheUndBefestiger.h"
#include "Konfigurationssuche.h"
#include "ModelMath.h"
#include "SchienenStueckliste.h"
#include "StuecklistenZeilen.h"
#include "UrteilDesVerlegten.h"

#include <cmath>

namespace Vervollstaendigung {
namespace {
// Every stock length of the list is the first one's (an empty list counts as one length).
bool EineLaenge(const TRails& Liste)
{
    for (int i = 1; i < Liste.Count(); ++i) {
        const double a = Liste.getItem(0).GetLengthMM();
        const double b = Liste.getItem(i).GetLengthMM();
        if (!ModelMath::SameValue(a, b))
            return false;
    }
    return true;
}

// The rail routine the configuration's rails ask for: a telescopic end piece when the base rail has
// telescopic rails, else one stock length or several.
void AddRails(const TPlanungsParameterList& Konfiguration, const TKatalogSatz& Kataloge, double Neigung,
              int Language)
{
    const std::int32_t oben = Konfiguration.GetSchienenTyp<TBaseRail>().GetDBID();
    const TBaseRail kreuz = Konfiguration.GetKreuzSchienenTyp<TBaseRail>();
    const TTelescopeRails& teleskope = Kataloge.TelescopeRails.getRailsByBaseRail(oben);
    // With a cross rail there are two layers: the upper rail takes its lengths from RailsOben and
    // the lower one from Rails. Without one, the single layer takes Rails and both lower pointers
    // stay null.
    const TRails& railsOben =
        kreuz ? Kataloge.RailsOben.getRailsByBaseRail(oben) : Kataloge.Rails.getRailsByBaseRail(oben);
    const TRails* railsUnten = kreuz ? &Kataloge.Rails.getRailsByBaseRail(kreuz.GetDBID()) : nullptr;
    const TRailSplices& splicesOben = Kataloge.RailSplices.getRailSplicesByBaseRail(oben);
    const TRailSplices* splicesUnten =
        kreuz ? &Kataloge.RailSplices.getRailSplicesByBaseRail(kreuz.GetDBID()) : nullptr;
    // Telescopic rails take precedence, so the stock lengths are not compared at all in that case.
    if (teleskope.Count() > 0) {
        Materialbestimmung::AddTelescopeRails(Konfiguration, railsOben, railsUnten, splicesOben, teleskope,
                                              Neigung, Language);
        return;
    }
    // With a cross rail the lower list alone decides: lower lengths 6000 and 6000 choose
    // AddRailsOneLength even if the upper list holds 3300 and 4400.
    const bool gleich = EineLaenge(railsUnten ? *railsUnten : railsOben);
    const auto routine =
        gleich ? Materialbestimmung::AddRailsOneLength : Materialbestimmung::AddRailsMixedLengths;
    routine(Konfiguration, railsOben, railsUnten, splicesOben, splicesUnten, *Kataloge.Brackets,
            *Kataloge.Nuts, Neigung, Language);
}
} // namespace

std::unique_ptr<TXStones> XStonesFuer(const TPlanungsParameterList& Konfiguration, const TXStones& XStones)
{
    // The connector the zone proofs proved.
    auto auswahl = std::make_unique<TXStones>();
    // Without a matching connector the list stays empty but is never null, which the caller relies
    // on when it dereferences the result.
    if (const TXStone stein =
            Konfigurationssuche::KreuzverbinderFuer(Konfiguration.GetSchienenTyp<TBaseRail>(), XStones))
        auswahl->CopyItem(stein.Object(), true, true, 0);
    return auswahl;
}

void CompleteKonfiguration(const TPlanungsParameterList& Konfiguration, const TCalcAnfrage& Anfrage,
                           const TKatalogSatz& Kataloge, int Language)
{
    // Rail lengths, fastener and clamp positions lie on the face that carries the modules.
    const double neigung = Anfrage.Haus.GetModulflaechenNeigung();
    // The proofs store the final cross-rail spacing on the configuration, so they must have run
    // before the materials are generated here.
    Konfiguration.CreateAllMaterialsButModule(Anfrage.Haus, true);
    Materialbestimmung::PrepareKonfiguration(Konfiguration);
    // Passing this reduced list instead of the whole catalogue keeps the bill from taking a
    // connector other than the proved one.
    const std::unique_ptr<TXStones> xstones = XStonesFuer(Konfiguration, *Kataloge.XStones);
    Materialbestimmung::AddBefestigerAndKlemmen(
        Konfiguration, *Kataloge.ModuleEndClamps, *Kataloge.ModuleClamps, *Kataloge.ClampScrews, *xstones,
        *Kataloge.Nuts, *Kataloge.Brackets, *Kataloge.WoodScrews, *Kataloge.RoofHooks, *Kataloge.HangerBolts,
        neigung, Language);
    AddRails(Konfiguration, Kataloge, neigung, Language);
    Materialbestimmung::AddSlippingProtections(Konfiguration, *Kataloge.SlippingProtections, *Kataloge.Nuts,
                                               neigung, Language);
    Materialbestimmung::CompleteStueckListe(Konfiguration);
    // Must stay behind the rail step, since rail pieces and overhangs laid there enter the
    // verdict.
    UrteilDesVerlegten::Beurteile(Konfiguration, Anfrage.Haus);
}

} // namespace Vervollstaendigung
