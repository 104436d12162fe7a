// How the planner tells of a remote call that failed on its way to the server.
#include "RemoteFailure.h"

#include "CalcClient.h"
#include "Com.h"
#include "ComServer.h"
#include "LangList.h"
#include "ServerTestEnvironment.h"
#include "WebConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
// A loopback port bound and not listening: every connection to it is refused.
class TClosedPort
{
public:
    // If socket, bind or getsockname fails, FPort stays 0, so a caller has to check Port() before
    // building a URL from it. A failed socket call gives -1, on which bind fails as well.
    TClosedPort()
        : FFd(socket(AF_INET, SOCK_STREAM, 0))
    {
        // Zeroing the structure leaves sin_port at 0, which asks the system to pick any free port,
        // so parallel test runs do not compete for a fixed number.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        // The chosen port is known only after bind, so getsockname reads it back into the same
        // structure. It arrives in network byte order, hence ntohs.
        if (bind(FFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0
            && getsockname(FFd, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
            FPort = ntohs(addr.sin_port);
    }
    // Closing the socket gives the port back to the system, where another process may bind and
    // listen on it. The object must therefore outlive every connection attempt made to its port.
    ~TClosedPort() { close(FFd); }
    // A copy would hold the same descriptor and close it a second time, perhaps after the number
    // has been given to another file.
    TClosedPort(const TClosedPort&) = delete;
    TClosedPort& operator=(const TClosedPort&) = delete;
    int Port() const { return FPort; }

private:
    int FFd;
    int FPort = 0;
};

TEST(RemoteFailure, TheServerIsNamedByHostAndPort)
{
    // Without a port in the URL the scheme decides: http gives 80, https gives 443. An IPv6 host
    // keeps its brackets, so its colons stay apart from the port's, and text without a host comes
    // back unchanged.
    const struct
    {
        const char* Url;
        const char* Server;
    } cases[] = {
        {"http://127.0.0.1:8080/Scripts/httpsrvr.dll", "127.0.0.1:8080"},
        {"http://gateway.example/Scripts/httpsrvr.dll", "gateway.example:80"},
        {"https://gateway.example/Scripts/httpsrvr.dll", "gateway.example:443"},
        {"http://[::1]:9000/Scripts/httpsrvr.dll", "[::1]:9000"},
        {"not a url", "not a url"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoteFailure::Server(QLatin1String(c.Url)), QLatin1String(c.Server)) << c.Url;
}

TEST(RemoteFailure, AClosedPortIsToldInGermanNamingTheServerAndWhatToDo)
{
    // Held to the end of the test, so the port stays bound while Open tries it.
    const TClosedPort closed;
    ASSERT_GT(closed.Port(), 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/Scripts/httpsrvr.dll").arg(closed.Port());
    TWebConnection connection;
    connection.SetURL(url);
    connection.SetServerGUID(QStringLiteral("ComLangTalbrix.LangTalbrix"));
    try {
        connection.Open();
        // Without this line an Open that returned normally would pass the test, since all checks
        // on the text sit in the handler.
        ADD_FAILURE() << "a closed port answered";
    } catch (const Exception& e) {
        ASSERT_TRUE(RemoteFailure::OnTheWay(e)) << e.Message().toStdString();
        // No text table is passed here, and the German wording is expected all the same.
        const QString text = RemoteFailure::Message(nullptr, url, e);
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("Der Server 127.0.0.1:%1 ist nicht erreichbar").arg(closed.Port())))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Prüfen Sie, ob das Gateway (httpsrvr) dort läuft")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("HKEY_CURRENT_USER\\Software\\Talbrix\\WebConnection")));
        // The transport's own words follow for whoever looks after the server.
        EXPECT_TRUE(text.endsWith(QStringLiteral("Meldung: ") + e.Message())) << text.toStdString();
    }
}

TEST(RemoteFailure, FailuresOnTheWayInThePlannersLanguageTheServersOwnAsTheyCame)
{
    const QString url = QStringLiteral("http://10.0.0.5:8080/Scripts/httpsrvr.dll");
    // Only three texts are filled in, so the expected English message runs from its first sentence
    // straight to the transport's words, with no advice between them.
    TLangList english;
    english.addRes(100620, QStringLiteral("The server %1 cannot be reached."));
    english.addRes(100622, QStringLiteral("Message: %1"));
    english.addRes(100629, QStringLiteral("The calculation is too large for %1."));
    // The pointers keep each exception's own class; a table of Exception values would cut them
    // down to the base. Error code and status separate the outcomes: RPC_E_DISCONNECTED reads as
    // unreachable, RPC_E_INVALID_DATA as a broken answer, and an EGatewayFailure with status 413
    // as too large, while one with 403 keeps its own words.
    const struct
    {
        std::shared_ptr<Exception> Error;
        const TLangList* Texts;
        QString Starts;
    } cases[] = {
        // A balancer whose gateways are all down answers for them.
        {std::make_shared<EOleSysError>(url
                                            + QStringLiteral(" answered with HTTP status 503 instead of the "
                                                             "gateway's answer"),
                                        RPC_E_DISCONNECTED),
         nullptr,
         QStringLiteral(
             "Der Server 10.0.0.5:8080 ist nicht erreichbar, oder kein Gateway dahinter antwortet")},
        {std::make_shared<EOleSysError>(QStringLiteral("Unable to reach ") + url, RPC_E_DISCONNECTED),
         &english, QStringLiteral("The server 10.0.0.5:8080 cannot be reached.\n\nMessage: Unable to reach")},
        {std::make_shared<EOleSysError>(QStringLiteral("Bad answer from ") + url, RPC_E_INVALID_DATA),
         nullptr, QStringLiteral("Die Antwort des Servers 10.0.0.5:8080 brach ab oder war unlesbar")},
        // A calculation larger than the gateway takes is told in the planner's words, the gateway's
        // English one after them.
        {std::make_shared<EGatewayFailure>(QStringLiteral("The request unpacks to 267 MB"), E_OUTOFMEMORY,
                                           413),
         nullptr, QStringLiteral("Die Berechnung ist zu groß für den Server 10.0.0.5:8080")},
        {std::make_shared<EGatewayFailure>(QStringLiteral("The request unpacks to 267 MB"), E_OUTOFMEMORY,
                                           413),
         &english, QStringLiteral("The calculation is too large for 10.0.0.5:8080.\n\nMessage: The request")},
        // The gateway's and the servers' own failures say what failed there.
        {std::make_shared<EGatewayFailure>(QStringLiteral("Writes need the credential"),
                                           MakeHResult(0x80070005u), 403),
         nullptr, QStringLiteral("Writes need the credential")},
        {std::make_shared<EOleException>(QStringLiteral("Die Berechnung wurde abgebrochen"), E_FAIL,
                                         QStringLiteral("httpsrvr")),
         nullptr, QStringLiteral("Die Berechnung wurde abgebrochen")},
        {std::make_shared<Exception>(QStringLiteral("Keine Module")), nullptr,
         QStringLiteral("Keine Module")},
    };
    for (const auto& c : cases) {
        const QString text = RemoteFailure::Message(c.Texts, url, *c.Error);
        EXPECT_TRUE(text.startsWith(c.Starts)) << text.toStdString();
    }
}
} // namespace

TEST(RemoteFailure, ACalculationLargerThanTheGatewayTakesIsToldInThePlannersLanguage)
{
    // Declared before the gateway and so destroyed after it: the registry outlasts the process
    // object.
    TServerRegistry registry;
    ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_KALKORA_LIB), true), S_OK);
    TGatewayProcess gateway({QStringLiteral("--max-request-bytes"), QStringLiteral("65536")});
    ASSERT_TRUE(gateway.Running());
    try {
        // 256 * 1024 = 262144 bytes, four times the 65536 the gateway was started with. The
        // content need not be a valid calculation, as the refusal expected here is about size.
        CalcClient::Calculate(QByteArray(256 * 1024, 'x'), false, 0, gateway.Url());
        ADD_FAILURE() << "the gateway took the request";
    } catch (const Exception& e) {
        // The gateway was reached and answered, so this does not count as a failure on the way,
        // although Message words it for the planner too.
        EXPECT_FALSE(RemoteFailure::OnTheWay(e));
        const QString text = RemoteFailure::Message(nullptr, gateway.Url(), e);
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("Die Berechnung ist zu groß für den Server 127.0.0.1:%1").arg(gateway.Port())))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("MaxRequestBytes"))) << text.toStdString();
        // The gateway's own words follow for whoever looks after the server.
        EXPECT_TRUE(text.endsWith(QStringLiteral("Meldung: ") + e.Message())) << text.toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("limit"))) << e.Message().toStdString();
    }
    // Outside the try block, so it also runs after the caught refusal: having turned a request
    // down, the gateway must still end with exit code 0.
    EXPECT_EQ(gateway.Stop(), 0);
}
