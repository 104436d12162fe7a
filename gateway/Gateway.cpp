#include "Gateway.h"

#include "CalculationShares.h"
#include "CallBudget.h"
#include "ClientClosed.h"
#include "ComServer.h"
#include "DatabaseSettings.h"
#include "HostResources.h"
#include "HttpServer.h"
#include "LibrarySettings.h"
#include "ProcessMessages.h"
#include "Registry.h"
#include "RemoteCaller.h"
#include "RemoteErrorText.h"
#include "RemoteWire.h"
#include "RequestWeight.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace {
// What a drain allows beyond the call budget for the answers to go out.
constexpr int DrainAnswerMs = 5000;
// The failed calls are logged as counts once per interval, as the refusals of the HTTP layer are.
constexpr std::chrono::milliseconds FailedCallsInterval{10000};

TGatewayReply Error(int status, HRESULT code, const QString& message)
{
    return {status, {message.toUtf8()}, code};
}

// The message the callee left, else the system's text of the code.
QString TakeMessage(HRESULT hr)
{
    QString description;
    QString source;
    if (!TakeErrorInfo(description, source) || description.isEmpty())
        description = SysErrorMessage(hr);
    return description;
}

// The factories of the classes served so far: a server library, once loaded, stays for the
// process's life, so its factory is kept too and a call costs little more than the method. The map
// holds one reference per factory that it never gives back: the libraries outlive static
// destruction, their factories need not.
HRESULT ClassFactory(const TGUID& classId, ComPtr<IClassFactory>& factory)
{
    static std::mutex mutex;
    static std::map<TGUID, IClassFactory*> factories;
    const std::lock_guard lock(mutex);
    IClassFactory*& kept = factories[classId];
    if (!kept) {
        const HRESULT hr = CoGetClassObject(classId, IClassFactory::IID, reinterpret_cast<void**>(&kept));
        if (FAILED(hr)) {
            factories.erase(classId);
            return hr;
        }
    }
    kept->AddRef();
    factory = ComPtr<IClassFactory>::Attach(kept);
    return S_OK;
}

bool AdmittedToTheWeb(const TGUID& classId)
{
    return ComRegistry::ClassValue(classId, QStringLiteral("Web")) == QLatin1String("1");
}

TGatewayReply Call(const QByteArray& body)
{
    RemoteWire::TRemoteRequest request;
    try {
        request = RemoteWire::DecodeRequest(body);
    } catch (const ERemoteWireError& e) {
        return Error(400, E_INVALIDARG, QStringLiteral("Malformed request: %1").arg(e.Message()));
    }

    // Only classes registered for the web transport may be reached from outside; to a caller the
    // others are as unknown as a class that does not exist.
    TGUID classId;
    const bool named =
        TGUID::TryParse(request.ServerId, classId) || ComRegistry::ProgIDToClassID(request.ServerId, classId);
    if (!named || !AdmittedToTheWeb(classId)) {
        if (named && !ComRegistry::InprocServerPath(classId).isEmpty())
            std::fprintf(stderr, "httpsrvr: the class %s is not admitted to the web transport\n",
                         qPrintable(classId.ToString()));
        if (TGUID parsed; TGUID::TryParse(request.ServerId, parsed))
            return Error(404, REGDB_E_CLASSNOTREG,
                         QStringLiteral("Class not registered: %1").arg(parsed.ToString()));
        return Error(404, REGDB_E_CLASSNOTREG,
                     QStringLiteral("Unknown server class: %1").arg(request.ServerId));
    }

    ComPtr<IAppServer> server;
    ComPtr<IClassFactory> factory;
    HRESULT created = ClassFactory(classId, factory);
    if (SUCCEEDED(created))
        created = factory->CreateInstance(nullptr, IAppServer::IID, server.Put());
    if (created == E_NOINTERFACE)
        return Error(404, created,
                     QStringLiteral("The class %1 is no application server").arg(classId.ToString()));
    if (FAILED(created))
        return Error(500, created, TakeMessage(created));
    if (request.Method.isEmpty())
        return {200, RemoteWire::EncodeResponseParts(QVariant()), S_OK};

    std::int32_t dispId = 0;
    const HRESULT found = server->GetIDsOfNames(request.Method, dispId);
    if (FAILED(found)) {
        TakeMessage(found);
        return Error(
            404, found,
            QStringLiteral("Unknown method %1 of the class %2").arg(request.Method, classId.ToString()));
    }
    QVariant result;
    const HRESULT called = server->Invoke(dispId, request.Args, result);
    if (FAILED(called)) {
        const bool badCall = called == DISP_E_BADPARAMCOUNT || called == DISP_E_TYPEMISMATCH;
        // A server refuses a call it does not allow this caller (a write without the credential).
        const int status = badCall ? 400 : called == E_ACCESSDENIED ? 403 : 500;
        return Error(status, called, TakeMessage(called));
    }
    return {200, RemoteWire::EncodeResponseParts(result), S_OK};
}
} // namespace

TGatewayReply HandleGatewayCall(const QByteArray& body)
{
    // Error information is per thread; a stale one must not leak into this request's answer.
    QString stale;
    QString source;
    TakeErrorInfo(stale, source);
    try {
        return Call(body);
    } catch (const Exception& e) {
        return Error(500, E_UNEXPECTED, e.Message());
    } catch (const std::exception& e) {
        return Error(500, E_UNEXPECTED, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return Error(500, E_UNEXPECTED, QStringLiteral("Unknown exception"));
    }
}

QByteArray EscapeForLog(const QByteArray& text)
{
    QString out;
    for (const QChar c : QString::fromUtf8(text)) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            out += QStringLiteral("\\\\");
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else if (u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out.toUtf8();
}

int TGatewayConfig::DefaultWorkers()
{
    return std::max(16, 4 * static_cast<int>(std::thread::hardware_concurrency()));
}

namespace {
THttpResponse ErrorResponse(int status, HRESULT code, const QByteArray& message)
{
    THttpResponse response;
    response.Status = status;
    response.Headers.emplace_back("X-Talbrix-HResult", HResultToString(code).toStdString());
    response.Body = message.toStdString();
    return response;
}

// The answer of the health check: the counts of the HTTP layer, the calls besides this one.
THttpResponse Health(const THttpServerCounts& counts)
{
    THttpResponse response;
    response.Body = "ok\nconnections " + std::to_string(counts.Connections) + "\nwaiting "
                    + std::to_string(counts.Waiting) + "\ncalls " + std::to_string(counts.Calls - 1)
                    + "\nheld " + std::to_string(counts.HeldBytes) + "\nrefused "
                    + std::to_string(counts.Refused) + "\n";
    return response;
}

THttpResponse Route(const THttpRequest& head, std::string_view body, TRefusedWrites& refusedWrites,
                    TFailedCalls& failedCalls)
{
    if (head.Path != TGateway::Path())
        return ErrorResponse(404, E_FAIL,
                             QByteArrayLiteral("Not found: calls go to POST /Scripts/httpsrvr.dll"));
    if (head.Method != "POST")
        return ErrorResponse(405, E_INVALIDARG, QByteArrayLiteral("Calls are sent with POST"));
    TGatewayReply reply =
        HandleGatewayCall(QByteArray::fromRawData(body.data(), static_cast<qsizetype>(body.size())));
    if (reply.Status == 200) {
        // The answer is sent from the parts themselves, neither joined nor copied; they hold their
        // bytes until it is out, the result they were encoded from is gone by then.
        auto parts = std::make_shared<const QByteArrayList>(std::move(reply.Body));
        THttpResponse response;
        response.ContentType = TRequestPolicy::CallContentType;
        for (const QByteArray& part : *parts)
            response.BodyParts.emplace_back(part.constData(), static_cast<std::size_t>(part.size()));
        response.KeepUntilSent = std::move(parts);
        return response;
    }
    // Error texts may quote the client's bytes: the answer carries them escaped, as the log does.
    // The log keeps the server's paths, the answer does not.
    const QByteArray text = EscapeForLog(reply.Body.join());
    failedCalls.Count(reply.Status, text.toStdString());
    if (reply.Status == 403)
        if (const std::string line = TRefusedWrites::Line(head.Peer, refusedWrites.Count(head.Peer));
            !line.empty())
            failedCalls.Tell(line);
    return ErrorResponse(reply.Status, reply.Code, RemoteErrorText(QString::fromUtf8(text)).toUtf8());
}

// A call carrying a credential before its turn (of its address, or of all addresses' checks): answered
// at once, computed never.
THttpResponse NotYourTurn(const TCredentialLimiter::TTurn& turn, const std::string& peer,
                          TFailedCalls& failedCalls)
{
    const auto seconds = std::max<long long>(1, std::chrono::ceil<std::chrono::seconds>(turn.Wait()).count());
    failedCalls.Count(429, turn.Overall() ? std::string("a credential before the turn of all addresses")
                                          : "a credential from " + peer + " before its turn");
    const QString text =
        turn.Overall()
            ? QStringLiteral("Too many credentials were refused: the next is checked in %1 s")
            : QStringLiteral("Credentials from this address were refused: the next is checked in %1 s");
    THttpResponse response = ErrorResponse(429, E_ACCESSDENIED, text.arg(seconds).toUtf8());
    response.Headers.emplace_back("Retry-After", std::to_string(seconds));
    return response;
}

// What the servers made of the call's credential, for the turns.
void Note(std::optional<TCredentialLimiter::TTurn>& turn, RemoteCaller::TCredentialCheck check)
{
    if (!turn)
        return;
    if (check == RemoteCaller::ccRefused)
        turn->Refused();
    else if (check == RemoteCaller::ccAccepted)
        turn->Accepted();
}

// The kinds of failure that are no answer's status, as the log counts them.
constexpr const char* ClientGoneBeforeItsTurn = "client gone before its turn";
constexpr const char* ClientGoneWhileComputing = "client gone while computing";
constexpr const char* ServerMessage = "server message";

// The answer to a calculation whose client has gone: nobody reads it.
THttpResponse ClientGone()
{
    THttpResponse response =
        ErrorResponse(503, E_FAIL, QByteArrayLiteral("The client closed its connection"));
    response.Headers.emplace_back("Retry-After", "5");
    return response;
}

// A message a server library shows (the unpacker's, for a damaged package), counted among the
// failures instead of a line each; a question gets the answer a headless program gives.
int ServerMessageAnswer(TFailedCalls& failedCalls, const QString& message, std::uint16_t buttons)
{
    failedCalls.Count(std::string(ServerMessage),
                      "server message: " + EscapeForLog(message.toUtf8()).toStdString());
    const TMsgDlgButtons offered = TMsgDlgButtons::FromBits(buttons);
    if (offered.Contains(mbNo))
        return mrNo;
    if (offered.Contains(mbCancel))
        return mrCancel;
    return mrOk;
}

// A call there is no memory for now.
THttpResponse NoRoom(const char* message, TFailedCalls& failedCalls)
{
    // Counted, not a line each: a crowd of calls waiting for memory would flood the log.
    failedCalls.Count(503, message);
    THttpResponse response = ErrorResponse(503, E_OUTOFMEMORY, QByteArray(message));
    response.Headers.emplace_back("Retry-After", "5");
    return response;
}

// Refusals of the HTTP layer itself, in the gateway's error form. The layer logs them as counts: a
// line each let hostile clients write thousands of lines a second.
THttpResponse Refusal(int status, const std::string& message)
{
    HRESULT code = E_FAIL;
    switch (status) {
    case 413: code = E_OUTOFMEMORY; break;
    case 400:
    case 415:
    case 421: code = E_INVALIDARG; break;
    case 403: code = E_ACCESSDENIED; break;
    default: break;
    }
    return ErrorResponse(status, code, QByteArray::fromStdString(message));
}

void Log(const std::string& line)
{
    std::fprintf(stderr, "httpsrvr: %s\n", line.c_str());
}
} // namespace

namespace {
std::vector<std::string> StdStrings(const QStringList& list)
{
    std::vector<std::string> strings;
    for (const QString& item : list)
        strings.push_back(item.toStdString());
    return strings;
}
} // namespace

TGateway::TGateway(TGatewayConfig config)
    : FConfig(std::move(config))
    , FHost(HostResources::Granted())
    , FFailedCalls(FailedCallsInterval, Log)
    , FPolicy(FConfig.Host.toStdString(), StdStrings(FConfig.Hosts), StdStrings(FConfig.Origins))
    , FClients(StdStrings(FConfig.Balancers))
    , FGate({.MaxBytes = FConfig.MaxCalculationBytes,
             .MaxWait = std::chrono::milliseconds(FConfig.CalculationWaitMs)})
{
    THttpServerConfig http;
    http.Host = FConfig.Host.toStdString();
    http.Port = FConfig.Port;
    http.ListenSocket = FConfig.ListenSocket;
    http.MaxBodyBytes = FConfig.MaxRequestBytes;
    http.MaxHeldBodyBytes = FConfig.MaxHeldRequestBytes;
    http.Workers = FConfig.Workers;
    http.MaxConnections = FConfig.MaxConnections;
    http.MaxConnectionsPerAddress = FConfig.MaxConnectionsPerAddress;
    http.KeepAliveIdleMs = FConfig.KeepAliveIdleMs;
    http.HeadTimeoutMs = FConfig.HeadTimeoutMs;
    http.IoTimeoutMs = FConfig.ReadTimeout * 1000;
    http.BodyTimeoutMs = FConfig.BodyTimeoutMs;
    http.MinBodyBytesPerSecond = FConfig.MinBodyBytesPerSecond;
    const auto budget = std::chrono::seconds(std::max(1, FConfig.CallBudgetSeconds));
    // A stop lets the calls taken end within their budget, and a moment to send their answers.
    http.DrainTimeoutMs = static_cast<int>(std::chrono::milliseconds(budget).count()) + DrainAnswerMs;
    http.AbortCalls = [this] { FGate.StopAll(); };
    // Requests the gateway does not take at all are refused before a worker sees them.
    // The health check is none: it starts nothing and tells only counts, and a balancer asks it by
    // whatever name it knows the gateway by.
    http.Screen = [this](const THttpRequest& head) -> std::optional<THttpRefusal> {
        if (head.Method == "GET" && head.Path == TGateway::HealthPath())
            return std::nullopt;
        return FPolicy.Check(head);
    };
    http.Weigh = [this](const THttpRequest& head, std::string_view body) { return Weigh(head, body); };
    // One calculation per processor the host grants, not per processor the machine has.
    if (FConfig.MaxCalculations <= 0)
        FConfig.MaxCalculations = FHost.Processors;
    http.MaxCalculations = FConfig.MaxCalculations;
    // The turns share the calculations' memory by what each reserves, so that no client's
    // calculations hold more than its share and a calculation given its turn finds its room.
    http.MaxCalculationBytes = FGate.MaxBytes();
    http.CalculationWaitMs = FConfig.CalculationWaitMs;
    http.Log = Log;
    // The server libraries' messages (each has its own copy of the object-list library, which sends
    // them here) are counted like the failures they come with: the unpacker's three lines for a
    // damaged package let a client write 5 000 lines a second.
    ProcessMessages::SetHook([this](const QString& message, int, std::uint16_t buttons, int) {
        return ServerMessageAnswer(FFailedCalls, message, buttons);
    });
    FServer = std::make_unique<THttpServer>(
        std::move(http),
        [this, budget](const THttpRequest& head, std::string_view body) {
            if (head.Path == TGateway::HealthPath() && head.Method == "GET")
                return Health(FServer->Counts());
            const std::string credential = head.Header("X-Talbrix-Credential");
            std::optional<TCredentialLimiter::TTurn> turn;
            if (!credential.empty()) {
                turn.emplace(FCredentials.Ask(head.Peer, credential));
                if (!turn->Granted())
                    return NotYourTurn(*turn, head.Peer, FFailedCalls);
            }
            const RemoteCaller::TScope caller(QString::fromStdString(credential));
            if (head.Weight <= LightRequestBytes) {
                const CallBudget::TScope scope(budget);
                THttpResponse response = Route(head, body, FRefusedWrites, FFailedCalls);
                Note(turn, caller.CredentialCheck());
                return response;
            }
            // A calculation that waited its turn for a client that has gone is not started; one whose
            // client only shut its side once its request was whole is. Counted, not a line each: a client
            // that sends and leaves wrote 10 000 lines a second.
            TClientEnd client(head.Socket, head.Version == "HTTP/1.1");
            if (client.Gone()) {
                FFailedCalls.Count(
                    std::string(ClientGoneBeforeItsTurn),
                    "a calculation is not started: its client closed its connection before its turn");
                return ClientGone();
            }
            const auto admission = FGate.Enter(head.Weight, client, head.Client);
            if (!admission)
                return NoRoom("The gateway's memory for calculations is taken; try again", FFailedCalls);
            const CallBudget::TScope scope(budget, admission->Call().StopFlag());
            THttpResponse response = Route(head, body, FRefusedWrites, FFailedCalls);
            Note(turn, caller.CredentialCheck());
            if (admission->Call().StopReason() == TCalculationGate::srClientGone)
                FFailedCalls.Count(std::string(ClientGoneWhileComputing),
                                   "a calculation is stopped: its client closed its connection");
            if (admission->Call().StopReason() == TCalculationGate::srMemory)
                return NoRoom("The calculation was stopped: the gateway's memory for calculations is taken; "
                              "try again",
                              FFailedCalls);
            return response;
        },
        Refusal);
}

TGateway::~TGateway()
{
    ProcessMessages::SetHook({});
}

THttpWeighing TGateway::Weigh(const THttpRequest& head, std::string_view body) const
{
    THttpWeighing weighing;
    if (head.Path != Path())
        return weighing;
    // A malformed request weighs what its decoder builds before the fault, which it then names.
    const std::uint64_t unpacked = RequestWeight::Of(body);
    weighing.Weight = unpacked;
    if (unpacked > FConfig.MaxRequestBytes) {
        weighing.Refusal = THttpRefusal{413, "The request unpacks to " + std::to_string(unpacked)
                                                 + " bytes, more than the limit of "
                                                 + std::to_string(FConfig.MaxRequestBytes) + " bytes"};
    } else if (unpacked > LightRequestBytes) {
        weighing.Calculation = true;
        weighing.Reservation = FGate.Reservation(unpacked);
        weighing.Client = FClients.ClientOf(head);
        // A reservation beyond one client's share would never get its turn; one that took the whole
        // bound locked every other calculation out while it computed.
        const std::size_t share = TCalculationShares::ShareOfBytes(FConfig.MaxCalculations, FGate.MaxBytes());
        if (!FGate.Fits(unpacked))
            weighing.Refusal = THttpRefusal{
                413, "The calculation needs more memory than the gateway allows all calculations together ("
                         + std::to_string(FGate.MaxBytes() >> 20) + " MiB)"};
        else if (weighing.Reservation > share)
            weighing.Refusal = THttpRefusal{
                413,
                "The calculation needs more memory than the gateway allows the calculations of one client ("
                    + std::to_string(share >> 20) + " MiB of " + std::to_string(FGate.MaxBytes() >> 20)
                    + " MiB)"};
    }
    return weighing;
}

void TGateway::Prepare()
{
    // Which database and files the calls will use, so that an operator sees what differs between
    // gateways.
    try {
        Log("article database: " + TDatabaseSettings::FromRegistry().Describe().toStdString());
    } catch (const Exception& e) {
        Log("article database: " + e.Message().toStdString());
    }
    Log("the host grants " + FHost.Describe());
    Log("calculations: " + std::to_string(FConfig.MaxCalculations) + " at once, "
        + std::to_string(FGate.MaxBytes() >> 20) + " MiB of memory together");
    TRegistry classes(HKEY_CLASSES_ROOT);
    if (!classes.OpenKeyReadOnly(QStringLiteral("CLSID")))
        return;
    for (const QString& name : classes.GetKeyNames()) {
        TGUID classId;
        if (!TGUID::TryParse(name, classId) || !AdmittedToTheWeb(classId))
            continue;
        const QString library = ComRegistry::InprocServerPath(classId);
        Log("serves " + classId.ToString().toStdString() + " from " + library.toStdString());
        // The calculation reads its catalogue files from the folder beside its library.
        const QString data = QFileInfo(library).absolutePath() + QStringLiteral("/Solar/Data/");
        if (!library.isEmpty() && QFileInfo(data).isDir())
            Log("catalogue folder: " + data.toStdString());
        // A class that fails here fails again, with its message, when a call asks for it.
        ComPtr<IClassFactory> factory;
        ComPtr<IAppServer> server;
        if (SUCCEEDED(ClassFactory(classId, factory)))
            factory->CreateInstance(nullptr, IAppServer::IID, server.Put());
    }
    QString stale;
    QString source;
    TakeErrorInfo(stale, source);
}

int TGateway::Bind()
{
    return FServer->Bind();
}

bool TGateway::Listen()
{
    return FServer->Run();
}

void TGateway::Stop()
{
    FServer->Stop();
}
