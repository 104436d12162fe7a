/*
 * Judges a request by its headers and, for a POST, its content type, and answers with the first
 * rule it breaks. The constructor brings the configured names and origins into the same form that
 * Check gives the received ones, so plain equality decides. After construction the two lists are
 * only read.
 */
#include "RequestPolicy.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace {
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Blank text must return early, since substr from npos would throw.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The name of a Host header without its port: "[::1]:8080" is "::1", "Example.org:80" "example.org".
std::string HostName(const std::string& header)
{
    std::string host = Lower(Trimmed(header));
    if (host.starts_with('[')) {
        const auto close = host.find(']');
        // An unclosed "[::1" yields an empty name, which the constructor never puts in the list,
        // so it is refused.
        return close == std::string::npos ? std::string() : host.substr(1, close - 1);
    }
    if (const auto colon = host.find(':'); colon != std::string::npos)
        host.erase(colon);
    // "example.org." with the root's dot names the same host as "example.org".
    if (host.ends_with('.'))
        host.pop_back();
    return host;
}

// Any address of 127.0.0.0/8 reaches this machine only.
bool LoopbackAddress(const std::string& host)
{
    in_addr address{};
    return ::inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

// An address that names every interface is no name a client uses.
bool AnyAddress(const std::string& host)
{
    return host.empty() || host == "0.0.0.0" || host == "::";
}
} // namespace

TRequestPolicy::TRequestPolicy(const std::string& listenHost, std::vector<std::string> hosts,
                               std::vector<std::string> origins)
    : FHosts{"localhost", "::1"}
{
    if (!AnyAddress(HostName(listenHost)))
        FHosts.push_back(HostName(listenHost));
    for (const std::string& host : hosts)
        if (!HostName(host).empty())
            FHosts.push_back(HostName(host));
    for (std::string& origin : origins) {
        origin = Lower(Trimmed(origin));
        while (origin.ends_with('/'))
            origin.pop_back();
        if (!origin.empty())
            FOrigins.push_back(std::move(origin));
    }
}

bool TRequestPolicy::AllowedOrigin(const std::string& origin) const
{
    // The whole origin must match, so another scheme or port is another origin.
    return std::find(FOrigins.begin(), FOrigins.end(), Lower(Trimmed(origin))) != FOrigins.end();
}

bool TRequestPolicy::KnownHost(const std::string& host) const
{
    // Expects a name that has been through HostName; a port or capital letters would make it
    // unknown.
    return LoopbackAddress(host) || std::find(FHosts.begin(), FHosts.end(), host) != FHosts.end();
}

std::optional<THttpRefusal> TRequestPolicy::Check(const THttpRequest& request) const
{
    // Every Host and Origin the request carries is judged. An HTTP/1.0 request may come without a
    // Host; a browser always sends one.
    for (const auto& [name, value] : request.Headers) {
        // Header names are case-insensitive in HTTP.
        const std::string header = Lower(name);
        if (header == "host" && !KnownHost(HostName(value)))
            return THttpRefusal{421, "The gateway does not serve this host name"};
        if (header == "origin" && !AllowedOrigin(value))
            return THttpRefusal{403, "Calls from web pages of this origin are not served"};
    }
    if (request.Method == "POST") {
        std::string type = Lower(request.Header("Content-Type"));
        // Parameters do not count: "application/x-talbrix-call; charset=utf-8" passes. Without a
        // ";" find gives npos and the whole text stays.
        type = Trimmed(type.substr(0, type.find(';')));
        if (type != CallContentType)
            return THttpRefusal{415, std::string("A call is sent as ") + CallContentType};
    }
    return std::nullopt;
}
