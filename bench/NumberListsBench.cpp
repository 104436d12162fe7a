// Writing and reading number-list records of a million values.
#include "NumberLists.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int Values = 1'000'000;

// The cast takes its type from what GetItem returns, so one template fills integer and double
// lists alike. The values repeat every 1000 items and stay within 0 to 999: i = 143 gives 1001 %
// 1000 = 1.
template <class List> void Fill(List& list)
{
    list.ReserveCapacity(Values);
    for (int i = 0; i < Values; ++i)
        list.NewItem(static_cast<decltype(list.GetItem(0))>(i * 7 % 1000));
}

template <class List> void WriteRecord(benchmark::State& state)
{
    List list;
    Fill(list);
    for (auto _ : state) {
        // A new stream in each pass, so its growth to the full record is timed too.
        TMemoryStream stream;
        list.SaveTo_MemoryStream(stream, true);
        benchmark::DoNotOptimize(stream.Bytes().data());
    }
    state.SetItemsProcessed(state.iterations() * Values);
}

template <class List> void ReadRecord(benchmark::State& state)
{
    List list;
    Fill(list);
    TMemoryStream stream;
    list.SaveTo_MemoryStream(stream, true);
    for (auto _ : state) {
        // Reading starts behind the first byte of the saved record. Without this line, each pass
        // would begin wherever the load before it left the stream.
        stream.SetPosition(1);
        List back;
        back.LoadFrom_MemoryStream(stream);
        benchmark::DoNotOptimize(back.Count());
    }
    state.SetItemsProcessed(state.iterations() * Values);
}
} // namespace

BENCHMARK(WriteRecord<TIntegerList>)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRecord<TIntegerList>)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteRecord<TDoubleList>)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRecord<TDoubleList>)->Unit(benchmark::kMillisecond);
