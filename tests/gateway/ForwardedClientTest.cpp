// The client a request is from, behind a balancer the gateway trusts and elsewhere.
#include "ForwardedClient.h"
#include "HttpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
// A list of pairs keeps the order and repetition of headers, which the case with two
// X-Forwarded-For headers depends on.
THttpRequest From(const std::string& peer, std::vector<std::pair<std::string, std::string>> headers)
{
    THttpRequest request;
    request.Peer = peer;
    request.Headers = std::move(headers);
    return request;
}
} // namespace

TEST(ForwardedClientTest, OnlyATrustedBalancerNamesTheClientAndOnlyByWhatItAddedLast)
{
    const TForwardedClient clients({"10.0.0.5", "fd00::5", "not an address"});
    const struct
    {
        const char* Name;
        THttpRequest Request;
        const char* Client;
    } cases[] = {
        {"another peer's header is not taken", From("10.0.0.9", {{"X-Forwarded-For", "192.0.2.1"}}),
         "10.0.0.9"},
        {"the balancer's client", From("10.0.0.5", {{"X-Forwarded-For", "192.0.2.1"}}), "192.0.2.1"},
        {"what a client wrote before is not taken",
         From("10.0.0.5", {{"x-forwarded-for", "198.51.100.7, 192.0.2.1"}}), "192.0.2.1"},
        {"the last header is the balancer's",
         From("10.0.0.5", {{"X-Forwarded-For", "198.51.100.7"}, {"X-Forwarded-For", "192.0.2.1"}}),
         "192.0.2.1"},
        {"an IPv6 client, bracketed", From("10.0.0.5", {{"X-Forwarded-For", " [2001:db8::1] "}}),
         "2001:db8::1"},
        {"an IPv6 balancer", From("fd00::5", {{"X-Forwarded-For", "192.0.2.1"}}), "192.0.2.1"},
        {"the balancer as an IPv4-mapped peer", From("::ffff:10.0.0.5", {{"X-Forwarded-For", "192.0.2.1"}}),
         "192.0.2.1"},
        {"no header: the balancer itself (its health check)", From("10.0.0.5", {}), "10.0.0.5"},
        {"no address in it", From("10.0.0.5", {{"X-Forwarded-For", "unknown"}}), "10.0.0.5"},
        {"a port is no address", From("10.0.0.5", {{"X-Forwarded-For", "192.0.2.1:4711"}}), "10.0.0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(clients.ClientOf(c.Request), c.Client);
    }
    EXPECT_EQ(TForwardedClient({}).ClientOf(From("10.0.0.5", {{"X-Forwarded-For", "192.0.2.1"}})),
              "10.0.0.5");
}
