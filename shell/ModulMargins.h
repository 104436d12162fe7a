#pragma once

// The margins between the module fields and the edges of the roof, as the roof view's margin
// chains show them, and their change: the fields and their modules move so that the margin takes
// the entered value, and the layout is generated anew.

#include "CADTypes.h"
#include "MainDimensions.h"
#include "MainPages.h"
#include "Modulflaeche.h"
#include "PlanungsParameter.h"

namespace ModulMargins {
using TModulBox = Modulflaeche::TModulBox;

// The box the margins are measured from: the selected field's, or that of all module strings.
TModulBox Box(const TPlanungsParameterList& Planung, const TModulSelection& Selection);
// The current margin (mm) of one of the four margin dimensions; false for a roof type that has
// none (no roof, trough and flat roofs).
bool Margin(TMainDimension Dimension, const THausParameterList& Haus, const TPlanungsParameterList& Planung,
            const TModulBox& Box, double& M);
// How the fields move for a shift d (mm) of the margin.
TPoint3D MoveVector(TMainDimension Dimension, double D, const THausParameterList& Haus);

enum TResult : std::uint8_t
{
    // The margin already has the value (or the roof type has no margins): nothing moved.
    mrUnchanged,
    mrMoved,
    // Moved; the regenerated layout dropped modules that span no more than one rafter.
    mrModuleEntfernt,
};

// Moves the selected field (every field when none is selected) so that the margin becomes
// ValueM metres, regenerates the layout and drops the shading values.
TResult Commit(TMainDimension Dimension, double ValueM, const THausParameterList& Haus,
               const TPlanungsParameterList& Planung, const TModulSelection& Selection);
} // namespace ModulMargins
