#pragma once

// The client a request is from. Behind a balancer every planner comes from the balancer's address,
// and all of them shared one address's half of the calculations; a balancer named in the settings
// (Balancers) is trusted to name the client it forwards for: the address it appends last to
// X-Forwarded-For (haproxy's "option forwardfor", nginx's $proxy_add_x_forwarded_for). What a client
// writes there itself comes before it and is never taken, nor the header of any other peer.

#include <string>
#include <vector>

struct THttpRequest;

class TForwardedClient
{
public:
    // The balancers' addresses as text; names that are no address are left out.
    explicit TForwardedClient(const std::vector<std::string>& balancers);

    // The forwarded client of a request from a trusted balancer, as text; else the peer.
    std::string ClientOf(const THttpRequest& request) const;

private:
    // Addresses as 16 bytes, IPv4 ones mapped.
    std::vector<std::string> FBalancers;
};
