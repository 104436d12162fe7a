// Reads and writes of the emulated registry, and eight processes writing one hive at once.
//   bench_registry --writer <seconds> <id>   (internal: one writer process of the contention run)
#include "Registry.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
const QString Key = QStringLiteral("Software\\Talbrix Solar\\Bench");

// Fills the hive with as many keys as a registry with a few servers and settings has.
void FillHive()
{
    TRegistry reg(HKEY_CURRENT_USER);
    for (int k = 0; k < 40; ++k) {
        reg.OpenKey(QStringLiteral("\\Software\\Filler\\Key%1").arg(k), true);
        for (int v = 0; v < 5; ++v)
            reg.WriteString(QStringLiteral("Value%1").arg(v), QStringLiteral("some setting text %1").arg(v));
    }
}

void BM_ReadString(benchmark::State& state)
{
    TRegistry reg(HKEY_CURRENT_USER);
    reg.OpenKey(Key, true);
    reg.WriteString(QStringLiteral("Name"), QStringLiteral("value"));
    for (auto _ : state) {
        TRegistry reader(HKEY_CURRENT_USER);
        reader.OpenKeyReadOnly(Key);
        benchmark::DoNotOptimize(reader.ReadString(QStringLiteral("Name")));
    }
}
BENCHMARK(BM_ReadString)->Threads(1)->Threads(8)->UseRealTime();

void BM_WriteInteger(benchmark::State& state)
{
    TRegistry reg(HKEY_CURRENT_USER);
    reg.OpenKey(Key, true);
    int n = 0;
    for (auto _ : state)
        reg.WriteInteger(QStringLiteral("Counter"), ++n);
}
BENCHMARK(BM_WriteInteger)->UseRealTime();

// Eight processes write their own values into one hive for ten seconds. A round is one write; the
// counters give the slowest round of all and the fewest rounds of one writer.
void BM_EightWriterProcesses(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int w = 0; w < 8; ++w) {
            auto p = std::make_unique<QProcess>();
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--writer"), QStringLiteral("10"), QString::number(w)});
            writers.push_back(std::move(p));
        }
        double slowest = 0;
        long fewest = -1;
        long total = 0;
        int lost = 0;
        TRegistry reg(HKEY_CURRENT_USER);
        reg.OpenKey(Key, true);
        for (std::size_t w = 0; w < writers.size(); ++w) {
            writers[w]->waitForFinished(60000);
            const QList<QByteArray> fields = writers[w]->readAllStandardOutput().trimmed().split(' ');
            if (fields.size() != 2) {
                state.SkipWithError("a writer failed");
                return;
            }
            const long rounds = fields[0].toLong();
            slowest = std::max(slowest, fields[1].toDouble());
            fewest = fewest < 0 ? rounds : std::min(fewest, rounds);
            total += rounds;
            // Each writer's last value must be in the hive.
            if (reg.ReadInteger(QStringLiteral("Writer%1").arg(w)) != rounds)
                ++lost;
        }
        state.counters["slowest_round_ms"] = slowest;
        state.counters["fewest_rounds"] = static_cast<double>(fewest);
        state.counters["rounds"] = static_cast<double>(total);
        state.counters["lost"] = lost;
    }
}
BENCHMARK(BM_EightWriterProcesses)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// One writer process: writes its value until the time is up; prints its rounds and slowest round.
int RunWriter(int seconds, const char* id)
{
    TRegistry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKey(Key, true))
        return 1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long rounds = 0;
    double slowest = 0;
    while (std::chrono::steady_clock::now() < end) {
        const auto start = std::chrono::steady_clock::now();
        if (!reg.WriteInteger(QStringLiteral("Writer%1").arg(QLatin1String(id)), static_cast<int>(++rounds)))
            return 1;
        slowest = std::max(
            slowest,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%ld %.3f\n", rounds, slowest);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--writer") == 0)
        return RunWriter(std::atoi(argv[2]), argv[3]);
    QTemporaryDir dir;
    qputenv("TALBRIX_REGISTRY_DIR", dir.path().toUtf8());
    FillHive();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
