// The chimney shading of the gable sample with one chimney (a year in quarter hours), the module
// overlap check of the planning page on a roof of 3200 modules in two fields, and the full rebuild of
// the roof view's document for that roof, on the heap as the planner sets it up, its first round
// apart from the rest; the module wizard's row and column hints after a change of a margin and on
// entering its second page, on the 462-module roof.
#include "DachAnsicht.h"
#include "GrossesDach.h"
#include "Median.h"
#include "ModulAuswahl.h"
#include "ModulUeberlappung.h"
#include "PVFeld.h"
#include "PlannerHeap.h"
#include "ProcessMemory.h"
#include "ProjectData.h"
#include "Verschattung.h"
#include "WizardPresenter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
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

// The module wizard prepared on the 462-module roof, laid over the whole face.
struct TWizardAufGrossemDach
{
    TWizardAufGrossemDach()
    {
        project.LoadFromFile(QStringLiteral(TALBRIX_BENCH_DATA_DIR "/large-gable-462.tbs"));
        const TPlanungsParameterList planung = project.getPlanungsparameter();
        wizard = std::make_unique<TWizardPresenter>(planung.GetModultyp(), false, nullptr);
        ModulAuswahl::Vorbereiten(*wizard, project.getHausparameter(), planung);
        wizard->Verlegung.FullSize = true;
    }

    TProjectData project;
    std::unique_ptr<TWizardPresenter> wizard;
};

// Each round changes the left margin to a value not given before, as typing into the wizard does.
void BM_WizardHinweise(benchmark::State& state)
{
    TWizardAufGrossemDach dach;
    TWizardPresenter& wizard = *dach.wizard;
    int runde = 0;
    for (auto _ : state) {
        wizard.Verlegung.RandLinks = 0.3 + 0.001 * (++runde % 500);
        wizard.UpdateRandHinweise();
        benchmark::DoNotOptimize(wizard.HinweisSpalten());
    }
    state.counters["modules"] =
        static_cast<double>(dach.project.getPlanungsparameter().GetModulstraenge().TotalModulCount());
    state.SetLabel(wizard.HinweisZeilen().toStdString() + " | " + wizard.HinweisSpalten().toStdString());
}
BENCHMARK(BM_WizardHinweise)->Unit(benchmark::kMillisecond);

// Entering the wizard's second page: the direct block offered for the module (the largest that finds
// a place on the face) and the hints.
void BM_WizardZweiteSeite(benchmark::State& state)
{
    TWizardAufGrossemDach dach;
    TWizardPresenter& wizard = *dach.wizard;
    for (auto _ : state) {
        wizard.Verlegung.FullSize = true;
        wizard.EnterPage2();
    }
    state.SetLabel(std::to_string(wizard.Verlegung.Spalten) + " x "
                   + std::to_string(wizard.Verlegung.Zeilen));
}
BENCHMARK(BM_WizardZweiteSeite)->Unit(benchmark::kMillisecond);

} // namespace
