#pragma once

// What the benches that go through the gateway run against: a temporary registry with one server
// library registered, and the gateway on a free loopback port. TALBRIX_BENCH_HTTPSRVR names another
// gateway program to run instead of the build's own, so that one bench binary measures two gateways.

#include "ComServer.h"
#include "PlannerHeap.h"
#include "ProcessorTime.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

struct TBenchGateway
{
    QTemporaryDir registryDir;
    QProcess gateway;
    QString url;
    int port = 0;

    // Starts it with arguments beyond the port.
    bool Start(const QString& serverLibrary, const QStringList& arguments = {})
    {
        qputenv("TALBRIX_REGISTRY_DIR", registryDir.path().toUtf8());
        if (FAILED(ComRegistry::RegisterServerFile(serverLibrary, true)))
            return false;
        gateway.setProgram(qEnvironmentVariable("TALBRIX_BENCH_HTTPSRVR", QStringLiteral(TALBRIX_HTTPSRVR)));
        // Started as its service starts it (gateway/httpsrvr.service.in), unless the bench's caller
        // says otherwise.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!environment.contains(QStringLiteral("GLIBC_TUNABLES")))
            environment.insert(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.hugetlb=1"));
        gateway.setProcessEnvironment(environment);
        gateway.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
        gateway.start();
        QByteArray line;
        while (!line.contains('\n') && gateway.waitForReadyRead(10000))
            line += gateway.readAll();
        const auto m = QRegularExpression(QStringLiteral("(http://\\S+)")).match(QString::fromUtf8(line));
        url = m.captured(1);
        port = QUrl(url).port();
        return m.hasMatch();
    }
    // Processor time the gateway has used so far, all its threads, in seconds.
    double CpuSeconds() const
    {
        return std::chrono::duration<double>(ProcessorTime(gateway.processId())).count();
    }
    ~TBenchGateway()
    {
        gateway.terminate();
        gateway.waitForFinished(10000);
    }
};

// The main program of such a bench: runs the benchmarks with Env pointing at the started gateway.
// serverName names the server in the message when registering or starting fails.
inline int RunGatewayBenchmarks(int argc, char** argv, const QString& serverLibrary, const char* serverName,
                                TBenchGateway*& Env)
{
    // In process the servers run inside the planner; both it and the gateway set the heap up alike.
    SetUpHeapAsPlanner();
    QCoreApplication app(argc, argv);
    TBenchGateway env;
    if (!env.Start(serverLibrary)) {
        std::fprintf(stderr, "cannot register the %s or start the gateway\n", serverName);
        return 1;
    }
    Env = &env;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Env = nullptr;
    return 0;
}
