#pragma once

// The search: the one system family the planning asks for, every admissible combination of rails
// and roof fasteners of the catalogues in catalogue order, and one configuration per combination,
// proved zone by zone. Failing proofs only mark a configuration invalid; nothing is dropped.

#include "ProjectData.h"
#include "SolarCalculation.h"

namespace Konfigurationssuche {

enum TSystemFamilie : std::uint8_t
{
    sfKeine,
    sfEinfach,
    sfZweilagigA,
    sfZweilagigB,
    sfKreuzschieneA,
    sfKreuzschieneB,
    sfEinlagig,
};

TSystemFamilie Familie(const TPlanungsParameterList& Planung);

// The rails the planning chose, by name: the search forms configurations with them alone. An empty
// name chooses nothing, and every rail of that layer is tried. The module rail is the planning's
// SchienenTyp (on two layers the upper rail), the cross rail its KreuzSchienenTyp (the lower one,
// chosen only where the family has two layers).
struct TSchienenWahl
{
    QString Modulschiene;
    QString Kreuzschiene;
};
TSchienenWahl GewaehlteSchienen(const TPlanungsParameterList& Planung);

// Why the chosen rails formed no configuration, and which of them is refused.
struct TAblehnung
{
    TSchienenAblehnung Grund = saKeine;
    QString Schiene;
};
TAblehnung WarumKeineKonfiguration(const TCalcAnfrage& Anfrage, const TKatalogSatz& Kataloge);

// When no catalogue base rail fits either layer, the planning's own rail types take their place
// (the module rail with DBID 0, the cross rail with DBID 1, both of mounting system msOmnu). The
// single-layer family reads the lower-layer list, so there the module rail goes into that list.
void EigeneSchienenAlsKandidaten(const TPlanungsParameterList& Planung, TBaseRails& Unten, TBaseRails& Oben);

// The wood screw the hook names (first of the catalogue with that ItemNo), or none.
TWoodScrew SchraubeFuerHaken(const TRoofHook& Haken, const TWoodScrews& Schrauben);

// The cross connector the bill enters for the module rail: the last of the catalogue with the rail's
// mounting system and connection, or none.
TXStone KreuzverbinderFuer(const TBaseRail& Schiene, const TXStones& XStones);
// Whether the connector has the three resistances its proof needs: parallel and pressure above 0,
// suction below 0 (kN).
bool HatTragfaehigkeiten(const TXStone& Stein);

// A two-layer or cross-rail configuration is proved against its module rail's cross connector; a
// rail without a connector that can be proved fails the call with a message in the language. When
// the rails the planning chose form no configuration, the list holds one configuration without a
// fastener that names the refused rail and why; it is not completed and not offered.
void SucheKonfigurationen(const TCalcAnfrage& Anfrage, const TKatalogSatz& Kataloge,
                          const TKonfigurationen& Konfigurationen, int Language);

} // namespace Konfigurationssuche
