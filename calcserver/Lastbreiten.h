#pragma once

// The width of module rail each laid cross rail carries where a module rail crosses it: half the gap
// to the next crossing on either side or, past the outermost crossing, all the module rail runs on
// beyond it. The two-layer portrait members prove their cross rails with the widest of these in each
// zone (their cross rails lie on the rafter lines, whatever the support spacing), the cross-rail
// members with the same rule over the spacing they count; the verdict of every laid configuration
// holds each crossing against the width its zone was proved with.

#include "PlanungsParameter.h"

#include <vector>

namespace Lastbreiten {

// The width (mm) a cross rail carries among cross rails Abstand apart: one spacing, or at an end half
// a spacing and the Rest the module rail runs on beyond it; the wider of the two.
double GetrageneBreite(double Abstand, double Rest);

// A cross connector laid on a module rail and the width of that module rail it hands to its cross rail.
struct TKreuzung
{
    TPoint3D P;
    double Breite = 0.0;
};

// The crossings of the configuration's module rails with its cross rails, as laid.
std::vector<TKreuzung> Verlegt(const TPlanungsParameterList& Konfiguration);

// The widest crossing of each of the configuration's zones (in the order of its Bereiche); a zone no
// crossing lies in takes the widest of all, and 0 stands where nothing is laid at all.
std::vector<double> JeZone(const TPlanungsParameterList& Konfiguration);

} // namespace Lastbreiten
