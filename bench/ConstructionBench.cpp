// The full rebuild of the construction view's document for the selected configuration of a roof of
// 3200 modules with its rails, fasteners, clamps and marker rings, on the heap as the planner sets it up.
#include "GrossesDach.h"
#include "KonstruktionsAnsicht.h"
#include "PlannerHeap.h"
#include "ProjectData.h"

#include <benchmark/benchmark.h>

namespace {

void BM_KonstruktionsAnsicht_Rebuild(benchmark::State& state)
{
    SetUpHeapAsPlanner();
    TUniversalList konfigurationsListe;
    const TKonfigurationen konfigurationen(&konfigurationsListe);
    const TPlanungsParameterList konfiguration = konfigurationen.addItem();
    const TGrossesDach dach(false, konfiguration.Object());
    konfiguration.SetSelected(true);
    TKonstruktionsAnsicht ansicht(dach.haus, konfigurationen);
    for (auto _ : state)
        ansicht.UpdateGrafik(-1);
    state.counters["modules"] = static_cast<double>(konfiguration.GetModulstraenge().TotalModulCount());
}
BENCHMARK(BM_KonstruktionsAnsicht_Rebuild)->Unit(benchmark::kMillisecond);

} // namespace
