/*
 * Calls methods of a remote server object by name, one HTTP POST for each attempt. Open builds a
 * channel holding the transfer, the endpoint and the server id, tries it with one call, and keeps
 * it only when that call succeeds. The connection and the server objects it hands out own the
 * channel jointly, and both send through its Call, which encodes the request, posts it, perhaps
 * repeats it once, and decodes the answer or raises. Close marks the channel closed, so a server
 * object that outlives the connection raises instead of sending.
 */
#include "WebConnection.h"

#include "ComServer.h"
#include "HttpTransfer.h"
#include "Registry.h"
#include "RemoteWire.h"

#include <QUrl>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

ESocketConnectionError::~ESocketConnectionError() = default;

EGatewayFailure::EGatewayFailure(const QString& message, HRESULT errorCode, int status)
    : EOleException(message, errorCode, QStringLiteral("httpsrvr"))
    , FStatus(status)
{}

EGatewayFailure::~EGatewayFailure() = default;

namespace {
const char* const HResultHeader = "X-Talbrix-HResult";
const QString GatewaySource = QStringLiteral("httpsrvr");
} // namespace

// What a connection and the server objects it handed out share; closing marks it closed.
struct TWebConnection::TChannel
{
    // Held for a whole call, including the wait before a repeat: calls on one channel run one
    // after another, and Close waits for the one in progress.
    std::mutex mutex;
    // Read and written under the mutex. It never turns true again, since Open makes a new channel.
    bool open = true;
    // One kept-alive connection serves the calls that follow; the gateway closes idle ones.
    std::unique_ptr<THttpTransfer> transfer;
    // The percent-encoded form that is posted to; url keeps the text as it was set, for messages.
    std::string endpoint;
    QString serverId;
    QString url;

    // One late-bound call. Transport failures raise EOleSysError (RPC_E_DISCONNECTED or
    // RPC_E_INVALID_DATA); a failure the gateway reports raises EOleException with its message. Every
    // call is stateless: one whose connection failed, or that a proxy or balancer in between
    // answered 502 or 503 with Retry-After, is sent once more; so is one the gateway answered 429
    // (a credential of this address before its turn) after the wait it names.
    QVariant Call(const QString& method, const QVariantList& args)
    {
        // Encoded once and before the lock is taken; a repeat sends the same bytes.
        const QByteArray body = RemoteWire::EncodeRequest({serverId, method, args});
        const std::lock_guard lock(mutex);
        if (!open)
            throw EOleSysError(QStringLiteral("The web connection to %1 is closed").arg(url),
                               RPC_E_DISCONNECTED);
        // The loop needs no end condition: on attempt 2 last is true, which shuts both ways to
        // continue. A 503 with Retry-After "2" waits 2 seconds and posts again; a second 503 goes
        // to RaiseFailure.
        for (int attempt = 1;; ++attempt) {
            const bool last = attempt == Attempts;
            THttpAnswer answer;
            try {
                answer = transfer->Post(endpoint, body);
            } catch (const EHttpTransferError& e) {
                if (!last && e.Repeatable())
                    continue;
                throw TransferFailure(e);
            }
            if (answer.Status == 200)
                return Decoded(answer);
            if (!last && (answer.Status == 502 || answer.Status == 503 || answer.Status == 429)
                && !answer.Headers.at(RetryAfterAt).empty()) {
                WaitBeforeRepeating(answer.Headers.at(RetryAfterAt));
                continue;
            }
            RaiseFailure(answer);
        }
    }

    // Counts the first sending too, so 2 means one repeat.
    static constexpr int Attempts = 2;
    // Positions in THttpAnswer::Headers. They follow the order in which Open passes the names to
    // SetAnswerHeaders, so the two must change together.
    static constexpr std::size_t HResultAt = 0;
    static constexpr std::size_t RetryAfterAt = 1;

private:
    EOleSysError TransferFailure(const EHttpTransferError& e) const
    {
        // Tested before the status, so an answer that arrived but made no sense is reported as bad
        // data and not as a lost connection.
        if (e.Kind() == EHttpTransferError::htBadAnswer)
            return {QStringLiteral("Bad answer from %1: %2").arg(url, e.Message()), RPC_E_INVALID_DATA};
        if (e.Status() > 0)
            return {QStringLiteral("The answer of %1 (HTTP status %2) broke off: %3")
                        .arg(url)
                        .arg(e.Status())
                        .arg(e.Message()),
                    RPC_E_DISCONNECTED};
        return {QStringLiteral("Unable to reach %1: %2").arg(url, e.Message()), RPC_E_DISCONNECTED};
    }

    QVariant Decoded(THttpAnswer& answer) const
    {
        // Wire errors become RPC_E_INVALID_DATA, one of the two codes Open turns into
        // ESocketConnectionError. The body may be used up by the decoder, so the answer must not
        // be read afterwards.
        try {
            return RemoteWire::DecodeResponseTaking(answer.Body);
        } catch (const ERemoteWireError& e) {
            throw EOleSysError(QStringLiteral("Bad answer from %1: %2").arg(url, e.Message()),
                               RPC_E_INVALID_DATA);
        }
    }

    // The gateway's failure as it reports it; an answer without the gateway's result code came from
    // something in between (a proxy's error page): it is named by its status, its text left out.
    [[noreturn]] void RaiseFailure(const THttpAnswer& answer) const
    {
        bool ok = false;
        // Base 0 accepts hexadecimal with 0x as well as decimal. The parse is unsigned because
        // failure codes have the top bit set: 0x80004005 is 2147500037, too large for an int. An
        // absent or empty header leaves ok false.
        const std::uint32_t code = QString::fromStdString(answer.Headers.at(HResultAt)).toUInt(&ok, 0);
        if (!ok)
            throw EOleSysError(
                QStringLiteral("%1 answered with HTTP status %2 instead of the gateway's answer")
                    .arg(url)
                    .arg(answer.Status),
                answer.Status == 502 || answer.Status == 503 || answer.Status == 504 ? RPC_E_DISCONNECTED
                                                                                     : RPC_E_INVALID_DATA);
        // A success code on a failed answer, such as 0, becomes E_FAIL, so the exception always
        // carries a failure code.
        const HRESULT hr = FAILED(static_cast<HRESULT>(code)) ? static_cast<HRESULT>(code) : E_FAIL;
        QString message = QString::fromUtf8(answer.Body).trimmed();
        if (message.isEmpty())
            message = QStringLiteral("%1 answered with HTTP status %2").arg(url).arg(answer.Status);
        throw EGatewayFailure(message, hr, answer.Status);
    }

    // Retry-After in seconds, bounded: a date or a long wait is taken as the longest wait.
    static void WaitBeforeRepeating(const std::string& retryAfter)
    {
        bool ok = false;
        const int seconds = QString::fromStdString(retryAfter).toInt(&ok);
        // "3" waits 3 seconds and "0" not at all; "120", "-1" and a date wait 5.
        std::this_thread::sleep_for(
            std::chrono::seconds(ok && seconds >= 0 ? std::min(seconds, MostWaitSeconds) : MostWaitSeconds));
    }
    static constexpr int MostWaitSeconds = 5;
};

namespace {
// The application server of a web connection: names get ids on first use; each call is a request.
class TRemoteAppServer final : public TComObject<IAppServer>
{
public:
    explicit TRemoteAppServer(std::shared_ptr<TWebConnection::TChannel> channel)
        : FChannel(std::move(channel))
    {}

    // The gateway is not asked here, so an unknown method shows only when it is invoked. An id is
    // the position in FNames plus one and stays valid because names are never removed. The first
    // spelling is the one sent: after "GetData" got 1, "GETDATA" also gets 1 and calls "GetData".
    HRESULT GetIDsOfNames(const QString& name, std::int32_t& dispId) override
    {
        for (std::size_t i = 0; i < FNames.size(); ++i)
            if (FNames[i].compare(name, Qt::CaseInsensitive) == 0) {
                dispId = static_cast<std::int32_t>(i + 1);
                return S_OK;
            }
        FNames.push_back(name);
        dispId = static_cast<std::int32_t>(FNames.size());
        return S_OK;
    }

    HRESULT Invoke(std::int32_t dispId, const QVariantList& args, QVariant& result) override
    {
        if (dispId < 1 || std::size_t(dispId) > FNames.size())
            return DISP_E_MEMBERNOTFOUND;
        // The result is assigned only once the call has returned, so a call that raises leaves it
        // as it was.
        return SafeCall(GatewaySource,
                        [&] { result = FChannel->Call(FNames[std::size_t(dispId - 1)], args); });
    }

protected:
    void* GetInterface(const TGUID& iid) override
    {
        // The cast matters because the pointer leaves as void*: callers must get the address of
        // the interface, not that of the whole object.
        if (iid == IUnknown::IID || iid == IDispatch::IID || iid == IAppServer::IID)
            return static_cast<IAppServer*>(this);
        return nullptr;
    }

private:
    std::shared_ptr<TWebConnection::TChannel> FChannel;
    std::vector<QString> FNames;
};
} // namespace

TWebConnection::TWebConnection()
    : FURL(DefaultURL())
{}

TWebConnection::~TWebConnection()
{
    // Dropping the pointer alone would let server objects that are still held go on calling.
    Close();
}

void TWebConnection::SetURL(const QString& url)
{
    // An open channel holds its own copy of the settings, so a change needs a new Open. The
    // setters below close for the same reason.
    Close();
    FURL = url;
}

void TWebConnection::SetAgent(const QString& agent)
{
    Close();
    FAgent = agent;
}

void TWebConnection::SetServerGUID(const QString& serverGuid)
{
    Close();
    FServerGUID = serverGuid;
}

void TWebConnection::SetTimeouts(int connectSeconds, int readSeconds)
{
    Close();
    FConnectTimeout = connectSeconds;
    FReadTimeout = readSeconds;
}

void TWebConnection::Open()
{
    if (Connected())
        return;
    // Strict mode refuses a malformed URL instead of repairing it. The host is tested separately
    // because a URL can be valid without one.
    const QUrl url(FURL, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        || url.host().isEmpty())
        throw ESocketConnectionError(QStringLiteral("Invalid URL of the web connection: %1").arg(FURL));
    if (FServerGUID.isEmpty())
        throw ESocketConnectionError(QStringLiteral("The web connection names no server"));
    // Kept in a local until the trial call has succeeded, so a failed Open leaves the connection
    // closed.
    auto channel = std::make_shared<TChannel>();
    try {
        channel->transfer = std::make_unique<THttpTransfer>(std::chrono::seconds(FConnectTimeout),
                                                            std::chrono::seconds(FReadTimeout));
        std::vector<std::string> headers{"Accept: */*", "Content-Type: application/x-talbrix-call",
                                         "User-Agent: " + FAgent.toStdString()};
        // The credential is read only here. SetCredential does not close the connection, so a new
        // value counts from the next Open.
        if (!FCredential.isEmpty())
            headers.push_back("X-Talbrix-Credential: " + FCredential.toStdString());
        channel->transfer->SetHeaders(headers);
    } catch (const EHttpTransferError& e) {
        throw ESocketConnectionError(e.Message());
    }
    channel->transfer->SetAnswerHeaders({HResultHeader, "Retry-After"});
    channel->endpoint = url.toString(QUrl::FullyEncoded).toStdString();
    channel->serverId = FServerGUID;
    channel->url = FURL;
    try {
        // An empty method name asks the gateway to create (and release) the object only.
        channel->Call(QString(), {});
    } catch (const EOleSysError& e) {
        // These two codes mean that no usable answer came back. Any other failure is rethrown with
        // its own type, so its code and message reach the caller.
        if (e.ErrorCode() == RPC_E_DISCONNECTED || e.ErrorCode() == RPC_E_INVALID_DATA)
            throw ESocketConnectionError(e.Message());
        throw;
    }
    FChannel = std::move(channel);
}

void TWebConnection::Close()
{
    if (!FChannel)
        return;
    {
        const std::lock_guard lock(FChannel->mutex);
        FChannel->open = false;
    }
    // Outside the block above on purpose: this may be the last owner, and the mutex must not be
    // destroyed while the guard still holds it.
    FChannel.reset();
}

bool TWebConnection::Connected() const
{
    return FChannel != nullptr;
}

void TWebConnection::SetConnected(bool connected)
{
    if (connected)
        Open();
    else
        Close();
}

ComPtr<IAppServer> TWebConnection::GetServer()
{
    if (!FChannel)
        throw ESocketConnectionError(QStringLiteral("The web connection to %1 is not open").arg(FURL));
    ComPtr<IAppServer> server;
    // Each call makes a new object with its own name ids; ids must not be carried from one server
    // object to another.
    OleCheck(CreateComInstance<TRemoteAppServer>(IAppServer::IID, server.Put(), FChannel));
    return server;
}

QVariant TWebConnection::Call(const QString& method, const QVariantList& args)
{
    if (!FChannel)
        throw ESocketConnectionError(QStringLiteral("The web connection to %1 is not open").arg(FURL));
    return FChannel->Call(method, args);
}

QString TWebConnection::DefaultURL()
{
    TRegistry reg(HKEY_CURRENT_USER);
    if (reg.OpenKeyReadOnly(QStringLiteral("Software\\Talbrix\\WebConnection"))) {
        const QString url = reg.ReadString(QStringLiteral("URL"));
        if (!url.isEmpty())
            return url;
    }
    return QStringLiteral("http://127.0.0.1:8080/Scripts/httpsrvr.dll");
}
