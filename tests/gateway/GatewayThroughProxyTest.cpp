// The web connection through a stand-in for a proxy or balancer before the gateway: answers that
// are not the gateway's are reported by their status, and a call is sent once more where that may
// help.
#include "ServerTestEnvironment.h"
#include "StandInProxy.h"
#include "WebConnection.h"

#include <gtest/gtest.h>

namespace {
const QString LangClassThroughProxy = QStringLiteral("{0C859112-A1A7-4337-BA1E-C96B3D26E860}");

class GatewayThroughProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(registry.RegisterLangServer(), S_OK);
        gateway = std::make_unique<TGatewayProcess>();
        ASSERT_TRUE(gateway->Running());
    }

    // Opens a web connection through the proxy (its first request) and calls the English texts
    // once; answers the message of the failure, or nothing.
    QString CallThrough(const TStandInProxy& proxy) const
    {
        TWebConnection connection;
        connection.SetURL(QString::fromStdString(proxy.Url()));
        connection.SetServerGUID(LangClassThroughProxy);
        connection.Open();
        try {
            const int texts = DispatchInvoke(connection.GetServer().Get(), QStringLiteral("getResQK_ENG"))
                                  .toStringList()
                                  .size();
            EXPECT_EQ(texts, 804);
            return {};
        } catch (const EOleSysError& e) {
            return e.Message();
        }
    }

    TServerRegistry registry;
    std::unique_ptr<TGatewayProcess> gateway;
};
} // namespace

TEST_F(GatewayThroughProxyTest, ACallIsSentOnceMoreAfterABrokenConnectionOrARefusalWithRetryAfter)
{
    for (const TStandInProxy::TAct act : {TStandInProxy::UnavailableRetryAfter,
                                          TStandInProxy::CloseWithoutAnswer, TStandInProxy::CutAnswer}) {
        SCOPED_TRACE(act);
        const TStandInProxy proxy(gateway->Port(), {TStandInProxy::Pass, act});
        EXPECT_EQ(CallThrough(proxy), QString());
        EXPECT_EQ(proxy.Requests(), 3);
    }
}

TEST_F(GatewayThroughProxyTest, AnAnswerThatIsNotTheGatewaysIsNamedByItsStatusWithoutItsMarkup)
{
    struct TCase
    {
        std::vector<TStandInProxy::TAct> Script;
        const char* Status;
        int Requests;
    };
    const TCase cases[] = {
        // Without Retry-After the proxy's answer stands.
        {{TStandInProxy::Pass, TStandInProxy::BadGatewayPage}, "HTTP status 502", 2},
        // Sent once more only.
        {{TStandInProxy::Pass, TStandInProxy::UnavailableRetryAfter, TStandInProxy::UnavailableRetryAfter},
         "HTTP status 503",
         3},
        {{TStandInProxy::Pass, TStandInProxy::CutAnswer, TStandInProxy::CutAnswer}, "HTTP status 200", 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Status);
        const TStandInProxy proxy(gateway->Port(), c.Script);
        const QString message = CallThrough(proxy);
        EXPECT_TRUE(message.contains(QString::fromStdString(proxy.Url()))) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.Status))) << message.toStdString();
        EXPECT_FALSE(message.contains(u'<')) << message.toStdString();
        EXPECT_EQ(proxy.Requests(), c.Requests);
    }
}
