/*
 * Finds the roof zone a plan point lies in and tells whether one member continues another. The
 * zone lookup first turns the zones into whole-millimetre outlines, then runs the crossing test on
 * them for the point itself and for two shifted copies of it. The adjacency test stands apart and
 * compares end coordinates only. No state is kept between calls.
 */
#include "Materialbestimmung.h"

#include "ModelMath.h"
#include "PlanungsParameter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace ModelMath;

namespace Materialbestimmung {

// Counts the edges a ray towards larger x crosses; an odd number means inside. In a square from 0
// to 1000, x = 0 crosses only the edge at 1000 and is inside, x = 1000 crosses none and is
// outside.
bool IsPointInPolygon(const QPoint& Punkt, const std::vector<QPoint>& Polygon)
{
    const std::int64_t px = Punkt.x();
    const std::int64_t py = Punkt.y();
    bool inside = false;
    const std::size_t n = Polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const std::int64_t xi = Polygon[i].x();
        const std::int64_t yi = Polygon[i].y();
        const std::int64_t xj = Polygon[j].x();
        const std::int64_t yj = Polygon[j].y();
        // Half open in y: a horizontal edge never passes, so yj - yi below is not zero, and a
        // corner the outline runs through is counted for one of its two edges.
        if ((yi <= py && py < yj) || (yj <= py && py < yi)) {
            // The product of two roof dimensions in millimetres exceeds 32 bits.
            const double xs = static_cast<double>((xj - xi) * (py - yi)) / static_cast<double>(yj - yi)
                              + static_cast<double>(xi);
            if (static_cast<double>(px) < xs)
                inside = !inside;
        }
    }
    return inside;
}

namespace {
std::vector<QPoint> Umriss(const TKonfBereich& Bereich)
{
    std::vector<QPoint> umriss;
    const LastenList::TPunktList punkte = Bereich.getPunktListe();
    umriss.reserve(static_cast<std::size_t>(punkte.Count()));
    for (int i = 0; i < punkte.Count(); ++i) {
        const TPoint3D p = punkte.getPunkt(i);
        umriss.emplace_back(TruncInt(p.x), TruncInt(p.y));
    }
    return umriss;
}

// The shifted point; coordinates stay within the integer range.
QPoint Verschoben(const QPoint& Punkt, int dx, int dy)
{
    const auto sat = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return {sat(std::int64_t{Punkt.x()} + dx), sat(std::int64_t{Punkt.y()} + dy)};
}
} // namespace

TKonfBereich GetBereichForPoint(const QPoint& Punkt, const TPlanungsParameterList& Planung)
{
    const TKonfDachlasten bereiche = Planung.GetBereiche();
    const int count = bereiche.Count();
    if (count == 0)
        return TKonfBereich();
    std::vector<std::vector<QPoint>> umrisse;
    umrisse.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        umrisse.push_back(Umriss(bereiche.getBereich(i)));
    // Points on a shared border belong to one zone only; a point just outside every zone (on its
    // outer edge) is looked for once shifted into the roof either way.
    const QPoint versuche[] = {Punkt, Verschoben(Punkt, 100, -100), Verschoben(Punkt, -100, 100)};
    // Every zone is tried with the true point before a shifted one. On a roof of 10000 by 6000,
    // (10000, 3000) and (10100, 2900) miss, (9900, 3100) hits.
    for (const QPoint& p : versuche)
        for (int i = 0; i < count; ++i)
            if (IsPointInPolygon(p, umrisse[static_cast<std::size_t>(i)]))
                return bereiche.getBereich(i);
    return bereiche.getBereich(count - 1);
}

bool IsAdjacent(const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1, const TPoint3D& B2, bool Gedreht,
                double Winkel)
{
    Q_UNUSED(B2);
    constexpr double toleranz = 0.1;
    constexpr double abstand = 20.0;
    if (!Gedreht)
        return std::fabs(A1.y - B1.y) <= toleranz && std::fabs(A1.z - B1.z) <= toleranz
               && std::fabs(A2.x - B1.x) <= abstand + toleranz;
    const double w = Winkel * GradZuRad;
    // At 30 degrees the 20 mm become 17.3 mm in y and 10 mm in z; an overlap of that size passes
    // as well as a gap.
    return std::fabs(A2.y - B1.y) <= abstand * std::cos(w) + toleranz
           && std::fabs(A2.z - B1.z) <= abstand * std::sin(w) + toleranz
           && std::fabs(A2.x - B1.x) <= toleranz;
}

} // namespace Materialbestimmung
