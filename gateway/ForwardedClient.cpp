#include "ForwardedClient.h"

#include "HttpServer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace {
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x | 0x20) == (y | 0x20);
           });
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// An address as 16 bytes, an IPv4 one mapped; none when the text is no address. A bracketed IPv6
// address is taken as well.
std::optional<std::string> Address(std::string_view text)
{
    text = Trimmed(text);
    if (text.size() > 2 && text.front() == '[' && text.back() == ']')
        text = text.substr(1, text.size() - 2);
    const std::string written(text);
    in6_addr v6{};
    if (::inet_pton(AF_INET6, written.c_str(), &v6) == 1)
        return std::string(reinterpret_cast<const char*>(&v6), sizeof v6);
    in_addr v4{};
    if (::inet_pton(AF_INET, written.c_str(), &v4) != 1)
        return std::nullopt;
    std::string mapped(10, '\0');
    mapped += "\xff\xff";
    mapped.append(reinterpret_cast<const char*>(&v4), sizeof v4);
    return mapped;
}

// An address of 16 bytes as text, an IPv4-mapped one as IPv4.
std::string Printable(const std::string& address)
{
    char text[INET6_ADDRSTRLEN] = {};
    const bool mapped = address.compare(0, 12, std::string(10, '\0') + "\xff\xff") == 0;
    if (mapped)
        ::inet_ntop(AF_INET, address.data() + 12, text, sizeof text);
    else
        ::inet_ntop(AF_INET6, address.data(), text, sizeof text);
    return text;
}
} // namespace

TForwardedClient::TForwardedClient(const std::vector<std::string>& balancers)
{
    for (const std::string& balancer : balancers)
        if (const std::optional<std::string> address = Address(balancer))
            FBalancers.push_back(*address);
}

std::string TForwardedClient::ClientOf(const THttpRequest& request) const
{
    const std::optional<std::string> peer = Address(request.Peer);
    if (!peer || std::find(FBalancers.begin(), FBalancers.end(), *peer) == FBalancers.end())
        return request.Peer;
    // The last header of the name, and in it the last address: the one the balancer added.
    std::string_view forwarded;
    for (const auto& [name, value] : request.Headers)
        if (EqualsNoCase(name, "X-Forwarded-For"))
            forwarded = value;
    const std::size_t comma = forwarded.rfind(',');
    const std::optional<std::string> client =
        Address(comma == std::string_view::npos ? forwarded : forwarded.substr(comma + 1));
    return client ? Printable(*client) : request.Peer;
}
