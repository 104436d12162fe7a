#pragma once

// The verdict of a completed configuration, taken from what the completion laid: the proofs run on
// the planning's own rails, but the completion lays the configuration's rails anew (short sheet rail
// pieces under the clamps, extended overhangs) and marks the zones that layout uses. The verdict and
// the stored maxima follow those zones. A layout with a rail that reaches no fastener is refused, and
// so is one with a module clamp off its rail's reach or a module edge no clamp holds, or with a laid
// fastener or cross connector gap or a rail overhang beyond what the proof of its zone admitted: the
// first such member is stored on the configuration with both lengths.

#include "HausParameterList.h"
#include "PlanungsParameter.h"

namespace UrteilDesVerlegten {

void Beurteile(const TPlanungsParameterList& Konfiguration, const THausParameterList& Haus);

} // namespace UrteilDesVerlegten
