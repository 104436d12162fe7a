#pragma once

// The first step of a configuration's bill: which zones its rails use, how long the rail overhangs
// are there and whether the zones allow them, and the thinning of the fastener positions down to
// what the zones' admissible spacings need.

#include "PlanungsParameter.h"

namespace Materialbestimmung {

void PrepareKonfiguration(const TPlanungsParameterList& Konfiguration);
void CheckBereicheAndBefestiger(const TPlanungsParameterList& Konfiguration);

// Thins one list of fastener positions; in rail mode (module rails) a remainder of exactly one step
// is kept whole, in cross-rail mode the thinning stops as soon as the configuration is invalid.
void Ausduennen(const TPlanungsParameterList& Konfiguration, const THakenKoords& Positionen,
                bool SchienenModus);

} // namespace Materialbestimmung
