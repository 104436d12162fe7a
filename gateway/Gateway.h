#pragma once

// The remote endpoint: serves POST /Scripts/httpsrvr.dll, creates the server object named by the
// request's class id through the class registry and calls the named method late-bound.

#include "CalculationGate.h"
#include "Com.h"
#include "CredentialLimiter.h"
#include "FailedCalls.h"
#include "ForwardedClient.h"
#include "HostResources.h"
#include "RefusedWrites.h"
#include "RequestPolicy.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

struct TGatewayConfig
{
    QString Host = QStringLiteral("127.0.0.1");
    // 0 picks a free port.
    int Port = 8080;
    // The listening socket the service manager handed over (socket activation), else -1; Host and
    // Port then name its address.
    int ListenSocket = -1;
    // Sized for the packed request of the largest roof the house page allows (53 MiB: a face of
    // 502 x 394 m covered with 239 000 of the catalogue's smallest modules; bench/RequestSizeBench).
    std::size_t MaxRequestBytes = 64 * 1024 * 1024;
    // The bytes of all request bodies held at once; a request beyond them is answered 503. Two of
    // the largest requests fit, and slow uploads cannot take the memory of the machine.
    std::size_t MaxHeldRequestBytes = 128 * 1024 * 1024;
    // Requests computed at once; more than cores, since a call may wait on a database.
    int Workers = DefaultWorkers();
    // Open connections in all, and of one client address; at a bound the connection that has waited
    // longest for its client gives way (503). A waiting connection costs a descriptor and some
    // 32 KiB, no thread.
    int MaxConnections = 4096;
    int MaxConnectionsPerAddress = 256;
    // Milliseconds a kept-alive connection may sit idle, and the whole request head may take.
    int KeepAliveIdleMs = 2000;
    int HeadTimeoutMs = 5000;
    // Seconds to wait for the next bytes of a body, or for the peer to take the answer.
    int ReadTimeout = 10;
    // Milliseconds the body of a request may take once its head is in, plus the time its bytes take
    // at MinBodyBytesPerSecond: a large request on a slow line comes in, a trickle does not.
    int BodyTimeoutMs = 10000;
    int MinBodyBytesPerSecond = 64 * 1024;
    // Seconds one call may compute before it ends with an error.
    int CallBudgetSeconds = 60;
    // Names of the gateway beside the loopback ones and the address it listens on (a Host of another
    // name is refused), and the web origins whose pages may call it (none).
    QStringList Hosts;
    QStringList Origins;
    // Balancers (addresses) trusted to name the client they forward for in X-Forwarded-For: the
    // calculations' shares go by that client rather than by the balancer's address.
    QStringList Balancers;
    // The memory of the calculations in flight together (see TCalculationGate); how many compute at
    // once (0: one per processor; of one client address at most half of them); and how long a
    // calculation waits for its turn and for room before it is answered 503.
    std::size_t MaxCalculationBytes = TCalculationGateConfig::DefaultMaxBytes();
    int MaxCalculations = 0;
    int CalculationWaitMs = 10000;

    static int DefaultWorkers();
};

constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005u);

// What the gateway answers to one request body.
struct TGatewayReply
{
    int Status = 200;
    // On 200 the response message in parts, large byte values sharing the result's bytes rather
    // than copying them; else one part, the UTF-8 text of the error.
    QByteArrayList Body;
    HRESULT Code = S_OK;
};

// The whole handling of one call; never throws.
TGatewayReply HandleGatewayCall(const QByteArray& body);

// Text from a client made safe for a log line: control characters (line breaks among them) and
// backslashes are written as escapes.
QByteArray EscapeForLog(const QByteArray& text);

class THttpServer;
struct THttpRequest;
struct THttpWeighing;

class TGateway
{
public:
    explicit TGateway(TGatewayConfig config);
    TGateway(const TGateway&) = delete;
    TGateway& operator=(const TGateway&) = delete;
    ~TGateway();

    // The one-time work before the first call: loads the library of every class admitted to the web
    // transport, keeps its factory and creates one object of it, so that the first call costs no
    // more than the next.
    void Prepare();
    // Binds the socket; answers the port, or -1 when binding failed.
    int Bind();
    // Serves until Stop(); false when serving could not start.
    bool Listen();
    // Starts the drain: no new connections, new requests answered 503, the calls taken are answered
    // (those still running after their budget stop at their next check), then Listen returns. Safe
    // to call from another thread.
    void Stop();

    static const char* Path() { return "/Scripts/httpsrvr.dll"; }
    // GET answers 200 with the gateway's counts while it takes calls, 503 while it drains.
    static const char* HealthPath() { return "/health"; }

    // A request that unpacks to more than this is a calculation: it reserves memory, takes its turn
    // among the calculations and never computes on an event loop. Calls of the language and article
    // servers stay below it.
    static constexpr std::uint64_t LightRequestBytes = 64 * 1024;

private:
    // Sizes up a whole request on its event loop: what it unpacks to, refused beyond the request
    // limit or beyond the memory of the calculations.
    THttpWeighing Weigh(const THttpRequest& head, std::string_view body) const;

    TGatewayConfig FConfig;
    // The processors and memory the host grants, read once at start.
    THostGrant FHost;
    TRefusedWrites FRefusedWrites;
    // Slows the guessing of the credential, one address at a time.
    TCredentialLimiter FCredentials;
    // Outlives the server, so that the calls' last failures are counted and written.
    TFailedCalls FFailedCalls;
    TRequestPolicy FPolicy;
    // Whom a request is from, behind the trusted balancers too.
    TForwardedClient FClients;
    // Its calls in flight; a drain that outlasts the budget stops them.
    TCalculationGate FGate;
    std::unique_ptr<THttpServer> FServer;
};
