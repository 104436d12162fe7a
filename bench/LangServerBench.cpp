// One getResQK_DEU call in process against one round trip through the gateway on loopback.
#include "ComLangTalbrix_TLB.h"
#include "LangList.h"
#include "WebConnection.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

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
