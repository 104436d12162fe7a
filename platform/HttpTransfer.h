#pragma once

// HTTP and HTTPS requests through libcurl, made for many calls in a row to one server: one handle
// keeps its connection alive between calls (and connects anew when the server has closed it
// meanwhile), and an answer is read into one buffer of its announced length. An answer larger than
// the limit is refused, a stated length before its bytes are read.

#include "Exception.h"
#include "PlatformExport.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TALBRIX_PLATFORM_EXPORT EHttpTransferError : public Exception
{
public:
    enum TKind : std::uint8_t
    {
        // The request did not get through or the answer did not come: no connection, a connection
        // that broke or closed early, a timeout.
        htUnreachable,
        // Something came that is no well-formed answer, or one larger than the limit.
        htBadAnswer,
    };
    EHttpTransferError(TKind kind, const QString& message, bool repeatable = false, int status = 0);
    ~EHttpTransferError() override;
    TKind Kind() const { return FKind; }
    // The HTTP status of an answer that broke off; 0 when none came.
    int Status() const { return FStatus; }
    // The request may be sent once more: the connection failed or broke before the whole answer
    // came, not for want of time.
    bool Repeatable() const { return FRepeatable; }

private:
    TKind FKind;
    bool FRepeatable;
    int FStatus;
};

struct TALBRIX_PLATFORM_EXPORT THttpAnswer
{
    int Status = 0;
    QByteArray Body;
    // The headers the caller asked for, in that order; empty where the answer had none.
    std::vector<std::string> Headers;
};

class TALBRIX_PLATFORM_EXPORT THttpTransfer
{
public:
    // Connecting waits at most connectTimeout; a transfer fails when nothing at all moves for
    // idleTimeout (whole seconds, at least one).
    THttpTransfer(std::chrono::milliseconds connectTimeout, std::chrono::seconds idleTimeout);
    THttpTransfer(const THttpTransfer&) = delete;
    THttpTransfer& operator=(const THttpTransfer&) = delete;
    ~THttpTransfer();

    // Answers larger than this are refused (htBadAnswer).
    void SetMaxBodyBytes(std::uint64_t bytes) { FMaxBodyBytes = bytes; }
    // Sent with every request, "Name: value" each; a value with a control character is refused.
    void SetHeaders(const std::vector<std::string>& headers);
    // The answer's headers that Post and Get report, by name.
    void SetAnswerHeaders(std::vector<std::string> names) { FAnswerHeaders = std::move(names); }

    // Sends a POST and answers the server's answer, whatever its status; raises EHttpTransferError.
    THttpAnswer Post(const std::string& url, const QByteArray& body);
    THttpAnswer Get(const std::string& url);

private:
    THttpAnswer Perform(const std::string& url);

    struct THandle;
    std::unique_ptr<THandle> FHandle;
    std::uint64_t FMaxBodyBytes = 1024ull * 1024 * 1024;
    std::vector<std::string> FAnswerHeaders;
};
