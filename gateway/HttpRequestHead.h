#pragma once

// The head of one HTTP/1.x request as the gateway reads it: strict about framing, since a request
// that two readers could split differently is refused rather than guessed at.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct THttpRequestHead
{
    std::string Method;
    std::string Target;
    // "HTTP/1.0" or "HTTP/1.1"
    std::string Version;
    std::vector<std::pair<std::string, std::string>> Headers;

    std::optional<std::uint64_t> ContentLength;
    bool Chunked = false;
    bool KeepAlive = true;
    bool ExpectContinue = false;

    // The value of the first header of that name (compared without case), or empty.
    std::string Header(std::string_view name) const;
    // The target without its query.
    std::string_view Path() const;
};

// A request the gateway refuses before reading its body: the status and a text for the client.
struct THttpHeadError
{
    int Status = 400;
    std::string Message;
};

namespace HttpRequestHead {
constexpr std::size_t MaxHeaders = 100;

// Parses the head up to, not including, the empty line that ends it. Lines end with CRLF (a bare LF
// is taken as well). Refuses with 400: a malformed request line or header, a folded header line,
// control characters, two Content-Length headers, a Content-Length that is not plain digits, a
// Content-Length together with a Transfer-Encoding, any transfer coding but "chunked"; with 505 an
// HTTP version other than 1.0 and 1.1; with 417 an expectation other than "100-continue"; with 431
// more than MaxHeaders headers.
bool Parse(std::string_view head, THttpRequestHead& out, THttpHeadError& error);

// Position just behind the empty line that ends a head in bytes, or npos when it is not in yet.
std::size_t FindEnd(std::string_view bytes);
} // namespace HttpRequestHead
