// Envelope lookups of one whole roof: the smallest and largest cpe of every calculation zone, as a
// zone builder asks for them. Pitches between table rows and a loaded area between 1 and 10 m2 take
// the interpolating paths.
#include "AussendruckbeiwertePultdach.h"
#include "AussendruckbeiwerteSatteldach.h"
#include "AussendruckbeiwerteTrogdach.h"
#include "AussendruckbeiwerteWalmdach.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
TParameter Haus()
{
    TParameter p;
    p.Gebaudehoehe = 6000;
    p.Gebaeudebreite = 8000;
    p.Gebaeudelaenge = 12000;
    p.Dachneigung = 12.5;
    p.Giebelneigung = 37.0;
    p.UeberhangTraufe = 500;
    p.UeberhangOrt = 300;
    p.UeberhangFirst = 400;
    return p;
}

template <class Dach> void GanzesDach(benchmark::State& state, std::vector<TDachBereich> zonen)
{
    const TParameter p = Haus();
    const double A = 4.0;
    for (auto _ : state) {
        // A zone builder creates the object, asks every zone for both extremes and frees it.
        Dach dach(p);
        double summe = 0.0;
        for (TDachBereich zone : zonen)
            summe += dach.getMinCpeValue(zone, A) + dach.getMaxCpeValue(zone, A);
        benchmark::DoNotOptimize(summe);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(2 * zonen.size()));
}

void Satteldach(benchmark::State& state)
{
    GanzesDach<TADBWSatteldach>(state, {V1, V2, V3, V4});
}
void Trogdach(benchmark::State& state)
{
    GanzesDach<TADBWTrogdach>(state, {V1, V2, V3, V4});
}
void Pultdach(benchmark::State& state)
{
    GanzesDach<TADBWPultdach>(state, {V1, V2, V3, V4, V5, V6});
}
void Walmdach(benchmark::State& state)
{
    GanzesDach<TADBWWalmdach>(state, {V1, V2, V3, V4, V5, V6});
}
} // namespace

BENCHMARK(Satteldach);
BENCHMARK(Trogdach);
BENCHMARK(Pultdach);
BENCHMARK(Walmdach);
