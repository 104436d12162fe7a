#include "HttpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
constexpr std::size_t MaxHeadBytes = 16 * 1024;
constexpr std::size_t MaxChunkLine = 1024;
// After a refusal the rest of a request is read and discarded for at most this long, so the peer
// gets the answer instead of a reset.
constexpr int LingerMs = 1000;
// How long a worker waits for the next call on the connection it just served, when idle.
constexpr int FollowUpMs = 2;

const char* Reason(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 417: return "Expectation Failed";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
    }
}

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60 * 60 * 1000));
}

// Waits until fd is ready for events or the deadline passes.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, MillisecondsUntil(deadline));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// Sends all bytes of the buffers of a non-blocking socket, waiting while the peer is slow.
bool SendAll(int fd, std::vector<iovec> parts, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t first = 0;
    while (first < parts.size()) {
        msghdr msg{};
        msg.msg_iov = &parts[first];
        // A message takes at most IOV_MAX buffers; the rest go with the next.
        msg.msg_iovlen = std::min<std::size_t>(parts.size() - first, IOV_MAX);
        const ssize_t n = ::sendmsg(fd, &msg, MSG_NOSIGNAL);
        if (n < 0) {
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, deadline))
                continue;
            if (errno == EINTR)
                continue;
            return false;
        }
        auto sent = static_cast<std::size_t>(n);
        while (first < parts.size() && sent >= parts[first].iov_len)
            sent -= parts[first++].iov_len;
        if (first < parts.size()) {
            parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + sent;
            parts[first].iov_len -= sent;
        }
    }
    return true;
}
} // namespace

std::size_t THttpResponse::BodySize() const
{
    if (BodyParts.empty())
        return Body.size();
    std::size_t size = 0;
    for (const std::string_view part : BodyParts)
        size += part.size();
    return size;
}

namespace {
std::string ResponseHead(const THttpResponse& response, bool keepAlive)
{
    std::string head = "HTTP/1.1 " + std::to_string(response.Status) + ' ' + Reason(response.Status) + "\r\n";
    if (response.Status != 100) {
        head += "Content-Type: " + response.ContentType + "\r\n";
        head += "Content-Length: " + std::to_string(response.BodySize()) + "\r\n";
        for (const auto& [name, value] : response.Headers)
            head += name + ": " + value + "\r\n";
        head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    }
    head += "\r\n";
    return head;
}

// What a refusal means for the reading: a 413 or a bad framing leaves bytes that belong to no
// request, so the connection cannot be kept.
struct EBodyRefused
{
    int Status;
    std::string Message;
};
} // namespace

struct THttpServer::TConnection
{
    int Fd = -1;
    // Bytes received and not yet used: the coming head, or the next request of a pipelining peer.
    std::string Buffer;
    std::chrono::steady_clock::time_point Deadline;
    // Bytes of Buffer that make up the waiting request (head and body); 0 while the head is not in.
    std::size_t Needed = 0;
    // While a body of known length comes in: when its head ended, and where in Buffer it starts.
    std::chrono::steady_clock::time_point BodyStart;
    std::size_t BodyFrom = 0;

    ~TConnection()
    {
        if (Fd >= 0)
            ::close(Fd);
    }

    // Receives more bytes into Buffer, waiting until the deadline; false on the end or a failure.
    bool Receive(std::chrono::steady_clock::time_point deadline, std::size_t maxBytes = 64 * 1024)
    {
        char chunk[16 * 1024];
        for (;;) {
            const ssize_t n = ::recv(Fd, chunk, std::min(sizeof chunk, maxBytes), 0);
            if (n > 0) {
                Buffer.append(chunk, static_cast<std::size_t>(n));
                return true;
            }
            if (n == 0)
                return false;
            if (errno == EINTR)
                continue;
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || !WaitFor(Fd, POLLIN, deadline))
                return false;
        }
    }
};

namespace {
// When a body that started at Start must be in, Received of its bytes being there: the body's time
// plus what those bytes take at the least rate, so only a body that falls below it runs out.
std::chrono::steady_clock::time_point BodyDeadline(std::chrono::steady_clock::time_point Start,
                                                   std::size_t Received, const THttpServerConfig& Config)
{
    const auto atRate = Config.MinBodyBytesPerSecond > 0 ? std::chrono::milliseconds(
                            Received * 1000 / static_cast<std::size_t>(Config.MinBodyBytesPerSecond))
                                                         : std::chrono::milliseconds(0);
    return Start + std::chrono::milliseconds(Config.BodyTimeoutMs) + atRate;
}

// Reads a request body from the connection, counting it against the limit.
class TBodyReader
{
public:
    TBodyReader(THttpServer::TConnection& connection, const THttpServerConfig& config)
        : FConnection(connection)
        , FConfig(config)
        , FBodyStart(std::chrono::steady_clock::now())
    {}

    std::string ReadLength(std::uint64_t length)
    {
        if (length > FConfig.MaxBodyBytes)
            throw TooLarge();
        std::string body;
        Take(static_cast<std::size_t>(length), body);
        return body;
    }

    std::string ReadChunked()
    {
        std::string body;
        for (;;) {
            const std::string line = Line();
            const std::size_t end = std::min(line.find(';'), line.size());
            std::uint64_t size = 0;
            if (end == 0 || end > 15)
                throw EBodyRefused{400, "Malformed chunk size"};
            for (std::size_t i = 0; i < end; ++i) {
                const char c = line[i];
                const int digit = c >= '0' && c <= '9'   ? c - '0'
                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
                if (digit < 0)
                    throw EBodyRefused{400, "Malformed chunk size"};
                size = size * 16 + static_cast<std::uint64_t>(digit);
            }
            if (size == 0)
                break;
            if (size > FConfig.MaxBodyBytes - body.size())
                throw TooLarge();
            Take(static_cast<std::size_t>(size), body);
            if (!Line().empty())
                throw EBodyRefused{400, "Malformed chunk"};
        }
        // Trailer lines up to the empty one.
        for (std::size_t n = 0; !Line().empty(); ++n)
            if (n == HttpRequestHead::MaxHeaders)
                throw EBodyRefused{431, "Too many trailer lines"};
        return body;
    }

private:
    EBodyRefused TooLarge() const
    {
        return EBodyRefused{413, "The request is larger than the limit of "
                                     + std::to_string(FConfig.MaxBodyBytes) + " bytes"};
    }

    std::chrono::steady_clock::time_point BodyDeadline() const
    {
        return ::BodyDeadline(FBodyStart, FTaken + FConnection.Buffer.size(), FConfig);
    }
    std::chrono::steady_clock::time_point Deadline() const
    {
        return std::min(std::chrono::steady_clock::now() + std::chrono::milliseconds(FConfig.IoTimeoutMs),
                        BodyDeadline());
    }

    // A body that stops coming: too slow as a whole, or ended early.
    EBodyRefused Stalled() const
    {
        if (std::chrono::steady_clock::now() >= BodyDeadline())
            return EBodyRefused{408, "The request body took too long"};
        return EBodyRefused{400, "The request body ends early"};
    }

    void Take(std::size_t count, std::string& out)
    {
        std::string& buffer = FConnection.Buffer;
        while (buffer.size() < count)
            if (!FConnection.Receive(Deadline(), count - buffer.size()))
                throw Stalled();
        out.append(buffer, 0, count);
        buffer.erase(0, count);
        FTaken += count;
    }

    std::string Line()
    {
        std::string& buffer = FConnection.Buffer;
        std::size_t lf = 0;
        while ((lf = buffer.find('\n')) == std::string::npos) {
            if (buffer.size() > MaxChunkLine)
                throw EBodyRefused{400, "Malformed chunk"};
            if (!FConnection.Receive(Deadline(), MaxChunkLine))
                throw Stalled();
        }
        if (lf > MaxChunkLine)
            throw EBodyRefused{400, "Malformed chunk"};
        std::string line = buffer.substr(0, lf);
        buffer.erase(0, lf + 1);
        FTaken += lf + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    }

    THttpServer::TConnection& FConnection;
    const THttpServerConfig& FConfig;
    std::chrono::steady_clock::time_point FBodyStart;
    // Bytes of the body (with its chunk lines) taken from the buffer so far.
    std::size_t FTaken = 0;
};
} // namespace

THttpServer::THttpServer(THttpServerConfig config, THandler handler, TErrorResponder errorResponder)
    : FConfig(std::move(config))
    , FHandler(std::move(handler))
    , FErrorResponder(std::move(errorResponder))
{
    FWakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

THttpServer::~THttpServer()
{
    Stop();
    if (FListenFd >= 0)
        ::close(FListenFd);
    if (FWakeFd >= 0)
        ::close(FWakeFd);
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
    if (FListenFd < 0 || FWakeFd < 0)
        return false;
    for (int i = 0; i < std::max(1, FConfig.Workers); ++i)
        FWorkers.emplace_back([this] { WorkerLoop(); });
    EventLoop();
    {
        const std::lock_guard lock(FMutex);
        for (TIdleWorker* worker : FIdle)
            worker->Wake.notify_one();
    }
    for (std::thread& worker : FWorkers)
        worker.join();
    FWorkers.clear();
    FQueue.clear();
    FReturned.clear();
    FWaiting.clear();
    return true;
}

void THttpServer::Stop()
{
    FStopping = true;
    Wake();
}

void THttpServer::Wake()
{
    if (FWakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(FWakeFd, &one, sizeof one);
    }
}

void THttpServer::EventLoop()
{
    std::vector<pollfd> polled;
    while (!FStopping) {
        {
            const std::lock_guard lock(FMutex);
            for (auto& connection : FReturned)
                FWaiting.push_back(std::move(connection));
            FReturned.clear();
        }
        // A pipelining peer may have sent its next request already.
        for (auto it = FWaiting.begin(); it != FWaiting.end();) {
            const TReadiness readiness = Readiness(**it);
            if (readiness == TReadiness::Waiting) {
                ++it;
                continue;
            }
            if (readiness == TReadiness::Complete)
                Dispatch(std::move(*it));
            else
                Refuse(**it, 431, "The request head is too large", false);
            it = FWaiting.erase(it);
        }

        auto next = TClock::now() + std::chrono::seconds(1);
        polled.assign({{FWakeFd, POLLIN, 0}, {FListenFd, POLLIN, 0}});
        for (const auto& connection : FWaiting) {
            polled.push_back({connection->Fd, POLLIN, 0});
            next = std::min(next, connection->Deadline);
        }
        const int ready = ::poll(polled.data(), polled.size(), MillisecondsUntil(next) + 1);
        if (ready < 0 && errno != EINTR)
            break;
        if (polled[0].revents) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(FWakeFd, &count, sizeof count);
        }
        // Waiting connections first: their indexes match polled from 2 on.
        const auto now = TClock::now();
        std::vector<std::unique_ptr<TConnection>> still;
        for (std::size_t i = 0; i < FWaiting.size(); ++i) {
            std::unique_ptr<TConnection>& connection = FWaiting[i];
            if (polled[i + 2].revents)
                ReadHead(*connection);
            if (connection->Fd < 0)
                continue;
            const TReadiness readiness = Readiness(*connection);
            if (readiness == TReadiness::Complete)
                Dispatch(std::move(connection));
            else if (readiness == TReadiness::HeadTooLarge)
                Refuse(*connection, 431, "The request head is too large", false);
            else if (now >= connection->Deadline) {
                if (connection->Needed > 0)
                    Refuse(*connection, 408, "The request body took too long", false);
                else if (!connection->Buffer.empty())
                    Refuse(*connection, 408, "The request head took too long", false);
            } else
                still.push_back(std::move(connection));
        }
        FWaiting = std::move(still);
        if (polled[1].revents)
            Accept();
    }
    FWaiting.clear();
    const std::lock_guard lock(FMutex);
    FQueue.clear();
}

void THttpServer::Accept()
{
    for (;;) {
        const int fd = ::accept4(FListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        auto connection = std::make_unique<TConnection>();
        connection->Fd = fd;
        connection->Deadline = TClock::now() + std::chrono::milliseconds(FConfig.HeadTimeoutMs);
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::size_t queued = 0;
        {
            const std::lock_guard lock(FMutex);
            queued = FQueue.size() + FReturned.size();
        }
        const std::size_t open = FWaiting.size() + queued + static_cast<std::size_t>(FBusy.load());
        if (open >= static_cast<std::size_t>(std::max(1, FConfig.MaxConnections)) && !DropIdle()) {
            Refuse(*connection, 503, "The gateway serves too many connections", false);
            continue;
        }
        FWaiting.push_back(std::move(connection));
    }
}

bool THttpServer::DropIdle()
{
    // The idle connection whose time runs out first has waited longest.
    auto oldest = FWaiting.end();
    for (auto it = FWaiting.begin(); it != FWaiting.end(); ++it)
        if ((*it)->Buffer.empty() && (oldest == FWaiting.end() || (*it)->Deadline < (*oldest)->Deadline))
            oldest = it;
    if (oldest == FWaiting.end())
        return false;
    FWaiting.erase(oldest);
    return true;
}

THttpServer::TReadiness THttpServer::Readiness(TConnection& connection) const
{
    if (connection.Needed == 0) {
        const std::size_t end = HttpRequestHead::FindEnd(connection.Buffer);
        if (end == std::string::npos)
            return connection.Buffer.size() > MaxHeadBytes ? TReadiness::HeadTooLarge : TReadiness::Waiting;
        if (end > MaxHeadBytes)
            return TReadiness::HeadTooLarge;
        THttpRequestHead head;
        THttpHeadError error;
        // A worker answers heads it cannot take, and reads the bodies that come chunked, after a
        // 100 Continue or beyond the limit (which it refuses while they come).
        if (!HttpRequestHead::Parse(std::string_view(connection.Buffer).substr(0, end), head, error)
            || head.Chunked || head.ExpectContinue || !head.ContentLength
            || *head.ContentLength > FConfig.MaxBodyBytes)
            return TReadiness::Complete;
        connection.Needed = end + static_cast<std::size_t>(*head.ContentLength);
        connection.BodyStart = TClock::now();
        connection.BodyFrom = end;
    }
    connection.Deadline =
        BodyDeadline(connection.BodyStart, connection.Buffer.size() - connection.BodyFrom, FConfig);
    return connection.Buffer.size() >= connection.Needed ? TReadiness::Complete : TReadiness::Waiting;
}

void THttpServer::ReadHead(TConnection& connection)
{
    const bool wasIdle = connection.Buffer.empty();
    // A head is read up to its limit, a body of known length up to its end.
    const std::size_t limit = std::max(MaxHeadBytes, connection.Needed);
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t n = ::recv(connection.Fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            connection.Buffer.append(chunk, static_cast<std::size_t>(n));
            if (connection.Buffer.size() > limit)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A peer that half-closes after a complete request still gets its answer.
        const bool complete = HttpRequestHead::FindEnd(connection.Buffer) != std::string::npos;
        if ((n == 0 && !complete) || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
            ::close(connection.Fd);
            connection.Fd = -1;
        }
        break;
    }
    // The head's deadline runs from its first byte; an idle connection had the shorter idle time.
    if (wasIdle && !connection.Buffer.empty())
        connection.Deadline = TClock::now() + std::chrono::milliseconds(FConfig.HeadTimeoutMs);
}

void THttpServer::Dispatch(std::unique_ptr<TConnection> connection)
{
    connection->Needed = 0;
    const std::lock_guard lock(FMutex);
    if (FIdle.empty()) {
        FQueue.push_back(std::move(connection));
        return;
    }
    // The worker that went idle last takes the request: its stack, heap arena and caches are still
    // warm. Waking the longest idle one instead would pass the calls of one client round all workers.
    TIdleWorker* worker = FIdle.back();
    FIdle.pop_back();
    worker->Job = std::move(connection);
    ++FBusy;
    worker->Wake.notify_one();
}

void THttpServer::WorkerLoop()
{
    TIdleWorker self;
    for (;;) {
        std::unique_ptr<TConnection> connection;
        {
            std::unique_lock lock(FMutex);
            if (!FStopping && FQueue.empty()) {
                FIdle.push_back(&self);
                self.Wake.wait(lock, [&] { return FStopping || self.Job; });
                if (!self.Job)
                    std::erase(FIdle, &self);
            }
            if (FStopping) {
                if (self.Job)
                    --FBusy;
                return;
            }
            if (self.Job) {
                connection = std::move(self.Job);
            } else {
                connection = std::move(FQueue.front());
                FQueue.pop_front();
                ++FBusy;
            }
        }
        bool keep = Serve(*connection) && !FStopping;
        while (keep && NextRequestComesSoon(*connection))
            keep = Serve(*connection) && !FStopping;
        if (keep) {
            connection->Deadline =
                TClock::now()
                + std::chrono::milliseconds(connection->Buffer.empty() ? FConfig.KeepAliveIdleMs
                                                                       : FConfig.HeadTimeoutMs);
            const std::lock_guard lock(FMutex);
            FReturned.push_back(std::move(connection));
        }
        connection.reset();
        --FBusy;
        if (keep)
            Wake();
    }
}

bool THttpServer::NextRequestComesSoon(TConnection& connection)
{
    // A busy client sends its next call right after reading the answer. While no other work waits,
    // the worker waits a moment for it, which spares two hand-overs between threads per call.
    const auto deadline = TClock::now() + std::chrono::milliseconds(FollowUpMs);
    for (;;) {
        if (HttpRequestHead::FindEnd(connection.Buffer) != std::string::npos)
            return true;
        if (connection.Buffer.size() > MaxHeadBytes)
            return false;
        {
            const std::lock_guard lock(FMutex);
            if (!FQueue.empty())
                return false;
        }
        if (!connection.Receive(deadline, 4096))
            return false;
    }
}

bool THttpServer::Serve(TConnection& connection)
{
    const std::size_t end = HttpRequestHead::FindEnd(connection.Buffer);
    if (end > MaxHeadBytes) {
        Refuse(connection, 431, "The request head is too large", true);
        return false;
    }
    THttpRequestHead head;
    THttpHeadError headError;
    const bool parsed =
        HttpRequestHead::Parse(std::string_view(connection.Buffer).substr(0, end), head, headError);
    connection.Buffer.erase(0, end);
    if (!parsed) {
        Refuse(connection, headError.Status, headError.Message, true);
        return false;
    }
    std::string body;
    try {
        TBodyReader reader(connection, FConfig);
        const bool hasBody = head.Chunked || head.ContentLength.value_or(0) > 0;
        if (head.ContentLength && *head.ContentLength > FConfig.MaxBodyBytes)
            reader.ReadLength(*head.ContentLength); // refuses before reading
        if (hasBody && head.ExpectContinue)
            Respond(connection, THttpResponse{100, {}, {}, {}, {}, {}}, true);
        body = head.Chunked ? reader.ReadChunked() : reader.ReadLength(head.ContentLength.value_or(0));
    } catch (const EBodyRefused& refused) {
        Refuse(connection, refused.Status, refused.Message, true);
        return false;
    }
    THttpResponse response;
    try {
        response = FHandler(head, body);
    } catch (...) {
        response = FErrorResponder(500, "Internal error of the gateway");
    }
    Respond(connection, response, head.KeepAlive);
    return head.KeepAlive && connection.Fd >= 0;
}

void THttpServer::Respond(TConnection& connection, const THttpResponse& response, bool keepAlive)
{
    std::string head = ResponseHead(response, keepAlive);
    std::vector<iovec> parts{{head.data(), head.size()}};
    if (response.Status != 100) {
        if (response.BodyParts.empty() && !response.Body.empty())
            parts.push_back({const_cast<char*>(response.Body.data()), response.Body.size()});
        for (const std::string_view part : response.BodyParts)
            parts.push_back({const_cast<char*>(part.data()), part.size()});
    }
    if (!SendAll(connection.Fd, std::move(parts), FConfig.IoTimeoutMs)) {
        ::close(connection.Fd);
        connection.Fd = -1;
    }
}

void THttpServer::Refuse(TConnection& connection, int status, const std::string& message, bool linger)
{
    if (connection.Fd < 0)
        return;
    const THttpResponse refusal = FErrorResponder(status, message);
    if (!linger) {
        // The event thread never waits on one peer: what the socket takes now is all it gets.
        const std::string bytes = ResponseHead(refusal, false) + refusal.Body;
        [[maybe_unused]] const ssize_t n =
            ::send(connection.Fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    } else {
        Respond(connection, refusal, false);
        if (connection.Fd >= 0) {
            // Read and drop what the peer still sends, so closing does not reset the answer away.
            ::shutdown(connection.Fd, SHUT_WR);
            const auto deadline = TClock::now() + std::chrono::milliseconds(LingerMs);
            char sink[16 * 1024];
            while (WaitFor(connection.Fd, POLLIN, deadline)) {
                const ssize_t n = ::recv(connection.Fd, sink, sizeof sink, 0);
                if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
                    break;
            }
        }
    }
    if (connection.Fd >= 0)
        ::close(connection.Fd);
    connection.Fd = -1;
}
