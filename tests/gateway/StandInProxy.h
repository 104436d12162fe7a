#pragma once

// A stand-in for a proxy or balancer before the gateway, on loopback: it takes one request per
// connection and deals with it as the test scripts, in turn: passes it to the gateway, answers with
// an error page of its own, closes without an answer or cuts the gateway's answer short.

#include "LoopbackSocket.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

class TStandInProxy
{
public:
    enum TAct
    {
        Pass,
        // 502 with the proxy's page, no Retry-After.
        BadGatewayPage,
        // 503 with the proxy's page and Retry-After: 1.
        UnavailableRetryAfter,
        CloseWithoutAnswer,
        // The gateway's answer, broken off halfway.
        CutAnswer,
    };

    // The acts for the requests in turn; the requests beyond them pass.
    TStandInProxy(int gatewayPort, std::vector<TAct> script)
        : FGatewayPort(gatewayPort)
        , FScript(std::move(script))
    {}

    std::string Url() const
    {
        return "http://127.0.0.1:" + std::to_string(FServer.Port()) + "/Scripts/httpsrvr.dll";
    }
    int Requests() const { return FRequests; }

private:
    void Serve(int client)
    {
        const std::string request = ReadMessage(client);
        if (request.empty())
            return;
        const int index = FRequests++;
        Act(index < static_cast<int>(FScript.size()) ? FScript[static_cast<std::size_t>(index)] : Pass,
            client, request);
    }

    void Act(TAct act, int client, const std::string& request) const
    {
        switch (act) {
        case Pass: Send(client, Exchange(request)); break;
        case BadGatewayPage: Send(client, Page(502, "Bad Gateway", "")); break;
        case UnavailableRetryAfter:
            Send(client, Page(503, "Service Unavailable", "Retry-After: 1\r\n"));
            break;
        case CloseWithoutAnswer: break;
        case CutAnswer: {
            const std::string answer = Exchange(request);
            Send(client, answer.substr(0, answer.find("\r\n\r\n") + 4
                                              + (answer.size() - answer.find("\r\n\r\n")) / 2));
            break;
        }
        }
    }

    static std::string Page(int status, const std::string& reason, const std::string& headers)
    {
        const std::string page = "<html><body><h1>" + std::to_string(status) + " " + reason
                                 + "</h1>\nThe server is not answering.\n</body></html>\n";
        return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + headers
               + "Content-Type: text/html\r\nContent-Length: " + std::to_string(page.size())
               + "\r\nConnection: close\r\n\r\n" + page;
    }

    // The request to the gateway on a connection of its own, and its answer.
    std::string Exchange(const std::string& request) const
    {
        const int gateway = ConnectLoopback(FGatewayPort);
        if (gateway < 0)
            return {};
        Send(gateway, request);
        const std::string answer = ReadMessage(gateway);
        close(gateway);
        return answer;
    }

    static void Send(int fd, const std::string& bytes) { send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    // One message by its Content-Length (none: a head alone).
    static std::string ReadMessage(int fd) { return TResponseReader(fd).Next(); }

    int FGatewayPort;
    std::vector<TAct> FScript;
    std::atomic<int> FRequests{0};
    TLoopbackServer FServer{20, [this](int client) { Serve(client); }};
};
