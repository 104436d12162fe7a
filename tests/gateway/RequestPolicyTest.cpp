/*
 * Builds requests in memory and checks the status with which TRequestPolicy refuses them, if it
 * does. A Host header must name a loopback address or a configured name (else 421), an Origin
 * header must be an allowed one (else 403), and a POST must carry the call's content type (else
 * 415). Call makes each request and Check judges it directly, without a connection.
 */
#include "RequestPolicy.h"

#include <gtest/gtest.h>

namespace {
// Headers are a list of pairs, so a case can leave one out or give it twice, as the one with a
// second Host does.
THttpRequest Call(std::vector<std::pair<std::string, std::string>> headers, std::string method = "POST")
{
    THttpRequest request;
    request.Method = std::move(method);
    request.Path = "/Scripts/httpsrvr.dll";
    request.Headers = std::move(headers);
    return request;
}

TEST(RequestPolicy, TakesThePlannersCallsAndNoWebPagesCalls)
{
    const TRequestPolicy policy("127.0.0.1", {"gateway.example", "[2001:db8::5]"},
                                {"https://planner.example"});
    const std::pair<std::string, std::string> type{"Content-Type", "application/x-talbrix-call"};
    struct TCase
    {
        const char* Name;
        THttpRequest Request;
        // 0 stands for a request that is let through, for which Check returns no refusal.
        int Status;
    };
    // Where several rules are broken the Host decides: the page's plain text also has a foreign
    // origin and a wrong type, yet gets 421. A missing Host passes but an empty one does not.
    // Letter case, a port and a trailing dot make no difference to a name.
    const TCase cases[] = {
        {"the planner", Call({{"Host", "127.0.0.1:8080"}, type}), 0},
        {"HTTP/1.0 without Host", Call({type}), 0},
        {"localhost", Call({{"Host", "LocalHost:8080"}, type}), 0},
        {"another loopback address", Call({{"Host", "127.0.0.2"}, type}), 0},
        {"IPv6 loopback", Call({{"Host", "[::1]:8080"}, type}), 0},
        {"a configured name", Call({{"Host", "Gateway.Example."}, type}), 0},
        {"a configured address", Call({{"Host", "[2001:db8::5]:443"}, type}), 0},
        {"a type with parameters",
         Call({{"Host", "127.0.0.1"}, {"Content-Type", "Application/X-Talbrix-Call; a=b"}}), 0},
        {"an allowed origin", Call({{"Host", "127.0.0.1"}, {"Origin", "https://planner.example"}, type}), 0},
        {"a rebound name", Call({{"Host", "attacker.example:8080"}, type}), 421},
        {"a second Host", Call({{"Host", "127.0.0.1"}, {"Host", "attacker.example"}, type}), 421},
        {"a name ending in a loopback address", Call({{"Host", "127.0.0.1.attacker.example"}, type}), 421},
        {"an empty Host", Call({{"Host", ""}, type}), 421},
        {"a foreign origin", Call({{"Host", "127.0.0.1"}, {"Origin", "http://attacker.example"}, type}), 403},
        {"the null origin", Call({{"Host", "127.0.0.1"}, {"Origin", "null"}, type}), 403},
        {"the page's plain text",
         Call({{"Host", "attacker.example:8080"},
               {"Origin", "http://attacker.example"},
               {"Content-Type", "text/plain"}}),
         421},
        {"plain text", Call({{"Host", "127.0.0.1"}, {"Content-Type", "text/plain"}}), 415},
        {"a form", Call({{"Host", "127.0.0.1"}, {"Content-Type", "application/x-www-form-urlencoded"}}), 415},
        {"no type", Call({{"Host", "127.0.0.1"}}), 415},
        {"a type that only starts alike",
         Call({{"Host", "127.0.0.1"}, {"Content-Type", "application/x-talbrix-callx"}}), 415},
        {"a question before a call",
         Call({{"Host", "127.0.0.1"}, {"Origin", "http://attacker.example"}}, "OPTIONS"), 403},
        {"a GET of the local page", Call({{"Host", "127.0.0.1"}}, "GET"), 0},
    };
    for (const TCase& c : cases) {
        const auto refusal = policy.Check(c.Request);
        EXPECT_EQ(refusal ? refusal->Status : 0, c.Status) << c.Name;
    }
}

TEST(RequestPolicy, AGatewayListeningOnEveryAddressKnowsOnlyTheLoopbackNamesAndItsOwn)
{
    const TRequestPolicy policy("0.0.0.0", {}, {});
    const std::pair<std::string, std::string> type{"Content-Type", "application/x-talbrix-call"};
    EXPECT_FALSE(policy.Check(Call({{"Host", "localhost"}, type})));
    EXPECT_TRUE(policy.Check(Call({{"Host", "0.0.0.0"}, type})));
    EXPECT_TRUE(policy.Check(Call({{"Host", "192.0.2.7"}, type})));
}
} // namespace
