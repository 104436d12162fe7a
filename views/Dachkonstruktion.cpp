// The load-bearing structure of the roof: face outlines, rafters, purlins, battens, sheet ribs and
// the filled faces of concrete and ballast roofs, in the groups "DachkonstruktionVorn" (front face)
// and "DachkonstruktionHinten" (the other faces).

#include "GebaeudeAnsicht.h"

#include "DachWerte.h"
#include "Modulflaeche.h"

#include "CADDocument.h"
#include "CADUtilities.h"
#include "UniCADObject.h"

#include <cmath>

using namespace CADUtilities;

namespace {

const TPoint3D X{1.0, 0.0, 0.0};

// Tangent of an angle in degrees. The callers divide by TanGrad(90 - p), which multiplies by tan
// p; at p = 0 the divisor is huge but finite, so the term shrinks to about zero.
double TanGrad(double a)
{
    return std::tan(a * DegToRad);
}

// The point with P's y and z at x.
TPoint3D At(double x, const TPoint3D& P)
{
    return {x, P.y, P.z};
}

} // namespace

// Rebuilds both groups from the current parameters. D, v and FGlieder are set first because the
// builders read them; the loop then empties a group and lets the builder of the roof type fill it.
void TGebaeudeAnsicht::BuildDachkonstruktion()
{
    D = FParams.DachPunkte();
    const TDachWerte v(FParams);
    const TDachtyp typ = FParams.GetDachtyp();
    // Members are laid only on a pitch they can rest on; otherwise the faces show their outlines.
    const auto tragbar = [](double a) { return a >= 0.0 && a < 90.0; };
    // This depends on the order of TDachtyp: types before dtWalmdach_Laengsseite are judged by p
    // alone, the others by g too. So p = 30 with g = 95 passes for the former and fails for the
    // latter.
    FGlieder = tragbar(v.p) && (typ < dtWalmdach_Laengsseite || tragbar(v.g));

    // Both groups are prepared whatever the roof type, even where the rear one stays empty as with
    // dtPultdach: clearing it removes members left from an earlier build.
    for (const bool vorn : {true, false}) {
        TUniversalCADObject* group = PrepareGroup(
            vorn ? QStringLiteral("DachkonstruktionVorn") : QStringLiteral("DachkonstruktionHinten"), true);
        if (!group)
            return;
        group->ShellFang = false;
        switch (typ) {
        case dtPultdach:
            if (vorn)
                BuildPultdach(v);
            break;
        case dtTrogdach: vorn ? BuildTrogdachVorn(v) : BuildTrogdachHinten(v); break;
        case dtSatteldach: vorn ? BuildSatteldachVorn(v) : BuildSatteldachHinten(v); break;
        case dtWalmdach_Laengsseite: BuildWalmdachLaengsseite(v, vorn); break;
        case dtWalmdach_Giebelseite: BuildWalmdachGiebelseite(v, vorn); break;
        default: break;
        }
    }
}

// Corners are indices into D in order round the face, at least one of them, as front() is read.
// Repeating the first point closes the ring, which AddPolyline detects by comparing the two ends.
void TGebaeudeAnsicht::AddDachflaeche(std::initializer_list<int> Corners)
{
    NewConstruction(QStringLiteral("Dachflaeche"), 2);
    TPointList points;
    for (int index : Corners)
        points.push_back(D[std::size_t(index)]);
    points.push_back(points.front());
    AddFlaechenUmriss(points);
}

void TGebaeudeAnsicht::AddModulflaeche()
{
    NewConstruction(QStringLiteral("Dachflaeche"), 2);
    TPointList points;
    for (const TPoint3D& p : Modulflaeche::Umriss(FParams))
        points.push_back(p);
    points.push_back(points.front());
    AddFlaechenUmriss(points);
}

// Fills the face inside the current construction without starting one of its own. The corners are
// copied because AddFace changes its points, and none is repeated since AddFace closes the ring
// itself.
void TGebaeudeAnsicht::AddFilledFace(std::initializer_list<int> Corners, std::int16_t Colour,
                                     bool WithOutline)
{
    TPointList points;
    for (int index : Corners)
        points.push_back(D[std::size_t(index)]);
    AddFace(points, Colour, WithOutline, ColUmriss, QString(), 0.0, 0.0);
}

bool TGebaeudeAnsicht::LattenSichtbar(const TDachWerte& v) const
{
    return FShowDachlatten && v.bL != 0.0;
}

// Hands the x of one rafter after another to the callback, index nS included: BaseX = -5000, sS =
// 100, aS = 800 and nS = 2 give -4900, -4100 and -3300, while nS = -1 gives no call.
void TGebaeudeAnsicht::AddSparrenReihe(const TDachWerte& v, double BaseX,
                                       const std::function<void(double Linie)>& Sparren)
{
    for (std::int32_t i = 0; i <= v.nS; ++i)
        Sparren(BaseX + v.sS + i * v.aS);
}

// U and E are the two ends of a rib's crest, of which y and z are used; d is the offset from the
// crest down to the foot of the sheet.
void TGebaeudeAnsicht::AddSickenReihe(const TDachWerte& v, double BaseX, const TPoint3D& U, const TPoint3D& E,
                                      const TPoint3D& d)
{
    // An eighth of the gap between neighbouring crests: the web slants out by t and the foot strip
    // adds 3t, so a rib meets the next one midway. With aK = 200 and w = 40, t is 20 and the left
    // foot ends at c - 20 - 80 = c - 100, half the spacing.
    const double t = (v.aK - v.w) / 8.0;
    for (std::int32_t i = 0; i <= v.nK; ++i) {
        const double c = BaseX + v.sK + i * v.aK;
        const double xl = c - v.w / 2;
        const double xr = c + v.w / 2;
        std::array<TPoint3D, 12> Q{At(xl, U), At(xl - t, U + d), At(xl - t, E + d), At(xl, E),
                                   At(xr, U), At(xr + t, U + d), At(xr + t, E + d), At(xr, E)};
        Q[8] = Q[2] - X * (3 * t);
        Q[9] = Q[1] - X * (3 * t);
        Q[10] = Q[6] + X * (3 * t);
        Q[11] = Q[5] + X * (3 * t);
        AddTrapezSicke(Q);
    }
}

void TGebaeudeAnsicht::BuildPultdach(const TDachWerte& v)
{
    if (FParams.GetDachdeckung() == ddBallast) {
        NewConstruction(QStringLiteral("Dachflaeche"), 2);
        TPointList points{D[0], D[1], D[2], D[3], D[0]};
        AddFace(points, ColWand, true, ColUmriss, QString(), 0.0, 0.0);
    } else {
        AddModulflaeche();
    }
    if (!FGlieder)
        return;
    const double rise = v.tanp * v.B;
    // Shared by the rafter and the purlin case. AddBalken centres the section on its position, so
    // h / 2 below H puts the purlin's top at H.
    const auto firstPfette = [&] {
        NewConstruction(QStringLiteral("FirstPfette"), 6);
        AddBalken({D[0].x, D[9].y, v.H - v.h / 2}, X, D[1].x - D[0].x, 0);
    };
    switch (v.Art) {
    case baSparren:
        firstPfette();
        NewConstruction(QStringLiteral("TraufPfette"), 6);
        AddBalken({D[0].x, D[6].y, v.H - rise - v.h / 2}, X, D[1].x - D[0].x, 0);
        NewConstruction(QStringLiteral("Sparren"), 7);
        AddSparrenReihe(v, D[3].x, [&](double x) {
            AddBalken({x, D[0].y, D[0].z - v.h / 2}, Normalize(D[3] - D[0]), Distance(D[3], D[0]), 0);
        });
        if (LattenSichtbar(v)) {
            NewConstruction(QStringLiteral("Dachlatte"), 13);
            for (std::int32_t i = 0; i < v.nL; ++i) {
                // sL and aL are measured along the slope; cosp turns them into a run in y, and
                // tanp that run into a height. With sL = 300, aL = 400 and p = 30 the second
                // batten lies 606 in from D[0] and 350 above it.
                const double d = (v.sL + i * v.aL) * v.cosp;
                AddLatte({D[0].x, D[0].y + d, D[0].z + d * v.tanp}, Normalize(D[1] - D[0]),
                         Distance(D[1], D[0]), v.p);
            }
        }
        break;
    case baPfetten:
        firstPfette();
        NewConstruction(QStringLiteral("Pfette"), 21);
        // Counting starts at 1 because place 0 is the ridge purlin just added. aP is a step down
        // the slope, hence cosp for y and sinp for z.
        for (std::int32_t i = 1; i <= v.nP; ++i) {
            double y = D[9].y - i * v.aP * v.cosp;
            const double z = v.H - i * v.aP * v.sinp;
            if (FParams.DistPointToFusspfette({D[3].x, y, z}, v.cosp, 0) < 0)
                y = -v.B / 2;
            AddBalken({D[3].x, y, z - v.h / 2}, X, D[1].x - D[3].x, 0);
        }
        break;
    case baSicken:
        NewConstruction(QStringLiteral("Sparren"), 7);
        AddSickenReihe(v, D[0].x, D[3], D[0], {0, v.h * v.sinp, -v.h * v.cosp});
        break;
    case baBeton: AddFilledFace({0, 1, 2, 3}, ColBeton, false); break;
    default: break;
    }
}

namespace {
// A cuboid from the four corners of one end face, repeated at another x.
std::array<TPoint3D, 8> Prisma(const std::array<TPoint3D, 4>& Ende, double x0, double x1)
{
    // The points at x0 fill corners 0 to 3 and those at x1 corners 4 to 7, as AddQuader numbers
    // them. The x of the points in Ende is dropped, so callers leave it 0.
    return {At(x0, Ende[0]), At(x0, Ende[1]), At(x0, Ende[2]), At(x0, Ende[3]),
            At(x1, Ende[0]), At(x1, Ende[1]), At(x1, Ende[2]), At(x1, Ende[3])};
}

// A flat strip in the roof plane: its corners coincide in pairs.
std::array<TPoint3D, 8> Streifen(const TPoint3D& A1, const TPoint3D& B1, const TPoint3D& A2,
                                 const TPoint3D& B2)
{
    // With the corners paired this way four of AddQuader's six faces have no area and are skipped
    // by AddFace; the two that remain both cover A1, B1, B2, A2.
    return {A1, A1, B1, B1, A2, A2, B2, B2};
}
} // namespace

// Lays battens from the outer edge y0 towards the middle, with Richtung 1 for the front face and
// -1 for the rear. Heights fall from D[0].z because this roof drops inwards.
void TGebaeudeAnsicht::AddTrogLatten(const TDachWerte& v, double y0, double Richtung)
{
    if (!LattenSichtbar(v))
        return;
    NewConstruction(QStringLiteral("Dachlatte"), 13);
    // The front and the rear face take half of nL each; integer division drops an odd one, so nL =
    // 9 gives four battens per face.
    for (std::int32_t i = 0; i < v.nL / 2; ++i) {
        const double d1 = (v.sL + i * v.aL - v.bL / 2) * v.cosp;
        const double d2 = (v.sL + i * v.aL + v.bL / 2) * v.cosp;
        const double y1 = y0 + Richtung * d1, y2 = y0 + Richtung * d2;
        const double z1 = D[0].z - d1 * v.tanp, z2 = D[0].z - d2 * v.tanp;
        AddQuader(Streifen({D[0].x, y1, z1}, {D[1].x, y1, z1}, {D[0].x, y2, z2}, {D[1].x, y2, z2}));
    }
}

void TGebaeudeAnsicht::BuildTrogdachVorn(const TDachWerte& v)
{
    AddDachflaeche({0, 1, 2, 3});
    if (!FGlieder)
        return;
    const double e = v.w * v.tanp;
    NewConstruction(QStringLiteral("FirstPfette"), 6);
    AddQuader(Prisma({TPoint3D{0, D[9].y, v.H - e}, TPoint3D{0, D[9].y, v.H - e - v.w},
                      TPoint3D{0, D[9].y - v.w, v.H - e - v.w}, TPoint3D{0, D[9].y - v.w, v.H - e}},
                     D[0].x, D[1].x));
    if (v.Art == baSparren) {
        NewConstruction(QStringLiteral("Sparren"), 7);
        const TPoint3D d{0, v.h * v.sinp, -v.h * v.cosp};
        AddSparrenReihe(v, D[4].x, [&](double x) {
            const double xl = x - v.w / 2, xr = x + v.w / 2;
            AddQuader({At(xl, D[3]), At(xl, D[3] + d), At(xl, D[0] + d), At(xl, D[0]), At(xr, D[3]),
                       At(xr, D[3] + d), At(xr, D[0] + d), At(xr, D[0])});
        });
        AddTrogLatten(v, D[0].y, 1.0);
    } else if (v.Art == baPfetten) {
        NewConstruction(QStringLiteral("Pfette"), 22);
        for (std::int32_t i = 1; i <= v.nP; ++i) {
            const double yc = D[6].y + i * v.aP * v.cosp;
            const double yl = yc - v.w / 2, yr = yc + v.w / 2;
            const double top = v.H + (v.w / 2 + D[6].y - yl) / TanGrad(90.0 - v.p);
            AddQuader(Prisma({TPoint3D{0, yl, top}, TPoint3D{0, yl, top - v.w}, TPoint3D{0, yr, top - v.w},
                              TPoint3D{0, yr, top}},
                             D[3].x, D[2].x));
        }
    }
}

void TGebaeudeAnsicht::BuildTrogdachHinten(const TDachWerte& v)
{
    // The modules lie on the rear half.
    AddModulflaeche();
    if (!FGlieder)
        return;
    const double e = v.w * v.tanp;
    NewConstruction(QStringLiteral("FirstPfette"), 6);
    AddQuader(Prisma({TPoint3D{0, D[6].y, v.H - e}, TPoint3D{0, D[6].y, v.H - e - v.w},
                      TPoint3D{0, D[6].y + v.w, v.H - e - v.w}, TPoint3D{0, D[6].y + v.w, v.H - e}},
                     D[0].x, D[1].x));
    if (v.Art == baSparren) {
        NewConstruction(QStringLiteral("Sparren"), 8);
        const TPoint3D d{0, -v.h * v.sinp, -v.h * v.cosp};
        AddSparrenReihe(v, D[4].x, [&](double x) {
            const double xl = x - v.w / 2, xr = x + v.w / 2;
            AddQuader({At(xl, D[4]), At(xl, D[4] + d), At(xl, D[3] + d), At(xl, D[3]), At(xr, D[4]),
                       At(xr, D[4] + d), At(xr, D[3] + d), At(xr, D[3])});
        });
        AddTrogLatten(v, D[4].y, -1.0);
    } else if (v.Art == baPfetten) {
        NewConstruction(QStringLiteral("Pfette"), 21);
        for (std::int32_t i = 1; i <= v.nP; ++i) {
            const double yc = D[9].y - i * v.aP * v.cosp;
            const double yl = yc - v.w / 2, yr = yc + v.w / 2;
            // w / 2 + D[9].y - yl equals i * aP * cosp + w, so the top lies w * tan p lower than
            // the step down the slope alone gives. With aP = 1000, w = 100 and p = 30 the first
            // purlin's top is at H - 558.
            const double top = v.H - (v.w / 2 + D[9].y - yl) / TanGrad(90.0 - v.p);
            AddQuader(Prisma({TPoint3D{0, yl, top}, TPoint3D{0, yl, top - v.w}, TPoint3D{0, yr, top - v.w},
                              TPoint3D{0, yr, top}},
                             D[3].x, D[2].x));
        }
    }
}

void TGebaeudeAnsicht::AddSattelLatten(const TDachWerte& v, double y0, double Richtung)
{
    if (!LattenSichtbar(v))
        return;
    NewConstruction(QStringLiteral("Dachlatte"), 13);
    for (std::int32_t i = 0; i < v.nL / 2; ++i) {
        const double d = (v.sL + i * v.aL) * v.cosp;
        AddLatte({D[0].x, y0 + Richtung * d, D[0].z + d * v.tanp}, Normalize(D[1] - D[0]),
                 Distance(D[1], D[0]), v.p);
    }
}

void TGebaeudeAnsicht::BuildSatteldachVorn(const TDachWerte& v)
{
    AddModulflaeche();
    if (!FGlieder)
        return;
    switch (v.Art) {
    case baSparren:
        NewConstruction(QStringLiteral("FirstPfette"), 6);
        AddBalken({D[3].x, 0, v.H - v.h}, X, D[2].x - D[3].x, 0);
        NewConstruction(QStringLiteral("Sparren"), 7);
        AddSparrenReihe(v, D[4].x, [&](double x) {
            AddBalken({x, D[0].y, D[0].z - v.h / 2}, Normalize(D[3] - D[0]), Distance(D[3], D[0]), 0);
        });
        AddSattelLatten(v, D[0].y, 1.0);
        break;
    case baPfetten:
        NewConstruction(QStringLiteral("FirstPfette"), 6);
        AddBalken({D[3].x, 0, v.H - v.h / 2}, Normalize(D[2] - D[3]), Distance(D[2], D[3]), 0);
        for (std::int32_t i = 1; i <= v.nP; ++i) {
            NewConstruction(QStringLiteral("Pfette"), 21);
            double y = D[3].y - i * v.aP * v.cosp;
            const double z = v.H - i * v.aP * v.sinp;
            // A negative result moves the purlin to the edge of the house, w / 2 inwards so that
            // its outer side is flush with -B / 2.
            if (FParams.DistPointToFusspfette({D[3].x, y, z}, v.cosp, 0) < 0)
                y = -v.B / 2 + v.w / 2;
            // Taken from the y that remains after the test, at the purlin's outer side, so that
            // its top edge there keeps to the slope. With y = -2000, w = 100 and p = 45 the centre
            // lies 2050 + h / 2 below H.
            const double z2 = v.H - v.h / 2 - (v.w / 2 + std::abs(y)) / TanGrad(90.0 - v.p);
            AddBalken({D[3].x, y, z2}, Normalize(D[2] - D[3]), Distance(D[2], D[3]), 0);
        }
        break;
    case baSicken:
        NewConstruction(QStringLiteral("Sparren"), 7);
        AddSickenReihe(v, D[4].x, D[3], D[0], {0, v.h * v.sinp, -v.h * v.cosp});
        break;
    // The front group carries both concrete faces; the rear builder has no case for concrete and
    // adds just the outline.
    case baBeton:
        AddFilledFace({0, 1, 2, 3}, ColBeton, false);
        AddFilledFace({2, 3, 4, 5}, ColBeton, false);
        break;
    default: break;
    }
}

void TGebaeudeAnsicht::BuildSatteldachHinten(const TDachWerte& v)
{
    AddDachflaeche({3, 2, 5, 4});
    if (!FGlieder)
        return;
    switch (v.Art) {
    case baSparren:
        NewConstruction(QStringLiteral("Sparren"), 8);
        AddSparrenReihe(v, D[4].x, [&](double x) {
            AddBalken({x, D[4].y, D[4].z - v.h / 2}, Normalize(D[3] - D[4]), Distance(D[3], D[4]), 0);
        });
        AddSattelLatten(v, D[4].y, -1.0);
        break;
    case baPfetten:
        NewConstruction(QStringLiteral("Pfette"), 22);
        for (std::int32_t i = 1; i <= v.nP; ++i) {
            double y = D[3].y + i * v.aP * v.cosp;
            // This is the slope length left below the purlin; less than zero means it has passed
            // the eave. With B = 8000, aP = 1500, p = 30 and the ridge at y = 0 the fourth purlin
            // would sit at 5196 and goes to 4000 - w / 2.
            if ((v.B / 2 - y) / v.cosp < 0)
                y = v.B / 2 - v.w / 2;
            const double z = v.H - v.h / 2 - y / TanGrad(90.0 - v.p);
            AddBalken({D[3].x, y, z}, Normalize(D[2] - D[3]), Distance(D[2], D[3]), 0);
        }
        break;
    case baSicken:
        NewConstruction(QStringLiteral("Sparren"), 8);
        // The rear slope falls the other way, so the y of d changes sign; d still points into the
        // roof at right angles to the sheet.
        AddSickenReihe(v, D[4].x, D[4], D[3], {0, -v.h * v.sinp, -v.h * v.cosp});
        break;
    default: break;
    }
}
