#pragma once

// Client side of the web connection: reaches a server class through the gateway program
// (httpsrvr) and calls its methods late-bound by name.

#include "Com.h"
#include "Exception.h"
#include "PlatformExport.h"

#include <QString>

#include <memory>

// The endpoint could not be reached or answered with something that is no response of ours.
class TALBRIX_PLATFORM_EXPORT ESocketConnectionError : public Exception
{
public:
    using Exception::Exception;
    ~ESocketConnectionError() override;
};

// A failure the gateway answered, with the HTTP status of its answer (413: the request is larger than
// the gateway takes).
class TALBRIX_PLATFORM_EXPORT EGatewayFailure : public EOleException
{
public:
    EGatewayFailure(const QString& message, HRESULT errorCode, int status);
    ~EGatewayFailure() override;
    int Status() const { return FStatus; }

private:
    int FStatus;
};

class TALBRIX_PLATFORM_EXPORT TWebConnection
{
public:
    TWebConnection();
    TWebConnection(const TWebConnection&) = delete;
    TWebConnection& operator=(const TWebConnection&) = delete;
    ~TWebConnection();

    // The endpoint: http://host:port/Scripts/httpsrvr.dll
    const QString& URL() const { return FURL; }
    void SetURL(const QString& url);
    // Sent as the request's User-Agent.
    const QString& Agent() const { return FAgent; }
    void SetAgent(const QString& agent);
    // There is no login dialog here; kept for the callers that set it.
    bool LoginPrompt() const { return FLoginPrompt; }
    void SetLoginPrompt(bool prompt) { FLoginPrompt = prompt; }
    // Class id (braced text) or ProgID of the server class.
    const QString& ServerGUID() const { return FServerGUID; }
    void SetServerGUID(const QString& serverGuid);
    // Seconds to wait for the connection and for an answer.
    void SetTimeouts(int connectSeconds, int readSeconds);
    // Presented to the gateway with every call, for the methods a server opens to holders of a
    // credential only (changing the article database). Set before Open; never logged.
    void SetCredential(const QString& credential) { FCredential = credential; }

    // Opening asks the gateway to create the server object once, so an unreachable endpoint or an
    // unknown class fails here. Raises ESocketConnectionError or EOleException.
    void Open();
    void Close();
    bool Connected() const;
    void SetConnected(bool connected);

    // The application server: late-bound calls on it go to the gateway, one request per call.
    // Raises ESocketConnectionError when not connected. It stops working when the connection closes.
    ComPtr<IAppServer> GetServer();
    ComPtr<IAppServer> AppServer() { return GetServer(); }
    // One late-bound call as the server object makes it, its failures raised as they are (a failure on
    // the way as EOleSysError, the gateway's as EGatewayFailure with its status), where the server
    // object's callers get every failure as EOleException. Raises ESocketConnectionError when not
    // connected.
    QVariant Call(const QString& method, const QVariantList& args);

    // The endpoint of the planner's settings: the value URL of
    // HKEY_CURRENT_USER\Software\Talbrix\WebConnection, else http://127.0.0.1:8080/Scripts/httpsrvr.dll.
    static QString DefaultURL();

    struct TChannel;

private:
    QString FURL;
    QString FAgent = QStringLiteral("DataSnap");
    bool FLoginPrompt = false;
    QString FServerGUID;
    int FConnectTimeout = 5;
    int FReadTimeout = 60;
    QString FCredential;
    std::shared_ptr<TChannel> FChannel;
};
