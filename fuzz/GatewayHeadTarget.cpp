#include "FuzzTargets.h"

#include "HttpRequestHead.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

// Request heads of the gateway: any bytes are refused with a status or parsed, and a parsed head
// never claims a framing that is both chunked and of fixed length.
void FuzzGatewayHead(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t end = HttpRequestHead::FindEnd(bytes);
    if (end != std::string_view::npos && (end > size || end < 2))
        std::abort();
    THttpRequestHead head;
    THttpHeadError error;
    if (HttpRequestHead::Parse(bytes.substr(0, std::min(end, size)), head, error)) {
        if (head.Chunked && head.ContentLength)
            std::abort();
    } else if (error.Status < 400 || error.Status > 599 || error.Message.empty()) {
        std::abort();
    }
}
