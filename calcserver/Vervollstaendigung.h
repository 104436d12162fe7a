#pragma once

// Completing one configuration after the search: its materials are generated, its zones and
// fastener positions prepared, its bill of materials filled and priced, and its verdict taken from
// what was laid.

#include "SolarCalculation.h"

namespace Vervollstaendigung {

// The X-stones that connect to the configuration's rail the way its base rail asks for.
std::unique_ptr<TXStones> XStonesFuer(const TPlanungsParameterList& Konfiguration, const TXStones& XStones);

void CompleteKonfiguration(const TPlanungsParameterList& Konfiguration, const TCalcAnfrage& Anfrage,
                           const TKatalogSatz& Kataloge, int Language);

} // namespace Vervollstaendigung
