// One getResQK_DEU call in process against one round trip through the gateway on loopback, and the
// gateway under load from 1 to 64 client threads.
#include "ComLangTalbrix_TLB.h"
#include "LangList.h"
#include "WebConnection.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// A temporary registry with the language server registered, and a gateway on a free port.
struct TBenchEnvironment
{
    QTemporaryDir registryDir;
    QProcess gateway;
    QString url;

    bool Start()
    {
        qputenv("TALBRIX_REGISTRY_DIR", registryDir.path().toUtf8());
        if (FAILED(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_LANGSERVER_LIB), true)))
            return false;
        gateway.setProgram(QStringLiteral(TALBRIX_HTTPSRVR));
        gateway.setArguments({QStringLiteral("--port"), QStringLiteral("0")});
        gateway.start();
        QByteArray line;
        while (!line.contains('\n') && gateway.waitForReadyRead(10000))
            line += gateway.readAll();
        const auto m = QRegularExpression(QStringLiteral("(http://\\S+)")).match(QString::fromUtf8(line));
        url = m.captured(1);
        return m.hasMatch();
    }
    ~TBenchEnvironment()
    {
        gateway.terminate();
        gateway.waitForFinished(10000);
    }
};

TBenchEnvironment* Env = nullptr;

void BM_InProcess_getResQK_DEU(benchmark::State& state)
{
    const ComPtr<ILangTalbrix> server = CoLangTalbrix::Create();
    for (auto _ : state) {
        QVariant package;
        OleCheck(server->getResQK_DEU(package));
        benchmark::DoNotOptimize(package);
    }
}
BENCHMARK(BM_InProcess_getResQK_DEU);

void BM_Remote_getResQK_DEU(benchmark::State& state)
{
    TWebConnection connection;
    connection.SetURL(Env->url);
    connection.SetServerGUID(CLASS_LangTalbrix.ToString());
    connection.Open();
    const ComPtr<IAppServer> server = connection.GetServer();
    for (auto _ : state) {
        QVariant package = DispatchInvoke(server.Get(), QStringLiteral("getResQK_DEU"));
        benchmark::DoNotOptimize(package);
    }
}
BENCHMARK(BM_Remote_getResQK_DEU)->UseRealTime();

// The whole TLangList::Init: creation or connection, call and loading.
void BM_Init_Local(benchmark::State& state)
{
    TLangList list;
    for (auto _ : state)
        list.Init(true, lsdeu);
}
BENCHMARK(BM_Init_Local);

void BM_Init_Remote(benchmark::State& state)
{
    TLangList list;
    list.SetURL(Env->url);
    for (auto _ : state)
        list.Init(false, lsdeu);
}
BENCHMARK(BM_Init_Remote)->UseRealTime();
// n client threads, each with its own connection, call getResQK_ENG for two seconds. Reports the
// calls per second of all threads and the latency of single calls.
void BM_Load_getResQK_ENG(benchmark::State& state)
{
    const int clients = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::mutex mutex;
        std::vector<double> latencies;
        std::atomic<bool> failed{false};
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&] {
                std::vector<double> own;
                try {
                    TWebConnection connection;
                    connection.SetURL(Env->url);
                    connection.SetServerGUID(CLASS_LangTalbrix.ToString());
                    connection.Open();
                    const ComPtr<IAppServer> server = connection.GetServer();
                    while (std::chrono::steady_clock::now() < end) {
                        const auto start = std::chrono::steady_clock::now();
                        benchmark::DoNotOptimize(
                            DispatchInvoke(server.Get(), QStringLiteral("getResQK_ENG")));
                        own.push_back(std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
                    }
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "client failed: %s\n", e.what());
                    failed = true;
                }
                const std::lock_guard lock(mutex);
                latencies.insert(latencies.end(), own.begin(), own.end());
            });
        }
        for (auto& t : threads)
            t.join();
        if (failed || latencies.empty()) {
            state.SkipWithError("a client failed");
            return;
        }
        std::sort(latencies.begin(), latencies.end());
        state.counters["calls_per_s"] = static_cast<double>(latencies.size()) / 2.0;
        state.counters["p50_ms"] = latencies[latencies.size() / 2];
        state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
        state.counters["max_ms"] = latencies.back();
    }
}
BENCHMARK(BM_Load_getResQK_ENG)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(64)->Iterations(1)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TBenchEnvironment env;
    if (!env.Start()) {
        std::fprintf(stderr, "cannot register the language server or start the gateway\n");
        return 1;
    }
    Env = &env;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
