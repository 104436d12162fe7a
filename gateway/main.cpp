// httpsrvr: serves the late-bound calls of the web connection.
//   httpsrvr [--host 127.0.0.1] [--port 8080] [--max-request-bytes 1048576]
// Defaults come from HKEY_LOCAL_MACHINE\Software\Talbrix\Gateway (Host, Port, MaxRequestBytes).
// Port 0 picks a free port; the first line on stdout names the endpoint.
#include "Gateway.h"
#include "Registry.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {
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
    if (reg.ValueExists(QStringLiteral("MaxRequestBytes"))
        && reg.ReadInteger(QStringLiteral("MaxRequestBytes")) > 0)
        config.MaxRequestBytes = static_cast<std::size_t>(reg.ReadInteger(QStringLiteral("MaxRequestBytes")));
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

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("httpsrvr"));
    TGatewayConfig config = ConfigFromRegistry();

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
    parser.addOptions({host, port, maxBytes});
    parser.process(app);

    bool portOk = false;
    bool bytesOk = false;
    config.Host = parser.value(host);
    config.Port = parser.value(port).toInt(&portOk);
    config.MaxRequestBytes = parser.value(maxBytes).toULongLong(&bytesOk);
    if (!portOk || config.Port < 0 || config.Port > 65535 || !bytesOk || config.MaxRequestBytes == 0) {
        std::fprintf(stderr, "httpsrvr: invalid port or request limit\n");
        return 2;
    }

    TGateway gateway(config);
    const int bound = gateway.Bind();
    if (bound < 0) {
        std::fprintf(stderr, "httpsrvr: cannot listen on %s:%d\n", qPrintable(config.Host), config.Port);
        return 1;
    }
    std::printf("httpsrvr listening on http://%s:%d%s\n", qPrintable(config.Host), bound, TGateway::Path());
    std::fflush(stdout);

    std::thread stopper([&gateway, &stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        gateway.Stop();
    });
    const bool served = gateway.Listen();
    // Wake the stopper when serving ended for another reason.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : 1;
}
