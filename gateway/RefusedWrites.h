#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

// Counts the writes refused to each client address for want of the credential, and logs them as
// counts: the first refusal of an address, then whenever its count doubles, so a client guessing
// thousands of times a second costs the log a line now and then, and the operator still sees who
// guesses and how often.
class TRefusedWrites
{
public:
    // Counts one refusal of the address; answers its count so far.
    std::uint64_t Count(const std::string& address);

private:
    // Addresses counted at most; beyond them the counts start again (a client cannot make the
    // gateway's memory grow by coming from ever new addresses).
    static constexpr std::size_t MostAddresses = 4096;

    std::mutex FMutex;
    std::unordered_map<std::string, std::uint64_t> FCounts;
};
