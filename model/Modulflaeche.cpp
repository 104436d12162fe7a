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

double Hoehe(const THausParameterList& Haus, double Y)
{
    const TDachtyp typ = Haus.GetDachtyp();
    if (typ < dtPultdach || typ > dtWalmdach_Giebelseite)
        return 0.0;
    const std::vector<TPoint3D> umriss = Umriss(Haus);
    const TPoint3D& unten = umriss.front();
    const TPoint3D& oben = umriss.back();
    if (oben.y == unten.y)
        return unten.z;
    return unten.z + (Y - unten.y) * (oben.z - unten.z) / (oben.y - unten.y);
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
    const TGefaelle g = Gefaelle(Haus);
    TRaender r;
    r.Links = Box.Left - (typ == dtWalmdach_Laengsseite ? P[0].x : AufGiebelseite(Haus) ? P[4].x : P[3].x);
    r.Rechts = (typ == dtPultdach || typ == dtSatteldach ? P[2].x : P[1].x) - Box.Right;
    // The modules' upper and lower edges lie above the face; their feet on it lie further up in plan.
    const std::vector<TPoint3D> umriss = Umriss(Haus);
    const double fuss = ModulAbstand * g.Sin;
    const double oben = Box.Top + fuss;
    const double unten = Box.Bottom - ModulHoehe * g.Cos + fuss;
    r.Oben = std::abs(umriss.back().y - oben) / g.Cos;
    r.Unten = std::abs(unten - umriss.front().y) / g.Cos;
    return r;
}

} // namespace Modulflaeche
