#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

// Counts the writes refused to each client address for want of the credential, for the log: a line
// at the first refusal of an address, then whenever its count doubles, so a client guessing
// thousands of times a second costs the log a line now and then, and the operator still sees who
// guesses and how often. The gateway writes those lines among the failed calls' messages, so that
// guesses from thousands of addresses in turn cost a few lines per interval, not one per address.
class TRefusedWrites
{
public:
    // Counts one refusal of the address; answers its count so far.
    std::uint64_t Count(const std::string& address);
    // The line for the log when the count is worth one (the first, then at each doubling), else empty.
    static std::string Line(const std::string& address, std::uint64_t count);

private:
    // Addresses counted at most; beyond them the counts start again (a client cannot make the
    // gateway's memory grow by coming from ever new addresses).
    static constexpr std::size_t MostAddresses = 4096;

    std::mutex FMutex;
    std::unordered_map<std::string, std::uint64_t> FCounts;
};
