#pragma once

// The roof face that carries the modules, one geometry for every drawing and editor that shows or
// edits what lies on it: its outline with the overhangs, its pitch, the rafters on it and the margins
// of the modules to its edges. On a hipped roof planned on its gable side that face is the hip face,
// a triangle with its own pitch; on a trough the rear half, falling towards -y to the valley; on every
// other form it is the main face falling towards -y.

#include "HausParameterList.h"

#include <vector>

namespace Modulflaeche {

// The face's pitch (degrees): the hip face's own on the gable side of a hipped roof, the roof's on
// every other pitched roof; 0 on a flat roof and without a roof.
double Neigung(const THausParameterList& Haus);

// Cosine and sine of that pitch: a length down the face times Cos is its run in plan, times Sin its
// rise.
struct TGefaelle
{
    double Cos = 1.0;
    double Sin = 0.0;
};
TGefaelle Gefaelle(const THausParameterList& Haus);

// The outline walked round from the eaves (a trough's valley): eaves left, eaves right, then the top
// edge from right to left (a hip face's apex once).
std::vector<TPoint3D> Umriss(const THausParameterList& Haus);

// The face's height at the plan position Y: the face is a plane that rises from its eaves (a trough's
// valley) to its top. 0 on a flat roof and without a roof.
double Hoehe(const THausParameterList& Haus, double Y);

// How far the modules and their rails lie above the face, along its normal (mm).
constexpr double ModulAbstand = 50.0;

// A line on the face.
struct TLinie
{
    TPoint3D A;
    TPoint3D B;
};

// The rafters of the roof where they lie on the face: each from the eaves up to the top line (on a
// hip face, up to the hip). Rafters that miss the face are left out.
std::vector<TLinie> Sparren(const THausParameterList& Haus);

// The box of the laid modules in plan: left and right x, top and bottom y of the rows' upper edges.
struct TModulBox
{
    double Left = 0.0;
    double Right = 0.0;
    double Top = 0.0;
    double Bottom = 0.0;
};

// The margins (mm) of the modules to the face's left and right ends at the eaves and, along the
// slope, to its top and to its eaves (a trough's valley); ModulHoehe is a module's size down the
// slope. Along the slope a margin runs on the face, from the foot of the modules' edge on it, as the
// chains of the rails beside it measure.
struct TRaender
{
    double Links = 0.0;
    double Rechts = 0.0;
    double Oben = 0.0;
    double Unten = 0.0;
};
TRaender Raender(const THausParameterList& Haus, const TModulBox& Box, double ModulHoehe);

} // namespace Modulflaeche
