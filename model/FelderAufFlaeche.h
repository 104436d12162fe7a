#pragma once

// Module fields whose upper corner does not lie on the face they are planned on: earlier planners
// stored the fields of hip faces and troughs (and of mono-pitch roofs with a ridge overhang) at a
// height that is not the face's, and every module, rail and fastener laid from them floats above or
// sinks below it. Such a field is put on its face: its corners keep their plan position, so the
// layout and the margins in plan stay as they were, and take the face's height; what was laid from
// the field moves with it.

#include "HausParameterList.h"
#include "PlanungsParameter.h"

#include <vector>

namespace FelderAufFlaeche {

// A field's corner counts as on the face within this height (mm).
constexpr double Toleranz = 1.0;

// Puts every field of the planning (a project's planning or a configuration) that does not lie on
// the face onto it, with the modules, rails, cross rails, fasteners, clamps, slip protections,
// adapters, connectors and labels nearest to it in plan. Returns the indices of the fields moved,
// ascending.
std::vector<int> AufsetzenAufFlaeche(const THausParameterList& Haus, const TPlanungsParameterList& Planung);

// What the planner is told on opening a file whose fields (indices) were put on their face; empty
// when none was.
QString Hinweis(const std::vector<int>& Felder);

} // namespace FelderAufFlaeche
