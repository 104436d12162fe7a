// One getResQK_DEU call in process against one round trip through the gateway on loopback, the
// planner's remote operation on a fresh connection, and the gateway under load from 1 to 64 client
// threads: web connections as the planner has them, and bare sockets that show the gateway's share
// apart from the client's.
#include "BenchGateway.h"
#include "ComLangTalbrix_TLB.h"
#include "HostileClients.h"
#include "LangList.h"
#include "LoopbackSocket.h"
#include "Median.h"
#include "RemoteWire.h"
#include "WebConnection.h"

#include <QFile>

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
TBenchGateway* Env = nullptr;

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

// The planner's way of one remote operation: it keeps no connection, so each one connects, opens (the
// gateway creates and releases the server object), calls and closes. Reports the median operation and
// the gateway's processor time per operation.
void BM_PlannerOperation(benchmark::State& state)
{
    TMedian median;
    const double cpuBefore = Env->CpuSeconds();
    for (auto _ : state) {
        median.Start();
        TWebConnection connection;
        connection.SetURL(Env->url);
        connection.SetServerGUID(CLASS_LangTalbrix.ToString());
        connection.Open();
        benchmark::DoNotOptimize(
            DispatchInvoke(connection.GetServer().Get(), QStringLiteral("getResQK_ENG")));
        connection.Close();
        median.Stop();
    }
    state.counters["p50_ms"] = median.Median() * 1e3;
    state.counters["gateway_cpu_us_per_op"] =
        (Env->CpuSeconds() - cpuBefore) * 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlannerOperation)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);
std::string ListCall()
{
    const QByteArray body =
        RemoteWire::EncodeRequest({CLASS_LangTalbrix.ToString(), QStringLiteral("getResQK_ENG"), {}});
    return "POST /Scripts/httpsrvr.dll HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/x-talbrix-call\r\nContent-Length: "
           + std::to_string(body.size()) + "\r\n\r\n" + body.toStdString();
}

// n client threads call getResQK_ENG for two seconds, each through a session of its own that
// TOpenSession opens; a session answers whether its call succeeded. Reports the calls per second of
// all threads, the latency of single calls and the gateway's processor time per call.
template <typename TOpenSession> void RunLoad(benchmark::State& state, TOpenSession openSession)
{
    const int clients = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::mutex mutex;
        std::vector<double> latencies;
        std::atomic<bool> failed{false};
        const double cpuBefore = Env->CpuSeconds();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&] {
                std::vector<double> own;
                try {
                    auto call = openSession();
                    while (std::chrono::steady_clock::now() < end) {
                        const auto start = std::chrono::steady_clock::now();
                        if (!call())
                            throw std::runtime_error("the call was not answered");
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
        const auto calls = static_cast<double>(latencies.size());
        state.counters["calls_per_s"] = calls / 2.0;
        state.counters["p50_ms"] = latencies[latencies.size() / 2];
        state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
        state.counters["max_ms"] = latencies.back();
        state.counters["gateway_cpu_us_per_call"] = (Env->CpuSeconds() - cpuBefore) * 1e6 / calls;
    }
}

// The planner's way: each client its own web connection.
class TWebSession
{
public:
    TWebSession()
    {
        FConnection.SetURL(Env->url);
        FConnection.SetServerGUID(CLASS_LangTalbrix.ToString());
        FConnection.Open();
        FServer = FConnection.GetServer();
    }
    bool operator()()
    {
        benchmark::DoNotOptimize(DispatchInvoke(FServer.Get(), QStringLiteral("getResQK_ENG")));
        return true;
    }

private:
    TWebConnection FConnection;
    ComPtr<IAppServer> FServer;
};

void BM_Load_getResQK_ENG(benchmark::State& state)
{
    RunLoad(state, [] { return TWebSession(); });
}
BENCHMARK(BM_Load_getResQK_ENG)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(64)->Iterations(1)->UseRealTime();

// A client that costs next to nothing: it writes the request on a kept-alive socket and reads the
// answer whole. With it the load shows what the gateway alone serves, apart from the client's cost.
class TBareSession
{
public:
    explicit TBareSession(const std::string& request)
        : FRequest(request)
        , FFd(ConnectLoopback(Env->port))
        , FReader(FFd)
    {}
    TBareSession(const TBareSession&) = delete;
    TBareSession& operator=(const TBareSession&) = delete;
    ~TBareSession()
    {
        if (FFd >= 0)
            close(FFd);
    }
    bool operator()()
    {
        return send(FFd, FRequest.data(), FRequest.size(), MSG_NOSIGNAL)
                   == static_cast<ssize_t>(FRequest.size())
               && FReader.Next().compare(0, 12, "HTTP/1.1 200") == 0;
    }

private:
    const std::string& FRequest;
    int FFd;
    TResponseReader FReader;
};

void BM_Load_getResQK_ENG_BareClients(benchmark::State& state)
{
    const std::string request = ListCall();
    RunLoad(state, [&request] { return TBareSession(request); });
}
BENCHMARK(BM_Load_getResQK_ENG_BareClients)->Arg(1)->Arg(8)->Iterations(1)->UseRealTime();

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// A call on a fresh connection while 100 connections sit idle and 100 send one header line a second:
// the mean, the median and the slowest call.
void BM_CallBeside200WaitingConnections(benchmark::State& state)
{
    std::vector<int> waiting;
    for (int i = 0; i < 200; ++i) {
        waiting.push_back(ConnectLoopback(Env->port));
        if (i >= 100)
            send(waiting.back(), "POST /Scripts/httpsrvr.dll HTTP/1.1\r\n", 37, MSG_NOSIGNAL);
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            for (std::size_t i = 100; i < waiting.size(); ++i)
                send(waiting[i], "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
        }
    });
    const std::string call = ListCall();
    TMedian median;
    double slowest = 0;
    for (auto _ : state) {
        median.Start();
        const auto start = std::chrono::steady_clock::now();
        const std::string answer = RawExchange(Env->port, call);
        median.Stop();
        slowest = std::max(slowest, Milliseconds(std::chrono::steady_clock::now() - start));
        if (answer.compare(0, 12, "HTTP/1.1 200") != 0)
            state.SkipWithError("the call was not answered");
    }
    done = true;
    trickle.join();
    for (const int fd : waiting)
        close(fd);
    state.counters["p50_ms"] = median.Median() * 1e3;
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_CallBeside200WaitingConnections)->Iterations(100)->UseRealTime()->Unit(benchmark::kMillisecond);

// The gateway's count of open connections from its health check, asked from an address of its own;
// -1 when it did not answer.
int GatewayConnections(int port)
{
    const std::string answer =
        RawExchange(port, "GET /health HTTP/1.1\r\nHost: x\r\n\r\n", false, "127.0.0.250");
    const std::size_t at = answer.find("\nconnections ");
    return at == std::string::npos ? -1 : std::atoi(answer.c_str() + at + 13);
}

// Keeps the calling thread, and the threads and processes it starts, on some of the processors it
// may use while it lives: count of them from the first-th on (count -1: all from there on).
class TOnProcessors
{
public:
    explicit TOnProcessors(int first = 0, int count = 1)
    {
        pthread_getaffinity_np(pthread_self(), sizeof FBefore, &FBefore);
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int cpu = 0, nth = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &FBefore) && nth++ >= first && (count < 0 || nth <= first + count))
                CPU_SET(cpu, &some);
        pthread_setaffinity_np(pthread_self(), sizeof some, &some);
    }
    TOnProcessors(const TOnProcessors&) = delete;
    TOnProcessors& operator=(const TOnProcessors&) = delete;
    ~TOnProcessors() { pthread_setaffinity_np(pthread_self(), sizeof FBefore, &FBefore); }

private:
    cpu_set_t FBefore{};
};

// Starts the attacked gateway, a gateway of its own with arguments beyond the port, and lets the bench
// open connections more; false, the benchmark skipped, when either fails.
bool StartAttacked(benchmark::State& state, TBenchGateway& attacked, const QStringList& arguments,
                   int connections)
{
    const QByteArray registry = qgetenv("TALBRIX_REGISTRY_DIR");
    const bool started = attacked.Start(QStringLiteral(TALBRIX_LANGSERVER_LIB), arguments);
    qputenv("TALBRIX_REGISTRY_DIR", registry);
    if (!started) {
        state.SkipWithError("the gateway did not start");
        return false;
    }
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur < static_cast<rlim_t>(connections + 256)) {
        state.SkipWithError("the bench cannot open its connections (ulimit -n)");
        return false;
    }
    return true;
}

// The system's count of connections its listening sockets dropped for a full queue (all sockets of
// the machine), -1 when it cannot be read.
long long ListenOverflows()
{
    QFile netstat(QStringLiteral("/proc/net/netstat"));
    if (!netstat.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = netstat.readAll().split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].startsWith("TcpExt:") || !lines[i + 1].startsWith("TcpExt:"))
            continue;
        const QList<QByteArray> names = lines[i].simplified().split(' ');
        const QList<QByteArray> values = lines[i + 1].simplified().split(' ');
        const qsizetype at = names.indexOf("ListenOverflows");
        return at >= 0 && at < values.size() ? values[at].toLongLong() : -1;
    }
    return -1;
}

// Calls from another address, each on a fresh connection and 200 ms apart, once the attack holds
// held connections of the gateway (at most 30 s): the median, the slowest and the first call, the
// slowest wait for a connection (a second or more: the system dropped it for a full queue), the
// calls not answered 200, the attack's connections opened anew, the connections the system dropped
// meanwhile and the load average.
void CallsBeside(benchmark::State& state, const TBenchGateway& attacked, const TAttack& attack, int held)
{
    const auto holding = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (GatewayConnections(attacked.port) < held && std::chrono::steady_clock::now() < holding) {
    }
    const long long overflowsBefore = ListenOverflows();
    const std::string call = ListCall();
    TMedian median;
    double slowest = 0;
    double slowestConnect = 0;
    int failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        state.ResumeTiming();
        median.Start();
        const auto start = std::chrono::steady_clock::now();
        const int fd = ConnectLoopback(attacked.port, 20, "127.0.0.200");
        slowestConnect = std::max(slowestConnect, Milliseconds(std::chrono::steady_clock::now() - start));
        std::string answer;
        if (fd >= 0) {
            if (send(fd, call.data(), call.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(call.size()))
                answer = ReceiveResponse(fd);
            close(fd);
        }
        median.Stop();
        slowest = std::max(slowest, Milliseconds(std::chrono::steady_clock::now() - start));
        failed += answer.compare(0, 12, "HTTP/1.1 200") != 0;
    }
    double load[1] = {};
    getloadavg(load, 1);
    state.counters["p50_ms"] = median.Median() * 1e3;
    state.counters["slowest_ms"] = slowest;
    state.counters["first_ms"] = median.First() * 1e3;
    state.counters["slowest_connect_ms"] = slowestConnect;
    state.counters["failed"] = failed;
    state.counters["reconnects"] = attack.Reconnects();
    state.counters["listen_overflows"] = static_cast<double>(ListenOverflows() - overflowsBefore);
    state.counters["load_1min"] = load[0];
}

// Calls from another address beside an attack from 16 addresses of state.range(0) connections in
// all (a third each slow heads in pieces, slow chunked bodies and slow readers that never take their
// answers whole; every connection the gateway refuses or cuts is opened again at once), on a gateway
// of its own whose bounds the attack passes: half the attacking connections in all, an eighth of
// that of one address (as GatewayAttackFromManyAddressesTest has them). The attack and the calls
// come in on one processor, as through one queue of a network card, so the gateway's system gives
// them all to one of its event loops' sockets. The calls spread over four seconds of the attack.
void BM_CallBesideAttackFrom16Addresses(benchmark::State& state)
{
    const TOnProcessors onOneProcessor;
    const int connections = static_cast<int>(state.range(0));
    const int bound = connections / 2;
    TBenchGateway attacked;
    if (!StartAttacked(state, attacked,
                       {QStringLiteral("--max-connections"), QString::number(bound),
                        QStringLiteral("--max-connections-per-address"), QString::number(bound / 8)},
                       connections))
        return;
    std::vector<TAttack::TKind> kinds;
    for (int a = 0; a < 16; ++a)
        for (TAttack::TKind& kind :
             HostileFrom("127.0.1." + std::to_string(a + 1), connections / 16, ListCall()))
            kinds.push_back(std::move(kind));
    const TAttack attack(attacked.port, std::move(kinds), 4);
    CallsBeside(state, attacked, attack, bound / 2);
}
BENCHMARK(BM_CallBesideAttackFrom16Addresses)
    ->Arg(4096)
    ->Arg(5120)
    ->Arg(10000)
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Calls from another address beside state.range(0) idle connections from 16 addresses, which send
// nothing, on a gateway of the shipped bounds (4 096 connections, 256 of one address): beyond them
// every new connection makes an idle one give way, and every connection the gateway closes is opened
// again at once. With state.range(1) 0 the attack and the calls come in on one processor, the
// gateway on all; with 1 the gateway runs on two processors and the attack on the others, so that
// each of the gateway's event loops takes the connections of a processor of the attack.
void BM_CallBesideIdleConnections(benchmark::State& state)
{
    const int connections = static_cast<int>(state.range(0));
    const bool gatewayApart = state.range(1) != 0;
    const auto calls = std::make_unique<TOnProcessors>(0, gatewayApart ? -1 : 1);
    TBenchGateway attacked;
    {
        const auto gateway = gatewayApart ? std::make_unique<TOnProcessors>(0, 2) : nullptr;
        if (!StartAttacked(state, attacked, {}, connections))
            return;
    }
    std::vector<TAttack::TKind> kinds;
    for (int a = 0; a < 16; ++a)
        kinds.push_back(
            {connections / 16, {}, {}, std::chrono::milliseconds(1000), "127.0.1." + std::to_string(a + 1)});
    std::unique_ptr<TAttack> attack;
    {
        const auto attackers = gatewayApart ? std::make_unique<TOnProcessors>(2, -1) : nullptr;
        attack = std::make_unique<TAttack>(attacked.port, std::move(kinds), gatewayApart ? 6 : 4);
    }
    CallsBeside(state, attacked, *attack, std::min(connections, 4096) / 2);
}
BENCHMARK(BM_CallBesideIdleConnections)
    ->Args({4096, 0})
    ->Args({10000, 0})
    ->Args({4096, 1})
    ->Args({10000, 1})
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Resident memory of the gateway in MiB.
double GatewayRssMiB()
{
    QFile status(QStringLiteral("/proc/%1/status").arg(Env->gateway.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// A chunked body of up to 300 MB against the gateway's default limit of 64 MiB: the bytes sent until
// the 413 arrives, the time it took, and what the gateway's memory grew by.
void BM_ChunkedBodyOverTheLimit(benchmark::State& state)
{
    for (auto _ : state) {
        const double rssBefore = GatewayRssMiB();
        const int fd = ConnectLoopback(Env->port);
        const std::string head =
            "POST /Scripts/httpsrvr.dll HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
        send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
        const auto start = std::chrono::steady_clock::now();
        double sent = 0;
        std::string answer;
        while (sent < 300e6) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 0) > 0) {
                answer = ReceiveResponse(fd);
                break;
            }
            if (send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0)
                break;
            sent += 0x10000;
        }
        if (answer.empty())
            answer = ReceiveResponse(fd);
        state.counters["ms_to_answer"] = Milliseconds(std::chrono::steady_clock::now() - start);
        close(fd);
        state.counters["sent_MB"] = sent / 1e6;
        state.counters["status"] = answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0;
        state.counters["rss_growth_MiB"] = GatewayRssMiB() - rssBefore;
    }
}
BENCHMARK(BM_ChunkedBodyOverTheLimit)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Eight connections that each state 64 MiB and send 48 MiB in 64 KiB pieces, taking turns: what the
// gateway's memory grows by while they come (its peak) and once they have closed, and how many of
// them it refused (503) to keep its held bodies within their bound.
void BM_SlowUploads(benchmark::State& state)
{
    constexpr int Uploads = 8;
    constexpr std::size_t Sent = 48u << 20;
    constexpr std::size_t Piece = 64u << 10;
    for (auto _ : state) {
        const double before = GatewayRssMiB();
        double peak = before;
        std::vector<int> fds;
        const std::string head = "POST /Scripts/httpsrvr.dll HTTP/1.1\r\nHost: x\r\nContent-Length: "
                                 + std::to_string(64u << 20) + "\r\n\r\n";
        for (int i = 0; i < Uploads; ++i) {
            fds.push_back(ConnectLoopback(Env->port));
            send(fds.back(), head.data(), head.size(), MSG_NOSIGNAL);
        }
        const std::string piece(Piece, 'x');
        int refused = 0;
        std::vector<bool> open(Uploads, true);
        for (std::size_t at = 0; at < Sent; at += Piece) {
            for (int i = 0; i < Uploads; ++i) {
                pollfd p{fds[static_cast<std::size_t>(i)], POLLIN, 0};
                if (open[static_cast<std::size_t>(i)] && poll(&p, 1, 0) > 0) {
                    refused += ReceiveResponse(p.fd).compare(0, 12, "HTTP/1.1 503") == 0;
                    open[static_cast<std::size_t>(i)] = false;
                }
                if (open[static_cast<std::size_t>(i)])
                    send(p.fd, piece.data(), piece.size(), MSG_NOSIGNAL);
            }
            if (at % (4u << 20) == 0) {
                peak = std::max(peak, GatewayRssMiB());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        peak = std::max(peak, GatewayRssMiB());
        for (const int fd : fds)
            close(fd);
        // The gateway reads what the sockets still hold before it sees them close.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        state.counters["refused"] = refused;
        state.counters["rss_before_MiB"] = before;
        state.counters["peak_growth_MiB"] = peak - before;
        state.counters["growth_3s_after_close_MiB"] = GatewayRssMiB() - before;
    }
}
BENCHMARK(BM_SlowUploads)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
// Forty chunked uploads at some 80 KiB/s each, just above the least rate, for fifteen seconds: what
// the gateway's memory grows by while they come (its peak) and three seconds after they have closed.
void BM_ChunkedUploadsMemory(benchmark::State& state)
{
    constexpr int Uploads = 40;
    const std::string head =
        "POST /Scripts/httpsrvr.dll HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string chunk = "1000\r\n" + std::string(0x1000, 'x') + "\r\n";
    for (auto _ : state) {
        const double before = GatewayRssMiB();
        double peak = before;
        std::vector<int> fds;
        for (int i = 0; i < Uploads; ++i) {
            fds.push_back(ConnectLoopback(Env->port));
            send(fds.back(), head.data(), head.size(), MSG_NOSIGNAL);
        }
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; std::chrono::steady_clock::now() - start < std::chrono::seconds(15); ++round) {
            for (const int fd : fds)
                send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (round % 20 == 0)
                peak = std::max(peak, GatewayRssMiB());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        peak = std::max(peak, GatewayRssMiB());
        for (const int fd : fds)
            close(fd);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        state.counters["rss_before_MiB"] = before;
        state.counters["peak_growth_MiB"] = peak - before;
        state.counters["growth_3s_after_close_MiB"] = GatewayRssMiB() - before;
    }
}
BENCHMARK(BM_ChunkedUploadsMemory)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return RunGatewayBenchmarks(argc, argv, QStringLiteral(TALBRIX_LANGSERVER_LIB), "language server", Env);
}
