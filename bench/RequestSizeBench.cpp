// The calculation request for the largest roof the house page allows: a mono-pitch roof at 75° with
// overhangs of 1 m whose face is 500 m long and whose verge is 100 m, covered whole with the
// catalogue's smallest module (660 x 1245 mm, portrait) as the planning page lays it.
// GroesstesDachAnfrage reports the packed request, the HTTP body the planner sends the gateway, the
// request unpacked and the body's share of the gateway's default request limit (its time is that of
// packing the request); GroesstesDachRechnung runs that request in process under the default time
// budget and says whether the budget ended it.
#include "ComSolarCalc_TLB.h"
#include "PVFeld.h"
#include "ProjectData.h"
#include "Registry.h"
#include "RemoteWire.h"
#include "SolarCalculation.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

// The gateway's default request limit (gateway/Gateway.h, docs/gateway.md).
constexpr double GatewayLimit = 64.0 * 1024 * 1024;

struct TGroesstesDach
{
    TGroesstesDach()
    {
        // The build tree's catalogue, found through a registry of the bench's own.
        qputenv("TALBRIX_REGISTRY_DIR", registry.path().toUtf8());
        TRegistry machine(HKEY_LOCAL_MACHINE);
        machine.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), true);
        machine.WriteString(QStringLiteral("CommonFilesDir"), QStringLiteral(TALBRIX_COMMON_FILES_DIR));

        project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/Pultdach-Zweilagig.tbs"));
        const THausParameterList haus = project.getHausparameter();
        haus.SetDachtyp(dtPultdach);
        haus.SetDachneigung(75);
        haus.SetUeberhangOrt(1000);
        haus.SetUeberhangTraufe(1000);
        haus.SetUeberhangFirst(1000);
        haus.SetDachflaechenlaenge(500000);
        // A hair below the limit, which the building width computed back from it may pass.
        haus.SetOrtganglaenge(99999);
        const TPlanungsParameterList planung = project.getPlanungsparameter();
        const TModultyp modul = planung.GetModultyp();
        modul.SetBreiteMM(660);
        modul.SetLaengeMM(1245);
        planung.SetModulausrichtung(marVertikal);
        for (TUniversalList* list : {planung.GetModulFelder().List(), planung.GetModulstraenge().List()})
            if (list)
                list->Clear();
        PVFeld::CalcPVFeldSize(haus, planung, 0, 0, 0, 0);
        const TKoord feld = planung.GetPVFeldSize();
        PVFeld::AppendModulFelder(planung, PVFeld::ModulFelder(haus, planung, {feld.GetP1(), feld.GetP2()}));
        planung.CreateAllMaterials(haus);
        module = planung.GetModulstraenge().TotalModulCount();
        request = SolarCalculation::RequestPackage(project);
    }

    QTemporaryDir registry;
    TProjectData project;
    int module = 0;
    QByteArray request;
};

TGroesstesDach& Dach()
{
    static const auto dach = std::make_unique<TGroesstesDach>();
    return *dach;
}

void GroesstesDachAnfrage(benchmark::State& state)
{
    TGroesstesDach& dach = Dach();
    for (auto _ : state)
        benchmark::DoNotOptimize(SolarCalculation::RequestPackage(dach.project));
    const QByteArray body = RemoteWire::EncodeRequest(
        {CLASS_SolarCalc.ToString(), QStringLiteral("calcAllPosibilities"), {dach.request, 0, 0}});
    TUniversalList unpacked;
    unpacked.LoadFrom_OleVariant(dach.request, QString());
    state.counters["modules"] = dach.module;
    state.counters["request_MiB"] = dach.request.size() / 1048576.0;
    state.counters["body_MiB"] = body.size() / 1048576.0;
    state.counters["unpacked_MiB"] = unpacked.SaveTo_OleVariant(false, QString(), 0).size() / 1048576.0;
    state.counters["body_of_limit"] = body.size() / GatewayLimit;
    state.counters["body_bytes_per_module"] = dach.module > 0 ? double(body.size()) / dach.module : 0.0;
}
BENCHMARK(GroesstesDachAnfrage)->Iterations(1)->Unit(benchmark::kMillisecond);

void GroesstesDachRechnung(benchmark::State& state)
{
    TGroesstesDach& dach = Dach();
    TNoProgress progress;
    bool budgetEnded = false;
    int configurations = 0;
    for (auto _ : state) {
        try {
            const QByteArray result = SolarCalculation::CalcAllPosibilities(dach.request, 1, 0, progress);
            TUniversalList list;
            list.LoadFrom_OleVariant(result, QString());
            configurations = list.Count();
        } catch (const Exception& e) {
            budgetEnded = true;
            state.SetLabel(e.Message().left(120).toStdString());
        }
    }
    state.counters["modules"] = dach.module;
    state.counters["configurations"] = configurations;
    state.counters["ended_by_error"] = budgetEnded;
}
BENCHMARK(GroesstesDachRechnung)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
