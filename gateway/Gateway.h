#pragma once

// The remote endpoint: serves POST /Scripts/httpsrvr.dll, creates the server object named by the
// request's class id through the class registry and calls the named method late-bound.

#include "Com.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <memory>

struct TGatewayConfig
{
    QString Host = QStringLiteral("127.0.0.1");
    // 0 picks a free port.
    int Port = 8080;
    std::size_t MaxRequestBytes = 1024 * 1024;
    // Seconds a connection may take to send its request.
    int ReadTimeout = 10;
};

// What the gateway answers to one request body.
struct TGatewayReply
{
    int Status = 200;
    // A response message on 200, else the UTF-8 text of the error.
    QByteArray Body;
    HRESULT Code = S_OK;
};

// The whole handling of one call; never throws.
TGatewayReply HandleGatewayCall(const QByteArray& body);

namespace httplib {
class Server;
}

class TGateway
{
public:
    explicit TGateway(TGatewayConfig config);
    TGateway(const TGateway&) = delete;
    TGateway& operator=(const TGateway&) = delete;
    ~TGateway();

    // Binds the socket; answers the port, or -1 when binding failed.
    int Bind();
    // Serves until Stop(); false when serving could not start.
    bool Listen();
    // Safe to call from another thread.
    void Stop();

    static const char* Path() { return "/Scripts/httpsrvr.dll"; }

private:
    TGatewayConfig FConfig;
    std::unique_ptr<httplib::Server> FServer;
};
