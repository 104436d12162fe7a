#include "ModulMassketten.h"

#include <cmath>

namespace ModulMassketten {
namespace {

constexpr double KeinWert = 1.7e308;

TPoint3D Einheit(const TPoint3D& v)
{
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 ? v * (1 / l) : TPoint3D{};
}

} // namespace

TPoint3D Hangrichtung(const THausParameterList& Haus)
{
    const std::array<TPoint3D, 10> D = Haus.DachPunkte();
    switch (Haus.GetDachtyp()) {
    case dtPultdach:
    case dtSatteldach: return Einheit(D[2] - D[1]);
    case dtTrogdach: return Einheit(D[4] - D[3]);
    case dtWalmdach_Laengsseite: return Einheit({0, D[2].y - D[1].y, D[2].z - D[1].z});
    case dtWalmdach_Giebelseite: return Einheit({0, D[3].y - D[0].y, D[3].z - D[0].z});
    default: return {};
    }
}

std::vector<TMasskette> Modulketten(const THausParameterList& Haus, const TModulAusdehnung& A, double h,
                                    TPoint3D& Normale)
{
    const TDachtyp typ = Haus.GetDachtyp();
    if (typ < dtPultdach || typ > dtWalmdach_Giebelseite)
        return {};
    // Without a visible module the extents keep their start values: nothing to measure.
    if (A.Left >= KeinWert || A.Right <= -KeinWert)
        return {};
    double c = 1;
    double s = 0;
    RoofEditController::Neigung(Haus, c, s);
    const std::array<TPoint3D, 10> D = Haus.DachPunkte();
    const TPoint3D n = Hangrichtung(Haus);
    Normale = {0, -n.z, n.y};

    double o = 0;
    switch (typ) {
    case dtPultdach: o = (D[3].y - std::abs(A.Top)) / c; break;
    case dtTrogdach: o = (D[4].y - std::abs(A.Top)) / c; break;
    case dtWalmdach_Giebelseite: o = std::abs(A.Top - D[3].y) / c; break;
    default: o = std::abs(A.Top) / c; break;
    }
    const TPoint3D& R = typ == dtTrogdach ? D[3] : D[0];
    const double u = std::abs(A.Bottom - h * c - R.y) / c;

    const TPoint3D x{1, 0, 0};
    const TPoint3D mx{-1, 0, 0};
    const auto kette = [&](const char* Seite, int Sort, const TPoint3D& P1, const TPoint3D& P2, double Wert) {
        const bool horizontal = Sort <= 26;
        return TMasskette{QStringLiteral("MassketteModulabstand") + QLatin1String(Seite),
                          Sort,
                          P1,
                          P2,
                          Wert,
                          horizontal ? n : mx,
                          Sort == 25   ? x
                          : Sort == 26 ? mx
                          : Sort == 27 ? n * -1
                                       : n,
                          horizontal ? 8 : 6};
    };
    std::vector<TMasskette> k;
    switch (typ) {
    case dtPultdach:
        k = {kette("Links", 25, {A.Left, D[3].y, D[3].z}, D[3], A.Left - D[3].x),
             kette("Rechts", 26, {A.Right, D[2].y, D[2].z}, D[2], D[2].x - A.Right),
             kette("Oben", 27, D[3] - n * o, D[3], o), kette("Unten", 28, D[0] + n * u, D[0], u)};
        break;
    case dtTrogdach:
        k = {kette("Links", 25, {A.Left, 0, D[3].z}, {D[3].x, 0, D[3].z}, A.Left - D[3].x),
             kette("Rechts", 26, {A.Right, 0, D[2].z}, {D[2].x, 0, D[2].z}, D[2].x - A.Right),
             kette("Oben", 27, D[4] - n * o, D[4], o), kette("Unten", 28, D[3] + n * u, D[3], u)};
        break;
    case dtSatteldach:
        k = {kette("Links", 25, {A.Left, 0, D[3].z}, {D[3].x, 0, D[3].z}, A.Left - D[3].x),
             kette("Rechts", 26, {A.Right, 0, D[2].z}, {D[2].x, 0, D[2].z}, D[2].x - A.Right),
             kette("Oben", 27, D[3] - n * o, {D[3].x, 0, D[3].z}, o),
             kette("Unten", 28, D[0] + n * u, D[0], u)};
        break;
    case dtWalmdach_Laengsseite: {
        const TPoint3D first{D[0].x, D[3].y, D[3].z};
        k = {kette("Links", 25, {A.Left, 0, D[3].z}, {D[0].x, 0, D[3].z}, A.Left - D[0].x),
             kette("Rechts", 26, {A.Right, 0, D[2].z}, {D[1].x, 0, D[2].z}, D[1].x - A.Right),
             kette("Oben", 27, first - n * o, first, o), kette("Unten", 28, D[0] + n * u, D[0], u)};
        break;
    }
    default: {
        const TPoint3D first{D[4].x, D[3].y, D[3].z};
        k = {kette("Links", 25, {A.Left, D[3].y, D[3].z}, first, A.Left - D[4].x),
             kette("Rechts", 26, {A.Right, D[3].y, D[2].z}, {D[1].x, D[3].y, D[2].z}, D[1].x - A.Right),
             kette("Oben", 27, {D[4].x, D[3].y - o * n.y, D[3].z - o * n.z}, first, o),
             kette("Unten", 28, D[4] + n * u, D[4], u)};
        break;
    }
    }
    return k;
}

} // namespace ModulMassketten
