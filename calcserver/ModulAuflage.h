#pragma once

// Whether every module of a laid configuration lies on its rails: each module clamp lies on the rail
// that holds it, with a clamp's end distance of rail beyond it, and each visible module is held at
// both its clamped edges on both its clamping lines (a quarter and three quarters of the module
// across the rails) by a clamp just outside the edge.

#include "HausParameterList.h"
#include "PlanungsParameter.h"

#include <cstdint>
#include <optional>

namespace ModulAuflage {

enum TMangel : std::uint8_t
{
    // A clamp with less rail beyond it than its end distance, or none (it lies beyond the end).
    mgKlemmeAmSchienenende,
    // A module edge that no clamp holds.
    mgKanteOhneKlemme,
};

struct TBefund
{
    TMangel Mangel = mgKlemmeAmSchienenende;
    TPoint3D Ort;         // the clamp, or the middle of the module edge on its clamping line
    double Verlegt = 0.0; // the rail beyond the clamp (mm, negative beyond the end); 0 for an edge
    double Noetig = 0.0;  // the clamp's end distance; for an edge, the reach of a clamp
};

// The first clamp off its rail's reach, else the first module edge that no clamp holds; none where
// every module lies on its rails.
std::optional<TBefund> ErsterMangel(const TPlanungsParameterList& Konfiguration,
                                    const THausParameterList& Haus);

} // namespace ModulAuflage
