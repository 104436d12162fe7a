#pragma once

// The zone proofs of a configuration: for every roof zone how many support spacings a fastener and
// a rail may bridge, how far the rail may overhang, and how much of each limit the chosen spacing
// uses; the largest utilisations go onto the configuration.

#include "DBFastening.h"
#include "DBRails.h"
#include "ExponierteLage.h"
#include "HausParameterList.h"
#include "NachweisDEU.h"
#include "PlanungsParameter.h"

namespace ZonenNachweise {

using NachweisDEU::Durchbiegungsgrenze;
using NachweisDEU::Grenzspannung;
// The longest overhang a zone is given (m).
inline constexpr double MaxKragarm = 0.4;

// The quantities of one configuration (lengths in mm).
struct TGroessen
{
    // Support spacing: rafters, sheet ribs or purlins.
    double u = 0.0;
    // Field width and field length along the slope.
    double w = 0.0;
    double B = 0.0;
    // Module length.
    double Lm = 0.0;
    // The rails run vertically: their proofs look at the perpendicular loads only.
    bool v = false;
    // Overhangs up to this length are not proved.
    double Mmin = 0.0;
};
TGroessen Groessen(const THausParameterList& Haus, const TPlanungsParameterList& Konfiguration);

// The configuration's maxima taken again from its zones' utilisations, as they stand now (the cross
// rail's and connectors' as well: a layer without them has zeros there).
void SpeichereMaximaDerZonen(const TPlanungsParameterList& Konfiguration);

// The utilisation of the rail's overhang of Laenge (m) next to a span of s (mm), as the zone proofs
// take it: an overhang up to Mmin (mm) is not proved and uses nothing.
double KragarmAuslastung(const TBaseRail& R, const TKonfBereich& Zone, double s, double Laenge, double Mmin);

// Load factor 2 / Lm · E / k; an extent shorter than one spacing counts as one span (k ≥ 1).
double Phi(double E, double k, double Lm);

// The fastener of a configuration: a roof hook or a hanger bolt (with its parameters).
struct TBefestiger
{
    TRoofHook Haken;
    THangerBolt Bolt;
    const TStockSchraubenList* Parameter = nullptr;
};

// Proves every zone of a single-layer configuration (its rail SchienenTyp and its fastener) and
// stores the maxima on it. The wood screw may be empty.
void BeweiseEinlagig(const TPlanungsParameterList& Konfiguration, const THausParameterList& Haus,
                     const TBefestiger& Befestiger, const TWoodScrew& Schraube);

// The members of the two-layer (T) and cross-rail (K) families, by fastener.
enum TZweiLagenGlied : std::uint8_t
{
    zgT1Haken,
    zgT1Bolt,
    zgT2Haken,
    zgT2Bolt,
    zgK1Haken,
    zgK1Bolt,
    zgK2Haken,
    zgK2Bolt,
};

// Proves every zone of a two-layer or cross-rail configuration (SchienenTyp above,
// KreuzSchienenTyp below): the rail count of the counted layer, the cross-rail spacing
// AbstandKreuzSchienen, the second-layer design values and the maxima of both layers. The cross
// connectors are proved against the resistances of the article Kreuzverbinder. Every counted loop
// ends at its bound with the results of the bound.
void BeweiseZweilagig(TZweiLagenGlied Glied, const TPlanungsParameterList& Konfiguration,
                      const THausParameterList& Haus, const TBefestiger& Befestiger,
                      const TWoodScrew& Schraube, const TXStone& Kreuzverbinder);

} // namespace ZonenNachweise
