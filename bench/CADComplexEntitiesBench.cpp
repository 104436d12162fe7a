// The complex entities' own work: expanding the bulges of a long lightweight polyline into its
// outline, and laying a hatch pattern of 1 000 lines into a contour of 1 000 edges.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADHatch.h"
#include "CADLWPolyline.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// A star-shaped outline of n vertices about the origin, radius between 80 and 100.
TPointList Star(int n)
{
    TPointList points;
    for (int i = 0; i < n; ++i) {
        // Vertices go once round the full turn with even ones at 100 and odd ones at 80. n has to
        // be even for a regular star: with an odd n the last vertex is at 100 too, and so is the
        // first one it closes to.
        const double a = 2 * std::numbers::pi * i / n;
        const double r = i % 2 ? 80.0 : 100.0;
        points.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    return points;
}

void BulgedOutline(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // One bulge per vertex, so the closing edge is an arc as well. A bulge is the tangent of a
    // quarter of the arc's angle: 0.3 gives 4 · atan(0.3), about 67 degrees on each edge.
    const TBulgelist bulges(static_cast<std::size_t>(n), 0.3);
    TLWPolyline_ polyline(1, 1.0, true, AxisZ3D, 0.0, Star(n), bulges, 0.0, 0.0, 1, 0, 0, 0, nullptr,
                          ekLWPolyline, QString());
    for (auto _ : state) {
        polyline.CalcVirtualPoints();
        benchmark::DoNotOptimize(polyline.VirtualPoints().data());
    }
    state.counters["points"] = static_cast<double>(polyline.VirtualPoints().size());
}
BENCHMARK(BulgedOutline)->Arg(10000)->Unit(benchmark::kMillisecond);

void HatchPattern(benchmark::State& state)
{
    const int edges = static_cast<int>(state.range(0));
    const int lines = static_cast<int>(state.range(1));
    TCAD_Document doc;
    doc.New(true);
    TCAD_EntityList list(&doc, eltStandard);
    // The list takes over the hatch; the pointer kept here only borrows it and is good as long as
    // list holds the entity.
    auto* hatch = static_cast<THatch_*>(list.AddEntityWithParent(
        std::make_unique<THatch_>(1, 1.0, true, AxisZ3D, 1, 0, 0, &list, QStringLiteral("LINES"), 0.0,
                                  NullPoint3D, 0, ekHatch, QString())));
    TCAD_EntityList& path = hatch->NewPath(THatch_::PathExternal);
    path.AddEntityWithParent(std::make_unique<TLWPolyline_>(1, 1.0, true, AxisZ3D, 0.0, Star(edges),
                                                            TBulgelist(), 0.0, 0.0, 1, 0, 0, 0, &path,
                                                            ekLWPolyline, QString()));
    THatchpatterndata family;
    family.PatternLineBasePoint = {0, 0.05};
    // The spacing fits the pattern to the star's height of 200: 1 000 lines lie 0.2 apart. The
    // base point's 0.05 is a quarter of that, so stepping by 0.2 never lands on y = 0, where the
    // star has a tip on either side.
    family.PatternLineOffset = {0, 200.0 / lines};
    hatch->SetPatternLineData({family});
    for (auto _ : state)
        hatch->CalcPatternEntities();
    state.counters["pieces"] = hatch->HatchEntities().Count();
}
BENCHMARK(HatchPattern)->Args({1000, 1000})->Unit(benchmark::kMillisecond);

} // namespace
