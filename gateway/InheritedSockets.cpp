/*
 * Turns the environment variables of socket activation into a list of open descriptors, and reads
 * back where such a socket is bound. Take reads the variables, removes them and then walks the
 * descriptors from 3 on, so a second call finds nothing and gives an empty list. It changes the
 * environment, which is not thread-safe, so it belongs before other threads start. Address needs
 * nothing from Take but a descriptor number; neither closes a socket.
 */
#include "InheritedSockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {
// The first descriptor the manager hands over.
constexpr int FirstSocket = 3;

// A whole decimal number in the variable, else -1.
long Number(const char* name)
{
    const char* text = std::getenv(name);
    if (!text || *text == '\0')
        return -1;
    char* end = nullptr;
    // strtol reports overflow through errno but never clears it, so an old ERANGE would reject a
    // good number.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // "12" gives 12; "12x" leaves end at the x and "-3" is negative, so both give -1.
    return errno == 0 && *end == '\0' && value >= 0 ? value : -1;
}
} // namespace

std::vector<int> InheritedSockets::Take()
{
    const long pid = Number("LISTEN_PID");
    const long count = Number("LISTEN_FDS");
    ::unsetenv("LISTEN_PID");
    ::unsetenv("LISTEN_FDS");
    ::unsetenv("LISTEN_FDNAMES");
    std::vector<int> sockets;
    // A missing or malformed variable arrives as -1 and fails here. The upper bound keeps
    // FirstSocket + count within int for the loop below.
    if (pid != static_cast<long>(::getpid()) || count <= 0 || count > INT_MAX - FirstSocket)
        return sockets;
    for (int fd = FirstSocket; fd < FirstSocket + static_cast<int>(count); ++fd) {
        const int descriptorFlags = ::fcntl(fd, F_GETFD);
        const int statusFlags = ::fcntl(fd, F_GETFL);
        // A number with no open descriptor behind it is passed over, so the list can be shorter
        // than the count.
        if (descriptorFlags < 0 || statusFlags < 0)
            continue;
        ::fcntl(fd, F_SETFD, descriptorFlags | FD_CLOEXEC);
        // The loops take the connections queued until none is left: a blocking socket would stop one.
        ::fcntl(fd, F_SETFL, statusFlags | O_NONBLOCK);
        sockets.push_back(fd);
    }
    return sockets;
}

bool InheritedSockets::Address(int socket, std::string& host, int& port)
{
    int listening = 0;
    socklen_t size = sizeof listening;
    // The option is set once listen() has succeeded; a connected or merely bound socket leaves
    // host and port untouched.
    if (::getsockopt(socket, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening)
        return false;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text.data(), text.size());
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text.data(), text.size());
        port = ntohs(v6.sin6_port);
    } else {
        return false;
    }
    host = text.data();
    return true;
}
