// The memory a calculation takes in the gateway against what its request unpacks to: the gateway
// reserves a multiple of the unpacked size for every calculation in flight (gateway/RequestWeight,
// gateway/CalculationGate), and that multiple must cover what the calculation really takes. Each
// case runs once on a fresh gateway, started as its service starts it: the gateway's peak resident
// size above its size before the call, against the unpacked size the gateway reads from the
// request and against the reservation it makes for it.
#include "BenchGateway.h"
#include "CalculationGate.h"
#include "ComSolarCalc_TLB.h"
#include "PVFeld.h"
#include "ProcessMemory.h"
#include "ProjectData.h"
#include "Registry.h"
#include "RemoteWire.h"
#include "RequestWeight.h"
#include "SolarCalculation.h"
#include "WebConnection.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

namespace {

struct TRequest
{
    QByteArray Package;
    int Modules = 0;
};

TRequest RequestOf(const TProjectData& project)
{
    return {SolarCalculation::RequestPackage(project),
            project.getPlanungsparameter().GetModulstraenge().TotalModulCount()};
}

TRequest Sample(const QString& sample)
{
    TProjectData project;
    project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + sample);
    return RequestOf(project);
}

// A sample project, its roof made Laenge x Breite mm (a mono-pitch roof: its face's length and
// verge) and covered whole with module fields of the planning's own module, as the planning page
// lays them; with Block > 0 the cover is cut into blocks of at most Block mm square half a metre
// apart, so that the fields spread over the roof's zones in many pieces; with Modul the module is
// made that size (width, length in mm).
TRequest CoveredRoof(const QString& sample, double Laenge, double Breite, double Block = 0,
                     std::pair<double, double> Modul = {})
{
    TProjectData project;
    project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + sample);
    const THausParameterList haus = project.getHausparameter();
    if (haus.GetDachtyp() == dtPultdach) {
        haus.SetDachflaechenlaenge(Laenge);
        haus.SetOrtganglaenge(Breite);
    } else {
        haus.SetGebaeudelaenge(Laenge);
        haus.SetGebaeudebreite(Breite);
    }
    const TPlanungsParameterList planung = project.getPlanungsparameter();
    if (Modul.first > 0) {
        planung.GetModultyp().SetBreiteMM(Modul.first);
        planung.GetModultyp().SetLaengeMM(Modul.second);
    }
    for (TUniversalList* list : {planung.GetModulFelder().List(), planung.GetModulstraenge().List()})
        if (list)
            list->Clear();
    PVFeld::CalcPVFeldSize(haus, planung, 0, 0, 0, 0);
    const TKoord feld = planung.GetPVFeldSize();
    const PVFeld::TRechteck ganz{feld.GetP1(), feld.GetP2()};
    PVFeld::AppendModulFelder(planung,
                              Block > 0 ? PVFeld::SplitModulFelder(haus, planung, {ganz}, Block, Block, 500)
                                        : PVFeld::ModulFelder(haus, planung, ganz));
    planung.CreateAllMaterials(haus);
    return RequestOf(project);
}

// A gateway of its own for one calculation, with a bound of the calculations in flight that does
// not stop it (what is measured is what it takes) and the time budget of the case.
struct TMeasuringGateway : TBenchGateway
{
    bool Start(int budgetSeconds)
    {
        qputenv("TALBRIX_REGISTRY_DIR", registryDir.path().toUtf8());
        {
            TRegistry gateway(HKEY_LOCAL_MACHINE);
            gateway.OpenKey(QStringLiteral("Software\\Talbrix\\Gateway"), true);
            gateway.WriteInteger(QStringLiteral("CallBudgetSeconds"), budgetSeconds);
            gateway.WriteInteger(QStringLiteral("MaxCalculationMiB"), 64 * 1024);
            TRegistry calculation(HKEY_LOCAL_MACHINE);
            calculation.OpenKey(QStringLiteral("Software\\Talbrix\\Calculation"), true);
            calculation.WriteInteger(QStringLiteral("CallBudgetSeconds"), budgetSeconds);
        }
        TRegistry machine(HKEY_LOCAL_MACHINE);
        machine.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), true);
        machine.WriteString(QStringLiteral("CommonFilesDir"), QStringLiteral(TALBRIX_COMMON_FILES_DIR));
        return TBenchGateway::Start(QStringLiteral(TALBRIX_KALKORA_LIB));
    }
};

// Sets the process's peak resident size back to its present size.
void ResetPeak(qint64 pid)
{
    QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// One calculation the planner's way; the number of configurations it answers.
int Calculate(const QString& url, const QByteArray& package, int budgetSeconds)
{
    TWebConnection connection;
    connection.SetURL(url);
    // The client waits for the gateway's answer when the budget stops the calculation.
    connection.SetTimeouts(5, budgetSeconds + 60);
    connection.SetServerGUID(CLASS_SolarCalc.ToString());
    connection.Open();
    const QByteArray result =
        DispatchInvoke(connection.GetServer().Get(), QStringLiteral("calcAllPosibilities"), {package, 0, 0})
            .toByteArray();
    TUniversalList list;
    list.LoadFrom_OleVariant(result, QString());
    return list.Count();
}

void MeasureCalculation(benchmark::State& state, int budgetSeconds,
                        const std::function<TRequest()>& makeRequest)
{
    TRequest request;
    std::uint64_t unpacked = 0;
    struct TMeasured
    {
        double Peak = 0;
        double Seconds = 0;
        int Configurations = 0;
        bool Ended = false;
    };
    TMeasured measured[2];
    for (auto _ : state) {
        TMeasuringGateway gateway;
        if (!gateway.Start(budgetSeconds)) {
            state.SkipWithError("cannot start the gateway");
            return;
        }
        // Made with the gateway's registry, which names the build's catalogue.
        try {
            request = makeRequest();
        } catch (const Exception& e) {
            state.SkipWithError(e.Message().toStdString().c_str());
            return;
        }
        const QByteArray body = RemoteWire::EncodeRequest(
            {CLASS_SolarCalc.ToString(), QStringLiteral("calcAllPosibilities"), {request.Package, 0, 0}});
        unpacked =
            RequestWeight::Of(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
        const qint64 pid = gateway.gateway.processId();
        // The first calculation on the fresh gateway, then the same once more on its warm heaps
        // unless the first took minutes.
        for (TMeasured& m : measured) {
            if (&m != measured && measured[0].Seconds > 100)
                break;
            // What the last calculation's heaps give back goes back within 200 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ResetPeak(pid);
            const double before = static_cast<double>(MemoryOf(pid).Now);
            const auto start = std::chrono::steady_clock::now();
            try {
                m.Configurations = Calculate(gateway.url, request.Package, budgetSeconds);
            } catch (const Exception& e) {
                m.Ended = true;
                state.SetLabel(e.Message().left(160).toStdString());
            }
            m.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            m.Peak = static_cast<double>(MemoryOf(pid).Peak) - before;
        }
    }
    const double reservation =
        static_cast<double>(TCalculationGate(TCalculationGateConfig{}).Reservation(unpacked));
    constexpr double MiB = 1 << 20;
    state.counters["modules"] = request.Modules;
    state.counters["request_MiB"] = request.Package.size() / MiB;
    state.counters["unpacked_MiB"] = static_cast<double>(unpacked) / MiB;
    state.counters["reserved_MiB"] = reservation / MiB;
    for (int i = 0; i < 2; ++i) {
        const std::string run = i == 0 ? "first_" : "second_";
        const double peak = measured[i].Peak;
        state.counters[run + "peak_MiB"] = peak / MiB;
        state.counters[run + "x_peak_per_unpacked"] = unpacked > 0 ? peak / static_cast<double>(unpacked) : 0;
        state.counters[run + "x_reserved_over_peak"] = peak > 0 ? reservation / peak : 0;
        state.counters[run + "seconds"] = measured[i].Seconds;
        state.counters[run + "ended_by_error"] = measured[i].Ended;
    }
    state.counters["configurations"] = measured[1].Configurations;
}

} // namespace

// Each case names the time budget its calculations get: enough to finish for most; the largest get
// the default of 60 s, as a gateway as installed gives them, and take what they take until it stops
// them, and two of them run once more to their end.
#define MEASURE(name, budgetSeconds, ...)                                                                    \
    BENCHMARK_CAPTURE(MeasureCalculation, name, budgetSeconds, [] { return __VA_ARGS__; })                   \
        ->Iterations(1)                                                                                      \
        ->UseRealTime()                                                                                      \
        ->Unit(benchmark::kMillisecond)

// The sample projects as they are saved.
MEASURE(Satteldach, 600, Sample(QStringLiteral("Satteldach-Sparren.tbs")));
MEASURE(Walmdach, 600, Sample(QStringLiteral("Walmdach-Sparren.tbs")));
MEASURE(PultdachZweilagig, 600, Sample(QStringLiteral("Pultdach-Zweilagig.tbs")));
// Larger roofs covered whole (lengths in mm).
MEASURE(Satteldach_200x40m, 600, CoveredRoof(QStringLiteral("Satteldach-Sparren.tbs"), 200000, 40000));
MEASURE(Walmdach_120x60m, 600, CoveredRoof(QStringLiteral("Walmdach-Sparren.tbs"), 120000, 60000));
MEASURE(PultdachZweilagig_100x50m, 600, CoveredRoof(QStringLiteral("Pultdach-Zweilagig.tbs"), 100000, 50000));
MEASURE(Satteldach_200x40m_Bloecke4m, 600,
        CoveredRoof(QStringLiteral("Satteldach-Sparren.tbs"), 200000, 40000, 4000));
MEASURE(Satteldach_300x100m, 600, CoveredRoof(QStringLiteral("Satteldach-Sparren.tbs"), 300000, 100000));
MEASURE(Walmdach_300x100m, 600, CoveredRoof(QStringLiteral("Walmdach-Sparren.tbs"), 300000, 100000));
MEASURE(PultdachZweilagig_300x60m, 600, CoveredRoof(QStringLiteral("Pultdach-Zweilagig.tbs"), 300000, 60000));
MEASURE(Satteldach_300x100m_Bloecke4m, 600,
        CoveredRoof(QStringLiteral("Satteldach-Sparren.tbs"), 300000, 100000, 4000));
// The largest: the catalogue's smallest module (660 x 1245 mm) on a two-layer face whose request
// unpacks to just below the gateway's limit of 64 MiB (a reservation of the largest bound of the
// calculations in flight, 4 GiB), and with the samples' module the largest faces the house page
// allows (a face's length up to 500 m, its verge up to 100 m).
MEASURE(PultdachZweilagig_500x92m_kleinstesModul, 60,
        CoveredRoof(QStringLiteral("Pultdach-Zweilagig.tbs"), 500000, 92000, 0, {660, 1245}));
MEASURE(PultdachZweilagig_500x100m, 60,
        CoveredRoof(QStringLiteral("Pultdach-Zweilagig.tbs"), 500000, 100000));
MEASURE(Satteldach_499x170m, 60, CoveredRoof(QStringLiteral("Satteldach-Sparren.tbs"), 499000, 170000));
MEASURE(Walmdach_499x170m, 60, CoveredRoof(QStringLiteral("Walmdach-Sparren.tbs"), 499000, 170000));
// The two largest once more, computed to their end.
MEASURE(PultdachZweilagig_500x92m_kleinstesModul_bis_zum_Ende, 1800,
        CoveredRoof(QStringLiteral("Pultdach-Zweilagig.tbs"), 500000, 92000, 0, {660, 1245}));
MEASURE(PultdachZweilagig_500x100m_bis_zum_Ende, 1800,
        CoveredRoof(QStringLiteral("Pultdach-Zweilagig.tbs"), 500000, 100000));

int main(int argc, char** argv)
{
    SetUpHeapAsPlanner();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
