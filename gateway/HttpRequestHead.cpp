/*
 * Turns the raw head of a request into its parts and stops at the first fault with a status and a
 * message. FindEnd tells a caller whether the head is in whole; Parse then takes it line by line
 * with NextLine, reads the request line first and hands the headers to ApplyHeader, which sets the
 * framing and connection fields. Order matters: the version gives the default for keeping the
 * connection, which a Connection header may then change. After a failure the output holds what was
 * read so far, so it is of use only when Parse returned true.
 */
#include "HttpRequestHead.h"

#include "HttpText.h"

#include <algorithm>
#include <cctype>

namespace {
using HttpText::EqualsNoCase;
using HttpText::Trim;

bool IsTokenChar(char c)
{
    // The cast matters: isalnum is undefined for negative values, which bytes above 0x7F have
    // where char is signed.
    if (std::isalnum(static_cast<unsigned char>(c)))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text)
{
    // The test for empty text is needed because all_of is true for no characters, which would let
    // a header line such as ": x" pass.
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

// Header values may hold visible characters, blanks, tabs and bytes above 0x7F; no other controls.
bool IsFieldValue(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), HttpText::IsControl);
}

// Takes the next line off text; false when none is left. A line ends with LF, a CR before it is
// dropped.
bool NextLine(std::string_view& text, std::string_view& line)
{
    if (text.empty())
        return false;
    const std::size_t lf = text.find('\n');
    // Without an LF the length is npos and the line is all that is left, so a last line without an
    // ending is still returned. An empty line returns true; false means the text is used up.
    line = text.substr(0, lf);
    text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

// Returns false in each case, so that a parser can record the fault and leave in one statement.
bool Fail(THttpHeadError& error, int status, std::string message)
{
    error.Status = status;
    error.Message = std::move(message);
    return false;
}

bool ParseRequestLine(std::string_view line, THttpRequestHead& out, THttpHeadError& error)
{
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    // Exactly two spaces are allowed: "GET /a b HTTP/1.1" has a third and is refused rather than
    // split by guess.
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
        return Fail(error, 400, "Malformed request line");
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    // IsFieldValue lets a tab through, as headers may hold one, so the target is tested for it
    // separately.
    if (!IsToken(method) || target.empty() || !IsFieldValue(target) || target.find('\t') != target.npos)
        return Fail(error, 400, "Malformed request line");
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        // "HTTP/2.0" goes on to the 505 below, while "FTP/1.0" is no HTTP at all and gets 400.
        if (version.substr(0, 5) != "HTTP/")
            return Fail(error, 400, "Malformed request line");
        return Fail(error, 505, "Only HTTP/1.0 and HTTP/1.1 are served");
    }
    out.Method = method;
    out.Target = target;
    out.Version = version;
    return true;
}

// Applies the headers that decide the framing and the connection.
bool ApplyHeader(std::string_view name, std::string_view value, THttpRequestHead& out,
                 bool& sawTransferEncoding, THttpHeadError& error)
{
    if (EqualsNoCase(name, "Content-Length")) {
        // A second header is refused even when it repeats the same length.
        if (out.ContentLength)
            return Fail(error, 400, "Two Content-Length headers");
        // Eighteen digits reach at most 10^18 - 1, which fits into 64 bits, so the sum below
        // cannot overflow. The digit test also refuses signs, blanks inside and lists such as "5,
        // 5".
        if (value.empty() || value.size() > 18
            || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return Fail(error, 400, "Malformed Content-Length");
        std::uint64_t length = 0;
        for (const char c : value)
            length = length * 10 + static_cast<std::uint64_t>(c - '0');
        out.ContentLength = length;
    } else if (EqualsNoCase(name, "Transfer-Encoding")) {
        if (sawTransferEncoding)
            return Fail(error, 400, "Two Transfer-Encoding headers");
        sawTransferEncoding = true;
        // The whole value is compared, so a list such as "gzip, chunked" is refused too.
        if (!EqualsNoCase(value, "chunked"))
            return Fail(error, 400, "Only the chunked transfer coding is served");
        out.Chunked = true;
    } else if (EqualsNoCase(name, "Connection")) {
        std::string_view rest = value;
        while (!rest.empty()) {
            // Takes one option off the list in each round; for the last there is no comma, and
            // rest becomes empty, which ends the loop. Options other than the two below change
            // nothing.
            const std::size_t comma = rest.find(',');
            const std::string_view option = Trim(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            if (EqualsNoCase(option, "close"))
                out.KeepAlive = false;
            else if (EqualsNoCase(option, "keep-alive") && out.Version == "HTTP/1.0")
                out.KeepAlive = true;
        }
    } else if (EqualsNoCase(name, "Expect")) {
        if (!EqualsNoCase(value, "100-continue"))
            return Fail(error, 417, "Only the expectation 100-continue is served");
        out.ExpectContinue = true;
    }
    return true;
}
} // namespace

// A missing header and one with an empty value look the same to the caller.
std::string THttpRequestHead::Header(std::string_view name) const
{
    for (const auto& [key, value] : Headers)
        if (EqualsNoCase(key, name))
            return value;
    return {};
}

// The view points into Target, so it must not outlive this head or a change of it. "/plan?x=1"
// gives "/plan"; without a question mark the whole target is returned.
std::string_view THttpRequestHead::Path() const
{
    const std::string_view target(Target);
    return target.substr(0, target.find('?'));
}

namespace HttpRequestHead {
bool Parse(std::string_view head, THttpRequestHead& out, THttpHeadError& error)
{
    // Clears what an earlier request left, so that an old length or flag cannot decide the framing
    // of this one.
    out = THttpRequestHead{};
    std::string_view line;
    // Empty lines before the request line are skipped, as clients may send them between requests.
    do {
        if (!NextLine(head, line))
            return Fail(error, 400, "Empty request");
    } while (line.empty());
    if (!ParseRequestLine(line, out, error))
        return false;
    out.KeepAlive = out.Version == "HTTP/1.1";
    bool sawTransferEncoding = false;
    while (NextLine(head, line)) {
        if (line.empty())
            break;
        if (line.front() == ' ' || line.front() == '\t')
            return Fail(error, 400, "Folded header lines are not served");
        const std::size_t colon = line.find(':');
        // A blank before the colon, as in "Host : a", is no token character, so such a line is
        // refused here.
        if (colon == std::string_view::npos || !IsToken(line.substr(0, colon)))
            return Fail(error, 400, "Malformed header line");
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = Trim(line.substr(colon + 1));
        if (!IsFieldValue(value))
            return Fail(error, 400, "Control characters in a header");
        // Tested before adding: the hundredth header is still taken, the next one is refused.
        if (out.Headers.size() == MaxHeaders)
            return Fail(error, 431, "Too many headers");
        out.Headers.emplace_back(name, value);
        if (!ApplyHeader(name, value, out, sawTransferEncoding, error))
            return false;
    }
    // Checked after the loop because the two headers may come in either order.
    if (out.ContentLength && out.Chunked)
        return Fail(error, 400, "Content-Length together with Transfer-Encoding");
    return true;
}

std::size_t FindEnd(std::string_view bytes)
{
    // The head ends with an empty line: CRLF CRLF, or bare LFs.
    for (std::size_t lf = bytes.find('\n'); lf != std::string_view::npos; lf = bytes.find('\n', lf + 1)) {
        // For "a\r\n\r\n" the first LF is at 2; the test below finds CR at 3 and LF at 4 and
        // returns 5, the first byte of the body. The size tests come first, so an ending that is
        // only partly in gives npos.
        if (lf + 1 < bytes.size() && bytes[lf + 1] == '\n')
            return lf + 2;
        if (lf + 2 < bytes.size() && bytes[lf + 1] == '\r' && bytes[lf + 2] == '\n')
            return lf + 3;
    }
    return std::string_view::npos;
}
} // namespace HttpRequestHead
