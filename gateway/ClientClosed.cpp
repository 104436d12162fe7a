#include "ClientClosed.h"

#include <poll.h>
#include <sys/ioctl.h>

bool ClientClosed(int socket)
{
    // The end of the client's stream is seen whatever it sent before it: a look at the next byte
    // (MSG_PEEK) met a byte sent after the body and never saw the close behind it.
    pollfd look{socket, POLLRDHUP, 0};
    return ::poll(&look, 1, 0) > 0 && (look.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool ClientClosedAndAllRead(int socket)
{
    int unread = 0;
    return ClientClosed(socket) && ::ioctl(socket, FIONREAD, &unread) == 0 && unread == 0;
}
