#pragma once

// The corners earlier planners stored for a module field laid through the margins, before a field
// lay on the face it is planned on: a gable-side hip face's top an eaves overhang of the verge too
// far down in plan at the apex's height, a trough's at its outer eaves (no top margin in plan) with
// its height taken with the sine of the pitch, a mono-pitch roof's top overhang with the sine too.
// Tests write files of that form to see them read onto the face.

#include "HausParameterList.h"
#include "Modulflaeche.h"

#include <cmath>
#include <numbers>

// Margins in metres, as the layout dialog passes them; 0.5 m to the left and right.
inline void FruehereFeldEcken(const THausParameterList& Haus, double RandFirst, double RandTraufe,
                              TPoint3D& P1, TPoint3D& P2)
{
    constexpr double grad = std::numbers::pi / 180;
    const double L = Haus.GetGebaeudelaenge();
    const double B = Haus.GetGebaeudebreite();
    const double H = Haus.GetGebaeudehoehe();
    const double UO = Haus.GetUeberhangOrt();
    const double UT = Haus.GetUeberhangTraufe();
    const double UF = Haus.GetUeberhangFirst();
    const double alpha = Haus.GetDachneigung() * grad;
    const double phi = Modulflaeche::Neigung(Haus) * grad;
    const double RFc = RandFirst * 1000 * std::cos(phi);
    const double RFs = RandFirst * 1000 * std::sin(phi);
    const double RTc = RandTraufe * 1000 * std::cos(phi);
    const double halb = (L + 2 * UO) / 2;
    switch (Haus.GetDachtyp()) {
    case dtPultdach:
        P1 = {-halb + 500, B / 2 + UF - RFc, H + UF * std::sin(alpha) - RFs};
        P2 = {halb - 500, -B / 2 - UT + RTc, 0};
        break;
    case dtTrogdach:
        P1 = {-halb + 500, B / 2 + UT, H + UT * std::sin(alpha) - RFs};
        P2 = {halb - 500, 0, 0};
        break;
    default: {
        const double d = (B / 2) * std::tan(alpha) / std::tan(Haus.GetGiebelneigung() * grad);
        P1 = {-(B + 2 * UT) / 2 + 500, d - (L / 2 + UO) - RFc, H - RFs};
        P2 = {(B + 2 * UT) / 2 - 500, -(L / 2 + UO) + RTc, 0};
        break;
    }
    }
}
