// A full rebuild of the scene of a building view for a 30 m x 12 m gable house with rafters,
// battens and roof slabs: empty document, purlin block, building body, roof structure, roof faces.
// Scene content only, nothing is drawn.
#include "CADDocument.h"
#include "GebaeudeAnsicht.h"
#include "UniversalList.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

struct Haus
{
    Haus()
    {
        TUniversalObject* record = list.NewItem(&list, 90000, QStringLiteral("Hausparameter"));
        record->PreparePropertyListShort();
        haus = THausParameterList(record);
        haus.SetGebaeudelaenge(30000);
        haus.SetGebaeudebreite(12000);
        haus.SetGebaeudehoehe(6000);
        haus.SetDachneigung(35);
        haus.SetGiebelneigung(35);
        haus.SetDachdicke(100);
        haus.SetUeberhangFirst(500);
        haus.SetUeberhangOrt(500);
        haus.SetUeberhangTraufe(500);
        haus.SetSparrenAbstand(800);
        haus.SetSparrenbreite(80);
        haus.SetSparrenhoehe(200);
        haus.SetLattenAbstand(300);
        haus.SetLattenBreite(40);
        haus.SetLattenHoehe(30);
        haus.SetBefestigungsArt(baSparren);
        haus.SetDachtyp(dtSatteldach);
    }
    TUniversalList list;
    THausParameterList haus;
};

void BM_GableHouseFullRebuild(benchmark::State& state)
{
    Haus haus;
    TGebaeudeAnsicht view(haus.haus, true);
    for (auto _ : state) {
        view.Document()->New(true);
        view.CreatePfetteBlock();
        view.BuildGebaeude();
        view.BuildDachkonstruktion();
        view.BuildDach();
    }
    state.counters["rafters per face"] = haus.haus.getSparrenAnzahl() + 1;
    state.counters["battens per face"] = haus.haus.getLattenAnzahl() / 2;
}
BENCHMARK(BM_GableHouseFullRebuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
