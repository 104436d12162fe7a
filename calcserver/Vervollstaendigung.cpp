#include "Vervollstaendigung.h"

#include "BefestigerUndKlemmen.h"
#include "BereicheUndBefestiger.h"
#include "StuecklistenZeilen.h"

namespace Vervollstaendigung {

std::unique_ptr<TXStones> XStonesFuer(const TPlanungsParameterList& Konfiguration, const TXStones& XStones)
{
    auto auswahl = std::make_unique<TXStones>();
    const TAnbindungObereSchiene anbindung =
        Konfiguration.GetSchienenTyp<TBaseRail>().GetAnbindungObereSchiene();
    for (const TUniversalObject* stein : XStones)
        if (TXStone(const_cast<TUniversalObject*>(stein)).GetAnbindungObereSchiene() == anbindung)
            auswahl->CopyItem(stein, true, true, 0);
    return auswahl;
}

void CompleteKonfiguration(const TPlanungsParameterList& Konfiguration, const TCalcAnfrage& Anfrage,
                           const TKatalogSatz& Kataloge, int Language)
{
    const double neigung = Anfrage.Haus.GetDachneigung();
    Konfiguration.CreateAllMaterialsButModule(Anfrage.Haus, true);
    Materialbestimmung::PrepareKonfiguration(Konfiguration);
    const std::unique_ptr<TXStones> xstones = XStonesFuer(Konfiguration, *Kataloge.XStones);
    Materialbestimmung::AddBefestigerAndKlemmen(
        Konfiguration, *Kataloge.ModuleEndClamps, *Kataloge.ModuleClamps, *Kataloge.ClampScrews, *xstones,
        *Kataloge.Nuts, *Kataloge.Brackets, *Kataloge.WoodScrews, *Kataloge.RoofHooks, *Kataloge.HangerBolts,
        neigung, Language);
    // Rails and splices; the rail rows end with the merge of the rows of one article.
    Materialbestimmung::MergeStueckListe(Konfiguration);
    Materialbestimmung::AddSlippingProtections(Konfiguration, *Kataloge.SlippingProtections, *Kataloge.Nuts,
                                               neigung, Language);
    Materialbestimmung::CompleteStueckListe(Konfiguration);
}

} // namespace Vervollstaendigung
