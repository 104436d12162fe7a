// Appending records one by one to a universal list, 1 000 to 64 000 of them: the time per record
// stays flat when the list's storage grows geometrically. And reading an image of 400 000 empty
// records whose list states a count of 1, as a damaged or hand-made project file may. The heap is
// set up as the planner sets it up (TALBRIX_BENCH_DEFAULT_HEAP=1 leaves glibc's default, which gives
// the freed records back to the system after every list and faults them in again for the next).
#include "ListImage.h"
#include "PlannerHeap.h"
#include "UniversalList.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void BM_AppendRecords(benchmark::State& state)
{
    SetUpHeapAsPlanner();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TUniversalList list;
        for (int i = 0; i < count; ++i)
            list.NewItem(i + 1, 0, 7, QString());
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["per_record"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AppendRecords)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMicrosecond);

// The list's stated count follows the header (12 bytes), the list marker and the list's date,
// update number, protection flag and assignment number.
constexpr int StatedCountOffset = 12 + 1 + 8 + 2 + 1 + 4;

void BM_LoadEmptyRecordsWithSmallStatedCount(benchmark::State& state)
{
    SetUpHeapAsPlanner();
    const int count = static_cast<int>(state.range(0));
    QByteArray image;
    {
        TUniversalList list;
        list.ReserveCapacity(count);
        for (int i = 0; i < count; ++i)
            list.NewItem(i + 1, 0, 7, QString());
        image = list.SaveTo_OleVariant(false, QString(), 0);
    }
    const std::int32_t stated = 1;
    std::memcpy(image.data() + StatedCountOffset, &stated, sizeof stated);
    for (auto _ : state) {
        TUniversalList list;
        if (list.LoadFrom_OleVariant(image, QString()) != ListImage::lrRead || list.Count() != count)
            state.SkipWithError("load failed");
    }
    state.counters["objects/s"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadEmptyRecordsWithSmallStatedCount)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
