#include "Gateway.h"

#include "CallBudget.h"
#include "ComServer.h"
#include "DatabaseSettings.h"
#include "HttpServer.h"
#include "Registry.h"
#include "RemoteCaller.h"
#include "RemoteWire.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace {
// What a drain allows beyond the call budget for the answers to go out.
constexpr int DrainAnswerMs = 5000;
constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005u);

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

    TGUID classId;
    if (!TGUID::TryParse(request.ServerId, classId)
        && !ComRegistry::ProgIDToClassID(request.ServerId, classId))
        return Error(404, REGDB_E_CLASSNOTREG,
                     QStringLiteral("Unknown server class: %1").arg(request.ServerId));
    // Only classes registered for the web transport may be reached from outside.
    if (!AdmittedToTheWeb(classId)) {
        if (ComRegistry::InprocServerPath(classId).isEmpty())
            return Error(404, REGDB_E_CLASSNOTREG,
                         QStringLiteral("Class not registered: %1").arg(classId.ToString()));
        return Error(
            403, E_ACCESSDENIED,
            QStringLiteral("The class %1 is not admitted to the web transport").arg(classId.ToString()));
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
        return Error(badCall ? 400 : 500, called, TakeMessage(called));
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

THttpResponse Route(const THttpRequest& head, std::string_view body)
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
        response.ContentType = "application/x-talbrix-call";
        for (const QByteArray& part : *parts)
            response.BodyParts.emplace_back(part.constData(), static_cast<std::size_t>(part.size()));
        response.KeepUntilSent = std::move(parts);
        return response;
    }
    // Error texts may quote the client's bytes: the answer carries them escaped, as the log does.
    const QByteArray text = EscapeForLog(reply.Body.join());
    std::fprintf(stderr, "httpsrvr: %d %s\n", reply.Status, text.constData());
    return ErrorResponse(reply.Status, reply.Code, text);
}

// Refusals of the HTTP layer itself, in the gateway's error form. The layer logs them as counts: a
// line each let hostile clients write thousands of lines a second.
THttpResponse Refusal(int status, const std::string& message)
{
    const HRESULT code = status == 413 ? E_OUTOFMEMORY : status == 400 ? E_INVALIDARG : E_FAIL;
    return ErrorResponse(status, code, QByteArray::fromStdString(message));
}

void Log(const std::string& line)
{
    std::fprintf(stderr, "httpsrvr: %s\n", line.c_str());
}
} // namespace

TGateway::TGateway(TGatewayConfig config)
    : FConfig(std::move(config))
{
    THttpServerConfig http;
    http.Host = FConfig.Host.toStdString();
    http.Port = FConfig.Port;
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
    http.AbortCalls = [this] { FStopCalls = true; };
    http.Log = Log;
    FServer = std::make_unique<THttpServer>(
        std::move(http),
        [this, budget](const THttpRequest& head, std::string_view body) {
            if (head.Path == TGateway::HealthPath() && head.Method == "GET")
                return Health(FServer->Counts());
            const CallBudget::TScope scope(budget, &FStopCalls);
            const RemoteCaller::TScope caller(QString::fromStdString(head.Header("X-Talbrix-Credential")));
            return Route(head, body);
        },
        Refusal);
}

TGateway::~TGateway() = default;

void TGateway::Prepare()
{
    // Which database and files the calls will use, so that an operator sees what differs between
    // gateways.
    try {
        Log("article database: " + TDatabaseSettings::FromRegistry().Describe().toStdString());
    } catch (const Exception& e) {
        Log("article database: " + e.Message().toStdString());
    }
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
