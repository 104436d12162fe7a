#pragma once

// Which requests the gateway takes at all, judged on the whole request before any server runs it. A
// web page in a planner's browser can send requests to the gateway (it listens on the planner's own
// machine or network); these rules make sure it starts nothing and reads nothing:
// - the Host must be one of the gateway's names: the loopback names and addresses, the address it
//   listens on, and the names the operator sets. A page that rebinds its own name to the gateway's
//   address sends its own name (answered 421);
// - a request with an Origin (every browser sends one with a POST) is refused unless the operator
//   allows that origin (403);
// - a call carries the call's own content type, which a page can send only after asking the
//   gateway first, and such a question is not answered with a yes (415).
// The planner and the other clients of the wire format send no Origin and the call's content type.

#include "HttpServer.h"

#include <optional>
#include <string>
#include <vector>

class TRequestPolicy
{
public:
    // listenHost: the address the gateway listens on; hosts: further names the gateway has;
    // origins: the origins allowed ("https://planner.example"), none by default.
    TRequestPolicy(const std::string& listenHost, std::vector<std::string> hosts,
                   std::vector<std::string> origins);

    std::optional<THttpRefusal> Check(const THttpRequest& request) const;

    static constexpr const char* CallContentType = "application/x-talbrix-call";

private:
    bool KnownHost(const std::string& host) const;
    bool AllowedOrigin(const std::string& origin) const;

    std::vector<std::string> FHosts;
    std::vector<std::string> FOrigins;
};
