// A whole layout run (CreateAllMaterials) over one module field of 50 to 3200 portrait modules:
// on rafters in two layers, and on purlins in one layer with vertical cross rails. The run is
// repeated on the same planning, as the planning page does after every edit, with the heap set up
// as the planner sets it up (TALBRIX_BENCH_DEFAULT_HEAP=1 leaves glibc's default). The run of 3200
// modules reports its time against the run of 800 (x_vs_800).
#include "HausParameterList.h"
#include "HeapSettings.h"
#include "PlanungsParameter.h"

#include <benchmark/benchmark.h>

#include <QtGlobal>

#include <chrono>
#include <cmath>
#include <map>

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

void Lauf(benchmark::State& state, bool Zweilagig)
{
    const int module = static_cast<int>(state.range(0));
    // Twice as many columns as rows from 200 modules on.
    const int zeilen = module == 50 ? 5 : static_cast<int>(std::lround(std::sqrt(module / 2.0)));
    if (qEnvironmentVariableIntValue("TALBRIX_BENCH_DEFAULT_HEAP") != 1) {
        HeapSettings::CoalesceFreedBlocks();
        HeapSettings::KeepFreedMemoryForReuse();
    }
    TDach dach;
    Baue(dach, zeilen, module / zeilen, Zweilagig);
    // The fastest run: the least disturbed by other work on the machine.
    double fastest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(dach.planung.CreateAllMaterials(dach.haus));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (fastest == 0 || seconds < fastest)
            fastest = seconds;
    }
    static std::map<std::pair<bool, int>, double> Fastest;
    Fastest[{Zweilagig, module}] = fastest;
    if (module == 3200 && Fastest.count({Zweilagig, 800}))
        state.counters["x_vs_800"] = fastest / Fastest[{Zweilagig, 800}];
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

void ZweilagigAufSparren(benchmark::State& state)
{
    Lauf(state, true);
}
void EinlagigAufPfetten(benchmark::State& state)
{
    Lauf(state, false);
}

BENCHMARK(ZweilagigAufSparren)->Arg(50)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(EinlagigAufPfetten)->Arg(50)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

} // namespace
