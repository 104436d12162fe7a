#include "FuzzTargets.h"

#include "HttpClient.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

// Answers of a server to the web connection's HTTP client, read from a socket whose peer sends the
// bytes and closes: any bytes are read or refused with an error, and a body never passes the limit.
void FuzzHttpAnswer(const std::uint8_t* data, std::size_t size)
{
    constexpr std::uint64_t MaxBody = 64 * 1024;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        std::abort();
    // A writer of its own: the bytes may be more than the socket holds.
    std::thread writer([&] {
        for (std::size_t at = 0; at < size;) {
            const ssize_t n = ::send(pair[1], data + at, size - at, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            at += static_cast<std::size_t>(n);
        }
        ::shutdown(pair[1], SHUT_WR);
    });
    THttpAnswer answer;
    try {
        HttpClient::ReadAnswer(pair[0], std::chrono::seconds(5), MaxBody, answer);
        if (answer.Status < 200 || answer.Status > 999
            || static_cast<std::uint64_t>(answer.Body.size()) > MaxBody
            || answer.Headers.size() > THttpClient::MaxHeaders)
            std::abort();
    } catch (const EHttpClientError& e) {
        if (e.Message().isEmpty())
            std::abort();
    }
    ::shutdown(pair[0], SHUT_RDWR);
    writer.join();
    ::close(pair[0]);
    ::close(pair[1]);
}
