/*
 * Feeds request heads as text to HttpRequestHead and checks the fields, statuses and offsets that
 * come back, with no server or socket involved. Parse gets the request line and headers without
 * the closing blank line, and fills either the head or an error with an HTTP status. FindEnd works
 * on raw received bytes and tells where that blank line ends, or that it has not come yet.
 */
#include "HttpRequestHead.h"

#include <gtest/gtest.h>

TEST(HttpRequestHead, ParsesTheFramingOfValidHeads)
{
    THttpRequestHead head;
    THttpHeadError error;
    // Length name in lower case, blanks around its value and an empty header value are all
    // accepted.
    ASSERT_TRUE(HttpRequestHead::Parse("POST /Scripts/httpsrvr.dll?x=1 HTTP/1.1\r\nHost: a\r\n"
                                       "content-length:  12 \r\nX-Empty:\r\n",
                                       head, error))
        << error.Message;
    EXPECT_EQ(head.Method, "POST");
    // The query, ?x=1, is not part of the path.
    EXPECT_EQ(head.Path(), "/Scripts/httpsrvr.dll");
    EXPECT_EQ(head.ContentLength, 12u);
    EXPECT_FALSE(head.Chunked);
    EXPECT_TRUE(head.KeepAlive);
    EXPECT_EQ(head.Header("HOST"), "a");

    // The same head object is parsed into again, so the length 12 and the keep-alive of the first
    // request must not survive. A leading empty line and bare LF line ends are accepted too.
    ASSERT_TRUE(HttpRequestHead::Parse("\r\nPOST / HTTP/1.1\nTransfer-Encoding: Chunked\nConnection: close\n"
                                       "Expect: 100-continue\n",
                                       head, error))
        << error.Message;
    EXPECT_TRUE(head.Chunked);
    EXPECT_FALSE(head.ContentLength);
    EXPECT_FALSE(head.KeepAlive);
    EXPECT_TRUE(head.ExpectContinue);

    ASSERT_TRUE(HttpRequestHead::Parse("GET / HTTP/1.0\r\n", head, error));
    EXPECT_FALSE(head.KeepAlive) << "HTTP/1.0 closes unless asked to keep the connection";
    ASSERT_TRUE(HttpRequestHead::Parse("GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n", head, error));
    EXPECT_TRUE(head.KeepAlive);
}

TEST(HttpRequestHead, RefusesAmbiguousOrMalformedHeads)
{
    struct Case
    {
        const char* what;
        std::string head;
        int status;
    };
    const std::string line = "POST /Scripts/httpsrvr.dll HTTP/1.1\r\n";
    std::string manyHeaders = line;
    // Runs to MaxHeaders inclusive, which makes one header more than the limit.
    for (std::size_t i = 0; i <= HttpRequestHead::MaxHeaders; ++i)
        manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
    // Equal repeated lengths are refused too, and a length beside chunked in either order. The
    // overlong length has 19 digits and would still fit 64 unsigned bits, so its refusal does not
    // depend on overflow.
    const Case cases[] = {
        {"two lengths", line + "Content-Length: 5\r\nContent-Length: 5\r\n", 400},
        {"signed length", line + "Content-Length: +5\r\n", 400},
        {"negative length", line + "Content-Length: -5\r\n", 400},
        {"length list", line + "Content-Length: 5, 5\r\n", 400},
        {"hex length", line + "Content-Length: 0x10\r\n", 400},
        {"overlong length", line + "Content-Length: 1234567890123456789\r\n", 400},
        {"length and chunked", line + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", 400},
        {"chunked and length", line + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", 400},
        {"two codings", line + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", 400},
        {"coding list", line + "Transfer-Encoding: gzip, chunked\r\n", 400},
        {"identity coding", line + "Transfer-Encoding: identity\r\n", 400},
        {"blank before colon", line + "Content-Length : 5\r\n", 400},
        {"folded line", line + "X-A: 1\r\n  continued\r\n", 400},
        {"control in value", line + "X-A: a\x01z\r\n", 400},
        {"bare CR in value", line + "X-A: a\rb\r\n", 400},
        {"no colon", line + "Garbage\r\n", 400},
        {"empty", "", 400},
        {"two blanks", "POST  / HTTP/1.1\r\n", 400},
        {"no version", "POST /\r\n", 400},
        {"not http", "POST / FTP/1.1\r\n", 400},
        {"http 2", "POST / HTTP/2.0\r\n", 505},
        {"other expectation", line + "Expect: 200-ok\r\n", 417},
        {"too many headers", manyHeaders, 431},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so that no status or message is left from the one before.
        THttpRequestHead head;
        THttpHeadError error;
        EXPECT_FALSE(HttpRequestHead::Parse(c.head, head, error));
        EXPECT_EQ(error.Status, c.status);
        EXPECT_FALSE(error.Message.empty());
    }
}

TEST(HttpRequestHead, FindsTheEndOfAHead)
{
    // The offset is that of the first body byte: 16 for the request line, 6 for the header and 2
    // for the blank line make 24.
    EXPECT_EQ(HttpRequestHead::FindEnd("GET / HTTP/1.1\r\nA: b\r\n\r\nbody"), 24u);
    EXPECT_EQ(HttpRequestHead::FindEnd("GET / HTTP/1.1\nA: b\n\nbody"), 21u);
    // A complete header line without the blank line after it is not yet an end.
    EXPECT_EQ(HttpRequestHead::FindEnd("GET / HTTP/1.1\r\nA: b\r\n"), std::string_view::npos);
    EXPECT_EQ(HttpRequestHead::FindEnd(""), std::string_view::npos);
}
