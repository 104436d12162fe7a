#include "HttpServer.h"

#include "ClientClosed.h"
#include "HttpServerParts.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <limits>
#include <new>
#include <optional>

namespace {
constexpr std::size_t MaxHeadBytes = 16 * 1024;
// What the library may take for one connection: its head, its read buffer and the answer's head.
// Heads beyond it are refused by the library itself (431). The library maps a connection's memory
// of more than 32 KiB anew for every connection, and unmaps it after, which costs every processor a
// flush of its address cache; up to 32 KiB it comes from the heap.
constexpr std::size_t ConnectionMemoryBytes = 32 * 1024;
// The library keeps the list of an answer's parts in the connection's memory above, and a long list
// overflows it (the library then aborts the process): an answer of more parts is sent joined.
constexpr std::size_t MaxSentParts = 256;
// The longest a loop waits for events before it runs the library's loop anyway.
constexpr int LongestLoopWaitMs = 1000;
// How often a loop runs the library's loop in a row while it asks to run again at once.
constexpr int MaxRunsAtOnce = 16;
// What a refused request is told to wait.
constexpr const char* RetryAfterSeconds = "2";
const std::string HeldTooMuch = "The gateway holds too many request bodies";
// After a refusal the rest of a request is read and dropped for at most this long.
constexpr std::chrono::milliseconds LingerTime{1000};

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x))
                      == std::tolower(static_cast<unsigned char>(y));
           });
}

// The statuses the server writes past the library.
const char* Reason(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
    }
}

// How the library reports that it refuses a request itself. It writes that refusal's head at once,
// and where it refuses a head (a malformed Content-Length, a missing Host) it goes on as if it had
// not and writes a second head before the body. The server answers such requests itself.
constexpr std::string_view LibraryRefusal = "Error processing request (HTTP response code is %u";

// A control character other than the tab, which heads never carry.
bool IsControl(char c)
{
    return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f;
}

// Whether a header's name is a token, as HTTP has it. The library keeps a name with a space or tab
// before its colon ("Transfer-Encoding : chunked") as a header of another name, so it frames such a
// request by its other headers while a reader that drops the space frames it by this one.
bool IsToken(std::string_view name)
{
    constexpr std::string_view Signs = "!#$%&'*+-.^_`|~";
    return !name.empty() && std::all_of(name.begin(), name.end(), [Signs](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || Signs.find(c) != std::string_view::npos;
    });
}

// The deadline of a body that started at start, with received of its bytes in.
std::chrono::steady_clock::time_point BodyDeadline(std::chrono::steady_clock::time_point start,
                                                   std::size_t received, const THttpServerConfig& config)
{
    const auto atRate = config.MinBodyBytesPerSecond > 0 ? std::chrono::milliseconds(
                            received * 1000 / static_cast<std::size_t>(config.MinBodyBytesPerSecond))
                                                         : std::chrono::milliseconds(0);
    return start + std::chrono::milliseconds(config.BodyTimeoutMs) + atRate;
}
// Reads and drops what the client has sent, some 256 KiB at most, so that a fast sender cannot hold
// the caller; true once the client has closed its side or the connection failed.
bool DropWhatCame(int fd)
{
    std::array<char, 4096> sink{};
    for (int read = 0; read < 64; ++read) {
        const ssize_t n = ::recv(fd, sink.data(), sink.size(), MSG_DONTWAIT);
        if (n == 0)
            return true;
        if (n < 0)
            return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
    }
    return false;
}
} // namespace

using namespace HttpServerParts;

std::string THttpRequest::Header(std::string_view name) const
{
    for (const auto& [key, value] : Headers)
        if (EqualsNoCase(key, name))
            return value;
    return {};
}

namespace {

// The framing headers of a request as the client sent them, every one of them.
struct TFraming
{
    int ContentLengths = 0;
    bool BadLength = false;
    int TransferEncodings = 0;
    bool OnlyChunked = true;
    bool BadExpectation = false;
};

MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, const char* value)
{
    auto& request = *static_cast<THttpServer::TRequest*>(cls);
    request.Head.Headers.emplace_back(key, value ? value : "");
    return MHD_YES;
}

// The request's head, strictly: a request two readers could split differently is refused.
std::optional<std::pair<int, std::string>> HeadFault(THttpServer::TRequest& request)
{
    TFraming framing;
    for (const auto& [name, value] : request.Head.Headers) {
        if (!IsToken(name))
            return std::pair(400, std::string("Malformed header name"));
        if (std::any_of(value.begin(), value.end(), IsControl))
            return std::pair(400, std::string("Control characters in a header"));
        if (EqualsNoCase(name, "Content-Length")) {
            ++framing.ContentLengths;
            if (value.empty() || value.size() > 18
                || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                framing.BadLength = true;
            else
                request.Length = std::stoull(value);
        } else if (EqualsNoCase(name, "Transfer-Encoding")) {
            ++framing.TransferEncodings;
            framing.OnlyChunked = framing.OnlyChunked && EqualsNoCase(value, "chunked");
        } else if (EqualsNoCase(name, "Expect")) {
            framing.BadExpectation = framing.BadExpectation || !EqualsNoCase(value, "100-continue");
        }
    }
    if (framing.ContentLengths > 1)
        return std::pair(400, std::string("Two Content-Length headers"));
    if (framing.BadLength)
        return std::pair(400, std::string("Malformed Content-Length"));
    if (framing.TransferEncodings > 1)
        return std::pair(400, std::string("Two Transfer-Encoding headers"));
    if (!framing.OnlyChunked)
        return std::pair(400, std::string("Only the chunked transfer coding is served"));
    if (framing.ContentLengths > 0 && framing.TransferEncodings > 0)
        return std::pair(400, std::string("Content-Length together with Transfer-Encoding"));
    if (framing.BadExpectation)
        return std::pair(417, std::string("Only the expectation 100-continue is served"));
    request.Chunked = framing.TransferEncodings > 0;
    return std::nullopt;
}

THttpServer::TConnection* LinkOf(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<THttpServer::TConnection*>(info->socket_context) : nullptr;
}

// The client's address as raw bytes, the key of its share of the held bodies.
std::string ClientAddress(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr)
        return {};
    if (info->client_addr->sa_family == AF_INET6) {
        const auto& address = reinterpret_cast<const sockaddr_in6*>(info->client_addr)->sin6_addr;
        return {reinterpret_cast<const char*>(&address), sizeof address};
    }
    const auto& address = reinterpret_cast<const sockaddr_in*>(info->client_addr)->sin_addr;
    return {reinterpret_cast<const char*>(&address), sizeof address};
}

// The client's address as text, from its raw bytes.
std::string PrintableAddress(const std::string& raw)
{
    char text[INET6_ADDRSTRLEN] = {};
    const int family = raw.size() == sizeof(in6_addr) ? AF_INET6 : AF_INET;
    if (raw.empty() || !::inet_ntop(family, raw.data(), text, sizeof text))
        return "unknown";
    return text;
}

// The answer's parts joined into one buffer of the library's.
MHD_Response* JoinedResponse(const std::vector<std::string_view>& parts)
{
    std::size_t size = 0;
    for (const std::string_view part : parts)
        size += part.size();
    // The library frees the buffer with free().
    char* buffer = static_cast<char*>(std::malloc(std::max<std::size_t>(size, 1)));
    if (!buffer)
        return nullptr;
    char* at = buffer;
    for (const std::string_view part : parts)
        at = std::copy(part.begin(), part.end(), at);
    MHD_Response* made = MHD_create_response_from_buffer(size, buffer, MHD_RESPMEM_MUST_FREE);
    if (!made)
        std::free(buffer);
    return made;
}

// The answer as the library sends it; nullptr when it cannot be made. Parts are sent as they stand,
// with what holds them kept until the library has sent them; a plain body is copied.
MHD_Response* MakeResponse(const THttpResponse& response, bool close)
{
    MHD_Response* made = nullptr;
    if (response.BodyParts.empty()) {
        made = MHD_create_response_from_buffer(response.Body.size(), const_cast<char*>(response.Body.data()),
                                               MHD_RESPMEM_MUST_COPY);
    } else if (response.BodyParts.size() > MaxSentParts) {
        made = JoinedResponse(response.BodyParts);
    } else {
        std::vector<MHD_IoVec> parts;
        parts.reserve(response.BodyParts.size());
        for (const std::string_view part : response.BodyParts)
            parts.push_back({part.data(), part.size()});
        // The library calls this once the answer is sent or dropped.
        auto* holder = new std::shared_ptr<const void>(response.KeepUntilSent);
        made = MHD_create_response_from_iovec(
            parts.data(), static_cast<unsigned int>(parts.size()),
            [](void* cls) { delete static_cast<std::shared_ptr<const void>*>(cls); }, holder);
        if (!made)
            delete holder;
    }
    if (!made)
        return nullptr;
    MHD_add_response_header(made, "Content-Type", response.ContentType.c_str());
    for (const auto& [name, value] : response.Headers)
        MHD_add_response_header(made, name.c_str(), value.c_str());
    if (close)
        MHD_add_response_header(made, "Connection", "close");
    return made;
}
} // namespace

// The library's callbacks, on the thread that runs a loop: they find the loop in their first argument.
struct THttpServer::TEvents
{
    static void ConnectionChanged(void* cls, MHD_Connection* connection, void** socketContext,
                                  MHD_ConnectionNotificationCode change)
    {
        auto& loop = *static_cast<TLoop*>(cls);
        auto& server = *loop.Server;
        if (change == MHD_CONNECTION_NOTIFY_STARTED) {
            auto link = std::make_unique<TConnection>();
            link->Handle = connection;
            link->Loop = static_cast<TLoop*>(cls);
            const MHD_ConnectionInfo* fd =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            link->Fd = fd ? fd->connect_fd : -1;
            link->Address = ClientAddress(connection);
            const std::lock_guard lock(server.FMutex);
            server.Opened(*link);
            *socketContext = link.release();
            return;
        }
        auto* link = static_cast<TConnection*>(*socketContext);
        if (!link)
            return;
        --loop.Load;
        {
            const std::lock_guard lock(server.FMutex);
            server.Closed(*link);
        }
        delete link;
        *socketContext = nullptr;
    }

    static void* RequestStarted(void* cls, const char*, MHD_Connection* connection)
    {
        auto& server = *static_cast<TLoop*>(cls)->Server;
        if (TConnection* link = LinkOf(connection)) {
            const std::lock_guard lock(server.FMutex);
            if (link->Phase == TConnection::Idle) {
                link->Phase = TConnection::Head;
                // A first head keeps the deadline its connection got when it came.
                if (!std::exchange(link->Fresh, false) && !link->Refused)
                    link->Deadline = TClock::now() + std::chrono::milliseconds(server.FConfig.HeadTimeoutMs);
            }
        }
        return nullptr;
    }

    static void LibraryMessage(void* cls, const char* format, va_list args)
    {
        if (std::string_view(format).substr(0, LibraryRefusal.size()) == LibraryRefusal) {
            const auto& loop = *static_cast<TLoop*>(cls);
            loop.Server->RefuseForTheLibrary(loop, static_cast<int>(va_arg(args, unsigned)));
        }
    }

    static MHD_Result Access(void* cls, MHD_Connection* connection, const char* url, const char* method,
                             const char* version, const char* uploadData, std::size_t* uploadDataSize,
                             void** requestContext)
    {
        auto& server = *static_cast<TLoop*>(cls)->Server;
        auto* found = static_cast<TRequest*>(*requestContext);
        if (!found) {
            auto* request = new TRequest;
            *requestContext = request;
            request->Connection = connection;
            request->Loop = static_cast<TLoop*>(cls);
            request->Link = LinkOf(connection);
            request->Address = request->Link ? request->Link->Address : std::string();
            request->Head.Peer = PrintableAddress(request->Address);
            request->Head.Client = request->Head.Peer;
            request->Head.Socket = request->Link ? request->Link->Fd : -1;
            request->Head.Method = method;
            request->Head.Version = version ? version : "";
            const std::string_view target(url);
            request->Head.Path = target.substr(0, target.find('?'));
            if (!server.Start(*request))
                return MHD_NO;
            if (request->State == TRequest::Reading && !request->Chunked && request->Length.value_or(0) == 0)
                return server.Dispatch(*request) ? MHD_YES : MHD_NO;
            return MHD_YES;
        }
        TRequest& request = *found;
        switch (request.State) {
        case TRequest::Reading:
            if (*uploadDataSize > 0) {
                const std::size_t size = std::exchange(*uploadDataSize, 0);
                return server.TakeBody(request, uploadData, size) ? MHD_YES : MHD_NO;
            }
            return server.Dispatch(request) ? MHD_YES : MHD_NO;
        // Resumed: the answer is computed.
        case TRequest::Computing: return server.Answer(request) ? MHD_YES : MHD_NO;
        case TRequest::Answered: return MHD_YES;
        case TRequest::Refused:
            // What still comes of a refused body is dropped; its end closes the connection, whose
            // answer has gone out.
            if (*uploadDataSize == 0)
                return MHD_NO;
            *uploadDataSize = 0;
            return MHD_YES;
        }
        return MHD_NO;
    }

    static void RequestEnded(void* cls, MHD_Connection*, void** requestContext, MHD_RequestTerminationCode)
    {
        auto& server = *static_cast<TLoop*>(cls)->Server;
        auto* request = static_cast<TRequest*>(*requestContext);
        if (!request)
            return;
        server.Release(*request);
        {
            const std::lock_guard lock(server.FMutex);
            if (request->Link && request->Link->Reading == request)
                request->Link->Reading = nullptr;
            if (TConnection* link = request->Link; link && link->Phase != TConnection::Lingering) {
                // Kept alive: it waits for its client anew.
                link->Phase = TConnection::Idle;
                link->Deadline = TClock::now() + std::chrono::milliseconds(server.FConfig.KeepAliveIdleMs);
                server.StopWaiting(*link);
                server.StartWaiting(*link);
            }
            // Only a drain waits for the calls to end: a wake-up on every call costs a switch.
            if (request->Dispatched && --server.FInCall == 0 && server.FStopping)
                server.FChanged.notify_all();
        }
        delete request;
        *requestContext = nullptr;
    }
};

THttpServer::THttpServer(THttpServerConfig config, THandler handler, TErrorResponder errorResponder)
    : FConfig(std::move(config))
    , FHandler(std::move(handler))
    , FErrorResponder(std::move(errorResponder))
    , FHeldBodies(FConfig.MaxHeldBodyBytes)
    , FShares(MaxCalculations(), FConfig.MaxCalculationBytes > 0 ? FConfig.MaxCalculationBytes
                                                                 : std::numeric_limits<std::size_t>::max())
{}

THttpServer::~THttpServer()
{
    Stop();
    for (const auto& loop : FLoops)
        for (const int fd : {loop->ListenFd, loop->EventsFd, loop->WakeFd})
            if (fd >= 0)
                ::close(fd);
}

bool THttpServer::Run()
{
    if (FLoops.empty())
        return false;
    const auto ioSeconds = static_cast<unsigned int>(std::max(1, (FConfig.IoTimeoutMs + 999) / 1000));
    const unsigned int libraryBound = LibraryBound();
    // Each loop's daemon runs no thread of its own: the loop's thread runs it.
    bool started = true;
    for (const auto& loop : FLoops) {
        // The loop accepts its connections itself (Accept) and gives them to a daemon.
        loop->Daemon = MHD_start_daemon(
            MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG | MHD_USE_NO_LISTEN_SOCKET, 0,
            nullptr, nullptr, &TEvents::Access, loop.get(), MHD_OPTION_EXTERNAL_LOGGER,
            &TEvents::LibraryMessage, loop.get(), MHD_OPTION_CONNECTION_LIMIT, libraryBound,
            MHD_OPTION_CONNECTION_TIMEOUT, ioSeconds, MHD_OPTION_STRICT_FOR_CLIENT, 1,
            MHD_OPTION_CONNECTION_MEMORY_LIMIT, ConnectionMemoryBytes, MHD_OPTION_NOTIFY_CONNECTION,
            &TEvents::ConnectionChanged, loop.get(), MHD_OPTION_URI_LOG_CALLBACK, &TEvents::RequestStarted,
            loop.get(), MHD_OPTION_NOTIFY_COMPLETED, &TEvents::RequestEnded, loop.get(), MHD_OPTION_END);
        const MHD_DaemonInfo* events =
            loop->Daemon ? MHD_get_daemon_info(loop->Daemon, MHD_DAEMON_INFO_EPOLL_FD) : nullptr;
        loop->EventsFd = ::epoll_create1(EPOLL_CLOEXEC);
        loop->WakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        started = started && events && loop->EventsFd >= 0 && loop->WakeFd >= 0;
        for (const int fd : {events ? events->epoll_fd : -1, loop->WakeFd, loop->ListenFd}) {
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.fd = fd;
            started = started && ::epoll_ctl(loop->EventsFd, EPOLL_CTL_ADD, fd, &event) == 0;
        }
    }
    // A thread for each loop, and as many that wait to take a relieved loop over; a relieved loop's
    // thread waits in turn once it has computed. They start once all are there, so that all the
    // server's threads are there when it serves. The loops' threads allocate first, so that each
    // takes a heap of its own while there are heaps to take (as many as processors), and the other
    // threads share them: loops that shared a heap waited for each other's locks on every call.
    std::latch created(1);
    std::latch ownHeaps(started ? std::ssize(FLoops) : 0);
    if (started)
        for (const auto& loop : FLoops)
            FRunners.emplace_back([this, &loop = *loop, &created, &ownHeaps] {
                void* volatile first = std::malloc(1);
                std::free(first);
                ownHeaps.count_down();
                created.wait();
                RunLoops(&loop);
            });
    ownHeaps.wait();
    // The workers and the watch are there before the first connection is taken.
    for (int i = 0; i < std::max(1, FConfig.Workers); ++i)
        FWorkers.emplace_back([this] { Work(); });
    FWatch = std::thread([this] { Watch(); });
    if (started) {
        FRelief = std::thread([this] { Relieve(); });
        for (std::size_t i = 0; i < FLoops.size(); ++i)
            FRunners.emplace_back([this, &created] {
                created.wait();
                RunLoops(nullptr);
            });
        created.count_down();
    } else {
        Stop();
    }
    Drain();
    EndServing();
    return started;
}

THttpServerCounts THttpServer::Counts() const
{
    const std::lock_guard lock(FMutex);
    THttpServerCounts counts;
    counts.Connections = static_cast<int>(FConnections.size());
    counts.Waiting = static_cast<int>(FWaiting.size());
    counts.Calls = FInCall;
    counts.Refused = FRefusedInAll;
    counts.Draining = FDraining;
    counts.HeldBytes = FHeldBodies.Held();
    {
        const std::lock_guard work(FWorkMutex);
        counts.Calculating = FShares.Computing();
        counts.CalculationsWaiting = static_cast<int>(FCalculationQueue.size());
    }
    counts.ConnectionsPerLoop.assign(FLoops.size(), 0);
    for (const TConnection* connection : FConnections)
        for (std::size_t i = 0; i < FLoops.size(); ++i)
            if (connection->Loop == FLoops[i].get())
                ++counts.ConnectionsPerLoop[i];
    return counts;
}

void THttpServer::Opened(TConnection& connection)
{
    if (FDraining)
        FLastRequest = Ticks(TClock::now());
    connection.InAll = FConnections.insert(FConnections.end(), &connection);
    connection.Deadline = TClock::now() + std::chrono::milliseconds(FConfig.HeadTimeoutMs);
    if (!MakeRoom(connection.Address)) {
        // Nothing can give way: its first request is answered 503, or it is cut when that does not
        // come within a moment.
        connection.Refused = true;
        connection.Deadline = TClock::now() + LingerTime;
        return;
    }
    connection.Counted = true;
    ++FCounted;
    ++FAddresses[connection.Address].Open;
    // It waits for its client once its loop has read what came with it (NewConnectionsRead): counted
    // as waiting at once, a call whose request lay unread gave way when other loops counted
    // connections of its address before its own loop ran.
    connection.Unread = true;
    connection.Loop->Unread.push_back(&connection);
}

void THttpServer::Uncount(TConnection& connection)
{
    StopWaiting(connection);
    if (!std::exchange(connection.Counted, false))
        return;
    --FCounted;
    const auto address = FAddresses.find(connection.Address);
    if (address != FAddresses.end() && --address->second.Open == 0)
        FAddresses.erase(address);
}

void THttpServer::Closed(TConnection& connection)
{
    if (connection.AnswerQueued) {
        std::erase(connection.Loop->Answered, &connection);
        std::erase(connection.Loop->AnsweredBefore, &connection);
    }
    if (connection.Unread)
        std::erase(connection.Loop->Unread, &connection);
    Uncount(connection);
    FConnections.erase(connection.InAll);
}

void THttpServer::StartWaiting(TConnection& connection)
{
    if (connection.Waiting || !connection.Counted || connection.Cut)
        return;
    connection.Waiting = true;
    connection.InWaiting = FWaiting.insert(FWaiting.end(), &connection);
    auto& waiting = FAddresses[connection.Address].Waiting;
    connection.InAddressWaiting = waiting.insert(waiting.end(), &connection);
}

void THttpServer::StopWaiting(TConnection& connection)
{
    if (!connection.Waiting)
        return;
    connection.Waiting = false;
    FWaiting.erase(connection.InWaiting);
    FAddresses[connection.Address].Waiting.erase(connection.InAddressWaiting);
}

bool THttpServer::MakeRoom(const std::string& address)
{
    const auto found = FAddresses.find(address);
    if (found != FAddresses.end() && found->second.Open >= std::max(1, FConfig.MaxConnectionsPerAddress)) {
        if (found->second.Waiting.empty())
            return false;
        GiveWay(*found->second.Waiting.front(), "Too many connections of this address");
    }
    if (FCounted < std::max(1, FConfig.MaxConnections))
        return true;
    if (FWaiting.empty())
        return false;
    GiveWay(*FWaiting.front(), "The gateway holds too many connections");
    return true;
}

void THttpServer::GiveWay(TConnection& connection, const char* message)
{
    // A connection kept alive after its answer is closed without a word, as an idle one: a client
    // that sends its next call on it meanwhile connects anew. Any other is refused.
    if (connection.Phase == TConnection::Idle && !connection.Fresh) {
        Uncount(connection);
        Shut(connection);
    } else {
        Cut(connection, 503, message);
    }
}

void THttpServer::Cut(TConnection& connection, int status, const char* message)
{
    if (connection.Cut || connection.Fd < 0)
        return;
    Uncount(connection);
    if (status == 0 || connection.Phase == TConnection::Sending || connection.Phase == TConnection::Computing
        || connection.Phase == TConnection::Lingering) {
        Shut(connection);
        return;
    }
    // What the client sent is read first: closing a socket with unread bytes resets the connection,
    // and the client might lose the answer with it. The library reads and drops what follows.
    DropWhatCame(connection.Fd);
    Write(connection, Refusal(status, message));
    ::shutdown(connection.Fd, SHUT_WR);
    connection.Phase = TConnection::Lingering;
    connection.Deadline = TClock::now() + LingerTime;
}

void THttpServer::Shut(TConnection& connection)
{
    if (connection.Cut || connection.Fd < 0)
        return;
    StopWaiting(connection);
    connection.Cut = true;
    // The library sees the end of the stream and closes the connection itself.
    ::shutdown(connection.Fd, SHUT_RDWR);
}

bool THttpServer::Start(TRequest& request)
{
    MHD_get_connection_values(request.Connection, MHD_HEADER_KIND, CollectHeader, &request);
    {
        const std::lock_guard lock(FMutex);
        if (request.Link && request.Link->Phase == TConnection::Lingering) {
            // A request after a refusal on its connection: dropped as it comes.
            request.State = TRequest::Refused;
            return true;
        }
    }
    const MHD_ConnectionInfo* size =
        MHD_get_connection_info(request.Connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
    if (size && size->header_size > MaxHeadBytes)
        return Refuse(request, 431, "The request head is too large");
    if (const auto fault = HeadFault(request))
        return Refuse(request, fault->first, fault->second);
    if (request.Link && request.Link->Refused)
        return RefuseBeforeBody(request, 503, "The gateway holds too many connections");
    if (request.Length && *request.Length > FConfig.MaxBodyBytes)
        return RefuseBeforeBody(request, 413, TooLarge());
    try {
        if (request.Length)
            request.Body.Reserve(static_cast<std::size_t>(*request.Length));
    } catch (const std::bad_alloc&) {
        return RefuseBeforeBody(request, 503, HeldTooMuch);
    }
    request.BodyStart = TClock::now();
    if (request.Link) {
        const std::lock_guard lock(FMutex);
        request.Link->Phase = TConnection::Body;
        request.Link->Reading = &request;
        request.Link->Deadline = BodyDeadline(request.BodyStart, 0, FConfig);
    }
    return true;
}

bool THttpServer::TakeBody(TRequest& request, const char* data, std::size_t size)
{
    if (WasRefused(request))
        return true;
    const std::size_t received = request.Body.Size() + size;
    const auto deadline = BodyDeadline(request.BodyStart, received, FConfig);
    if (TClock::now() > deadline)
        return RefuseWhileReading(request, 408, "The request body took too long");
    if (received > FConfig.MaxBodyBytes)
        return RefuseWhileReading(request, 413, TooLarge());
    if (!Hold(request, size))
        return RefuseWhileReading(request, 503, HeldTooMuch);
    try {
        request.Body.Append(data, size);
    } catch (const std::bad_alloc&) {
        return RefuseWhileReading(request, 503, HeldTooMuch);
    }
    // The library can miss the end of the stream when it came with the last bytes it read, and then
    // keeps the connection, and the body's memory, until the connection times out: a body that
    // stops short of its length at the end of the stream is dropped at once.
    if (request.Length && request.Body.Size() < *request.Length && request.Link
        && ClientClosedAndAllRead(request.Link->Fd)) {
        Drop(request);
        return false;
    }
    if (request.Link) {
        const std::lock_guard lock(FMutex);
        request.Link->Deadline = deadline;
    }
    return true;
}

bool THttpServer::Dispatch(TRequest& request)
{
    // Every whole request passes here, on its loop's thread, before it is computed.
    if (WasRefused(request))
        return false;
    if (FStopping) {
        FLastRequest = Ticks(TClock::now());
        return Refuse(request, 503, "The gateway is stopping");
    }
    if (FConfig.Screen)
        if (const std::optional<THttpRefusal> refusal = FConfig.Screen(request.Head))
            return Refuse(request, refusal->Status, refusal->Message);
    if (FConfig.Weigh) {
        THttpWeighing weighing = FConfig.Weigh(request.Head, request.Body.View());
        if (weighing.Refusal)
            return Refuse(request, weighing.Refusal->Status, weighing.Refusal->Message);
        request.Calculation = weighing.Calculation;
        request.Reservation = weighing.Reservation;
        request.Head.Weight = weighing.Weight;
        if (!weighing.Client.empty())
            request.Head.Client = std::move(weighing.Client);
    }
    request.State = TRequest::Computing;
    request.Dispatched = true;
    {
        const std::lock_guard lock(FMutex);
        ++FInCall;
        if (request.Link) {
            request.Link->Phase = TConnection::Computing;
            StopWaiting(*request.Link);
        }
    }
    if (ComputeAtOnce(request))
        return Answer(request);
    // The connection rests until its answer is computed; the loop goes on meanwhile.
    MHD_suspend_connection(request.Connection);
    request.Loop->CameWhole.push_back(&request);
    return true;
}

void THttpServer::HandOn(TRequest& request)
{
    TIdleWorker* idle = nullptr;
    {
        const std::lock_guard lock(FWorkMutex);
        if (!FIdleWorkers.empty()) {
            idle = FIdleWorkers.back();
            FIdleWorkers.pop_back();
            idle->Request = &request;
        } else {
            FQueue.push_back(&request);
        }
    }
    // Woken outside the lock, so that the worker does not wait for it at once.
    if (idle)
        idle->Wake.notify_one();
}

THttpServer::TIdleWorker* THttpServer::TakeWorkersPlace()
{
    const std::lock_guard lock(FWorkMutex);
    if (FIdleWorkers.empty() || !FQueue.empty())
        return nullptr;
    TIdleWorker* place = FIdleWorkers.back();
    FIdleWorkers.pop_back();
    return place;
}

void THttpServer::GiveWorkersPlaceBack(TIdleWorker* place)
{
    {
        const std::lock_guard lock(FWorkMutex);
        if (!FQueue.empty()) {
            place->Request = FQueue.front();
            FQueue.pop_front();
        } else {
            FIdleWorkers.push_back(place);
            // Once the workers end, the worker wakes to end too.
            if (!FWorkersEnd)
                return;
        }
    }
    place->Wake.notify_one();
}

void THttpServer::Work()
{
    // Lives as long as the worker: a dispatch may wake it after the worker has taken the request.
    TIdleWorker self;
    for (;;) {
        TRequest* request = nullptr;
        {
            std::unique_lock lock(FWorkMutex);
            if (!FQueue.empty()) {
                request = FQueue.front();
                FQueue.pop_front();
            } else {
                if (FWorkersEnd)
                    return;
                // The idle workers form a stack: the one that computed last computes next, with its
                // caches warm.
                self.Request = nullptr;
                FIdleWorkers.push_back(&self);
                self.Wake.wait(lock, [&] { return self.Request || FWorkersEnd; });
                if (!self.Request) {
                    std::erase(FIdleWorkers, &self);
                    return;
                }
                request = self.Request;
            }
        }
        TLoop& loop = *request->Loop;
        // The request may be gone once its connection resumes.
        const bool calculation = request->Calculation;
        const std::string client = calculation ? request->Head.Client : std::string();
        const std::size_t reservation = request->Reservation;
        Compute(*request);
        MHD_resume_connection(request->Connection);
        Wake(loop);
        if (calculation)
            CalculationEnded(client, reservation);
    }
}

void THttpServer::Compute(TRequest& request)
{
    try {
        request.Response = FHandler(request.Head, request.Body.View());
    } catch (...) {
        request.Response = FErrorResponder(500, "Internal error of the gateway");
    }
    // The body's memory goes back before the answer is sent.
    Release(request);
}

void THttpServer::Loop(TLoop& loop)
{
    std::array<epoll_event, 4> events{};
    while (!FLoopsEnd) {
        const int waitMs = Turn(loop);
        std::vector<TRequest*> whole;
        whole.swap(loop.CameWhole);
        // Calculations take their turn among themselves and never hold a loop.
        std::erase_if(whole, [this](TRequest* request) {
            if (request->Calculation)
                TakeTurn(*request);
            return request->Calculation;
        });
        if (!whole.empty()) {
            // The last that came is computed here, without a hand-over, in an idle worker's place;
            // the others go to the workers.
            TIdleWorker* place = TakeWorkersPlace();
            TRequest* own = place ? whole.back() : nullptr;
            if (own)
                whole.pop_back();
            for (TRequest* request : whole)
                HandOn(*request);
            if (own) {
                if (!ComputeInLoop(loop, *own, place))
                    return;
            }
            continue;
        }
        if (loop.Resumed.exchange(false))
            continue;
        loop.Waiting = true;
        const bool waits = !loop.Resumed && !FLoopsEnd;
        const int n =
            waits ? ::epoll_wait(loop.EventsFd, events.data(), static_cast<int>(events.size()), waitMs) : 0;
        loop.Waiting = false;
        for (int i = 0; i < n && !FLoopsEnd; ++i)
            if (events[static_cast<std::size_t>(i)].data.fd == loop.ListenFd)
                loop.ListenReady = true;
            else if (events[static_cast<std::size_t>(i)].data.fd == loop.WakeFd) {
                std::uint64_t count = 0;
                [[maybe_unused]] const ssize_t read = ::read(loop.WakeFd, &count, sizeof count);
            }
        // A wait that did not report the socket found its queue empty: the next look without a
        // report is due only once the loop has turned that long without waiting.
        if (waits && n >= 0 && !loop.ListenReady)
            loop.NextAcceptLook = TClock::now() + AcceptLookInterval;
    }
}

int THttpServer::Turn(TLoop& loop)
{
    const std::lock_guard running(loop.Running);
    TakeHanded(loop);
    Accept(loop);
    // The library asks to run again at once (a timeout of 0) while a connection it resumed or read
    // has more to do; it reads until the socket is empty and then watches it again.
    for (int runs = 0; runs < MaxRunsAtOnce; ++runs) {
        AnswersOnTheirWay(loop);
        MHD_run(loop.Daemon);
        NewConnectionsRead(loop);
        MHD_UNSIGNED_LONG_LONG next = 0;
        int longest = LongestLoopWaitMs;
        if (!loop.MayAccept)
            longest = static_cast<int>(std::clamp<std::int64_t>(
                std::chrono::ceil<std::chrono::milliseconds>(loop.AcceptAgain - TClock::now()).count(), 0,
                LongestLoopWaitMs));
        if (MHD_get_timeout(loop.Daemon, &next) != MHD_YES)
            return longest;
        if (next > 0)
            return static_cast<int>(std::min<MHD_UNSIGNED_LONG_LONG>(next, static_cast<unsigned>(longest)));
    }
    return 0;
}

void THttpServer::AnswersOnTheirWay(TLoop& loop)
{
    // Only the loop's thread adds to the lists, so they are seen empty without the lock.
    if (loop.Answered.empty() && loop.AnsweredBefore.empty())
        return;
    const std::lock_guard lock(FMutex);
    for (TConnection* connection : loop.AnsweredBefore) {
        connection->AnswerQueued = false;
        // Not when the answer went out whole meanwhile, and another request came.
        if (connection->Phase == TConnection::Sending)
            StartWaiting(*connection);
    }
    loop.AnsweredBefore.clear();
    loop.AnsweredBefore.swap(loop.Answered);
    // One answered twice (pipelined) is in both lists.
    for (TConnection* connection : loop.AnsweredBefore)
        connection->AnswerQueued = true;
}

void THttpServer::NewConnectionsRead(TLoop& loop)
{
    if (loop.Unread.empty())
        return;
    const std::lock_guard lock(FMutex);
    for (TConnection* connection : loop.Unread) {
        connection->Unread = false;
        // One whose request came whole computes, or has its answer on its way, and does not wait.
        if (connection->Phase == TConnection::Idle || connection->Phase == TConnection::Head
            || connection->Phase == TConnection::Body)
            StartWaiting(*connection);
    }
    loop.Unread.clear();
}

void THttpServer::Wake(TLoop& loop)
{
    // The library sees a resumed connection, the loop a handed one, when the loop runs next.
    loop.Resumed = true;
    if (loop.Waiting)
        Signal(loop.WakeFd);
}

bool THttpServer::Answer(TRequest& request)
{
    request.State = TRequest::Answered;
    const THttpResponse response = std::move(request.Response);
    request.Response = {};
    if (request.Link) {
        const std::lock_guard lock(FMutex);
        if (request.Link->Phase == TConnection::Computing) {
            // It waits for its client to take the answer only once the library had a run to send
            // it: before, a burst of new connections could make it give way with nothing sent.
            request.Link->Phase = TConnection::Sending;
            request.Link->AnswerQueued = true;
            request.Loop->Answered.push_back(request.Link);
        }
    }
    return Queue(request, response, FStopping);
}

bool THttpServer::Refuse(TRequest& request, int status, const std::string& message)
{
    Drop(request);
    if (request.Link) {
        // The library sends the refusal and closes the connection; the watch leaves it alone.
        const std::lock_guard lock(FMutex);
        Uncount(*request.Link);
        request.Link->Phase = TConnection::Sending;
    }
    return Queue(request, Refusal(status, message), true);
}

bool THttpServer::RefuseBeforeBody(TRequest& request, int status, const std::string& message)
{
    // A client that waits for the go-ahead sends no body: the library's answer ends the request.
    // One that sends its body at once may still be sending when the answer comes; closing then
    // would reset the connection before it reads the answer.
    if (!request.Link || !request.Head.Header("Expect").empty())
        return Refuse(request, status, message);
    return RefuseWhileReading(request, status, message);
}

bool THttpServer::RefuseWhileReading(TRequest& request, int status, const std::string& message)
{
    // The library answers only once a body is in; this answer goes out past it, and the rest of
    // the body is dropped as it comes until the watch thread cuts the connection.
    Drop(request);
    if (!request.Link)
        return false;
    const std::lock_guard lock(FMutex);
    Cut(*request.Link, status, message.c_str());
    return true;
}

bool THttpServer::WasRefused(TRequest& request)
{
    {
        const std::lock_guard lock(FMutex);
        if (!request.Link || (request.Link->Phase != TConnection::Lingering && !request.Link->Cut))
            return false;
    }
    // Its connection was refused or cut while the request came: the rest is dropped as it comes.
    Drop(request);
    return true;
}

void THttpServer::Drop(TRequest& request)
{
    request.State = TRequest::Refused;
    // What the request held is given back at once, not when the client has read the answer.
    Release(request);
}

THttpResponse THttpServer::Refusal(int status, const std::string& message)
{
    ++FRefusedInAll;
    {
        const std::lock_guard lock(FRefusalsMutex);
        ++FRefusals[status];
    }
    THttpResponse refusal = FErrorResponder(status, message);
    if (status == 503)
        refusal.Headers.emplace_back("Retry-After", RetryAfterSeconds);
    return refusal;
}

std::string THttpServer::TooLarge() const
{
    return "The request is larger than the limit of " + std::to_string(FConfig.MaxBodyBytes) + " bytes";
}

bool THttpServer::Queue(TRequest& request, const THttpResponse& response, bool close)
{
    MHD_Response* made = MakeResponse(response, close);
    if (!made)
        return false;
    const MHD_Result queued =
        MHD_queue_response(request.Connection, static_cast<unsigned int>(response.Status), made);
    MHD_destroy_response(made);
    return queued == MHD_YES;
}

bool THttpServer::Hold(TRequest& request, std::size_t bytes)
{
    // At the bound the body waiting longest for its client gives way, as at the bounds of
    // connections; the request is refused only when no body that has waited longer can.
    while (!FHeldBodies.Take(request.Address, request.Held, bytes))
        if (!LongestWaitingBodyGivesWay(request, bytes,
                                        FHeldBodies.Breaks(request.Address, request.Held, bytes)))
            return false;
    request.Held += bytes;
    return true;
}

bool THttpServer::LongestWaitingBodyGivesWay(TRequest& request, std::size_t bytes, THeldBodies::TBound broken)
{
    if (!request.Link || broken == THeldBodies::bNone)
        return false;
    const bool large = FHeldBodies.Large(request.Held + bytes);
    TRequest* ofThisLoop = nullptr;
    {
        const std::lock_guard lock(FMutex);
        for (TConnection* connection : FWaiting) {
            // Only those that have waited longer than the request's own connection.
            if (connection == request.Link)
                return false;
            TRequest* body = connection->Reading;
            if (connection->Cut || connection->Phase != TConnection::Body || !body || body->Held == 0)
                continue;
            // Giving way must bring the broken bound down: a share of the address's own bodies, or
            // of the large ones.
            if (broken == THeldBodies::bAddress
                && (connection->Address != request.Address || FHeldBodies.Large(body->Held) != large))
                continue;
            if (broken == THeldBodies::bLarge && !FHeldBodies.Large(body->Held))
                continue;
            if (body->Loop == request.Loop) {
                ofThisLoop = body;
                break;
            }
            // A body another loop reads: its connection is refused and its bytes count as given back
            // at once; that loop drops what the body holds when it next sees it.
            Cut(*connection, 503, HeldTooMuch.c_str());
            FHeldBodies.Give(body->Address, body->Held.exchange(0));
            return true;
        }
    }
    if (!ofThisLoop)
        return false;
    RefuseWhileReading(*ofThisLoop, 503, HeldTooMuch);
    return true;
}

void THttpServer::Release(TRequest& request)
{
    FHeldBodies.Give(request.Address, request.Held.exchange(0));
    request.Body.Clear();
}

void THttpServer::RefuseForTheLibrary(const TLoop& loop, int status)
{
    // The library refuses a head it has read whole (its request line came before): the connection
    // of the loop whose head is in and has not reached us. Its own answer then meets a closed
    // connection.
    const std::lock_guard lock(FMutex);
    for (TConnection* connection : FConnections) {
        if (connection->Cut || connection->Loop != &loop || connection->Phase != TConnection::Head)
            continue;
        const MHD_ConnectionInfo* size =
            MHD_get_connection_info(connection->Handle, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
        if (!size || size->header_size == 0)
            continue;
        std::string message = "Malformed request";
        if (status == 413)
            message = TooLarge();
        else if (status == 414 || status == 431)
            message = "The request head is too large";
        else if (status == 505)
            message = "Only HTTP/1.0 and HTTP/1.1 are served";
        Write(*connection, Refusal(status, message));
        Shut(*connection);
    }
}

void THttpServer::Write(TConnection& connection, const THttpResponse& refusal)
{
    // Only while the library is not writing to the connection (it waits for a request or reads
    // its body): what the socket takes now is the answer, the rest is not waited for.
    std::string bytes = "HTTP/1.1 " + std::to_string(refusal.Status) + ' ' + Reason(refusal.Status) + "\r\n";
    bytes += "Content-Type: " + refusal.ContentType + "\r\n";
    for (const auto& [name, value] : refusal.Headers)
        bytes += name + ": " + value + "\r\n";
    bytes += "Content-Length: " + std::to_string(refusal.Body.size()) + "\r\nConnection: close\r\n\r\n";
    bytes += refusal.Body;
    [[maybe_unused]] const ssize_t n =
        ::send(connection.Fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}
