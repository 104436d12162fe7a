#include "Gateway.h"

#include "ComServer.h"
#include "RemoteWire.h"

#include <httplib.h>

#include <cstdio>

namespace {
constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005u);

TGatewayReply Error(int status, HRESULT code, const QString& message)
{
    return {status, message.toUtf8(), code};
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
    if (ComRegistry::ClassValue(classId, QStringLiteral("Web")) != QLatin1String("1")) {
        if (ComRegistry::InprocServerPath(classId).isEmpty())
            return Error(404, REGDB_E_CLASSNOTREG,
                         QStringLiteral("Class not registered: %1").arg(classId.ToString()));
        return Error(
            403, E_ACCESSDENIED,
            QStringLiteral("The class %1 is not admitted to the web transport").arg(classId.ToString()));
    }

    ComPtr<IAppServer> server;
    const HRESULT created = CoCreateInstance(classId, nullptr, IAppServer::IID, server.Put());
    if (created == E_NOINTERFACE)
        return Error(404, created,
                     QStringLiteral("The class %1 is no application server").arg(classId.ToString()));
    if (FAILED(created))
        return Error(500, created, TakeMessage(created));
    if (request.Method.isEmpty())
        return {200, RemoteWire::EncodeResponse(QVariant()), S_OK};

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
    return {200, RemoteWire::EncodeResponse(result), S_OK};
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

namespace {
void SetError(httplib::Response& res, int status, HRESULT code, const QByteArray& message)
{
    res.status = status;
    res.set_header("X-Talbrix-HResult", HResultToString(code).toStdString());
    res.set_content(message.constData(), static_cast<std::size_t>(message.size()),
                    "text/plain; charset=utf-8");
}
} // namespace

TGateway::TGateway(TGatewayConfig config)
    : FConfig(std::move(config))
    , FServer(std::make_unique<httplib::Server>())
{
    httplib::Server& svr = *FServer;
    svr.set_payload_max_length(FConfig.MaxRequestBytes);
    svr.set_read_timeout(FConfig.ReadTimeout, 0);
    svr.set_write_timeout(FConfig.ReadTimeout, 0);
    svr.set_keep_alive_max_count(100);
    // Headers and body go out in separate writes; without this a kept-alive call waits for the
    // peer's delayed acknowledgement.
    svr.set_tcp_nodelay(true);
    const std::string route = R"(/Scripts/httpsrvr\.dll)";
    svr.Post(route, [](const httplib::Request& req, httplib::Response& res) {
        const TGatewayReply reply = HandleGatewayCall(
            QByteArray::fromRawData(req.body.data(), static_cast<qsizetype>(req.body.size())));
        if (reply.Status == 200) {
            res.status = 200;
            res.set_content(reply.Body.constData(), static_cast<std::size_t>(reply.Body.size()),
                            "application/x-talbrix-call");
            return;
        }
        std::fprintf(stderr, "httpsrvr: %d %s\n", reply.Status, reply.Body.constData());
        SetError(res, reply.Status, reply.Code, reply.Body);
    });
    svr.Get(route, [](const httplib::Request&, httplib::Response& res) {
        SetError(res, 405, E_INVALIDARG, QByteArrayLiteral("Calls are sent with POST"));
    });
    const std::size_t limit = FConfig.MaxRequestBytes;
    svr.set_error_handler(httplib::Server::HandlerWithResponse([limit](const httplib::Request&,
                                                                       httplib::Response& res) {
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        QByteArray message;
        switch (res.status) {
        case 413:
            message = QStringLiteral("The request is larger than the limit of %1 bytes").arg(limit).toUtf8();
            break;
        case 404: message = QByteArrayLiteral("Not found: calls go to POST /Scripts/httpsrvr.dll"); break;
        default: message = QStringLiteral("HTTP status %1").arg(res.status).toUtf8();
        }
        SetError(res, res.status, res.status == 413 ? E_OUTOFMEMORY : E_FAIL, message);
        return httplib::Server::HandlerResponse::Handled;
    }));
    // A body declared larger than the limit is refused before it is read.
    svr.set_pre_routing_handler([limit](const httplib::Request& req, httplib::Response& res) {
        if (!req.has_header("Content-Length"))
            return httplib::Server::HandlerResponse::Unhandled;
        bool ok = false;
        const qulonglong length =
            QByteArray::fromStdString(req.get_header_value("Content-Length")).toULongLong(&ok);
        if (ok && length <= limit)
            return httplib::Server::HandlerResponse::Unhandled;
        SetError(res, ok ? 413 : 400, ok ? E_OUTOFMEMORY : E_INVALIDARG,
                 ok ? QStringLiteral("The request is larger than the limit of %1 bytes").arg(limit).toUtf8()
                    : QByteArrayLiteral("Malformed Content-Length"));
        res.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
    });
    svr.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        SetError(res, 500, E_UNEXPECTED, QByteArrayLiteral("Internal error of the gateway"));
    });
}

TGateway::~TGateway() = default;

int TGateway::Bind()
{
    const std::string host = FConfig.Host.toStdString();
    if (FConfig.Port == 0)
        return FServer->bind_to_any_port(host);
    return FServer->bind_to_port(host, FConfig.Port) ? FConfig.Port : -1;
}

bool TGateway::Listen()
{
    return FServer->listen_after_bind();
}

void TGateway::Stop()
{
    FServer->stop();
}
