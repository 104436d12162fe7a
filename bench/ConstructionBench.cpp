// The full rebuild of the construction view's document for the selected configuration of a roof of
// 3200 modules with its rails, fasteners, clamps and marker rings, on the heap as the planner sets it up.
// The document's texts need the application's fonts; without a display it runs on the offscreen
// platform.
#include "GrossesDach.h"
#include "KonstruktionsAnsicht.h"
#include "PlannerHeap.h"
#include "ProjectData.h"

#include <QApplication>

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

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
