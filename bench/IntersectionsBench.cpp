// The crossings of hatch pattern lines with a boundary contour, as the hatch generator asks for
// them: one call per pattern line against a closed contour, the pattern line unbounded.
#include "Intersections.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// A star-shaped contour of n edges about the origin, radius between 80 and 100.
TPointList Contour(int n)
{
    TPointList points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double r = i % 2 ? 80.0 : 100.0;
        points.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    return points;
}

void HatchLinesAgainstContour(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const TPointList contour = Contour(static_cast<int>(state.range(1)));
    TPoint3DList crossings;
    for (auto _ : state) {
        int total = 0;
        for (int i = 0; i < lines; ++i) {
            // Parallel pattern lines at 30° spread across the contour.
            const double offset = -100.0 + 200.0 * (i + 0.5) / lines;
            const TPoint3D a{-0.5 * offset, offset * 0.866, 0};
            const TPoint3D b{a.x + 0.866, a.y + 0.5, 0};
            Intersections::IntersectSegmentPolygon(a, b, contour, crossings, false);
            total += crossings.Count();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(HatchLinesAgainstContour)->Args({10000, 1000})->Unit(benchmark::kMillisecond);

} // namespace
