// The entity list with 100 000 lines: making them with the creator, copying the list and widening
// extents over it.
#include "CADDocument.h"
#include "CADEntityList.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int LineCount = 100000;

void AddLines(TCAD_EntityList& list)
{
    for (int i = 0; i < LineCount; ++i) {
        // The same grid step for each line: row 316 is the last and x ends in column 315, so the
        // line ends reach (3158, 3164) at most.
        const TPoint3D at{(i % 316) * 10.0, (i / 316) * 10.0, 0.0};
        list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, at, at + TPoint3D{8, 4, 0});
    }
}

void BM_AddLine(benchmark::State& state)
{
    TCAD_Document doc;
    doc.New(true);
    for (auto _ : state) {
        // Made within the loop, so each pass fills an empty list, and freeing its 100 000 lines
        // counts in the time as well.
        TCAD_EntityList list(&doc, eltStandard);
        AddLines(list);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_AddLine)->Unit(benchmark::kMillisecond);

void BM_CopyEntityList(benchmark::State& state)
{
    TCAD_Document doc;
    doc.New(true);
    TCAD_EntityList source(&doc, eltStandard);
    // Filled once before the loop; only the copying and the freeing of the copy are measured.
    AddLines(source);
    for (auto _ : state) {
        TCAD_EntityList copy(&doc, eltStandard);
        copy.CopyEntityList(&source);
        benchmark::DoNotOptimize(copy.Count());
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_CopyEntityList)->Unit(benchmark::kMillisecond);

void BM_MaxMinExtents(benchmark::State& state)
{
    TCAD_Document doc;
    doc.New(true);
    TCAD_EntityList list(&doc, eltStandard);
    AddLines(list);
    for (auto _ : state) {
        // Starts inside out, so that the first point widens both corners. Set anew in each pass,
        // since extents already widened would leave the next one nothing to change.
        TPoint3D emax{-1e300, -1e300, -1e300};
        TPoint3D emin{1e300, 1e300, 1e300};
        benchmark::DoNotOptimize(list.max_min_extents(emax, emin));
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_MaxMinExtents)->Unit(benchmark::kMillisecond);
} // namespace
