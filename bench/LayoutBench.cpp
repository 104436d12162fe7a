// A whole layout run (CreateAllMaterials) over one module field of 50 to 3200 portrait modules:
// on rafters in two layers, and on purlins in one layer with vertical cross rails. The run is
// repeated on the same planning, as the planning page does after every edit, with the heap set up
// as the planner sets it up (TALBRIX_BENCH_DEFAULT_HEAP=1 leaves glibc's default).
//
// The ratio of 3200 to 800 modules (x_vs_800) comes from its own benchmark per kind of roof, which
// takes turns between the two plannings in short blocks of runs: on a shared machine the load
// changes from second to second, and sizes measured one after the other met different loads.
#include "HausParameterList.h"
#include "Median.h"
#include "PlannerHeap.h"
#include "PlanungsParameter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct TDach
{
    TUniversalList liste;
    THausParameterList haus;
    TPlanungsParameterList planung;
};

// Rows x columns of modules 1000 x 1700 on a gable roof of 30°, 90 x 140 m, large enough for 40 x 80.
void Baue(TDach& Dach, int Zeilen, int Spalten, bool Zweilagig)
{
    const auto record = [&](std::int32_t TypID, const char* Name) {
        TUniversalObject* o = Dach.liste.NewItem(&Dach.liste, TypID, QString::fromLatin1(Name));
        o->PreparePropertyListShort();
        return o;
    };
    Dach.haus = THausParameterList(record(90000, "Hausparameter"));
    const THausParameterList& haus = Dach.haus;
    haus.SetDachtyp(dtSatteldach);
    haus.SetDachneigung(30);
    haus.SetGebaeudelaenge(90000);
    haus.SetGebaeudebreite(140000);
    haus.SetGebaeudehoehe(30000);
    haus.SetUeberhangOrt(500);
    haus.SetUeberhangTraufe(500);
    haus.SetSparrenAbstand(800);
    haus.SetSparrenbreite(80);
    haus.SetPfettenAbstand(1200);
    haus.SetBefestigungsArt(Zweilagig ? baSparren : baPfetten);

    Dach.planung = TPlanungsParameterList(record(100000, "Planungsparameter"));
    const TPlanungsParameterList& planung = Dach.planung;
    planung.Init();
    TModultyp modul(record(2000, "Modul"));
    modul.SetBreiteMM(1000);
    modul.SetLaengeMM(1700);
    planung.SetModultyp(modul);
    planung.SetModulausrichtung(marVertikal);
    planung.SetZweilagig(Zweilagig);
    planung.SetKragArmeVerlaengern(true);
    planung.SetAbstandKreuzSchienen(-1);

    const double c = std::cos(30 * 0.017453292519943295);
    const double breite = Spalten * 1000.0 + (Spalten - 1) * 20.0 + 50 + 10;
    const double tiefe = (Zeilen * 1700.0 + 10) * c;
    const TModulFeld feld = planung.GetModulFelder().Add();
    feld.GetPVFeldSize().SetP1({-breite / 2, -500, 0});
    feld.GetPVFeldSize().SetP2({breite / 2, -500 - tiefe, 0});
}

// Twice as many columns as rows from 200 modules on.
void Baue(TDach& Dach, int Module, bool Zweilagig)
{
    const int zeilen = Module == 50 ? 5 : static_cast<int>(std::lround(std::sqrt(Module / 2.0)));
    Baue(Dach, zeilen, Module / zeilen, Zweilagig);
}

void Lauf(benchmark::State& state, bool Zweilagig)
{
    const int module = static_cast<int>(state.range(0));
    SetUpHeapAsPlanner();
    TDach dach;
    Baue(dach, module, Zweilagig);
    for (auto _ : state)
        benchmark::DoNotOptimize(dach.planung.CreateAllMaterials(dach.haus));
    state.counters["modules"] = dach.planung.GetModulstraenge().TotalModulCount();
    state.counters["rails"] = dach.planung.GetSchienen().Count();
    state.counters["cross"] = dach.planung.GetKreuzSchienen().Count();
    // The fasteners grow faster than the modules on this roof (longer rails are cut at their
    // expansion gaps); the time per fastener shows whether the run is linear in what it lays.
    int befestiger = 0;
    for (const TSchienen& liste : {dach.planung.GetSchienen(), dach.planung.GetKreuzSchienen()})
        for (int i = 0; i < liste.Count(); ++i)
            befestiger += liste.getSchiene(i).GetBefestigerKoords().Count();
    state.counters["fasteners"] = befestiger;
    state.counters["per_fastener"] = benchmark::Counter(
        befestiger, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The median time of Runs runs on Dach after one untimed run: the first run after the other
// planning finds the caches holding that one, which repeated runs on one planning never do.
double Block(TDach& Dach, int Runs)
{
    benchmark::DoNotOptimize(Dach.planung.CreateAllMaterials(Dach.haus));
    TMedian zeiten;
    for (int i = 0; i < Runs; ++i) {
        zeiten.Start();
        benchmark::DoNotOptimize(Dach.planung.CreateAllMaterials(Dach.haus));
        zeiten.Stop();
    }
    return zeiten.Median();
}

// Every iteration times a block of runs on 800 modules and then one on 3200 (each about 30 ms):
// x_vs_800 is the median of the iterations' ratios, ms_800 and ms_3200 the median times.
void Verhaeltnis(benchmark::State& state, bool Zweilagig)
{
    SetUpHeapAsPlanner();
    TDach klein;
    Baue(klein, 800, Zweilagig);
    benchmark::DoNotOptimize(klein.planung.CreateAllMaterials(klein.haus));
    TDach gross;
    Baue(gross, 3200, Zweilagig);
    std::vector<double> zeitenKlein;
    std::vector<double> zeitenGross;
    std::vector<double> verhaeltnisse;
    for (auto _ : state) {
        zeitenKlein.push_back(Block(klein, 12));
        zeitenGross.push_back(Block(gross, 3));
        verhaeltnisse.push_back(zeitenGross.back() / zeitenKlein.back());
    }
    state.counters["x_vs_800"] = Median(std::move(verhaeltnisse));
    state.counters["ms_800"] = Median(std::move(zeitenKlein)) * 1e3;
    state.counters["ms_3200"] = Median(std::move(zeitenGross)) * 1e3;
}

void ZweilagigAufSparren(benchmark::State& state)
{
    Lauf(state, true);
}
void EinlagigAufPfetten(benchmark::State& state)
{
    Lauf(state, false);
}

void ZweilagigVerhaeltnis(benchmark::State& state)
{
    Verhaeltnis(state, true);
}
void EinlagigVerhaeltnis(benchmark::State& state)
{
    Verhaeltnis(state, false);
}

BENCHMARK(ZweilagigAufSparren)->Arg(50)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(EinlagigAufPfetten)->Arg(50)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(ZweilagigVerhaeltnis)->Unit(benchmark::kMillisecond);
BENCHMARK(EinlagigVerhaeltnis)->Unit(benchmark::kMillisecond);

} // namespace
