#include "Modulflaeche.h"

#include "ModelMath.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Modulflaeche {
namespace {
bool AufGiebelseite(const THausParameterList& Haus)
{
    return Haus.GetDachtyp() == dtWalmdach_Giebelseite;
}

// Where the edge A-B crosses x = X, when it does and is not parallel to it.
std::optional<TPoint3D> Schnitt(const TPoint3D& A, const TPoint3D& B, double X)
{
    const double dx = B.x - A.x;
    if (dx == 0.0 || X < std::min(A.x, B.x) || X > std::max(A.x, B.x))
        return std::nullopt;
    const double t = (X - A.x) / dx;
    TPoint3D P = A + t * (B - A);
    P.x = X;
    return P;
}
} // namespace

double Neigung(const THausParameterList& Haus)
{
    const TDachtyp typ = Haus.GetDachtyp();
    return typ >= dtPultdach && typ <= dtWalmdach_Giebelseite ? Haus.GetModulflaechenNeigung() : 0.0;
}

TGefaelle Gefaelle(const THausParameterList& Haus)
{
    const double w = Neigung(Haus) * ModelMath::GradZuRad;
    return {std::cos(w), std::sin(w)};
}

std::vector<TPoint3D> Umriss(const THausParameterList& Haus)
{
    const std::array<TPoint3D, 10> d = Haus.DachPunkte();
    if (AufGiebelseite(Haus))
        return {d[4], d[0], d[3]};
    // A trough's modules lie on its rear half, which rises from the valley to the outer eaves.
    if (Haus.GetDachtyp() == dtTrogdach)
        return {d[3], d[2], d[5], d[4]};
    return {d[0], d[1], d[2], d[3]};
}

std::vector<TLinie> Sparren(const THausParameterList& Haus)
{
    std::vector<TLinie> linien;
    const std::int32_t anzahl = Haus.getSparrenAnzahl();
    if (anzahl < 0)
        return linien;
    // A main face's rafters run from the eaves to the top line, a hip face's up to its hips.
    std::vector<TPoint3D> umriss = Umriss(Haus);
    if (!AufGiebelseite(Haus)) {
        umriss[2] = {umriss[1].x, umriss[3].y, umriss[3].z};
        umriss[3] = {umriss[0].x, umriss[3].y, umriss[3].z};
    }
    const double beginn = umriss[0].x + Haus.getSparrenBeginn();
    for (std::int32_t i = 0; i <= anzahl; ++i) {
        const double x = beginn + i * Haus.GetSparrenAbstand();
        // The lowest and highest crossing of the outline: the rafter's part on the face.
        std::optional<TPoint3D> unten;
        std::optional<TPoint3D> oben;
        for (size_t k = 0; k < umriss.size(); ++k) {
            const std::optional<TPoint3D> p = Schnitt(umriss[k], umriss[(k + 1) % umriss.size()], x);
            if (!p)
                continue;
            if (!unten || p->y < unten->y)
                unten = p;
            if (!oben || p->y > oben->y)
                oben = p;
        }
        if (unten && oben && oben->y > unten->y)
            linien.push_back({*unten, *oben});
    }
    return linien;
}

TRaender Raender(const THausParameterList& Haus, const TModulBox& Box, double ModulHoehe)
{
    const std::array<TPoint3D, 10> P = Haus.DachPunkte();
    const TDachtyp typ = Haus.GetDachtyp();
    const double c = Gefaelle(Haus).Cos;
    TRaender r;
    r.Links = Box.Left - (typ == dtWalmdach_Laengsseite ? P[0].x : AufGiebelseite(Haus) ? P[4].x : P[3].x);
    r.Rechts = (typ == dtPultdach || typ == dtSatteldach ? P[2].x : P[1].x) - Box.Right;
    // A trough's face rises from the valley (P[3]) to the outer eaves (P[4]).
    const bool trog = typ == dtTrogdach;
    if (typ == dtPultdach)
        r.Oben = (P[3].y - std::abs(Box.Top)) / c;
    else if (AufGiebelseite(Haus))
        r.Oben = std::abs(Box.Top - P[3].y) / c;
    else if (trog)
        r.Oben = std::abs(P[4].y - Box.Top) / c;
    else
        r.Oben = std::abs(Box.Top) / c;
    r.Unten = std::abs(Box.Bottom - ModulHoehe * c - (trog ? P[3].y : P[0].y)) / c;
    return r;
}

} // namespace Modulflaeche
