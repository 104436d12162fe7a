#include "HttpTransfer.h"

#include <QString>

#include <curl/curl.h>

#include <algorithm>

EHttpTransferError::EHttpTransferError(TKind kind, const QString& message, bool repeatable, int status)
    : Exception(message)
    , FKind(kind)
    , FRepeatable(repeatable)
    , FStatus(status)
{}

EHttpTransferError::~EHttpTransferError() = default;

namespace {
// The most an answer's announced length reserves at once; a larger answer grows as it comes.
constexpr curl_off_t MaxReserve = 64 * 1024 * 1024;
constexpr long ReadPiece = 512 * 1024;

void InitOnce()
{
    // Before any thread uses a handle; a function-local static runs once, on the first transfer.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

bool HasControl(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f;
    });
}

// The failures that mean the server sent something that is no answer of ours, not a broken line.
bool IsBadAnswer(CURLcode code)
{
    switch (code) {
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WRITE_ERROR:
    case CURLE_HTTP2:
    case CURLE_UNSUPPORTED_PROTOCOL: return true;
    default: return false;
    }
}
// The failures of a connection that did not come about or broke before the answer was whole.
bool IsBrokenConnection(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return true;
    default: return false;
    }
}
} // namespace

struct THttpTransfer::THandle
{
    CURL* Curl = nullptr;
    curl_slist* Headers = nullptr;
    char Error[CURL_ERROR_SIZE] = {};
    // The answer being read, and whether it grew past the limit.
    QByteArray Body;
    std::uint64_t MaxBody = 0;
    bool TooLarge = false;

    ~THandle()
    {
        curl_slist_free_all(Headers);
        if (Curl)
            curl_easy_cleanup(Curl);
    }

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto& handle = *static_cast<THandle*>(self);
        const std::size_t bytes = size * count;
        if (static_cast<std::uint64_t>(handle.Body.size()) + bytes > handle.MaxBody) {
            handle.TooLarge = true;
            return 0;
        }
        if (handle.Body.isEmpty()) {
            curl_off_t length = -1;
            if (curl_easy_getinfo(handle.Curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK
                && length > 0)
                handle.Body.reserve(static_cast<qsizetype>(std::min(length, MaxReserve)));
        }
        handle.Body.append(data, static_cast<qsizetype>(bytes));
        return bytes;
    }
};

THttpTransfer::THttpTransfer(std::chrono::milliseconds connectTimeout, std::chrono::seconds idleTimeout)
    : FHandle(std::make_unique<THandle>())
{
    InitOnce();
    CURL* curl = curl_easy_init();
    if (!curl)
        throw EHttpTransferError(EHttpTransferError::htUnreachable, QStringLiteral("libcurl cannot start"));
    FHandle->Curl = curl;
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, FHandle->Error);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
    // Less than a byte a second over the whole idle time: nothing moves.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>(std::max<long long>(1, idleTimeout.count())));
    curl_easy_setopt(curl, CURLOPT_TCP_NODELAY, 1L);
    // Large answers come in large pieces: fewer reads and fewer appends to the answer.
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, ReadPiece);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &THandle::Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, FHandle.get());
    SetHeaders({});
}

THttpTransfer::~THttpTransfer() = default;

void THttpTransfer::SetHeaders(const std::vector<std::string>& headers)
{
    // libcurl would announce a body past 1 MiB with "Expect: 100-continue" and wait a round trip
    // (or a second) for the server's go-ahead before sending it; the gateway takes every body.
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    for (const std::string& header : headers) {
        // A line break in a value would start a header of its own.
        if (HasControl(header)) {
            curl_slist_free_all(list);
            throw EHttpTransferError(EHttpTransferError::htUnreachable,
                                     QStringLiteral("malformed header %1")
                                         .arg(QString::fromUtf8(header.substr(0, header.find(':')))));
        }
        list = curl_slist_append(list, header.c_str());
    }
    curl_slist_free_all(FHandle->Headers);
    FHandle->Headers = list;
    curl_easy_setopt(FHandle->Curl, CURLOPT_HTTPHEADER, list);
}

THttpAnswer THttpTransfer::Post(const std::string& url, const QByteArray& body)
{
    curl_easy_setopt(FHandle->Curl, CURLOPT_POST, 1L);
    curl_easy_setopt(FHandle->Curl, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(FHandle->Curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    return Perform(url);
}

THttpAnswer THttpTransfer::Get(const std::string& url)
{
    curl_easy_setopt(FHandle->Curl, CURLOPT_HTTPGET, 1L);
    return Perform(url);
}

THttpAnswer THttpTransfer::Perform(const std::string& url)
{
    THandle& handle = *FHandle;
    curl_easy_setopt(handle.Curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle.Curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(FMaxBodyBytes));
    handle.MaxBody = FMaxBodyBytes;
    handle.TooLarge = false;
    handle.Body = QByteArray();
    handle.Error[0] = '\0';
    const CURLcode code = curl_easy_perform(handle.Curl);
    THttpAnswer answer;
    answer.Body = std::exchange(handle.Body, QByteArray());
    long status = 0;
    curl_easy_getinfo(handle.Curl, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        if (handle.TooLarge || code == CURLE_FILESIZE_EXCEEDED)
            throw EHttpTransferError(
                EHttpTransferError::htBadAnswer,
                QStringLiteral("the answer is larger than the limit of %1 bytes").arg(FMaxBodyBytes));
        const QString detail = QString::fromUtf8(handle.Error[0] ? handle.Error : curl_easy_strerror(code));
        throw EHttpTransferError(IsBadAnswer(code) ? EHttpTransferError::htBadAnswer
                                                   : EHttpTransferError::htUnreachable,
                                 detail, IsBrokenConnection(code), static_cast<int>(status));
    }
    answer.Status = static_cast<int>(status);
    for (const std::string& name : FAnswerHeaders) {
        curl_header* header = nullptr;
        answer.Headers.emplace_back(
            curl_easy_header(handle.Curl, name.c_str(), 0, CURLH_HEADER, -1, &header) == CURLHE_OK && header
                ? header->value
                : "");
    }
    return answer;
}
