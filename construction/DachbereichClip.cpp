/*
 * Cuts a zone outline to a hip face. Trapez and Dreieck turn the roof corners into two hip lines
 * and an inside test, and Clip walks the outline once with them. As an outside point yields no,
 * one or two points, the result can have another corner count than the input.
 */
#include "DachbereichClip.h"

#include "CADTypes.h"

#include <functional>

namespace DachbereichClip {

namespace {

struct TGerade
{
    double Steigung = 0;
    double Achse = 0;

    // Through A and B in plan; a line along y keeps slope 0 (no division by zero).
    static TGerade Durch(const TPoint3D& A, const TPoint3D& B)
    {
        TGerade g;
        if (B.x != A.x)
            g.Steigung = (B.y - A.y) / (B.x - A.x);
        g.Achse = B.y - g.Steigung * B.x;
        return g;
    }
    double y(double x) const { return Steigung * x + Achse; }
};

// The crossing of the segment q -> p with the line; false when there is none in (0, 1] or the
// segment runs parallel to the line.
bool Schnitt(const TGerade& g, const TPoint3D& q, const TPoint3D& p, TPoint3D& s)
{
    // Setting q + t(p - q) into the line gives t. For y = x + 10, q = (-4, 2) and p = (-8, 6):
    // nenner = 4 + 4 = 8, t = (6 - 2) / 8 = 0.5, crossing (-6, 4).
    const double nenner = (p.y - q.y) - g.Steigung * (p.x - q.x);
    if (nenner == 0)
        return false;
    const double t = (g.y(q.x) - q.y) / nenner;
    if (t <= 0 || t > 1)
        return false;
    s = q + (p - q) * t;
    return true;
}

TPointList Clip(const TPointList& N, const std::function<bool(const TPoint3D&)>& Innen, const TGerade& Links,
                const TGerade& Rechts, const TPoint3D* Apex)
{
    TPointList result;
    const int n = static_cast<int>(N.size());
    for (int i = 0; i < n; ++i) {
        const TPoint3D& p = N[i];
        if (Innen(p)) {
            result.push_back(p);
            continue;
        }
        bool getroffen = false;
        // The sign of x picks the hip line, so the roof has to be centred on x = 0.
        if (p.x != 0) {
            const TGerade& g = p.x < 0 ? Links : Rechts;
            // Previous neighbour first, then the next, so that two crossings keep the outline's
            // order; adding n keeps the index from going negative at i = 0.
            for (const TPoint3D& q : {N[(i + n - 1) % n], N[(i + 1) % n]}) {
                TPoint3D s;
                if (Schnitt(g, q, p, s)) {
                    result.push_back(s);
                    getroffen = true;
                }
            }
        }
        if (!getroffen && p.x == 0 && Apex)
            result.push_back(*Apex);
    }
    return result;
}

} // namespace

TPointList Trapez(const TPointList& N, const TPoint3D& R0, const TPoint3D& R1, const TPoint3D& R2,
                  const TPoint3D& R3)
{
    const TGerade links = TGerade::Durch(R0, R3);
    const TGerade rechts = TGerade::Durch(R1, R2);
    const auto innen = [&](const TPoint3D& p) {
        // Between the ridge ends the left line applies too; the z limit at R2 bounds the face
        // there.
        const TGerade& g = p.x < R2.x ? links : rechts;
        return R1.z <= p.z && p.z <= R2.z && R0.x <= p.x && p.x <= R1.x && p.y <= g.y(p.x);
    };
    return Clip(N, innen, links, rechts, nullptr);
}

TPointList Dreieck(const TPointList& N, const TPoint3D& R0, const TPoint3D& R3, const TPoint3D& R4)
{
    // Both lines run through the apex R3, so its x also parts the two sides in the inside test.
    const TGerade links = TGerade::Durch(R4, R3);
    const TGerade rechts = TGerade::Durch(R0, R3);
    const auto innen = [&](const TPoint3D& p) {
        const TGerade& g = p.x < R3.x ? links : rechts;
        return p.z <= R3.z && R4.x <= p.x && p.x <= R0.x && p.y <= g.y(p.x);
    };
    return Clip(N, innen, links, rechts, &R3);
}

} // namespace DachbereichClip
