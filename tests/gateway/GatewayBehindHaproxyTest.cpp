// The gateways behind haproxy with the backend docs/gateway.md gives ("Several gateways"): a
// request that a draining gateway refuses is sent again to another, also when its body came after
// its head. haproxy can send a request again only when it held the whole request as it sent it.
#include "LoopbackSocket.h"
#include "RemoteWire.h"
#include "ServerTestEnvironment.h"
#include "TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace {
const char* const Haproxy = "/usr/sbin/haproxy";

// Answers every call as a draining gateway does, once its request is whole: 503 with Retry-After and
// Connection: close; asked for 100 Continue it gives it, as the gateway does; its health check
// answers 200, as before haproxy's next check has seen the drain.
class TDrainingGateway
{
public:
    int Port() const { return FServer.Port(); }
    int Calls() const { return FCalls; }

private:
    void Serve(int client)
    {
        std::string bytes;
        std::size_t headEnd = std::string::npos;
        while ((headEnd = bytes.find("\r\n\r\n")) == std::string::npos)
            if (!Receive(client, bytes))
                return;
        const QString head = QString::fromStdString(bytes.substr(0, headEnd)).toLower();
        if (head.startsWith(QLatin1String("get "))) {
            Send(client, "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nConnection: close\r\n\r\nok\n");
            return;
        }
        const auto length = QRegularExpression(QStringLiteral("\r\ncontent-length: *(\\d+)")).match(head);
        const std::size_t whole = headEnd + 4 + length.captured(1).toULongLong();
        if (bytes.size() < whole && head.contains(QLatin1String("\r\nexpect: 100-continue")))
            Send(client, "HTTP/1.1 100 Continue\r\n\r\n");
        while (bytes.size() < whole)
            if (!Receive(client, bytes))
                return;
        ++FCalls;
        const std::string message = "The gateway is stopping";
        Send(client, "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 2\r\nX-Talbrix-HResult: 0x80004005\r\n"
                     "Content-Type: text/plain; charset=utf-8\r\nContent-Length: "
                         + std::to_string(message.size()) + "\r\nConnection: close\r\n\r\n" + message);
        shutdown(client, SHUT_WR);
    }

    static bool Receive(int fd, std::string& bytes)
    {
        char buf[4096];
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        bytes.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    static void Send(int fd, const std::string& bytes) { send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    std::atomic<int> FCalls{0};
    TLoopbackServer FServer{10, [this](int client) { Serve(client); }};
};

// The backend of docs/gateway.md, its servers' addresses replaced by the ports named for them.
QString DocumentedBackend(const std::map<QString, int>& ports)
{
    QFile doc(QStringLiteral(TALBRIX_GATEWAY_DOC));
    if (!doc.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(doc.readAll());
    const qsizetype start = text.indexOf(QLatin1String("```\nbackend gateways\n"));
    if (start < 0)
        return {};
    const qsizetype from = start + 4;
    QStringList lines = text.mid(from, text.indexOf(QLatin1String("```"), from) - from).split(u'\n');
    for (QString& line : lines) {
        QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.size() > 2 && words[0] == QLatin1String("server") && ports.count(words[1])) {
            words[2] = QStringLiteral("127.0.0.1:%1").arg(ports.at(words[1]));
            line = QStringLiteral("    ") + words.join(u' ');
        }
    }
    return lines.join(u'\n');
}

int FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0
                       && getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0;
    close(fd);
    return bound ? ntohs(addr.sin_port) : 0;
}

// One call of the English texts whose client sends the head, waits for 100 Continue and only then
// sends the body, on a connection of its own; the answer, or what came instead.
std::string CallWithBodyAfterHead(int port)
{
    const QByteArray body = RemoteWire::EncodeRequest(
        {QStringLiteral("{0C859112-A1A7-4337-BA1E-C96B3D26E860}"), QStringLiteral("getResQK_ENG"), {}});
    const int fd = ConnectLoopback(port);
    if (fd < 0)
        return "no connection";
    const std::string head = "POST /Scripts/httpsrvr.dll HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                             "Content-Type: application/x-talbrix-call\r\nExpect: 100-continue\r\n"
                             "Connection: close\r\nContent-Length: "
                             + std::to_string(body.size()) + "\r\n\r\n";
    send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    TResponseReader reader(fd);
    const std::string interim = reader.Next();
    if (!interim.starts_with("HTTP/1.1 100")) {
        close(fd);
        return "instead of 100 Continue: " + interim;
    }
    send(fd, body.constData(), static_cast<std::size_t>(body.size()), MSG_NOSIGNAL);
    const std::optional<std::string> answer = ReceiveUntilClosed(fd);
    close(fd);
    return answer.value_or("no answer");
}
} // namespace

TEST(GatewayBehindHaproxyTest, ACallADrainingGatewayRefusesIsSentToAnotherAlsoWhenItsBodyCameAfterItsHead)
{
    ASSERT_TRUE(QFile::exists(QLatin1String(Haproxy))) << Haproxy << " is needed (Debian's package haproxy)";
    TServerRegistry registry;
    ASSERT_EQ(registry.RegisterLangServer(), S_OK);
    TGatewayProcess gateway;
    ASSERT_TRUE(gateway.Running());
    const TDrainingGateway draining;
    ASSERT_GT(draining.Port(), 0);

    const QString backend = DocumentedBackend({{QStringLiteral("g1"), draining.Port()},
                                               {QStringLiteral("g2"), gateway.Port()},
                                               {QStringLiteral("g3"), gateway.Port()}});
    ASSERT_TRUE(backend.contains(QLatin1String("127.0.0.1")))
        << "no backend gateways in " TALBRIX_GATEWAY_DOC;
    const int front = FreeLoopbackPort();
    QTemporaryDir folder(TestTempRoot() + QStringLiteral("/haproxy-XXXXXX"));
    QFile config(folder.filePath(QStringLiteral("haproxy.cfg")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("defaults\n    mode http\n    timeout connect 5s\n    timeout client 90s\n"
                                "frontend talbrix\n    bind 127.0.0.1:%1\n    default_backend gateways\n%2\n")
                     .arg(front)
                     .arg(backend)
                     .toUtf8());
    config.close();
    QProcess balancer;
    balancer.setProcessChannelMode(QProcess::ForwardedChannels);
    balancer.start(QLatin1String(Haproxy),
                   {QStringLiteral("-db"), QStringLiteral("-q"), QStringLiteral("-f"), config.fileName()});
    ASSERT_TRUE(balancer.waitForStarted(10000));
    bool listening = false;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !listening && std::chrono::steady_clock::now() < until;) {
        const int fd = ConnectLoopback(front);
        listening = fd >= 0;
        if (listening)
            close(fd);
        else
            QThread::msleep(20);
    }
    ASSERT_TRUE(listening) << "haproxy does not listen on port " << front;

    // Least connections among idle gateways take each in turn: the draining one gets calls too.
    for (int call = 0; call < 6; ++call) {
        SCOPED_TRACE(call);
        const std::string answer = CallWithBodyAfterHead(front);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 200") && answer.find("TXRS") != std::string::npos)
            << answer.substr(0, 400);
    }
    EXPECT_GE(draining.Calls(), 1) << "no call reached the draining gateway";
    balancer.terminate();
    balancer.waitForFinished(10000);
}
