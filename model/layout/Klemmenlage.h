#pragma once

// Where the module clamps lie on their rails and at their modules: the clamp step lays them so, and
// the verdict of a laid configuration holds what was laid against it.

namespace Klemmenlage {

// The outer modules of a run start this far inside their rails' ends.
inline constexpr double Modulrand = 25.0;
// An end clamp sits this far inside its rail's end: the rail a clamp needs beyond it.
inline constexpr double Randabstand = 9.0;
// A clamp holds a module's edge from at most this far outside it (an end clamp; a middle clamp sits
// in the middle of the gap between two modules).
inline constexpr double VorDerKante = Modulrand - Randabstand;
// Middle clamps of modules in columns sit this far beside their rail's axis.
inline constexpr double NebenDerAchse = 15.0;

} // namespace Klemmenlage
