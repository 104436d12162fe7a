// Tessellating arcs and evaluating NURBS curves, the two hot paths of drawing curved geometry.
#include "CADCurves.h"
#include "CADNurbs.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Both counts also feed SetItemsProcessed, so the reported rates are per arc or polyline and per
// evaluated parameter, not per iteration of the benchmark loop.
constexpr int Arcs = 10'000;
constexpr int Parameters = 1'000'000;

struct Arc
{
    TPoint3D centre;
    double radius;
    double start;
    double end;
};

std::vector<Arc> RandomArcs()
{
    // The fixed seed gives both tessellation benchmarks the same arcs in each run, so their
    // timings stay comparable.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-1e4, 1e4);
    std::uniform_real_distribution<double> angle(0, CADUtilities::TwoPi);
    std::vector<Arc> arcs(Arcs);
    // Braced values are evaluated left to right, so changing the order of the draws changes the
    // arcs. Start and end are drawn independently: the end may be the smaller angle.
    for (Arc& a : arcs)
        a = {{coord(rng), coord(rng), 0}, 10 + coord(rng) / 100, angle(rng), angle(rng)};
    return arcs;
}

// 10 000 arcs at 36 segments per turn into one reused buffer.
void TessellateArcs(benchmark::State& state)
{
    const std::vector<Arc> arcs = RandomArcs();
    TPointList list;
    std::size_t points = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter reports the points of one pass.
        points = 0;
        for (const Arc& a : arcs) {
            CADUtilities::ArcPointsAt(a.centre, 36, list, a.radius, a.start, a.end);
            points += list.size();
        }
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["points"] = static_cast<double>(points);
    state.SetItemsProcessed(state.iterations() * Arcs);
}

// 10 000 polylines of one bulge segment each, expanded at 32 segments per turn.
void TessellateBulges(benchmark::State& state)
{
    const std::vector<Arc> arcs = RandomArcs();
    std::vector<TVertexList> polylines(arcs.size());
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        const Arc& a = arcs[i];
        // A bulge is the tangent of a quarter of the arc's angle: 0.4 gives 4 · atan(0.4), about
        // 87°.
        polylines[i].AddPoint(a.centre, 0.4);
        polylines[i].AddPoint(a.centre + TPoint3D{a.radius, a.radius / 2, 0}, 0);
    }
    TPointList points;
    for (auto _ : state) {
        for (const TVertexList& p : polylines)
            CADUtilities::BulgeVertexListToPointList(p, 0, 32, points);
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * Arcs);
}

// A clamped cubic of 12 weighted control points evaluated at 10^6 parameters.
void NurbsPointAt(benchmark::State& state)
{
    TNurbs nurbs;
    TPointList4D controls;
    for (int i = 0; i < 12; ++i)
        controls.push_back({i * 10.0, (i % 3) * 7.0, (i % 2) * 3.0, 1.0 + (i % 4) * 0.25});
    // Twelve control points of degree 3 need 12 + 3 + 1 = 16 knots: four zeros, the eight inner
    // knots 1/9 to 8/9 and four ones.
    TDoubleArray knots{0, 0, 0, 0};
    for (int i = 1; i <= 8; ++i)
        knots.push_back(i / 9.0);
    knots.insert(knots.end(), {1, 1, 1, 1});
    nurbs.ControlPoints().GetFromPointList(controls);
    nurbs.Knots().GetFromDoubleArray(knots);
    for (auto _ : state) {
        TPoint3D sum;
        // The parameters run from 0 to 0.999999, never reaching 1. Without the cast the integer
        // division would yield 0 each time.
        for (int i = 0; i < Parameters; ++i)
            sum += nurbs.PointAt(i / static_cast<double>(Parameters));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Parameters);
}

} // namespace

BENCHMARK(TessellateArcs)->Unit(benchmark::kMillisecond);
BENCHMARK(TessellateBulges)->Unit(benchmark::kMillisecond);
BENCHMARK(NurbsPointAt)->Unit(benchmark::kMillisecond);
