#include "HttpClient.h"

#include "HttpText.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>

EHttpClientError::EHttpClientError(TKind kind, const QString& message)
    : Exception(message)
    , FKind(kind)
{}

EHttpClientError::~EHttpClientError() = default;

namespace {
using HttpText::EqualsNoCase;
using HttpText::IsControl;
using HttpText::Trim;

constexpr std::size_t MaxChunkLine = 1024;
// The most a body takes before its bytes have come: a stated length is believed only that far,
// beyond it the body grows as the bytes come.
constexpr std::uint64_t MaxReserve = 64 * 1024 * 1024;
// Interim answers (1xx) skipped before the final one.
constexpr int MaxInterim = 8;

[[noreturn]] void Unreachable(const QString& message)
{
    throw EHttpClientError(EHttpClientError::hcUnreachable, message);
}

[[noreturn]] void BadAnswer(const QString& message)
{
    throw EHttpClientError(EHttpClientError::hcBadAnswer, message);
}

QString SystemError(int error)
{
    const char* text = ::strerrordesc_np(error);
    return text ? QString::fromUtf8(text) : QStringLiteral("error %1").arg(error);
}

QString Seconds(std::chrono::milliseconds time)
{
    return QStringLiteral("%1 s").arg(static_cast<double>(time.count()) / 1000.0);
}

// Waits until fd is ready for events; after the timeout fails with timedOut, where %1 is the time.
void WaitReady(int fd, short events, std::chrono::milliseconds timeout, const char* timedOut)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, static_cast<int>(timeout.count()));
        if (n > 0)
            return;
        if (n == 0)
            Unreachable(QString::fromLatin1(timedOut).arg(Seconds(timeout)));
        if (errno != EINTR)
            Unreachable(SystemError(errno));
    }
}

bool IsToken(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
               || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    });
}

QString Quoted(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(std::min<std::size_t>(s.size(), 80)));
}

// How the body of an answer is framed, from its head.
struct TFraming
{
    bool KeepAlive = true;
    bool Chunked = false;
    std::optional<std::uint64_t> Length;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigit(char c)
{
    return IsDigit(c)               ? c - '0'
           : (c >= 'a' && c <= 'f') ? c - 'a' + 10
           : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                    : -1;
}

// Position behind the empty line that ends a head in bytes, or npos when it is not in yet. The
// search starts at from, and leaves there where the next search, with more bytes, may start.
std::size_t HeadEnd(std::string_view bytes, std::size_t& from)
{
    for (std::size_t i = bytes.find('\n', from); i != std::string_view::npos; i = bytes.find('\n', i + 1)) {
        const std::string_view next = bytes.substr(i + 1, 2);
        if (next.starts_with('\n'))
            return i + 2;
        if (next == "\r\n")
            return i + 3;
        if (next.empty() || next == "\r") {
            from = i;
            return std::string_view::npos;
        }
    }
    from = bytes.size();
    return std::string_view::npos;
}

// Parses the head of an answer, up to the empty line that ends it, into answer and framing.
TFraming ParseHead(std::string_view head, THttpAnswer& answer)
{
    auto nextLine = [&head] {
        const std::size_t end = std::min(head.find('\n'), head.size());
        std::string_view line = head.substr(0, end);
        head.remove_prefix(std::min(end + 1, head.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    };
    // HTTP/1.x NNN reason
    const std::string_view status = nextLine();
    if (status.size() < 12 || status.substr(0, 7) != "HTTP/1." || (status[7] != '0' && status[7] != '1')
        || status[8] != ' ' || !std::all_of(status.begin() + 9, status.begin() + 12, IsDigit)
        || (status.size() > 12 && status[12] != ' ') || std::any_of(status.begin(), status.end(), IsControl))
        BadAnswer(QStringLiteral("malformed status line \"%1\"").arg(Quoted(status)));
    answer.Status = (status[9] - '0') * 100 + (status[10] - '0') * 10 + (status[11] - '0');
    if (answer.Status < 100)
        BadAnswer(QStringLiteral("malformed status line \"%1\"").arg(Quoted(status)));
    const bool http10 = status[7] == '0';

    TFraming framing;
    framing.KeepAlive = !http10;
    bool sawEncoding = false;
    answer.Headers.clear();
    for (std::string_view line = nextLine(); !line.empty(); line = nextLine()) {
        if (line.front() == ' ' || line.front() == '\t')
            BadAnswer(QStringLiteral("folded header line"));
        const std::size_t colon = line.find(':');
        const std::string_view name = line.substr(0, colon);
        if (colon == std::string_view::npos || !IsToken(name))
            BadAnswer(QStringLiteral("malformed header line \"%1\"").arg(Quoted(line)));
        const std::string_view value = Trim(line.substr(colon + 1));
        if (std::any_of(value.begin(), value.end(), IsControl))
            BadAnswer(QStringLiteral("control character in header %1").arg(Quoted(name)));
        if (answer.Headers.size() == THttpClient::MaxHeaders)
            BadAnswer(QStringLiteral("more than %1 headers").arg(THttpClient::MaxHeaders));
        answer.Headers.emplace_back(name, value);

        if (EqualsNoCase(name, "Content-Length")) {
            // Plain digits within 2^60 (at most 18 of them, no overflow), and one length only.
            if (framing.Length || value.empty() || value.size() > 18
                || !std::all_of(value.begin(), value.end(), IsDigit))
                BadAnswer(QStringLiteral("malformed Content-Length \"%1\"").arg(Quoted(value)));
            std::uint64_t length = 0;
            for (const char c : value)
                length = length * 10 + static_cast<std::uint64_t>(c - '0');
            framing.Length = length;
        } else if (EqualsNoCase(name, "Transfer-Encoding")) {
            if (sawEncoding || !EqualsNoCase(value, "chunked"))
                BadAnswer(QStringLiteral("unsupported transfer coding \"%1\"").arg(Quoted(value)));
            sawEncoding = framing.Chunked = true;
        } else if (EqualsNoCase(name, "Content-Encoding")) {
            // None is asked for.
            if (!EqualsNoCase(value, "identity"))
                BadAnswer(QStringLiteral("unsupported content coding \"%1\"").arg(Quoted(value)));
        } else if (EqualsNoCase(name, "Connection")) {
            for (std::string_view rest = value; !rest.empty();) {
                const std::size_t comma = std::min(rest.find(','), rest.size());
                const std::string_view option = Trim(rest.substr(0, comma));
                rest.remove_prefix(std::min(comma + 1, rest.size()));
                if (EqualsNoCase(option, "close"))
                    framing.KeepAlive = false;
                else if (EqualsNoCase(option, "keep-alive") && http10)
                    framing.KeepAlive = true;
            }
        }
    }
    if (framing.Chunked && framing.Length)
        BadAnswer(QStringLiteral("Content-Length together with Transfer-Encoding"));
    return framing;
}

// Reads one answer from a connected non-blocking socket. Small reads (the head, chunk lines) go
// through a buffer; a body's bytes go straight into the body, as many at once as have come.
class TAnswerReader
{
public:
    TAnswerReader(int fd, std::chrono::milliseconds timeout, std::uint64_t maxBody)
        : FFd(fd)
        , FTimeout(timeout)
        , FMaxBody(maxBody)
        , FIn(std::make_unique_for_overwrite<char[]>(InBytes))
    {}

    // Reads the final answer into answer; false when the connection cannot serve another call.
    bool Read(THttpAnswer& answer)
    {
        TFraming framing;
        for (int interim = 0;; ++interim) {
            framing = ParseHead(Head(), answer);
            if (answer.Status >= 200)
                break;
            if (interim == MaxInterim)
                BadAnswer(QStringLiteral("more than %1 interim answers").arg(MaxInterim));
        }
        answer.Body.clear();
        // 204 and 304 have no body, whatever their head says.
        if (answer.Status != 204 && answer.Status != 304) {
            if (framing.Chunked)
                ReadChunked(answer.Body);
            else if (framing.Length)
                ReadLength(*framing.Length, answer.Body);
            else {
                ReadToEnd(answer.Body);
                return false;
            }
        }
        // Bytes beyond the answer belong to nothing that was asked for.
        return framing.KeepAlive && FBegin == FEnd;
    }

private:
    static constexpr std::size_t InBytes = THttpClient::MaxHeadBytes;

    // Receives up to count bytes, at least one; 0 only at the end of the stream when endOk.
    std::size_t Receive(char* to, std::size_t count, bool endOk = false)
    {
        for (;;) {
            const ssize_t n = ::recv(FFd, to, count, 0);
            if (n > 0) {
                FReceived = true;
                return static_cast<std::size_t>(n);
            }
            if (n == 0) {
                if (endOk)
                    return 0;
                Unreachable(FReceived ? QStringLiteral("the connection closed in the middle of the answer")
                                      : QStringLiteral("the server closed the connection without answering"));
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                WaitReady(FFd, POLLIN, FTimeout, "no answer within %1");
            else if (errno != EINTR)
                Unreachable(QStringLiteral("the connection broke: %1").arg(SystemError(errno)));
        }
    }

    // Receives more bytes into the buffer, moving what is left of it to the front first.
    void Fill()
    {
        if (FBegin > 0) {
            std::memmove(FIn.get(), FIn.get() + FBegin, FEnd - FBegin);
            FEnd -= FBegin;
            FBegin = 0;
        }
        FEnd += Receive(FIn.get() + FEnd, InBytes - FEnd);
    }

    // The next head, up to and with the empty line that ends it, which is taken from the buffer.
    // Lines end with CRLF or a bare LF. The view lasts until the next read.
    std::string_view Head()
    {
        // Where the search for the end goes on after more bytes came: no line end before it is
        // followed by an empty line.
        std::size_t from = 0;
        for (;;) {
            const std::string_view have(FIn.get() + FBegin, FEnd - FBegin);
            if (const std::size_t end = HeadEnd(have, from); end != std::string_view::npos) {
                FBegin += end;
                return have.substr(0, end);
            }
            if (have.size() >= THttpClient::MaxHeadBytes)
                BadAnswer(QStringLiteral("the head of the answer is larger than %1 bytes")
                              .arg(THttpClient::MaxHeadBytes));
            Fill();
        }
    }

    // The next line of a chunked body, without its line end.
    std::string_view Line()
    {
        for (;;) {
            const std::string_view have(FIn.get() + FBegin, FEnd - FBegin);
            const std::size_t end = have.find('\n');
            if (end != std::string_view::npos && end <= MaxChunkLine) {
                FBegin += end + 1;
                return end > 0 && have[end - 1] == '\r' ? have.substr(0, end - 1) : have.substr(0, end);
            }
            if (have.size() > MaxChunkLine)
                BadAnswer(
                    QStringLiteral("a line of the chunked answer is longer than %1 bytes").arg(MaxChunkLine));
            Fill();
        }
    }

    [[noreturn]] void TooLarge() const
    {
        BadAnswer(QStringLiteral("the answer is larger than the limit of %1 bytes").arg(FMaxBody));
    }

    // Appends count bytes of the stream to body: what the buffer holds, then straight from the socket.
    void Append(QByteArray& body, std::uint64_t count)
    {
        const std::size_t buffered = static_cast<std::size_t>(std::min<std::uint64_t>(count, FEnd - FBegin));
        body.append(FIn.get() + FBegin, static_cast<qsizetype>(buffered));
        FBegin += buffered;
        count -= buffered;
        while (count > 0) {
            const std::size_t step = static_cast<std::size_t>(std::min(count, MaxReserve));
            const qsizetype at = body.size();
            body.resize(at + static_cast<qsizetype>(step));
            for (std::size_t filled = 0; filled < step;)
                filled += Receive(body.data() + at + filled, step - filled);
            count -= step;
        }
    }

    void ReadLength(std::uint64_t length, QByteArray& body)
    {
        if (length > FMaxBody)
            TooLarge();
        body.reserve(static_cast<qsizetype>(std::min(length, MaxReserve)));
        Append(body, length);
    }

    void ReadChunked(QByteArray& body)
    {
        for (;;) {
            const std::string_view line = Line();
            const std::string_view digits = Trim(line.substr(0, line.find(';')));
            if (digits.empty() || digits.size() > 15
                || !std::all_of(digits.begin(), digits.end(), [](char c) { return HexDigit(c) >= 0; }))
                BadAnswer(QStringLiteral("malformed chunk size \"%1\"").arg(Quoted(line)));
            std::uint64_t size = 0;
            for (const char c : digits)
                size = size * 16 + static_cast<std::uint64_t>(HexDigit(c));
            if (size == 0)
                break;
            if (size > FMaxBody - static_cast<std::uint64_t>(body.size()))
                TooLarge();
            Append(body, size);
            if (!Line().empty())
                BadAnswer(QStringLiteral("a chunk of the answer is longer than its size"));
        }
        // Trailer lines up to the empty one; none of them is needed.
        for (std::size_t n = 0; !Line().empty(); ++n)
            if (n == THttpClient::MaxHeaders)
                BadAnswer(QStringLiteral("more than %1 trailer lines").arg(THttpClient::MaxHeaders));
    }

    // A body that ends where the connection does.
    void ReadToEnd(QByteArray& body)
    {
        constexpr std::size_t Step = 256 * 1024;
        Append(body, FEnd - FBegin);
        for (;;) {
            if (static_cast<std::uint64_t>(body.size()) > FMaxBody)
                TooLarge();
            // At most one byte beyond the limit, which then refuses the answer.
            const std::uint64_t room = FMaxBody - static_cast<std::uint64_t>(body.size());
            const std::size_t step = room < Step ? static_cast<std::size_t>(room) + 1 : Step;
            const qsizetype at = body.size();
            body.resize(at + static_cast<qsizetype>(step));
            const std::size_t n = Receive(body.data() + at, step, true);
            body.resize(at + static_cast<qsizetype>(n));
            if (n == 0)
                return;
        }
    }

    int FFd;
    std::chrono::milliseconds FTimeout;
    std::uint64_t FMaxBody;
    std::unique_ptr<char[]> FIn;
    std::size_t FBegin = 0;
    std::size_t FEnd = 0;
    bool FReceived = false;
};
} // namespace

bool HttpClient::ReadAnswer(int fd, std::chrono::milliseconds timeout, std::uint64_t maxBodyBytes,
                            THttpAnswer& answer)
{
    return TAnswerReader(fd, timeout, maxBodyBytes).Read(answer);
}

const std::string* THttpAnswer::Header(std::string_view name) const
{
    for (const auto& [key, value] : Headers)
        if (EqualsNoCase(key, name))
            return &value;
    return nullptr;
}

THttpClient::THttpClient(std::string host, int port, std::chrono::milliseconds connectTimeout,
                         std::chrono::milliseconds ioTimeout)
    : FHost(std::move(host))
    , FPort(port)
    , FConnectTimeout(connectTimeout)
    , FIoTimeout(ioTimeout)
{}

THttpClient::~THttpClient()
{
    Close();
}

void THttpClient::Close()
{
    if (FFd >= 0)
        ::close(FFd);
    FFd = -1;
}

bool THttpClient::StillOpen() const
{
    // A kept connection the server has closed meanwhile reads as ended; one that is still good has
    // nothing to read, since every answer was read whole.
    char byte = 0;
    const ssize_t n = ::recv(FFd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

void THttpClient::Connect()
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(FPort);
    if (const int error = ::getaddrinfo(FHost.c_str(), port.c_str(), &hints, &found); error != 0)
        Unreachable(QStringLiteral("cannot resolve the host %1: %2")
                        .arg(QString::fromStdString(FHost), QString::fromUtf8(::gai_strerror(error))));
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, ::freeaddrinfo);
    QString failure;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            failure = SystemError(errno);
            continue;
        }
        int error = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        if (error == EINPROGRESS || error == EINTR) {
            pollfd p{fd, POLLOUT, 0};
            int n = 0;
            do
                n = ::poll(&p, 1, static_cast<int>(FConnectTimeout.count()));
            while (n < 0 && errno == EINTR);
            socklen_t length = sizeof error;
            if (n <= 0)
                error = ETIMEDOUT;
            else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        }
        if (error == 0) {
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            FFd = fd;
            return;
        }
        ::close(fd);
        failure = error == ECONNREFUSED ? QStringLiteral("the connection was refused")
                  : error == ETIMEDOUT
                      ? QStringLiteral("no connection within %1").arg(Seconds(FConnectTimeout))
                      : SystemError(error);
    }
    Unreachable(failure);
}

bool THttpClient::Send(const std::string& head, const QByteArray& body, QString& failure)
{
    iovec parts[2] = {{const_cast<char*>(head.data()), head.size()},
                      {const_cast<char*>(body.constData()), static_cast<std::size_t>(body.size())}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = body.isEmpty() ? 1 : 2;
    while (message.msg_iovlen > 0) {
        const ssize_t n = ::sendmsg(FFd, &message, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                WaitReady(FFd, POLLOUT, FIoTimeout, "sending the request took longer than %1");
            else if (errno != EINTR) {
                failure = QStringLiteral("the connection broke: %1").arg(SystemError(errno));
                return false;
            }
            continue;
        }
        auto sent = static_cast<std::size_t>(n);
        while (message.msg_iovlen > 0 && sent >= message.msg_iov->iov_len) {
            sent -= message.msg_iov->iov_len;
            ++message.msg_iov;
            --message.msg_iovlen;
        }
        if (message.msg_iovlen > 0) {
            message.msg_iov->iov_base = static_cast<char*>(message.msg_iov->iov_base) + sent;
            message.msg_iov->iov_len -= sent;
        }
    }
    return true;
}

THttpAnswer THttpClient::Post(const std::string& path, const THttpHeaders& headers, const QByteArray& body)
{
    const auto unsafe = [](std::string_view s) { return std::any_of(s.begin(), s.end(), IsControl); };
    if (path.empty() || path.front() != '/' || path.find(' ') != std::string::npos || unsafe(path))
        Unreachable(QStringLiteral("malformed path \"%1\"").arg(Quoted(path)));
    std::string head = "POST " + path + " HTTP/1.1\r\nHost: ";
    head += FHost.find(':') == std::string::npos ? FHost : '[' + FHost + ']';
    if (FPort != 80)
        head += ':' + std::to_string(FPort);
    head += "\r\n";
    for (const auto& [name, value] : headers) {
        // A line break in a value would start a header of its own.
        if (!IsToken(name) || unsafe(value))
            Unreachable(QStringLiteral("malformed header %1").arg(Quoted(name)));
        head += name + ": " + value + "\r\n";
    }
    head += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";

    if (FFd >= 0 && !StillOpen())
        Close();
    if (FFd < 0)
        Connect();
    THttpAnswer answer;
    try {
        TAnswerReader reader(FFd, FIoTimeout, FMaxBodyBytes);
        QString sendFailure;
        if (!Send(head, body, sendFailure)) {
            // A server that refuses a request may answer and close before taking all of it: its
            // answer says more than the broken connection.
            try {
                reader.Read(answer);
            } catch (const EHttpClientError&) {
                Unreachable(sendFailure);
            }
            Close();
        } else if (!reader.Read(answer))
            Close();
    } catch (...) {
        Close();
        throw;
    }
    return answer;
}
