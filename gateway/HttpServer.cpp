#include "HttpServer.h"

#include "BodyBuffer.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <system_error>

namespace {
constexpr std::size_t MaxHeadBytes = 16 * 1024;
// What the library may take for one connection: its head, its read buffer and the answer's head.
// Heads beyond it are refused by the library itself (431). The library maps a connection's memory
// of more than 32 KiB anew for every connection, and unmaps it after, which costs every processor a
// flush of its address cache; up to 32 KiB it comes from the heap.
constexpr std::size_t ConnectionMemoryBytes = 32 * 1024;
// Threads of the pool that wait for a connection at least, and how long one beyond them waits for a
// connection before it ends.
constexpr int SpareThreads = 8;
constexpr std::chrono::seconds SpareThreadIdleTime{10};
// The front looks at a head that comes in pieces this often at most before it leaves the rest of it
// to the library on a thread of the pool: each look reads the head from its start.
constexpr int MostPeeks = 32;
// The connections the front holds while their first head comes, for each connection served at once:
// a waiting head costs a descriptor and a record, no thread.
constexpr int WaitingPerServed = 4;
// The connections of one address whose request is still coming take at most this part of the
// connections served at once, as its bodies hold at most half of the bytes held at once.
constexpr int ComingSharePerAddress = 2;
// The library keeps the list of an answer's parts in the connection's memory above, and a long list
// overflows it (the library then aborts the process): an answer of more parts is sent joined.
constexpr std::size_t MaxSentParts = 256;
// How often the watch thread looks at the deadlines at least.
constexpr std::chrono::milliseconds WatchStep{100};
// What a request past the held bodies is told to wait.
constexpr const char* RetryAfterSeconds = "2";
const std::string HeldTooMuch = "The gateway holds too many request bodies";
// After a refusal the rest of a body is read and dropped for at most this long.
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
// Whether the client has closed its side and every byte it sent has been read.
bool PeerClosed(int fd)
{
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// Whether bytes the client sent wait to be read.
bool BytesWaiting(int fd)
{
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

// Whether the bytes hold a whole request head: its lines end with CR LF or, as the library reads
// them too, with a bare LF, and an empty line ends it. The library skips empty lines before the
// request line: they end nothing, or two bytes would make a slow head whole and hold a served slot.
bool HeadIsWhole(std::string_view bytes)
{
    for (;;) {
        if (bytes.starts_with("\r\n"))
            bytes.remove_prefix(2);
        else if (bytes.starts_with('\n'))
            bytes.remove_prefix(1);
        else
            break;
    }
    return bytes.find("\n\n") != std::string_view::npos || bytes.find("\n\r\n") != std::string_view::npos;
}

// Whether two peers have one address, whatever their ports.
bool SameAddress(const sockaddr_storage& a, const sockaddr_storage& b)
{
    if (a.ss_family != b.ss_family)
        return false;
    if (a.ss_family == AF_INET6)
        return std::memcmp(&reinterpret_cast<const sockaddr_in6&>(a).sin6_addr,
                           &reinterpret_cast<const sockaddr_in6&>(b).sin6_addr, sizeof(in6_addr))
               == 0;
    return reinterpret_cast<const sockaddr_in&>(a).sin_addr.s_addr
           == reinterpret_cast<const sockaddr_in&>(b).sin_addr.s_addr;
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

std::string THttpRequest::Header(std::string_view name) const
{
    for (const auto& [key, value] : Headers)
        if (EqualsNoCase(key, name))
            return value;
    return {};
}

// One open connection, as the watch thread sees it. Guarded by FConnectionsMutex.
struct THttpServer::TConnection
{
    enum TPhase : std::uint8_t
    {
        // Waiting for a request: new, or kept alive after an answer.
        Idle,
        // The request line is in, the rest of the head is coming.
        Head,
        // The head is in, the body is coming.
        Body,
        // Computed or answered; the library's own timeout watches the answer going out.
        Busy,
        // Refused while its body came: the rest is read and dropped for a moment, so that the
        // client reads the answer instead of a reset.
        Lingering,
    };
    int Fd = -1;
    sockaddr_storage Peer{};
    socklen_t PeerLength = 0;
    TPhase Phase = Idle;
    std::chrono::steady_clock::time_point Deadline;
    // Shut by us; whoever holds it closes it soon.
    bool Cut = false;
    // Watch rounds in a row that found the client's side closed.
    int ClosedRounds = 0;
    // Held by the front until its head has come, and how often the front looked at the head.
    bool InFront = false;
    int Peeks = 0;
    // Handed on with its first head whole, not left to the library to wait for.
    bool HeadCame = false;
};

// One request, from its head to its end, on its connection's thread.
struct THttpServer::TRequest
{
    enum TState : std::uint8_t
    {
        Reading,
        Refused,
        Answered,
    };
    MHD_Connection* Connection = nullptr;
    TConnection* Link = nullptr;
    THttpRequest Head;
    TBodyBuffer Body;
    TState State = Reading;
    bool Chunked = false;
    std::optional<std::uint64_t> Length;
    // The client's address, and the bytes counted against the held bodies.
    std::string Address;
    std::size_t Held = 0;
    std::chrono::steady_clock::time_point BodyStart;
};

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

// The connection the calling thread of the pool serves, for the library's messages, which name none.
thread_local THttpServer::TConnection* tServed = nullptr;
// The connection the calling thread hands to its instance of the library.
thread_local THttpServer::TConnection* tHandedOver = nullptr;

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

// The library's callbacks: they find the server in their first argument and hand over.
struct THttpServer::TEvents
{
    static void ConnectionChanged(void* cls, MHD_Connection*, void** socketContext,
                                  MHD_ConnectionNotificationCode change)
    {
        auto& server = *static_cast<THttpServer*>(cls);
        if (change == MHD_CONNECTION_NOTIFY_STARTED) {
            // The front made the connection's record when it accepted it.
            tServed = std::exchange(tHandedOver, nullptr);
            *socketContext = tServed;
            return;
        }
        auto* link = static_cast<TConnection*>(*socketContext);
        if (!link)
            return;
        tServed = nullptr;
        {
            const std::lock_guard lock(server.FConnectionsMutex);
            std::erase(server.FConnections, link);
        }
        delete link;
        *socketContext = nullptr;
    }

    static void* RequestStarted(void* cls, const char*, MHD_Connection* connection)
    {
        auto& server = *static_cast<THttpServer*>(cls);
        if (TConnection* link = LinkOf(connection)) {
            const std::lock_guard lock(server.FConnectionsMutex);
            // A first head keeps the deadline the front gave it when its first bytes came.
            if (link->Phase != TConnection::Head) {
                link->Phase = TConnection::Head;
                link->Deadline = TClock::now() + std::chrono::milliseconds(server.FConfig.HeadTimeoutMs);
            }
        }
        return nullptr;
    }

    static void LibraryMessage(void* cls, const char* format, va_list args)
    {
        if (tServed && std::string_view(format).substr(0, LibraryRefusal.size()) == LibraryRefusal)
            static_cast<THttpServer*>(cls)->RefuseForTheLibrary(*tServed,
                                                                static_cast<int>(va_arg(args, unsigned)));
    }

    static MHD_Result Access(void* cls, MHD_Connection* connection, const char* url, const char* method,
                             const char*, const char* uploadData, std::size_t* uploadDataSize,
                             void** requestContext)
    {
        auto& server = *static_cast<THttpServer*>(cls);
        auto* found = static_cast<TRequest*>(*requestContext);
        if (!found) {
            auto* request = new TRequest;
            *requestContext = request;
            request->Connection = connection;
            request->Link = LinkOf(connection);
            request->Address = ClientAddress(connection);
            request->Head.Peer = PrintableAddress(request->Address);
            request->Head.Socket = request->Link ? request->Link->Fd : -1;
            request->Head.Method = method;
            const std::string_view target(url);
            request->Head.Path = target.substr(0, target.find('?'));
            if (!server.Start(*request))
                return MHD_NO;
            if (request->State == TRequest::Reading && !request->Chunked && request->Length.value_or(0) == 0)
                return server.Answer(*request) ? MHD_YES : MHD_NO;
            return MHD_YES;
        }
        TRequest& request = *found;
        switch (request.State) {
        case TRequest::Reading:
            if (*uploadDataSize > 0) {
                const std::size_t size = std::exchange(*uploadDataSize, 0);
                return server.TakeBody(request, uploadData, size) ? MHD_YES : MHD_NO;
            }
            return server.Answer(request) ? MHD_YES : MHD_NO;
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
        auto& server = *static_cast<THttpServer*>(cls);
        auto* request = static_cast<TRequest*>(*requestContext);
        if (!request)
            return;
        server.Release(*request);
        if (request->Link) {
            const std::lock_guard lock(server.FConnectionsMutex);
            request->Link->Phase = TConnection::Idle;
            request->Link->Deadline =
                TClock::now() + std::chrono::milliseconds(server.FConfig.KeepAliveIdleMs);
        }
        // Only a stopping server waits for the calls to end.
        // An answered request was counted in FInCall when it started computing.
        if (request->State == TRequest::Answered && --server.FInCall == 0 && server.FStopping) {
            const std::lock_guard lock(server.FMutex);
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
{}

THttpServer::~THttpServer()
{
    Stop();
    if (FListenFd >= 0)
        ::close(FListenFd);
}

int THttpServer::Bind()
{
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
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 1024) == 0) {
            sockaddr_storage bound{};
            socklen_t length = sizeof bound;
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
            FListenFd = fd;
            return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                                     : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
        }
        ::close(fd);
    }
    return -1;
}

bool THttpServer::Run()
{
    if (FListenFd < 0 || StartThreads(SpareThreads) == 0)
        return false;
    FFront = std::thread([this] { Front(); });
    FWatch = std::thread([this] { Watch(); });
    {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [this] { return FStopping.load(); });
    }
    // No new connections; those still waiting for their head end with the front. The requests being
    // computed are answered.
    FFront.join();
    ::close(FListenFd);
    FListenFd = -1;
    {
        std::unique_lock lock(FMutex);
        FChanged.wait_for(lock, StopGrace, [this] { return FInCall == 0; });
    }
    // Every connection ends; a thread still computing a call is waited for.
    {
        const std::lock_guard lock(FConnectionsMutex);
        for (TConnection* connection : FConnections)
            Cut(*connection, 0, nullptr);
        FWatchWake.notify_all();
    }
    {
        std::unique_lock lock(FPoolMutex);
        for (TIdleThread* idle : FIdleThreads)
            idle->Wake.notify_one();
        FPoolChanged.wait(lock, [this] { return FThreads == 0; });
        for (TConnection* connection : FHandedOver)
            Close(connection);
        FHandedOver.clear();
    }
    FWatch.join();
    return true;
}

void THttpServer::Front()
{
    const int events = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event listening{};
    listening.events = EPOLLIN;
    listening.data.ptr = nullptr;
    ::epoll_ctl(events, EPOLL_CTL_ADD, FListenFd, &listening);
    std::vector<char> head(MaxHeadBytes + 1);
    std::array<epoll_event, 64> ready{};
    while (!FStopping) {
        const int count = ::epoll_wait(events, ready.data(), static_cast<int>(ready.size()),
                                       static_cast<int>(WatchStep.count()));
        for (int i = 0; i < count; ++i) {
            if (!ready[static_cast<std::size_t>(i)].data.ptr)
                Accept(events);
            else
                LookAtHead(events, *static_cast<TConnection*>(ready[static_cast<std::size_t>(i)].data.ptr),
                           ready[static_cast<std::size_t>(i)].events, head);
        }
    }
    // The connections still waiting for their head end.
    std::vector<TConnection*> waiting;
    {
        const std::lock_guard lock(FConnectionsMutex);
        for (TConnection* connection : FConnections)
            if (connection->InFront)
                waiting.push_back(connection);
    }
    for (TConnection* connection : waiting)
        Close(connection);
    ::close(events);
}

void THttpServer::Accept(int events)
{
    for (;;) {
        auto link = std::make_unique<TConnection>();
        link->PeerLength = sizeof link->Peer;
        link->Fd = ::accept4(FListenFd, reinterpret_cast<sockaddr*>(&link->Peer), &link->PeerLength,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (link->Fd < 0) {
            // Out of descriptors or memory: a moment for connections to end, rather than a loop on
            // the connection that stays waiting.
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return;
        }
        link->InFront = true;
        link->Deadline = TClock::now() + std::chrono::milliseconds(FConfig.HeadTimeoutMs);
        {
            const std::lock_guard lock(FConnectionsMutex);
            // A new connection is always taken: at the bound the one that has waited longest for its
            // head gives way, so that heads trickling in cannot keep calls out.
            const auto waiting =
                std::count_if(FConnections.begin(), FConnections.end(), [](const TConnection* c) {
                    return c->InFront && !c->Cut && c->Phase != TConnection::Lingering;
                });
            if (waiting >= WaitingPerServed * std::max(1, FConfig.MaxConnections))
                CutLongestWaiting();
            FConnections.push_back(link.get());
        }
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
        event.data.ptr = link.get();
        if (::epoll_ctl(events, EPOLL_CTL_ADD, link->Fd, &event) != 0) {
            Close(link.release());
            continue;
        }
        link.release();
    }
}

void THttpServer::LookAtHead(int events, TConnection& connection, std::uint32_t happened,
                             std::vector<char>& head)
{
    bool refused = false;
    bool cut = false;
    {
        const std::lock_guard lock(FConnectionsMutex);
        refused = connection.Phase == TConnection::Lingering;
        cut = connection.Cut;
    }
    if (refused) {
        // Its answer is out: what the client still sends is dropped until it closes or its time is up.
        if (DropWhatCame(connection.Fd) || cut) {
            ::epoll_ctl(events, EPOLL_CTL_DEL, connection.Fd, nullptr);
            Close(&connection);
        }
        return;
    }
    const ssize_t peeked = ::recv(connection.Fd, head.data(), head.size(), MSG_PEEK);
    if (peeked == 0 || cut || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        // The client went, or the connection was cut (its answer written).
        ::epoll_ctl(events, EPOLL_CTL_DEL, connection.Fd, nullptr);
        Close(&connection);
        return;
    }
    if (peeked < 0)
        return;
    {
        const std::lock_guard lock(FConnectionsMutex);
        if (connection.Phase == TConnection::Idle) {
            connection.Phase = TConnection::Head;
            connection.Deadline = TClock::now() + std::chrono::milliseconds(FConfig.HeadTimeoutMs);
        }
    }
    const std::string_view seen(head.data(), static_cast<std::size_t>(peeked));
    const bool whole = HeadIsWhole(seen);
    // A head too large, or one whose client has closed its side, is the library's to refuse.
    if (!whole && seen.size() < head.size() && (happened & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) == 0
        && ++connection.Peeks < MostPeeks)
        return;
    {
        const std::lock_guard lock(FConnectionsMutex);
        if (!MakeRoomFor(connection)) {
            RefuseInFront(connection, 503, "The gateway serves too many connections");
            return;
        }
        connection.InFront = false;
        connection.HeadCame = whole;
    }
    ::epoll_ctl(events, EPOLL_CTL_DEL, connection.Fd, nullptr);
    bool grow = false;
    {
        const std::lock_guard lock(FPoolMutex);
        if (!FIdleThreads.empty()) {
            TIdleThread* idle = FIdleThreads.back();
            FIdleThreads.pop_back();
            idle->Connection = &connection;
            idle->Wake.notify_one();
        } else {
            FHandedOver.push_back(&connection);
            grow = FThreads < 2 * std::max(1, FConfig.MaxConnections) + 16;
        }
    }
    if (grow)
        StartThreads(1);
}

bool THttpServer::MakeRoomFor(const TConnection& connection)
{
    // The connections served at once are those whose head has come whole: a head the front left to
    // the library to wait for takes no place of theirs. Of them, those of one address whose request
    // is still coming (handed on, or its body under way) take at most a share.
    const int bound = std::max(1, FConfig.MaxConnections);
    const int share = std::max(1, bound / ComingSharePerAddress);
    int served = 0;
    int coming = 0;
    TConnection* furthestBehind = nullptr;
    for (TConnection* c : FConnections) {
        if (c->InFront || c->Cut || (!c->HeadCame && c->Phase == TConnection::Head))
            continue;
        ++served;
        if ((c->Phase != TConnection::Head && c->Phase != TConnection::Body)
            || !SameAddress(c->Peer, connection.Peer))
            continue;
        ++coming;
        if (c->Phase == TConnection::Body && (!furthestBehind || c->Deadline < furthestBehind->Deadline))
            furthestBehind = c;
    }
    if (coming >= share) {
        // The address's body that is furthest behind its time gives way, so that one address's slow
        // bodies cannot take the places of calls from others, and its own calls still come in.
        if (!furthestBehind)
            return false;
        Cut(*furthestBehind, 503, "Too many requests of this address are coming at once");
        --served;
    }
    return served < bound || DropIdle();
}

void THttpServer::RefuseInFront(TConnection& connection, int status, const char* message)
{
    // What the client sent is read first: closing a socket with unread bytes resets the connection,
    // and the client might lose the answer with it.
    DropWhatCame(connection.Fd);
    Write(connection, Refusal(status, message));
    ::shutdown(connection.Fd, SHUT_WR);
    connection.Phase = TConnection::Lingering;
    connection.Deadline = TClock::now() + LingerTime;
}

void THttpServer::Close(TConnection* connection)
{
    {
        const std::lock_guard lock(FConnectionsMutex);
        std::erase(FConnections, connection);
    }
    ::close(connection->Fd);
    delete connection;
}

int THttpServer::StartThreads(int count)
{
    {
        // Counted at once, so that a stop meanwhile waits for them.
        const std::lock_guard lock(FPoolMutex);
        FThreads += count;
    }
    const auto ioSeconds = static_cast<unsigned int>(std::max(1, (FConfig.IoTimeoutMs + 999) / 1000));
    int started = 0;
    for (; started < count; ++started) {
        // One connection at a time, driven by the thread itself: a call is computed where its
        // request was read, with no hand-over between threads, and holds up no other connection.
        // epoll, since select() cannot wait on a descriptor numbered past 1023.
        MHD_Daemon* daemon = MHD_start_daemon(
            MHD_USE_NO_LISTEN_SOCKET | MHD_USE_EPOLL | MHD_USE_ERROR_LOG, 0, nullptr, nullptr,
            &TEvents::Access, this, MHD_OPTION_EXTERNAL_LOGGER, &TEvents::LibraryMessage, this,
            MHD_OPTION_CONNECTION_LIMIT, 1u, MHD_OPTION_CONNECTION_TIMEOUT, ioSeconds,
            MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_CONNECTION_MEMORY_LIMIT, ConnectionMemoryBytes,
            MHD_OPTION_NOTIFY_CONNECTION, &TEvents::ConnectionChanged, this, MHD_OPTION_URI_LOG_CALLBACK,
            &TEvents::RequestStarted, this, MHD_OPTION_NOTIFY_COMPLETED, &TEvents::RequestEnded, this,
            MHD_OPTION_END);
        if (!daemon)
            break;
        try {
            std::thread([this, daemon] { Serve(daemon); }).detach();
        } catch (const std::system_error&) {
            MHD_stop_daemon(daemon);
            break;
        }
    }
    if (started < count) {
        const std::lock_guard lock(FPoolMutex);
        FThreads -= count - started;
        FPoolChanged.notify_all();
    }
    return started;
}

void THttpServer::Serve(MHD_Daemon* daemon)
{
    while (TConnection* connection = NextConnection()) {
        tHandedOver = connection;
        if (MHD_add_connection(daemon, connection->Fd, reinterpret_cast<const sockaddr*>(&connection->Peer),
                               connection->PeerLength)
            == MHD_YES) {
            while (MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_CURRENT_CONNECTIONS)->num_connections > 0)
                MHD_run_wait(daemon, -1);
        }
        // The library closed the socket of a connection it could not take; the record goes too.
        if (std::exchange(tHandedOver, nullptr)) {
            const std::lock_guard lock(FConnectionsMutex);
            std::erase(FConnections, connection);
            delete connection;
        }
    }
    MHD_stop_daemon(daemon);
    const std::lock_guard lock(FPoolMutex);
    --FThreads;
    FPoolChanged.notify_all();
}

THttpServer::TConnection* THttpServer::NextConnection()
{
    std::unique_lock lock(FPoolMutex);
    while (!FStopping) {
        if (!FHandedOver.empty()) {
            TConnection* next = FHandedOver.front();
            FHandedOver.pop_front();
            return next;
        }
        // The idle threads form a stack: the one that served last serves next, with its caches
        // warm, and the one idle longest ends first.
        TIdleThread self;
        FIdleThreads.push_back(&self);
        self.Wake.wait_for(lock, SpareThreadIdleTime, [&] { return self.Connection || FStopping; });
        if (self.Connection)
            return self.Connection;
        std::erase(FIdleThreads, &self);
        if (FIdleThreads.size() >= static_cast<std::size_t>(SpareThreads))
            return nullptr;
    }
    return nullptr;
}

void THttpServer::Stop()
{
    {
        const std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FChanged.notify_all();
    FTurnFreed.notify_all();
    const std::lock_guard lock(FConnectionsMutex);
    FWatchWake.notify_all();
}

bool THttpServer::Start(TRequest& request)
{
    MHD_get_connection_values(request.Connection, MHD_HEADER_KIND, CollectHeader, &request);
    const MHD_ConnectionInfo* size =
        MHD_get_connection_info(request.Connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
    if (size && size->header_size > MaxHeadBytes)
        return Refuse(request, 431, "The request head is too large");
    if (const auto fault = HeadFault(request))
        return Refuse(request, fault->first, fault->second);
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
        const std::lock_guard lock(FConnectionsMutex);
        request.Link->Phase = TConnection::Body;
        request.Link->Deadline = BodyDeadline(request.BodyStart, 0, FConfig);
    }
    return true;
}

bool THttpServer::TakeBody(TRequest& request, const char* data, std::size_t size)
{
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
    if (request.Link) {
        const std::lock_guard lock(FConnectionsMutex);
        request.Link->Deadline = deadline;
    }
    return true;
}

bool THttpServer::Answer(TRequest& request)
{
    ++FInCall;
    if (request.Link) {
        const std::lock_guard lock(FConnectionsMutex);
        request.Link->Phase = TConnection::Busy;
    }
    THttpResponse response = Compute(request);
    request.State = TRequest::Answered;
    return Queue(request, response, false);
}

bool THttpServer::Refuse(TRequest& request, int status, const std::string& message)
{
    Drop(request);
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
    if (request.Link) {
        const std::lock_guard lock(FConnectionsMutex);
        Write(*request.Link, Refusal(status, message));
        ::shutdown(request.Link->Fd, SHUT_WR);
        request.Link->Phase = TConnection::Lingering;
        request.Link->Deadline = TClock::now() + LingerTime;
        return true;
    }
    return false;
}

void THttpServer::Drop(TRequest& request)
{
    request.State = TRequest::Refused;
    if (request.Link) {
        const std::lock_guard lock(FConnectionsMutex);
        request.Link->Phase = TConnection::Busy;
    }
    // What the request held is given back at once, not when the client has read the answer.
    Release(request);
}

THttpResponse THttpServer::Refusal(int status, const std::string& message) const
{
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
    if (!FHeldBodies.Take(request.Address, request.Held, bytes))
        return false;
    request.Held += bytes;
    return true;
}

void THttpServer::Release(TRequest& request)
{
    FHeldBodies.Give(request.Address, std::exchange(request.Held, 0));
    request.Body.Clear();
}

THttpResponse THttpServer::Compute(TRequest& request)
{
    if (!TakeTurn())
        return Refusal(503, "The gateway is stopping");
    THttpResponse response;
    try {
        response = FHandler(request.Head, request.Body.View());
    } catch (...) {
        response = FErrorResponder(500, "Internal error of the gateway");
    }
    GiveTurnBack();
    // The body's memory goes back before the answer is sent.
    Release(request);
    return response;
}

bool THttpServer::TakeTurn()
{
    std::unique_lock lock(FMutex);
    const int turns = std::max(1, FConfig.Workers);
    if (!FStopping && FComputing >= turns) {
        ++FWaitingForTurn;
        FTurnFreed.wait(lock, [&] { return FStopping || FComputing < turns; });
        --FWaitingForTurn;
    }
    if (FStopping)
        return false;
    ++FComputing;
    return true;
}

void THttpServer::GiveTurnBack()
{
    bool waiting = false;
    {
        const std::lock_guard lock(FMutex);
        --FComputing;
        waiting = FWaitingForTurn > 0;
    }
    // Only when someone waits: a call that frees its turn should not cost a wake-up.
    if (waiting)
        FTurnFreed.notify_one();
}

void THttpServer::Watch()
{
    std::unique_lock lock(FConnectionsMutex);
    while (!FStopping) {
        const auto now = TClock::now();
        auto next = now + WatchStep;
        for (TConnection* connection : FConnections) {
            if (connection->Cut || connection->Phase == TConnection::Busy)
                continue;
            if (connection->Phase != TConnection::Idle && ClientGone(*connection)) {
                // The library notices a client that closed in the middle of its request only at its
                // own timeout; cut now, the request's memory goes back at once.
                Cut(*connection, 0, nullptr);
                continue;
            }
            if (now < connection->Deadline) {
                next = std::min(next, connection->Deadline);
                continue;
            }
            if (connection->Phase == TConnection::Idle && BytesWaiting(connection->Fd))
                // Not idle: its request has come, and the front or the library has yet to look at it.
                continue;
            if (connection->Phase == TConnection::Idle || connection->Phase == TConnection::Lingering)
                Cut(*connection, 0, nullptr);
            else if (connection->Phase == TConnection::Head)
                Cut(*connection, 408, "The request head took too long");
            else
                Cut(*connection, 408, "The request body took too long");
        }
        FWatchWake.wait_until(lock, next);
    }
}

void THttpServer::RefuseForTheLibrary(TConnection& connection, int status)
{
    // Only while the library has not begun an answer of ours: it then waits for a request or reads
    // one. The library's own answer then meets a closed connection and goes nowhere.
    const std::lock_guard lock(FConnectionsMutex);
    if (connection.Phase != TConnection::Idle && connection.Phase != TConnection::Head
        && connection.Phase != TConnection::Body)
        return;
    switch (status) {
    case 413: Cut(connection, status, TooLarge().c_str()); break;
    case 414:
    case 431: Cut(connection, status, "The request head is too large"); break;
    case 505: Cut(connection, status, "Only HTTP/1.0 and HTTP/1.1 are served"); break;
    default: Cut(connection, status, "Malformed request"); break;
    }
}

bool THttpServer::ClientGone(TConnection& connection)
{
    if (!PeerClosed(connection.Fd)) {
        connection.ClosedRounds = 0;
        return false;
    }
    // A client may close its side once its request is out and still wait for the answer: the
    // library is given a few rounds to take the request whole.
    return ++connection.ClosedRounds >= 3;
}

void THttpServer::Cut(TConnection& connection, int status, const char* message)
{
    if (connection.Cut || connection.Fd < 0)
        return;
    connection.Cut = true;
    if (status > 0)
        Write(connection, Refusal(status, message));
    // The library sees the end of the stream and closes the connection itself.
    ::shutdown(connection.Fd, SHUT_RDWR);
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

bool THttpServer::DropIdle()
{
    // The idle connection whose time runs out first has waited longest.
    TConnection* oldest = nullptr;
    for (TConnection* connection : FConnections)
        if (!connection->Cut && !connection->InFront && connection->Phase == TConnection::Idle
            && (!oldest || connection->Deadline < oldest->Deadline) && !BytesWaiting(connection->Fd))
            oldest = connection;
    if (!oldest)
        return false;
    Cut(*oldest, 0, nullptr);
    return true;
}

void THttpServer::CutLongestWaiting()
{
    TConnection* longest = nullptr;
    for (TConnection* connection : FConnections)
        if (connection->InFront && !connection->Cut && connection->Phase != TConnection::Lingering
            && (!longest || connection->Deadline < longest->Deadline))
            longest = connection;
    if (longest)
        Cut(*longest, 503, "The gateway serves too many connections");
}
