// The chimney shading of the gable sample with one chimney (a year in quarter hours), the module
// overlap check of the planning page on a roof of 3200 modules in two fields, and the full rebuild of
// the roof view's document for that roof, on the heap as the planner sets it up, its first round
// apart from the rest.
#include "DachAnsicht.h"
#include "GrossesDach.h"
#include "Median.h"
#include "ModulUeberlappung.h"
#include "PVFeld.h"
#include "PlannerHeap.h"
#include "ProcessMemory.h"
#include "ProjectData.h"
#include "Verschattung.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

void BM_Verschattung_Satteldach(benchmark::State& state)
{
    TProjectData project;
    project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/Satteldach-Sparren.tbs"));
    const THausParameterList haus = project.getHausparameter();
    const TPlanungsParameterList planung = project.getPlanungsparameter();
    planung.SetBreitengrad(50);
    planung.SetLaengengrad(8);
    const double a = haus.GetDachneigung() * 0.017453292519943295;
    const double h = haus.GetGebaeudehoehe();
    planung.GetToteBereiche().Insert({-300, -500 * std::cos(a), h - 500 * std::sin(a)},
                                     {300, -1100 * std::cos(a), h - 1100 * std::sin(a)}, tbSchornstein, 1200);
    const Verschattung::TAufgabe aufgabe = Verschattung::Aufgabe(haus, planung, 2026);
    for (auto _ : state)
        benchmark::DoNotOptimize(Verschattung::Berechne(aufgabe));
    state.counters["modules"] = static_cast<double>(planung.GetModulstraenge().TotalModulCount());
}
BENCHMARK(BM_Verschattung_Satteldach)->Unit(benchmark::kMillisecond);

void BM_CheckModuleOverlap(benchmark::State& state)
{
    const TGrossesDach dach(state.range(0) != 0);
    int markiert = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ModulUeberlappung::Pruefe(dach.haus, dach.planung, [&](int) { ++markiert; }));
    state.counters["modules"] = static_cast<double>(dach.planung.GetModulstraenge().TotalModulCount());
    state.SetLabel(state.range(0) ? "overlapping" : "apart");
}
BENCHMARK(BM_CheckModuleOverlap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first rebuild of a process meets memory the process never touched: each of its pages is
// faulted in (cold_ms). The rebuilds after it reuse what the one before freed (warm_median_ms); the
// time reported is the mean of all rounds. peak_MiB is the process's peak after the rounds,
// peak_growth_MiB how much the first rebuild raised it.
void BM_DachAnsicht_Rebuild(benchmark::State& state)
{
    SetUpHeapAsPlanner();
    const TGrossesDach dach(false);
    TDachAnsicht ansicht(dach.haus, dach.planung);
    const double peakBefore = PeakAndResident().first;
    double peakAfterFirst = 0;
    std::vector<double> runden;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ansicht.UpdateGrafik();
        const double sekunden =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (runden.empty())
            peakAfterFirst = PeakAndResident().first;
        runden.push_back(sekunden);
        state.SetIterationTime(sekunden);
    }
    if (runden.empty())
        return;
    state.counters["modules"] = static_cast<double>(dach.planung.GetModulstraenge().TotalModulCount());
    state.counters["cold_ms"] = runden.front() * 1e3;
    state.counters["warm_median_ms"] =
        Median({runden.begin() + (runden.size() > 1 ? 1 : 0), runden.end()}) * 1e3;
    state.counters["peak_MiB"] = PeakAndResident().first;
    state.counters["peak_growth_MiB"] = peakAfterFirst - peakBefore;
}
BENCHMARK(BM_DachAnsicht_Rebuild)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
