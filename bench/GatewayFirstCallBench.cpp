// The first calculation on a fresh gateway against the second: the gateway does its one-time work
// (loading the server library, reading catalogues) before it takes calls, so the first call should
// take no longer than the next. Each iteration starts a gateway of its own.
#include "BenchGateway.h"
#include "ComSolarCalc_TLB.h"
#include "Median.h"
#include "ProcessMemory.h"
#include "ProjectData.h"
#include "SolarCalculation.h"
#include "WebConnection.h"

#include <QDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {
// The gable sample on a roof of 200 x 40 m: some 1 500 modules, a calculation of a second or so.
QByteArray LargeRoofRequest()
{
    TProjectData project;
    project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/Satteldach-Sparren.tbs"));
    const THausParameterList house = project.getHausparameter();
    house.SetGebaeudelaenge(200000);
    house.SetGebaeudebreite(40000);
    const TPlanungsParameterList planning = project.getPlanungsparameter();
    const TModulFelder fields = planning.GetModulFelder();
    for (int i = 0; i < fields.Count(); ++i) {
        const TKoord field = fields.getItem(i).GetPVFeldSize();
        field.SetP1({-98000, -500, field.GetP1().z});
        field.SetP2({98000, -19000, field.GetP2().z});
    }
    planning.CreateAllMaterials(house);
    return SolarCalculation::RequestPackage(project);
}

// One calculation the planner's way: a connection of its own, opened, called and closed.
double SecondsOfCalculation(const QString& url, const QByteArray& request)
{
    const auto start = std::chrono::steady_clock::now();
    TWebConnection connection;
    connection.SetURL(url);
    connection.SetServerGUID(CLASS_SolarCalc.ToString());
    connection.Open();
    benchmark::DoNotOptimize(
        DispatchInvoke(connection.GetServer().Get(), QStringLiteral("calcAllPosibilities"), {request, 0, 0}));
    connection.Close();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FirstCalculationOnAFreshGateway(benchmark::State& state)
{
    const QByteArray request = LargeRoofRequest();
    double first = 0;
    double second = 0;
    for (auto _ : state) {
        TBenchGateway gateway;
        if (!gateway.Start(QStringLiteral(TALBRIX_KALKORA_LIB))) {
            state.SkipWithError("cannot start the gateway");
            return;
        }
        first += SecondsOfCalculation(gateway.url, request);
        second += SecondsOfCalculation(gateway.url, request);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["first_ms"] = first * 1e3 / runs;
    state.counters["second_ms"] = second * 1e3 / runs;
    state.counters["x_first_vs_second"] = first / second;
}
BENCHMARK(BM_FirstCalculationOnAFreshGateway)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same roof calculated again and again, in process and through one gateway (the planner's way)
// by turns, so that both meet the same load of the machine: what the gateway adds to a large
// calculation, and its processor time per call.
void BM_LargeRoof_ByTurns(benchmark::State& state)
{
    const QByteArray request = LargeRoofRequest();
    TBenchGateway gateway;
    if (!gateway.Start(QStringLiteral(TALBRIX_KALKORA_LIB))) {
        state.SkipWithError("cannot start the gateway");
        return;
    }
    // Registered by the gateway's start.
    const ComPtr<ISolarCalc> calc = CoSolarCalc::Create();
    // The first calculation is the other benchmark's.
    SecondsOfCalculation(gateway.url, request);
    TMedian inProcess;
    std::vector<double> throughGateway;
    const double gatewayCpu = gateway.CpuSeconds();
    for (auto _ : state) {
        inProcess.Start();
        QVariant value;
        OleCheck(calc->calcAllPosibilities(request, 0, 0, value));
        benchmark::DoNotOptimize(value);
        inProcess.Stop();
        throughGateway.push_back(SecondsOfCalculation(gateway.url, request));
    }
    const auto runs = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["in_process_ms"] = inProcess.Median() * 1e3;
    state.counters["gateway_ms"] = Median(throughGateway) * 1e3;
    state.counters["gateway_cpu_ms"] = (gateway.CpuSeconds() - gatewayCpu) * 1e3 / runs;
    state.counters["x_vs_in_process"] = Median(throughGateway) / inProcess.Median();
}
BENCHMARK(BM_LargeRoof_ByTurns)->Iterations(6)->UseRealTime()->Unit(benchmark::kMillisecond);

// Holds every thread of the process to the first two processors this one may run on; the threads
// it starts later keep to them too.
bool HoldToTwoProcessors(qint64 pid)
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    const QStringList tasks =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks)
        if (sched_setaffinity(task.toInt(), sizeof two, &two) != 0)
            return false;
    return !tasks.isEmpty();
}

// Sixteen large calculations at once on a gateway held to two processors, and short calls (an
// open, which creates the server object, and a close) one after another on fresh connections while
// they compute: how long a short call waits beside them.
void BM_ShortCallsBeside16Calculations(benchmark::State& state)
{
    const QByteArray request = LargeRoofRequest();
    TBenchGateway gateway;
    if (!gateway.Start(QStringLiteral(TALBRIX_KALKORA_LIB))
        || !HoldToTwoProcessors(gateway.gateway.processId())) {
        state.SkipWithError("cannot start the gateway or hold it to two processors");
        return;
    }
    std::vector<double> shortCalls;
    const double idle = static_cast<double>(MemoryOf(gateway.gateway.processId()).Peak);
    for (auto _ : state) {
        std::atomic<int> running{16};
        std::vector<std::thread> calculations;
        for (int i = 0; i < 16; ++i)
            calculations.emplace_back([&] {
                try {
                    SecondsOfCalculation(gateway.url, request);
                } catch (const Exception&) {
                    // Refused for want of its turn: it took part all the same.
                }
                --running;
            });
        // The calculations are on their way once their requests are in.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        while (running > 0) {
            const auto start = std::chrono::steady_clock::now();
            TWebConnection connection;
            connection.SetURL(gateway.url);
            connection.SetServerGUID(CLASS_SolarCalc.ToString());
            connection.Open();
            connection.Close();
            shortCalls.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        for (std::thread& calculation : calculations)
            calculation.join();
    }
    std::sort(shortCalls.begin(), shortCalls.end());
    state.counters["short_calls"] = static_cast<double>(shortCalls.size());
    state.counters["short_p50_ms"] = shortCalls.empty() ? 0 : Median(shortCalls) * 1e3;
    state.counters["short_max_ms"] = shortCalls.empty() ? 0 : shortCalls.back() * 1e3;
    state.counters["peak_MiB_above_idle"] =
        (static_cast<double>(MemoryOf(gateway.gateway.processId()).Peak) - idle) / (1 << 20);
    state.counters["request_MiB"] = request.size() / double(1 << 20);
    // A packed image states the length it unpacks to after its identifier.
    if (request.size() >= 8)
        state.counters["unpacked_MiB"] = qFromLittleEndian<qint32>(request.constData() + 4) / double(1 << 20);
}
BENCHMARK(BM_ShortCallsBeside16Calculations)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    SetUpHeapAsPlanner();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
