#pragma once

// A small HTTP/1.1 client for plain http:// endpoints, made for many calls in a row to one server:
// one kept-alive TCP connection, each request written in one go, the answer read in large pieces
// straight into its buffer (a general-purpose client reads a few kilobytes at a time and waits for
// readiness before each read, which costs a large answer hundreds of system calls).
// The answer is read strictly, as bytes from outside: its head is bounded, a length it states is
// believed only within the limit, and anything malformed is refused, never guessed at.

#include "Exception.h"
#include "PlatformExport.h"

#include <QByteArray>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TALBRIX_PLATFORM_EXPORT EHttpClientError : public Exception
{
public:
    enum TKind : std::uint8_t
    {
        // The request did not get through or the answer did not come: no connection, a connection
        // that broke or closed early, a timeout.
        hcUnreachable,
        // Something came that is no well-formed answer, or one larger than the limit.
        hcBadAnswer,
    };
    EHttpClientError(TKind kind, const QString& message);
    ~EHttpClientError() override;
    TKind Kind() const { return FKind; }

private:
    TKind FKind;
};

using THttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct TALBRIX_PLATFORM_EXPORT THttpAnswer
{
    int Status = 0;
    THttpHeaders Headers;
    QByteArray Body;

    // The value of the first header of that name (compared without case), or nullptr.
    const std::string* Header(std::string_view name) const;
};

namespace HttpClient {
// Reads one answer from a connected socket as THttpClient does, raising EHttpClientError; false
// when the connection cannot carry another call. Used directly by tests and the fuzz target.
TALBRIX_PLATFORM_EXPORT bool ReadAnswer(int fd, std::chrono::milliseconds timeout, std::uint64_t maxBodyBytes,
                                        THttpAnswer& answer);
} // namespace HttpClient

class TALBRIX_PLATFORM_EXPORT THttpClient
{
public:
    // The most an answer's head may take, status line and headers together.
    static constexpr std::size_t MaxHeadBytes = 64 * 1024;
    static constexpr std::size_t MaxHeaders = 100;

    // Connecting waits at most connectTimeout for each address of the host; sending and receiving
    // wait at most ioTimeout for the peer each time it must be waited for.
    THttpClient(std::string host, int port, std::chrono::milliseconds connectTimeout,
                std::chrono::milliseconds ioTimeout);
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;
    ~THttpClient();

    // Answers larger than this are refused (EHttpClientError hcBadAnswer) before they are read.
    void SetMaxBodyBytes(std::uint64_t bytes) { FMaxBodyBytes = bytes; }

    // Sends a POST with the headers (Host and Content-Length are added) and answers the server's
    // answer, whatever its status. The connection of the previous call serves again unless the
    // server has closed it meanwhile; then, and on the first call, a new one is made. A failure
    // raises EHttpClientError and closes the connection.
    THttpAnswer Post(const std::string& path, const THttpHeaders& headers, const QByteArray& body);

    // Whether a connection is kept for the next call.
    bool Connected() const { return FFd >= 0; }
    void Close();

private:
    bool StillOpen() const;
    void Connect();
    // Sends head and body; false with the reason when the peer closed the connection meanwhile.
    bool Send(const std::string& head, const QByteArray& body, QString& failure);

    std::string FHost;
    int FPort;
    std::chrono::milliseconds FConnectTimeout;
    std::chrono::milliseconds FIoTimeout;
    std::uint64_t FMaxBodyBytes = 1024ull * 1024 * 1024;
    int FFd = -1;
};
