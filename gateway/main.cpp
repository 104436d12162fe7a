// httpsrvr: serves the late-bound calls of the web connection.
//   httpsrvr [--host 127.0.0.1] [--port 8080] [--max-request-bytes 67108864] [--workers n]
//            [--max-connections 4096] [--max-connections-per-address 256]
// Defaults come from HKEY_LOCAL_MACHINE\Software\Talbrix\Gateway (Host, Port, MaxRequestBytes,
// MaxHeldRequestBytes, Workers, MaxConnections, MaxConnectionsPerAddress, KeepAliveIdleMs,
// HeadTimeoutMs, BodyTimeoutMs, MinBodyBytesPerSecond, CallBudgetSeconds, MaxCalculationMiB,
// MaxCalculations, CalculationWaitMs, Hosts, Origins, Balancers). SIGTERM and SIGINT drain: no new
// connections, new requests 503, the running calls answered; then it ends with 0. Port 0 picks a free port;
// the first line on stdout names the endpoint. Started by a socket unit (LISTEN_FDS), it serves the socket
// handed over.
#include "Gateway.h"
#include "HeapSettings.h"
#include "InheritedSockets.h"
#include "NumericLocale.h"
#include "Registry.h"
#include "SecureExecution.h"
#include "ServerHeap.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// How long the calls running at a stop signal may take beyond their budget to end.
constexpr int StopGraceSeconds = 8;

// A positive integer setting, else the default.
int PositiveSetting(const TRegistry& reg, const char* name, int fallback)
{
    const QString value = QLatin1String(name);
    if (!reg.ValueExists(value))
        return fallback;
    const int setting = reg.ReadInteger(value);
    return setting > 0 ? setting : fallback;
}

// Started with privileges its caller lacks (a file capability), the gateway serves the system's
// registry and takes nothing from its caller's environment that names a path: the caller's registry
// would name libraries that run with those privileges.
void TakeNoPathFromACaller()
{
    if (!SecureExecution::Active())
        return;
    const QString fromEnv = qEnvironmentVariable("TALBRIX_REGISTRY_DIR");
    const QString registry = Registry::RegistryDir();
    if (!fromEnv.isEmpty() && registry != fromEnv)
        std::fprintf(stderr,
                     "httpsrvr: started in secure-execution mode (a file capability): the registry folder "
                     "%s is not served, as users other than root can change it; %s is\n",
                     EscapeForLog(fromEnv.toUtf8()).constData(), qPrintable(registry));
    SecureExecution::ClearEnvironment(
        registry == fromEnv ? QStringList{QStringLiteral("TALBRIX_REGISTRY_DIR")} : QStringList{});
}

// Names separated by commas or blanks.
QStringList NameList(const TRegistry& reg, const char* name)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    return reg.ReadString(QLatin1String(name)).split(separators, Qt::SkipEmptyParts);
}

TGatewayConfig ConfigFromRegistry()
{
    TGatewayConfig config;
    TRegistry reg(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(QStringLiteral("Software\\Talbrix\\Gateway")))
        return config;
    if (reg.ValueExists(QStringLiteral("Host")))
        config.Host = reg.ReadString(QStringLiteral("Host"));
    if (reg.ValueExists(QStringLiteral("Port")))
        config.Port = reg.ReadInteger(QStringLiteral("Port"));
    config.MaxRequestBytes = static_cast<std::size_t>(
        PositiveSetting(reg, "MaxRequestBytes", static_cast<int>(config.MaxRequestBytes)));
    config.MaxHeldRequestBytes = static_cast<std::size_t>(
        PositiveSetting(reg, "MaxHeldRequestBytes", static_cast<int>(config.MaxHeldRequestBytes)));
    config.Workers = PositiveSetting(reg, "Workers", config.Workers);
    config.MaxConnections = PositiveSetting(reg, "MaxConnections", config.MaxConnections);
    config.MaxConnectionsPerAddress =
        PositiveSetting(reg, "MaxConnectionsPerAddress", config.MaxConnectionsPerAddress);
    config.KeepAliveIdleMs = PositiveSetting(reg, "KeepAliveIdleMs", config.KeepAliveIdleMs);
    config.HeadTimeoutMs = PositiveSetting(reg, "HeadTimeoutMs", config.HeadTimeoutMs);
    config.BodyTimeoutMs = PositiveSetting(reg, "BodyTimeoutMs", config.BodyTimeoutMs);
    config.MinBodyBytesPerSecond =
        PositiveSetting(reg, "MinBodyBytesPerSecond", config.MinBodyBytesPerSecond);
    config.CallBudgetSeconds = PositiveSetting(reg, "CallBudgetSeconds", config.CallBudgetSeconds);
    config.MaxCalculationBytes = static_cast<std::size_t>(PositiveSetting(reg, "MaxCalculationMiB", 0)) << 20;
    if (config.MaxCalculationBytes == 0)
        config.MaxCalculationBytes = TCalculationGateConfig::DefaultMaxBytes();
    config.CalculationWaitMs = PositiveSetting(reg, "CalculationWaitMs", config.CalculationWaitMs);
    config.MaxCalculations = PositiveSetting(reg, "MaxCalculations", config.MaxCalculations);
    config.Hosts = NameList(reg, "Hosts");
    config.Origins = NameList(reg, "Origins");
    config.Balancers = NameList(reg, "Balancers");
    return config;
}
} // namespace

int main(int argc, char** argv)
{
    // SIGINT and SIGTERM are taken by a thread of ours that stops the server; every thread started
    // later inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // Before anything else reads or clears the environment.
    const std::vector<int> inherited = InheritedSockets::Take();
    TakeNoPathFromACaller();
    HeapSettings::CoalesceFreedBlocks();
    HeapSettings::KeepFreedMemoryForReuse();
    ServerHeap::KeepMemoryForTheNextCalculation();
    // Every open connection takes a descriptor.
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    QCoreApplication app(argc, argv);
    NumericLocale::UseCNumbers();
    QCoreApplication::setApplicationName(QStringLiteral("httpsrvr"));
    TGatewayConfig config;
    try {
        config = ConfigFromRegistry();
    } catch (const ERegistryError& e) {
        std::fprintf(stderr, "httpsrvr: %s\n", e.what());
        return 1;
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves the late-bound calls of the web connection."));
    parser.addHelpOption();
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                  QStringLiteral("address"), config.Host);
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port (0 picks a free one)."),
                                  QStringLiteral("port"), QString::number(config.Port));
    const QCommandLineOption maxBytes(QStringLiteral("max-request-bytes"),
                                      QStringLiteral("Largest request body."), QStringLiteral("bytes"),
                                      QString::number(config.MaxRequestBytes));
    const QCommandLineOption workers(QStringLiteral("workers"), QStringLiteral("Requests computed at once."),
                                     QStringLiteral("n"), QString::number(config.Workers));
    const QCommandLineOption maxConnections(
        QStringLiteral("max-connections"),
        QStringLiteral("Open connections; beyond them the one waiting longest is answered 503."),
        QStringLiteral("n"), QString::number(config.MaxConnections));
    const QCommandLineOption maxPerAddress(QStringLiteral("max-connections-per-address"),
                                           QStringLiteral("Open connections of one client address."),
                                           QStringLiteral("n"),
                                           QString::number(config.MaxConnectionsPerAddress));
    parser.addOptions({host, port, maxBytes, workers, maxConnections, maxPerAddress});
    parser.process(app);

    bool portOk = false;
    bool bytesOk = false;
    config.Host = parser.value(host);
    config.Port = parser.value(port).toInt(&portOk);
    config.MaxRequestBytes = parser.value(maxBytes).toULongLong(&bytesOk);
    bool workersOk = false;
    bool connectionsOk = false;
    config.Workers = parser.value(workers).toInt(&workersOk);
    config.MaxConnections = parser.value(maxConnections).toInt(&connectionsOk);
    bool perAddressOk = false;
    config.MaxConnectionsPerAddress = parser.value(maxPerAddress).toInt(&perAddressOk);
    if (!portOk || config.Port < 0 || config.Port > 65535 || !bytesOk || config.MaxRequestBytes == 0
        || !workersOk || config.Workers < 1 || !connectionsOk || config.MaxConnections < 1 || !perAddressOk
        || config.MaxConnectionsPerAddress < 1) {
        std::fprintf(stderr, "httpsrvr: invalid port, request limit, worker or connection count\n");
        return 2;
    }

    if (!inherited.empty()) {
        // The service manager's socket (socket activation) names the address; the settings' Host and
        // Port are not bound.
        std::string host;
        int socketPort = 0;
        if (!InheritedSockets::Address(inherited.front(), host, socketPort)) {
            std::fprintf(stderr,
                         "httpsrvr: the socket the service manager handed over is no listening socket\n");
            return 1;
        }
        config.ListenSocket = inherited.front();
        config.Host = QString::fromStdString(host);
        config.Port = socketPort;
        std::fprintf(stderr, "httpsrvr: serving the listening socket of the service manager, %s port %d\n",
                     host.c_str(), socketPort);
        for (std::size_t i = 1; i < inherited.size(); ++i) {
            std::fprintf(stderr,
                         "httpsrvr: the service manager handed over %zu sockets; only the first is served\n",
                         inherited.size());
            ::close(inherited[i]);
        }
    }

    TGateway gateway(config);
    gateway.Prepare();
    const int bound = gateway.Bind();
    if (bound < 0) {
        std::fprintf(stderr, "httpsrvr: cannot listen on %s:%d\n", qPrintable(config.Host), config.Port);
        return 1;
    }
    std::printf("httpsrvr listening on http://%s:%d%s\n", qPrintable(config.Host), bound, TGateway::Path());
    std::fflush(stdout);

    std::mutex endMutex;
    std::condition_variable endChanged;
    bool ended = false;
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        gateway.Stop();
        // Running calls end within their budget, or stop at their next check after it; one stuck
        // elsewhere (a database that does not answer) must not keep the program from ending.
        std::unique_lock lock(endMutex);
        if (!endChanged.wait_for(lock, std::chrono::seconds(config.CallBudgetSeconds + StopGraceSeconds),
                                 [&] { return ended; })) {
            std::fprintf(stderr, "httpsrvr: calls still running %d s after the budget; ending without them\n",
                         StopGraceSeconds);
            std::fflush(stderr);
            std::_Exit(0);
        }
    });
    const bool served = gateway.Listen();
    {
        const std::lock_guard lock(endMutex);
        ended = true;
    }
    endChanged.notify_all();
    // Wake the stopper when serving ended for another reason.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : 1;
}
