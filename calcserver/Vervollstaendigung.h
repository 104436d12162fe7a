#pragma once

// Completing one configuration after the search: its materials are generated, its zones and
// fastener positions prepared, its bill of materials filled and priced, and its verdict taken from
// what was laid.

#include "SolarCalculation.h"

namespace Vervollstaendigung {

// The cross connector of the configuration's rail (the one its zone proofs took), as a list for the
// bill; empty when the catalogue has none.
std::unique_ptr<TXStones> XStonesFuer(const TPlanungsParameterList& Konfiguration, const TXStones& XStones);

void CompleteKonfiguration(const TPlanungsParameterList& Konfiguration, const TCalcAnfrage& Anfrage,
                           const TKatalogSatz& Kataloge, int Language);

} // namespace Vervollstaendigung
