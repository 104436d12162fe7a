// The roof structure of the two hip roofs: ridge along the length (hip faces at both ends) and
// ridge along y (the front face is the hip face at the -y end).

#include "GebaeudeAnsicht.h"

#include "DachWerte.h"

#include "CADUtilities.h"

#include <cmath>

using namespace CADUtilities;

namespace {

const TPoint3D XAchse{1.0, 0.0, 0.0};

} // namespace

void TGebaeudeAnsicht::AddBalkenVonBis(const TPoint3D& A, const TPoint3D& E)
{
    AddBalken(A, Normalize(E - A), Distance(E, A), 0);
}

void TGebaeudeAnsicht::BuildWalmdachLaengsseite(const TDachWerte& v, bool Vorn)
{
    if (Vorn) {
        AddModulflaeche();
    } else {
        AddDachflaeche({3, 2, 5, 4});
        AddDachflaeche({0, 3, 4});
        AddDachflaeche({1, 5, 2});
    }
    if (!FGlieder)
        return;
    // Both groups carry the ridge purlin, so hiding one keeps it.
    NewConstruction(QStringLiteral("FirstPfette"), 6);
    AddBalken({D[3].x, D[3].y, v.H - v.h / 2}, XAchse, Distance(D[3], D[2]), 0);
    // The front group gets all four faces of a concrete roof; the rear call goes on to the rafter
    // check below and ends there.
    if (Vorn && v.Art == baBeton) {
        AddFilledFace({0, 1, 2, 3}, ColBeton, false);
        AddFilledFace({2, 3, 4, 5}, ColBeton, false);
        AddFilledFace({0, 3, 4}, ColBeton, false);
        AddFilledFace({1, 2, 5}, ColBeton, false);
        return;
    }
    if (v.Art != baSparren)
        return;

    NewConstruction(QStringLiteral("Gratsparren"), 6);
    const TPoint3D down{0, 0, v.h / 2};
    // Eave corners of this group's long face, joined to the ridge ends: a to D[3], b to D[2]. Both
    // ends of a hip rafter are lowered by h / 2 because AddBalken centres the beam on its line.
    const int a = Vorn ? 0 : 4, b = Vorn ? 1 : 5;
    AddBalkenVonBis(D[a] - down, D[a] - down + (D[3] - D[a]));
    AddBalkenVonBis(D[b] - down, D[b] - down + (D[2] - D[b]));

    // Jack rafters, hip-face rafters and batten set-backs divide by tan p and tan g: on a flat face
    // or hip they are left out.
    const bool geneigt = v.tanp != 0.0 && v.tang != 0.0;
    const double richtung = Vorn ? 1.0 : -1.0;
    const double y0 = D[a].y;
    NewConstruction(QStringLiteral("Sparren"), 7);
    if (geneigt) {
        const double rise = D[3].z - D[0].z;
        for (std::int32_t i = 0; i <= v.nS; ++i) {
            const double x = D[0].x + v.sS + i * v.aS;
            // r is the height the hip plane has reached at x, counted from the nearer end with x =
            // 0 as the middle, then capped at the ridge. With D[0].x = -5000, x = -4000, g = 45, p
            // = 30 and a higher ridge, r is 1000 and the rafter runs 1732 inwards.
            double r = x > 0 ? v.tang * (D[1].x - x) : v.tang * (x - D[0].x);
            r = std::min(r, rise);
            AddBalkenVonBis({x, y0, D[0].z - v.h / 2}, {x, y0 + richtung * r / v.tanp, D[0].z + r - v.h / 2});
        }
    }
    if (!Vorn && geneigt && v.aS > 0) {
        // q is how many spacings fit into B - w; its fraction f sets the first rafter in, and m
        // whole steps follow. With B = 8000, w = 100 and aS = 1000 the rafters stand 900 to 7900
        // away from D[4].y.
        const float q = float((v.B - v.w) / v.aS);
        const std::int32_t m = std::int32_t(std::trunc(q));
        const double f = q - std::trunc(q);
        for (const bool links : {true, false}) {
            NewConstruction(QStringLiteral("Sparren"), 23);
            const double x0 = links ? D[4].x : D[5].x;
            const double seite = links ? 1.0 : -1.0;
            for (std::int32_t i = 0; i <= m; ++i) {
                const double y = D[4].y - f * v.aS - i * v.aS;
                // On the hip faces the pitches swap roles: p gives the height reached at y, and g
                // the run inwards from the end of the house.
                const double r = y > 0 ? v.tanp * (D[4].y - y) : v.tanp * (y - D[0].y);
                AddBalkenVonBis({x0, y, D[4].z - v.h / 2},
                                {x0 + seite * r / v.tang, y, D[4].z + r - v.h / 2});
            }
        }
    }
    if (!geneigt || !LattenSichtbar(v))
        return;
    for (std::int32_t i = 0; i < v.nL / 2; ++i) {
        NewConstruction(QStringLiteral("Dachlatte"), 13);
        const double d1 = (v.sL + i * v.aL - v.bL / 2) * v.cosp;
        const double d2 = (v.sL + i * v.aL + v.bL / 2) * v.cosp;
        const double y1 = y0 + richtung * d1, y2 = y0 + richtung * d2;
        const double z1 = D[0].z + d1 * v.tanp, z2 = D[0].z + d2 * v.tanp;
        // Set-back of the batten ends: at height d * tanp the hip line has moved in by that height
        // divided by tan g. With d = 1000, p = 30 and g = 45 that is 577.
        const double e1 = d1 * v.tanp / v.tang, e2 = d2 * v.tanp / v.tang;
        const TPoint3D A1{D[0].x + e1, y1, z1}, B1{D[1].x - e2, y1, z1};
        const TPoint3D A2{D[0].x + e1, y2, z2}, B2{D[1].x - e2, y2, z2};
        AddQuader({A1, A1, B1, B1, A2, A2, B2, B2});
    }
}

void TGebaeudeAnsicht::BuildWalmdachGiebelseite(const TDachWerte& v, bool Vorn)
{
    if (Vorn) {
        // The rafters of this face are built with the rear group.
        AddModulflaeche();
        return;
    }
    AddDachflaeche({0, 1, 2, 3});
    AddDachflaeche({5, 4, 3, 2});
    AddDachflaeche({1, 5, 2});
    if (!FGlieder)
        return;
    // Drop of the roof over half the ridge purlin's width, so that its two top edges meet the
    // slopes instead of standing above them: w = 100 and p = 45 give 50.
    const double e = (v.w / 2) / std::tan((90.0 - v.p) * DegToRad);
    NewConstruction(QStringLiteral("FirstPfette"), 6);
    const auto ende = [&](const TPoint3D& P, double dx) { return TPoint3D{P.x + dx, P.y, 0.0}; };
    const TPoint3D o1 = ende(D[3], -v.w / 2), o2 = ende(D[3], v.w / 2);
    const TPoint3D p1 = ende(D[2], -v.w / 2), p2 = ende(D[2], v.w / 2);
    const TPoint3D z0{0, 0, v.H - e}, z1{0, 0, v.H - e - v.w};
    AddQuader({o1 + z0, o1 + z1, o2 + z1, o2 + z0, p1 + z0, p1 + z1, p2 + z1, p2 + z0});
    // Testing tan g is enough because the rafters divide by it alone; at p = 0 r is simply 0.
    if (v.Art != baSparren || v.tang == 0.0)
        return;
    const double hc = v.h * v.cosp;
    for (const bool minusY : {true, false}) {
        const TPoint3D& F = minusY ? D[4] : D[5];
        const double richtung = minusY ? -1.0 : 1.0;
        for (std::int32_t i = 0; i <= v.nS; ++i) {
            const double xl = D[4].x + v.sS + i * v.aS - v.w / 2;
            const double xr = xl + v.w;
            // r is the rise with its sign turned, zero or less between the two eaves: subtracting
            // it lifts the upper end, and richtung * r leads inwards from F. With D[4].x = -4000,
            // xl = -3000 and p = 45, r is -1000 and the end lies 1000 above F.
            const double r = xl > 0 ? v.tanp * (xl - D[0].x) : v.tanp * (D[4].x - xl);
            const double yr = F.y + richtung * r / v.tang;
            NewConstruction(QStringLiteral("Sparren"), minusY ? 23 : 24);
            AddQuader({TPoint3D{xl, yr, F.z - r}, TPoint3D{xl, yr, F.z - r - hc}, TPoint3D{xl, F.y, F.z - hc},
                       TPoint3D{xl, F.y, F.z}, TPoint3D{xr, yr, F.z - r}, TPoint3D{xr, yr, F.z - r - hc},
                       TPoint3D{xr, F.y, F.z - hc}, TPoint3D{xr, F.y, F.z}});
        }
    }
}
