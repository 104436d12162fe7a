// One whole calculation of each sample project: in process through the server's class, and as a
// round trip through the gateway on loopback; the gateway's run reports its median time against
// the in-process run of the same sample (x_vs_in_process) and the gateway's processor time per call
// (gateway_cpu_ms); a third run makes both calls by turns and reports the ratio of their medians.
#include "BenchGateway.h"
#include "ComSolarCalc_TLB.h"
#include "Konfigurationssuche.h"
#include "Median.h"
#include "ProjectData.h"
#include "SolarCalculation.h"
#include "WebConnection.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {
TBenchGateway* Env = nullptr;

double InProcessMedian[3] = {};

const char* const Samples[] = {"Satteldach-Sparren.tbs", "Walmdach-Sparren.tbs", "Pultdach-Zweilagig.tbs"};

QByteArray Request(std::int64_t Sample)
{
    TProjectData project;
    project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + QLatin1String(Samples[Sample]));
    return SolarCalculation::RequestPackage(project);
}

// One whole calculation of the request in process, timed into Median.
void CalculateInProcess(ISolarCalc* Calc, const QByteArray& Request, TMedian& Median)
{
    Median.Start();
    QVariant value;
    OleCheck(Calc->calcAllPosibilities(Request, 0, 0, value));
    benchmark::DoNotOptimize(value);
    Median.Stop();
}

// One whole calculation of the request through the gateway, timed into Median.
void CalculateThroughGateway(IAppServer* Server, const QByteArray& Request, TMedian& Median)
{
    Median.Start();
    QVariant value = DispatchInvoke(Server, QStringLiteral("calcAllPosibilities"), {Request, 0, 0});
    benchmark::DoNotOptimize(value);
    Median.Stop();
}

void BM_Calculation_InProcess(benchmark::State& state)
{
    const QByteArray request = Request(state.range(0));
    const ComPtr<ISolarCalc> calc = CoSolarCalc::Create();
    TMedian median;
    for (auto _ : state)
        CalculateInProcess(calc.Get(), request, median);
    InProcessMedian[state.range(0)] = median.Median();
    state.SetLabel(Samples[state.range(0)]);
}
BENCHMARK(BM_Calculation_InProcess)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The calculation server behind the gateway, through an open web connection.
ComPtr<IAppServer> GatewayServer(TWebConnection& Connection)
{
    Connection.SetURL(Env->url);
    Connection.SetServerGUID(CLASS_SolarCalc.ToString());
    Connection.Open();
    return Connection.GetServer();
}

void BM_Calculation_Gateway(benchmark::State& state)
{
    const QByteArray request = Request(state.range(0));
    TWebConnection connection;
    const ComPtr<IAppServer> server = GatewayServer(connection);
    TMedian median;
    const double gatewayCpu = Env->CpuSeconds();
    for (auto _ : state)
        CalculateThroughGateway(server.Get(), request, median);
    state.counters["gateway_cpu_ms"] = (Env->CpuSeconds() - gatewayCpu) * 1000
                                       / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    if (InProcessMedian[state.range(0)] > 0)
        state.counters["x_vs_in_process"] = median.Median() / InProcessMedian[state.range(0)];
    state.SetLabel(Samples[state.range(0)]);
}
BENCHMARK(BM_Calculation_Gateway)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// In process and through the gateway by turns, one call each per iteration, so that both meet the
// same load of the machine: on a busy machine the ratio of their medians holds better than that of
// the two runs above, made one after the other.
void BM_Calculation_ByTurns(benchmark::State& state)
{
    const QByteArray request = Request(state.range(0));
    const ComPtr<ISolarCalc> calc = CoSolarCalc::Create();
    TWebConnection connection;
    const ComPtr<IAppServer> server = GatewayServer(connection);
    TMedian inProcess;
    TMedian gateway;
    for (auto _ : state) {
        CalculateInProcess(calc.Get(), request, inProcess);
        CalculateThroughGateway(server.Get(), request, gateway);
    }
    const double inProcessMedian = inProcess.Median();
    const double gatewayMedian = gateway.Median();
    state.counters["in_process_ms"] = inProcessMedian * 1000;
    state.counters["gateway_ms"] = gatewayMedian * 1000;
    if (inProcessMedian > 0)
        state.counters["x_vs_in_process"] = gatewayMedian / inProcessMedian;
    state.SetLabel(Samples[state.range(0)]);
}
BENCHMARK(BM_Calculation_ByTurns)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The search with its zone proofs alone, catalogues and zones prepared once.
void BM_Search(benchmark::State& state)
{
    TUniversalList request;
    request.LoadFrom_OleVariant(Request(state.range(0)), QString());
    const TCalcAnfrage anfrage{
        THausParameterList(request.GetItem(0)),     TLastParameterBase(request.GetItem(1)),
        TPlanungsParameterList(request.GetItem(2)), TExponierteLage(request.GetItem(3)),
        TStockSchraubenList(request.GetItem(4)),    CalcKataloge::TKatalogQuelle(0)};
    SolarCalculation::BerechneDachbereiche(anfrage);
    TKatalogSatz kataloge;
    SolarCalculation::LadeSuchKataloge(anfrage, kataloge);
    std::int64_t konfigurationen = 0;
    for (auto _ : state) {
        TUniversalList liste;
        Konfigurationssuche::SucheKonfigurationen(anfrage, kataloge, TKonfigurationen(&liste), 0);
        konfigurationen += liste.Count();
    }
    state.counters["configurations/s"] =
        benchmark::Counter(static_cast<double>(konfigurationen), benchmark::Counter::kIsRate);
    state.SetLabel(Samples[state.range(0)]);
}
BENCHMARK(BM_Search)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return RunGatewayBenchmarks(argc, argv, QStringLiteral(TALBRIX_KALKORA_LIB), "calculation server", Env);
}
