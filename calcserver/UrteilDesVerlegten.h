#pragma once

// The verdict of a completed configuration, taken from what the completion laid: the proofs run on
// the planning's own rails, but the completion lays the configuration's rails anew (short sheet rail
// pieces under the clamps, extended overhangs) and marks the zones that layout uses. The verdict and
// the stored maxima follow those zones, and a layout with a rail that reaches no fastener is refused.

#include "PlanungsParameter.h"

namespace UrteilDesVerlegten {

void Beurteile(const TPlanungsParameterList& Konfiguration);

} // namespace UrteilDesVerlegten
