// The listening sockets of the event loops, and how the loops accept the connections they queue and
// spread them over the loops.
#include "HttpServerParts.h"

#include <microhttpd.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/epoll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace {
// The library's own bound on connections lies this far beyond ours: connections we refuse linger
// for a moment (LingerTime) before they close, and the library counts them meanwhile.
constexpr int LingeringAllowance = 2;
// Connections the system queues for a loop before it accepts them: a full queue drops the next
// connection, whose client tries again only after a second. The system cuts it to its own bound
// (net.core.somaxconn, 4096 by default).
constexpr int ListenBacklog = 65535;
// A loop gives the connections it took to the loops each time it turns to the library, at most this
// many at once (see AcceptedAtOnce).
constexpr int MostAcceptedAtOnce = 64;
// A loop takes at most this many of the connections its socket queues each time it turns: taking
// all it queued at once, a loop's turns took longer, and a flood's connections closed beyond the
// bound below came again at once.
constexpr std::size_t MostTakenAtOnce = 256;
// A loop keeps the connections it accepts while it holds at most this many more than the least
// loaded loop (the calls of a client stay on the loop of its processor); beyond, it hands them to
// that loop.
constexpr int SpreadSlack = 32;
// How long a loop takes no connection once the system or the library had no room for one.
constexpr std::chrono::milliseconds AcceptPause{50};
// Whether something listens on the address already: a socket that does not share its port cannot
// bind to it then.
bool PortTaken(const addrinfo& address)
{
    const int probe = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
    if (probe < 0)
        return true;
    const int on = 1;
    ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const bool taken = ::bind(probe, address.ai_addr, address.ai_addrlen) != 0;
    ::close(probe);
    return taken;
}
// The client's address as the bounds count it (the raw bytes of the address).
std::string AddressOf(const THttpServer::TAccepted& connection)
{
    if (connection.Address.ss_family == AF_INET6) {
        const auto& address = reinterpret_cast<const sockaddr_in6*>(&connection.Address)->sin6_addr;
        return {reinterpret_cast<const char*>(&address), sizeof address};
    }
    const auto& address = reinterpret_cast<const sockaddr_in*>(&connection.Address)->sin_addr;
    return {reinterpret_cast<const char*>(&address), sizeof address};
}
} // namespace

using namespace HttpServerParts;

int THttpServer::Bind()
{
    const int loops = FConfig.EventLoops > 0
                          ? FConfig.EventLoops
                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (FConfig.ListenSocket >= 0)
        return TakeListenSocket(loops);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(FConfig.Port);
    if (::getaddrinfo(FConfig.Host.c_str(), port.c_str(), &hints, &found) != 0)
        return -1;
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, ::freeaddrinfo);
    for (const addrinfo* a = found; a; a = a->ai_next) {
        // The first socket picks the port when it is 0; the others listen on the same port. Only
        // sockets of the same user may join them, and only sockets that all allow it: a port that
        // another program (another gateway too) listens on stays taken.
        if (FConfig.Port != 0 && PortTaken(*a))
            continue;
        sockaddr_storage where{};
        std::memcpy(&where, a->ai_addr, a->ai_addrlen);
        std::vector<int> sockets;
        for (int i = 0; i < loops; ++i) {
            const int fd =
                ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
            if (fd < 0)
                break;
            const int on = 1;
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
            socklen_t length = sizeof where;
            if (::bind(fd, reinterpret_cast<sockaddr*>(&where), a->ai_addrlen) != 0
                || ::listen(fd, ListenBacklog) != 0
                || ::getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length) != 0) {
                ::close(fd);
                break;
            }
            sockets.push_back(fd);
        }
        if (static_cast<int>(sockets.size()) == loops) {
            // A new connection goes to the loop of the processor it came in on, so that the calls of
            // a client keep to one loop and the clients of several processors spread; without the
            // filter the system spreads them by their addresses.
            sock_filter byProcessor[] = {
                {BPF_LD | BPF_W | BPF_ABS, 0, 0, static_cast<std::uint32_t>(SKF_AD_OFF + SKF_AD_CPU)},
                {BPF_ALU | BPF_MOD | BPF_K, 0, 0, static_cast<std::uint32_t>(loops)},
                {BPF_RET | BPF_A, 0, 0, 0},
            };
            sock_fprog program{static_cast<unsigned short>(std::size(byProcessor)), byProcessor};
            ::setsockopt(sockets.front(), SOL_SOCKET, SO_ATTACH_REUSEPORT_CBPF, &program, sizeof program);
            for (const int fd : sockets) {
                FLoops.push_back(std::make_unique<TLoop>());
                FLoops.back()->Server = this;
                FLoops.back()->ListenFd = fd;
            }
            return ntohs(where.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&where)->sin6_port
                                                     : reinterpret_cast<sockaddr_in*>(&where)->sin_port);
        }
        for (const int fd : sockets)
            ::close(fd);
    }
    return -1;
}

int THttpServer::TakeListenSocket(int loops)
{
    // The service manager holds the socket between a stop and the next start. Every loop takes the
    // connections of that one socket (a copy of its descriptor each, which the drain closes): the
    // system queues them all in one, and the loop that looks first takes them, spreading them on as
    // it does its own.
    sockaddr_storage where{};
    socklen_t length = sizeof where;
    if (::getsockname(FConfig.ListenSocket, reinterpret_cast<sockaddr*>(&where), &length) != 0)
        return -1;
    for (int i = 0; i < loops; ++i) {
        const int fd = i == 0 ? FConfig.ListenSocket : ::fcntl(FConfig.ListenSocket, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            break;
        FLoops.push_back(std::make_unique<TLoop>());
        FLoops.back()->Server = this;
        FLoops.back()->ListenFd = fd;
    }
    return ntohs(where.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&where)->sin6_port
                                             : reinterpret_cast<sockaddr_in*>(&where)->sin_port);
}

THttpServer::TLoop* THttpServer::LeastLoaded(TLoop& own) const
{
    TLoop* least = &own;
    for (const auto& loop : FLoops)
        if (loop->Load < least->Load && loop->ComputingInLibrarySince == 0)
            least = loop.get();
    // A loop that holds none takes a connection of a loop that holds some: while there are fewer
    // clients than loops, each has a loop of its own, whose calls are computed within the library's
    // run (ComputeAtOnce).
    if (least->Load == 0 && own.Load > 0)
        return least;
    return own.Load <= least->Load + SpreadSlack ? &own : least;
}

void THttpServer::PauseAccepting(TLoop& loop)
{
    loop.MayAccept = false;
    loop.AcceptAgain = TClock::now() + AcceptPause;
    epoll_event event{};
    event.data.fd = loop.ListenFd;
    ::epoll_ctl(loop.EventsFd, EPOLL_CTL_MOD, loop.ListenFd, &event);
}

void THttpServer::Accept(TLoop& loop)
{
    if (!loop.MayAccept) {
        if (TClock::now() < loop.AcceptAgain)
            return;
        loop.MayAccept = true;
        loop.ListenReady = true;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = loop.ListenFd;
        ::epoll_ctl(loop.EventsFd, EPOLL_CTL_MOD, loop.ListenFd, &event);
    }
    if ((loop.ListenReady || TClock::now() >= loop.NextAcceptLook) && !TakeQueued(loop))
        return;
    GiveTaken(loop);
}

bool THttpServer::TakeQueued(TLoop& loop)
{
    // What the socket queues is taken at once, and a connection of an address that holds few goes
    // before those of addresses that hold many: left in the system's queue, a normal call waited
    // there behind the thousands of connections a flood kept coming, up to a second, while the loop
    // took a few of them each turn.
    std::array<TAccepted, MostTakenAtOnce> taken;
    std::size_t count = 0;
    bool room = true;
    while (count < taken.size()) {
        TAccepted& connection = taken[count];
        connection.Length = sizeof connection.Address;
        connection.Fd = ::accept4(loop.ListenFd, reinterpret_cast<sockaddr*>(&connection.Address),
                                  &connection.Length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection.Fd >= 0) {
            ++count;
            continue;
        }
        const int error = errno;
        if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
            PauseAccepting(loop);
            room = false;
            break;
        }
        if (error == EAGAIN || error == EWOULDBLOCK || error == EBADF || error == EINVAL) {
            // Not again until the socket reports a connection (or the loop turns long without
            // waiting for events): a look at an empty queue each turn cost a call to the system.
            loop.ListenReady = false;
            loop.NextAcceptLook = TClock::now() + AcceptLookInterval;
            break;
        }
        // The client left before it was taken (ECONNABORTED), or a signal came: the next.
    }
    if (count == 0)
        return room;
    std::array<bool, MostTakenAtOnce> ofFew{};
    {
        const std::lock_guard lock(FMutex);
        for (std::size_t i = 0; i < count; ++i) {
            const auto found = FAddresses.find(AddressOf(taken[i]));
            ofFew[i] = found == FAddresses.end() || found->second.Open < FewConnections();
        }
    }
    const int most = std::max(1, FConfig.MaxConnections);
    for (std::size_t i = 0; i < count; ++i) {
        // The connections held are bounded: beyond, the newest of an address that holds many is
        // closed unread (its client tries again), and one of a few makes the newest of such give way
        // (beyond twice the bound it is closed as well).
        if (FTaken >= most) {
            if (ofFew[i] && !loop.TakenOfMany.empty()) {
                ::close(loop.TakenOfMany.back().Fd);
                loop.TakenOfMany.pop_back();
                --FTaken;
            } else if (!ofFew[i] || FTaken >= 2 * most) {
                ::close(taken[i].Fd);
                continue;
            }
        }
        (ofFew[i] ? loop.TakenOfFew : loop.TakenOfMany).push_back(taken[i]);
        ++FTaken;
    }
    return room;
}

void THttpServer::GiveTaken(TLoop& loop)
{
    // The connections held are given to the loops a few each turn, counted against the bounds and
    // judged by them (the one waiting longest gives way), on this loop or, when it holds far more
    // than another, on that one. A connection given to a loop is read in the loop's next run; a
    // flood given all at once would make the connections it holds give way before they are read.
    const int atOnce = AcceptedAtOnce();
    for (int given = 0; given < atOnce; ++given) {
        std::deque<TAccepted>& from = !loop.TakenOfFew.empty() ? loop.TakenOfFew : loop.TakenOfMany;
        if (from.empty())
            return;
        TLoop* to = LeastLoaded(loop);
        if (to->Load >= static_cast<int>(LibraryBound())) {
            PauseAccepting(loop);
            return;
        }
        const TAccepted connection = from.front();
        from.pop_front();
        --FTaken;
        ++to->Load;
        if (to == &loop) {
            Add(loop, connection);
            continue;
        }
        {
            const std::lock_guard lock(to->HandedMutex);
            to->Handed.push_back(connection);
        }
        Wake(*to);
    }
    // The rest in the next run, without waiting for events.
    if (!loop.TakenOfFew.empty() || !loop.TakenOfMany.empty())
        loop.Resumed = true;
}

void THttpServer::AcceptForOtherLoops(TLoop& busy)
{
    // Its thread computes inside the library: the connections its socket queues go to the least
    // loaded of the other loops, as a loop hands them on, so that they do not wait for the call.
    for (int accepted = 0; accepted < AcceptedAtOnce(); ++accepted) {
        TLoop* to = nullptr;
        for (const auto& loop : FLoops)
            if (loop.get() != &busy && loop->ComputingInLibrarySince == 0 && (!to || loop->Load < to->Load))
                to = loop.get();
        if (!to || to->Load >= static_cast<int>(LibraryBound()))
            return;
        TAccepted connection;
        connection.Length = sizeof connection.Address;
        connection.Fd = ::accept4(busy.ListenFd, reinterpret_cast<sockaddr*>(&connection.Address),
                                  &connection.Length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection.Fd < 0) {
            if (errno == ECONNABORTED || errno == EINTR)
                continue;
            return;
        }
        ++to->Load;
        {
            const std::lock_guard lock(to->HandedMutex);
            to->Handed.push_back(connection);
        }
        Wake(*to);
    }
}

void THttpServer::TakeHanded(TLoop& loop)
{
    std::vector<TAccepted> handed;
    {
        const std::lock_guard lock(loop.HandedMutex);
        if (loop.Handed.empty())
            return;
        const auto taken =
            loop.Handed.begin() + std::min<std::ptrdiff_t>(AcceptedAtOnce(), std::ssize(loop.Handed));
        handed.assign(loop.Handed.begin(), taken);
        loop.Handed.erase(loop.Handed.begin(), taken);
        // The rest in the next run, without waiting for events.
        if (!loop.Handed.empty())
            loop.Resumed = true;
    }
    for (const TAccepted& connection : handed)
        Add(loop, connection);
}

int THttpServer::FewConnections() const
{
    // A client holds a connection or a few; an address behind which many clients sit, or that
    // floods, holds a good part of its bound.
    return AcceptedAtOnce();
}

int THttpServer::AcceptedAtOnce() const
{
    // The library opens the connections given to it at the start of its next run and reads them in
    // the same run; until then they do not wait for their clients and cannot give way (Opened). At
    // most a quarter of an address's bound in one turn, so that a burst of its connections does not
    // fill the bound with connections not yet read and refuse the next for want of room.
    return std::clamp(FConfig.MaxConnectionsPerAddress / 4, 1, MostAcceptedAtOnce);
}

void THttpServer::Add(TLoop& loop, const TAccepted& connection)
{
    // The library closes the socket when it cannot take it; then it tells of no close either.
    if (MHD_add_connection(loop.Daemon, connection.Fd, reinterpret_cast<const sockaddr*>(&connection.Address),
                           connection.Length)
        != MHD_YES)
        --loop.Load;
}

unsigned int THttpServer::LibraryBound() const
{
    return static_cast<unsigned int>(LingeringAllowance * std::max(1, FConfig.MaxConnections) + 64);
}
