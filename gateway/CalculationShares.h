#pragma once

// The turns of the calculations, shared by their clients: at most MaxCalculations compute at once
// and together reserve at most MaxBytes; one client (an address, or behind a trusted balancer the
// client it forwards for) computes at most its share of both, half of the calculations (at least
// one) and as much of the memory. A calculation starts when its client's share and the whole have
// room for it beside those computing. Turns by count alone let one client's calculations reserve the
// whole memory while they used a quarter of it: another address's calculations then waited for room
// until they were refused. No single reservation beyond a client's share ever starts, so that one
// calculation never takes the memory the others need.

#include <cstddef>
#include <string>
#include <unordered_map>

class TCalculationShares
{
public:
    TCalculationShares(int maxCalculations, std::size_t maxBytes);

    // The calculations, and the bytes of the reservations, one client may hold at once.
    static int ShareOfCalculations(int maxCalculations);
    static std::size_t ShareOfBytes(int maxCalculations, std::size_t maxBytes);

    // Whether a reservation of that many bytes could ever start.
    bool Fits(std::size_t bytes) const { return bytes <= FShareOfBytes; }
    // Whether a calculation of the client reserving that many bytes may start beside those computing.
    bool MayStart(const std::string& client, std::size_t bytes) const;
    void Started(const std::string& client, std::size_t bytes);
    void Ended(const std::string& client, std::size_t bytes);

    int Computing() const { return FComputing; }
    std::size_t Reserved() const { return FReserved; }

private:
    struct THeld
    {
        int Calculations = 0;
        std::size_t Bytes = 0;
    };

    int FMaxCalculations;
    std::size_t FMaxBytes;
    int FShareOfCalculations;
    std::size_t FShareOfBytes;
    int FComputing = 0;
    std::size_t FReserved = 0;
    std::unordered_map<std::string, THeld> FHeld;
};
