#include "ClientClosed.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>
#include <string_view>

namespace {
// What a look at a socket found of its client's end.
enum class TEnd : unsigned char
{
    Open,
    // It shut its sending side, or closed its socket: the two look alike.
    Shut,
    // Its connection was reset or broke.
    Broken,
};

TEnd LookAt(int socket)
{
    pollfd look{socket, POLLRDHUP, 0};
    if (::poll(&look, 1, 0) <= 0)
        return TEnd::Open;
    if ((look.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        return TEnd::Broken;
    return (look.revents & POLLRDHUP) != 0 ? TEnd::Shut : TEnd::Open;
}
} // namespace

bool ClientClosed(int socket)
{
    // The end of the client's stream is seen whatever it sent before it: a look at the next byte
    // (MSG_PEEK) met a byte sent after the body and never saw the close behind it.
    return LookAt(socket) != TEnd::Open;
}

bool ClientClosedAndAllRead(int socket)
{
    int unread = 0;
    return ClientClosed(socket) && ::ioctl(socket, FIONREAD, &unread) == 0 && unread == 0;
}

TClientEnd::TClientEnd(int socket, bool http11)
    : FSocket(socket)
    , FMayAsk(http11)
{}

bool TClientEnd::Gone()
{
    if (FSocket < 0)
        return false;
    const TEnd end = LookAt(FSocket);
    if (end != TEnd::Shut || !FMayAsk || FAsked)
        return end == TEnd::Broken;
    // Asked once only: the interim answer is sent while the connection rests, before its answer.
    FAsked = true;
    constexpr std::string_view Ask = "HTTP/1.1 100 Continue\r\n\r\n";
    if (::send(FSocket, Ask.data(), Ask.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN
        && errno != EWOULDBLOCK)
        return true;
    // On loopback the reset of a closed socket has come by now; over a network the next look sees it.
    return LookAt(FSocket) == TEnd::Broken;
}
