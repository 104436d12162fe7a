/*
 * Runs the gateway as a separate process and calls it over loopback HTTP, checking answers,
 * refusals, log lines and memory. GatewayTest registers the language server, starts the process
 * and posts encoded calls. Most tests send something the gateway must refuse and then make a good
 * call through ExpectStillServing, so damage to later calls shows. Raw socket helpers send what an
 * HTTP client would not, such as bad lengths or a half-closed connection. GatewayBoundsTest leaves
 * the start to the test, because limits written to the registry have to be there before the
 * process starts.
 */
#include "ComLangTalbrix_TLB.h"
#include "HttpTransfer.h"
#include "LangList.h"
#include "LangPackageSizes.h"
#include "LoopbackSocket.h"
#include "Packing.h"
#include "ProcessMemory.h"
#include "Registry.h"
#include "RemoteWire.h"
#include "ServerTestEnvironment.h"
#include "WebConnection.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {
// Also used to build registry keys below CLSID, so it keeps its braces.
const QString LangClass = QStringLiteral("{0C859112-A1A7-4337-BA1E-C96B3D26E860}");
const char* const Path = "/Scripts/httpsrvr.dll";

// Answers the encoded call as a std::string, which keeps zero bytes and lets a test cut the end
// off or append to it before posting.
std::string Request(const QString& serverId, const QString& method, const QVariantList& args = {})
{
    return RemoteWire::EncodeRequest({serverId, method, args}).toStdString();
}

// Each test gets its own registry and gateway process. A test that needs other start options stops
// this gateway and puts a new one into the same pointer, and TearDown then stops that one.
class GatewayTest : public ::testing::Test
{
protected:
    // The classes are registered before the process starts. The limit of 65536 bytes is low on
    // purpose: the 100 KiB and 1 MiB requests of the tests pass it without moving much data.
    void SetUp() override
    {
        ASSERT_EQ(registry.RegisterLangServer(), S_OK);
        gateway = std::make_unique<TGatewayProcess>(
            QStringList{QStringLiteral("--max-request-bytes"), QStringLiteral("65536")});
        ASSERT_TRUE(gateway->Running());
        client = NewClient();
    }
    // The client goes first, so that it holds no connection while the gateway ends. The pointer is
    // empty when the start was never reached. A test may have stopped the gateway already, so this
    // check counts on Stop answering 0 a second time.
    void TearDown() override
    {
        client.reset();
        if (gateway) {
            EXPECT_EQ(gateway->Stop(), 0) << "the gateway ends cleanly on SIGTERM";
        }
    }

    // Without this content type the gateway answers 415. X-Talbrix-HResult is the one answer
    // header asked for, which is why the tests find it at Headers.at(0).
    std::unique_ptr<THttpTransfer> NewClient() const
    {
        auto transfer = std::make_unique<THttpTransfer>(std::chrono::seconds(5), std::chrono::seconds(30));
        transfer->SetHeaders({"Content-Type: application/x-talbrix-call"});
        transfer->SetAnswerHeaders({"X-Talbrix-HResult"});
        return transfer;
    }
    // Reads the port anew at each call, because a test may have replaced the gateway with one on
    // another port.
    std::string Url(const char* path = Path) const
    {
        return "http://127.0.0.1:" + std::to_string(gateway->Port()) + path;
    }

    // Uses the fixture's one client, so calls made this way follow one another. A call that has to
    // run beside another takes its own from NewClient.
    THttpAnswer Post(const std::string& body, const char* path = Path)
    {
        return client->Post(Url(path), QByteArray::fromStdString(body));
    }

    // A correct call still gets the whole German table.
    void ExpectStillServing()
    {
        const THttpAnswer res = Post(Request(LangClass, QStringLiteral("getResQK_DEU")));
        // A failed ASSERT leaves only this helper, not the test that called it. It stops here so
        // that an error body is not decoded as a table.
        ASSERT_EQ(res.Status, 200);
        const QVariant v = RemoteWire::DecodeResponse(res.Body);
        EXPECT_EQ(v.toStringList().size(), InProcessGermanPackageSize());
    }

    // Declared first and so destroyed last: the registry is still there while the gateway process
    // and the client are being torn down.
    TServerRegistry registry;
    std::unique_ptr<TGatewayProcess> gateway;
    std::unique_ptr<THttpTransfer> client;
};
} // namespace

TEST_F(GatewayTest, RemoteInitYieldsTheSameTextsAsInProcess)
{
    TLangList local;
    // The first argument chooses the source: true loads in process, false asks the gateway at the
    // URL that was set.
    local.Init(true, lsdeu);
    TLangList remote;
    remote.SetURL(gateway->Url());
    remote.Init(false, lsdeu);
    EXPECT_EQ(remote.Count(), local.Count());
    EXPECT_EQ(remote.Items(), local.Items());
    // Two empty lists would also compare equal; one known text proves that a table was loaded.
    EXPECT_EQ(remote.getRes(1100006), QStringLiteral("OK"));

    remote.Init(false, lseng);
    local.Init(true, lseng);
    // The English table falls back to the German one, as in process.
    EXPECT_EQ(remote.Count(), local.Count());
    EXPECT_EQ(remote.Items(), local.Items());
    EXPECT_TRUE(remote.FallsBackToGerman());

    // The local list is not loaded again. It still holds the English texts, so it stands for what
    // the remote list has to keep.
    remote.Init(false, lsfra);
    EXPECT_EQ(remote.Count(), local.Count()) << "French keeps the old texts";
    EXPECT_EQ(remote.Items(), local.Items());
}

TEST_F(GatewayTest, FaultyRequestsGetErrorsAndTheGatewayKeepsServing)
{
    // One faulty request and its expected answer. The message is only a part of the body, looked
    // up with contains, so the wording around it may change.
    struct Case
    {
        const char* what;
        std::string body;
        const char* path;
        int status;
        const char* hresult;
        const char* message;
    };
    const std::string valid = Request(LangClass, QStringLiteral("getResQK_DEU"));
    // The rows go from bytes that cannot be decoded to calls that decode but name a wrong class,
    // method, argument count or path. The huge length row states a length of four FF bytes with
    // nothing behind it, so the reader has to notice the end of the data. The too large row sends
    // 102400 bytes against the limit of 65536, and its message must name that limit.
    const Case cases[] = {
        {"garbage", "hello gateway", Path, 400, "0x80070057", "Malformed request"},
        {"empty body", "", Path, 400, "0x80070057", "Malformed request"},
        {"truncated", valid.substr(0, valid.size() - 3), Path, 400, "0x80070057", "Malformed request"},
        {"trailing bytes", valid + "x", Path, 400, "0x80070057", "unexpected bytes"},
        {"huge length", std::string("TXRQ\x01\xFF\xFF\xFF\xFF", 9), Path, 400, "0x80070057",
         "ends too early"},
        {"too large", std::string(100 * 1024, 'x'), Path, 413, "0x8007000E", "65536"},
        {"unknown class",
         Request(QStringLiteral("{00000000-0000-0000-0000-0000000000AB}"), QStringLiteral("x")), Path, 404,
         "0x80040154", "Class not registered: {00000000-0000-0000-0000-0000000000AB}"},
        {"no class id", Request(QStringLiteral("Nicht.Registriert"), QStringLiteral("x")), Path, 404,
         "0x80040154", "Unknown server class: Nicht.Registriert"},
        {"unknown method", Request(LangClass, QStringLiteral("getResQK_FRA")), Path, 404, "0x80020006",
         "Unknown method getResQK_FRA"},
        {"bad argument count", Request(LangClass, QStringLiteral("getResQK_ENG"), {1}), Path, 400,
         "0x8002000E", "no arguments"},
        {"wrong path", valid, "/Scripts/httpsrvrXdll", 404, "0x80004005", "Not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const THttpAnswer res = Post(c.body, c.path);
        EXPECT_EQ(res.Status, c.status);
        EXPECT_EQ(res.Headers.at(0), c.hresult);
        EXPECT_TRUE(res.Body.contains(c.message)) << res.Body.toStdString();
        // Repeated after each row and on the same client, so a request that spoils the connection
        // or the process is caught at the row that did it.
        ExpectStillServing();
    }

    EXPECT_EQ(client->Get(Url()).Status, 405);
    ExpectStillServing();
}

TEST_F(GatewayTest, BrokenHttpDoesNotStopTheGateway)
{
    // Only three of the stated 99999999999 bytes ever arrive, so the 413 has to come from the
    // stated length and not from counting the body.
    const std::string claimsTooMuch =
        std::string("POST ") + Path
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 99999999999\r\n\r\nabc";
    EXPECT_NE(RawExchange(gateway->Port(), claimsTooMuch).find(" 413 "), std::string::npos);
    const std::string badLength =
        std::string("POST ") + Path + " HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n";
    EXPECT_NE(RawExchange(gateway->Port(), badLength).find(" 400 "), std::string::npos);
    // For this and the next two exchanges no particular answer is required; the good call at the
    // end shows whether the gateway outlived them.
    RawExchange(gateway->Port(), "GARBAGE\r\n\r\n", true);
    RawExchange(gateway->Port(), std::string(20000, '\0'), true);
    // The chunk states a size of twelve hex digits F, which is 2^48 - 1 bytes, and three bytes
    // follow.
    const std::string chunked =
        std::string("POST ") + Path
        + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFF\r\nabc";
    RawExchange(gateway->Port(), chunked, true);
    ExpectStillServing();
}

TEST_F(GatewayTest, ClassesNotAdmittedToTheWebAnswerAsUnknownOnes)
{
    // This class is registered nowhere. Its answers are taken first, as the pattern that a
    // registered class without the Web value has to match.
    const QString unknownClass = QStringLiteral("{6D1D2C1E-0F4B-4B53-9B1C-2C0A8E7F3A11}");
    const THttpAnswer unknownById = Post(Request(unknownClass, QStringLiteral("getResQK_DEU")));
    const THttpAnswer unknownByName = Post(Request(QStringLiteral("ComLangTalbrix.Nothing"), QString()));
    // Removed while the gateway runs, so the next call only fails if the gateway looks at the
    // value again and does not rely on what it read at its start.
    ComRegistry::DeleteRegValue(QStringLiteral("CLSID\\") + LangClass, QStringLiteral("Web"));
    const THttpAnswer byId = Post(Request(LangClass, QStringLiteral("getResQK_DEU")));
    const THttpAnswer byName = Post(Request(QStringLiteral("ComLangTalbrix.LangTalbrix"), QString()));
    // Put back before the checks, because ExpectStillServing at the end calls this very class.
    ComRegistry::CreateRegKey(QStringLiteral("CLSID\\") + LangClass, QStringLiteral("Web"),
                              QStringLiteral("1"));
    EXPECT_EQ(byId.Status, 404);
    EXPECT_EQ(byId.Status, unknownById.Status);
    // The answer repeats the id the caller sent. Once that is exchanged the bodies must be equal
    // byte for byte, or a caller could tell a class that exists but is not admitted from one that
    // does not exist.
    EXPECT_EQ(byId.Body, QByteArray(unknownById.Body).replace(unknownClass.toUtf8(), LangClass.toUtf8()));
    EXPECT_EQ(byName.Status, 404);
    EXPECT_EQ(byName.Status, unknownByName.Status);
    EXPECT_EQ(byName.Body, QByteArray(unknownByName.Body).replace("Nothing", "LangTalbrix"));
    ExpectStillServing();
}

TEST_F(GatewayTest, RemoteErrorTextsNameNoServerPathTheLogKeepsThem)
{
    const QTemporaryDir logFolder(TestTempRoot() + QStringLiteral("/gateway-log-XXXXXX"));
    const QString log = logFolder.filePath(QStringLiteral("httpsrvr.log"));
    // The gateway from SetUp was started without a log file, so it is stopped and replaced by one
    // that writes to a file the test can read.
    EXPECT_EQ(gateway->Stop(), 0);
    gateway = std::make_unique<TGatewayProcess>(QStringList{}, log);
    ASSERT_TRUE(gateway->Running());
    const QString goneClass = QStringLiteral("{6D1D2C1E-0F4B-4B53-9B1C-2C0A8E7F3A12}");
    // The blank in the folder name matters: if the path were removed only up to the first blank,
    // gone/lib/libGone.so would remain in the answer. The parts looked for below include that
    // rest.
    const QString gone = QStringLiteral("/opt/talbrix gone/lib/libGone.so");
    ComRegistry::CreateRegKey(QStringLiteral("CLSID\\%1\\InprocServer32").arg(goneClass), QString(), gone);
    ComRegistry::CreateRegKey(QStringLiteral("CLSID\\") + goneClass, QStringLiteral("Web"),
                              QStringLiteral("1"));
    const THttpAnswer res = Post(Request(goneClass, QStringLiteral("anything")));
    EXPECT_EQ(res.Status, 500);
    EXPECT_TRUE(res.Body.contains("Cannot load server library")) << res.Body.toStdString();
    for (const char* part : {"/opt", "gone/lib", "libGone"})
        EXPECT_FALSE(res.Body.contains(part)) << res.Body.toStdString();
    // Read while the gateway still runs, so the entry has to be in the file by the time the answer
    // has arrived.
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(logFile.readAll().contains(gone.toUtf8()));
}

TEST_F(GatewayTest, AWebPagesCallIsRefusedAndStartsNothing)
{
    const QTemporaryDir logFolder(TestTempRoot() + QStringLiteral("/gateway-log-XXXXXX"));
    const QString log = logFolder.filePath(QStringLiteral("httpsrvr.log"));
    EXPECT_EQ(gateway->Stop(), 0);
    gateway = std::make_unique<TGatewayProcess>(QStringList{}, log);
    ASSERT_TRUE(gateway->Running());
    // A class whose library is missing: a call that reached it would log that the library failed.
    const QString probeClass = QStringLiteral("{6D1D2C1E-0F4B-4B53-9B1C-2C0A8E7F3A13}");
    ComRegistry::CreateRegKey(QStringLiteral("CLSID\\%1\\InprocServer32").arg(probeClass), QString(),
                              QStringLiteral("/nonexistent/libProbe.so"));
    ComRegistry::CreateRegKey(QStringLiteral("CLSID\\") + probeClass, QStringLiteral("Web"),
                              QStringLiteral("1"));
    const std::string body = Request(probeClass, QStringLiteral("anything"));
    // Sends over a raw connection so that Host, Origin and Content-Type are exactly what the test
    // writes. The status is the three characters from offset 9, as 415 in "HTTP/1.1 415"; an
    // answer that does not begin that way gives 0.
    const auto post = [&](const std::string& headers) {
        const std::string answer = RawExchange(
            gateway->Port(), std::string("POST ") + Path + " HTTP/1.1\r\n" + headers
                                 + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
        return answer.compare(0, 9, "HTTP/1.1 ") == 0 ? std::stoi(answer.substr(9, 3)) : 0;
    };
    const auto reachedTheClass = [&] {
        QFile logFile(log);
        return logFile.open(QIODevice::ReadOnly) && logFile.readAll().contains("libProbe");
    };
    // This request is wrong in its host, its origin and its content type. The 421 shows that the
    // host decides first; the next two calls each correct one more header and reach the next
    // refusal, 403 and then 415.
    EXPECT_EQ(
        post(
            "Host: attacker.example:8080\r\nOrigin: http://attacker.example\r\nContent-Type: text/plain\r\n"),
        421);
    EXPECT_EQ(post("Host: 127.0.0.1\r\nOrigin: http://attacker.example\r\nContent-Type: "
                   "application/x-talbrix-call\r\n"),
              403);
    EXPECT_EQ(post("Host: 127.0.0.1\r\nContent-Type: text/plain\r\n"), 415);
    EXPECT_FALSE(reachedTheClass());
    // The same call as the planner sends it reaches the class.
    EXPECT_EQ(post("Host: 127.0.0.1\r\nContent-Type: application/x-talbrix-call\r\n"), 500);
    // Also proves the check before it: the log does name the library once a call gets through, so
    // its absence there meant that none had.
    EXPECT_TRUE(reachedTheClass());
}

TEST_F(GatewayTest, WebConnectionRaisesTheGatewaysErrors)
{
    TWebConnection connection;
    connection.SetURL(gateway->Url());
    connection.SetServerGUID(QStringLiteral("{00000000-0000-0000-0000-0000000000AB}"));
    try {
        connection.Open();
        // Reached only when Open did not throw, so a missing error fails the test too.
        ADD_FAILURE();
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), REGDB_E_CLASSNOTREG);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Class not registered"))) << e.what();
        EXPECT_EQ(e.Source(), QStringLiteral("httpsrvr"));
    }
    EXPECT_FALSE(connection.Connected());

    // The same connection object is used again after the failed Open, this time with the class
    // given by name instead of by id.
    connection.SetServerGUID(QStringLiteral("ComLangTalbrix.LangTalbrix"));
    connection.Open();
    const ComPtr<IAppServer> server = connection.GetServer();
    EXPECT_EQ(DispatchInvoke(server.Get(), QStringLiteral("getResQK_ENG")).toStringList().size(),
              InProcessEnglishPackageSize());
    try {
        DispatchInvoke(server.Get(), QStringLiteral("Shutdown"));
        ADD_FAILURE();
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), DISP_E_UNKNOWNNAME);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Shutdown"))) << e.what();
    }
    // The server pointer outlives the connection on purpose. A call through it must then fail as
    // disconnected and not open the connection again.
    connection.Close();
    try {
        DispatchInvoke(server.Get(), QStringLiteral("getResQK_ENG"));
        ADD_FAILURE();
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), RPC_E_DISCONNECTED);
    }
}

TEST_F(GatewayTest, WebConnectionReportsTheRefusalOfALargeRequestAndGoesOn)
{
    TWebConnection connection;
    connection.SetURL(gateway->Url());
    connection.SetServerGUID(LangClass);
    connection.Open();
    const ComPtr<IAppServer> server = connection.GetServer();
    try {
        // The method takes no arguments, so a request that got as far as the call would fail with
        // the argument count error. E_OUTOFMEMORY shows that the size was refused before that.
        DispatchInvoke(server.Get(), QStringLiteral("getResQK_ENG"), {QByteArray(1024 * 1024, 'x')});
        ADD_FAILURE();
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), E_OUTOFMEMORY);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("larger than the limit"))) << e.what();
    }
    EXPECT_EQ(DispatchInvoke(server.Get(), QStringLiteral("getResQK_ENG")).toStringList().size(),
              InProcessEnglishPackageSize());
    // Called on the connection itself, the refusal comes with its status, for the planner's words.
    try {
        connection.Call(QStringLiteral("getResQK_ENG"), {QByteArray(1024 * 1024, 'x')});
        ADD_FAILURE();
    } catch (const EGatewayFailure& e) {
        EXPECT_EQ(e.Status(), 413);
        EXPECT_EQ(e.ErrorCode(), E_OUTOFMEMORY);
    }
}

TEST(GatewayWebConnection, CallsGoOnAfterTheGatewayClosedTheIdleConnection)
{
    TServerRegistry registry;
    ASSERT_EQ(registry.RegisterLangServer(), S_OK);
    {
        // The inner block closes the key before the gateway starts, and the setting is in place by
        // then. The fixture's SetUp would have started the gateway too early, so this test stands
        // without it.
        TRegistry reg(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Talbrix\\Gateway"), true));
        reg.WriteInteger(QStringLiteral("KeepAliveIdleMs"), 50);
    }
    TGatewayProcess gateway;
    ASSERT_TRUE(gateway.Running());
    TWebConnection connection;
    connection.SetURL(gateway.Url());
    connection.SetServerGUID(LangClass);
    connection.Open();
    const ComPtr<IAppServer> server = connection.GetServer();
    for (int i = 0; i < 3; ++i) {
        // Longer than the gateway keeps an idle connection: each call finds it closed.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(DispatchInvoke(server.Get(), QStringLiteral("getResQK_DEU")).toStringList().size(),
                  InProcessGermanPackageSize());
    }
    EXPECT_EQ(gateway.Stop(), 0);
}

TEST_F(GatewayTest, UnreachableEndpointFailsAndKeepsTheTexts)
{
    // Kept before the stop, so that the URL below names a port on which the gateway no longer
    // listens.
    const int port = gateway->Port();
    ASSERT_EQ(gateway->Stop(), 0);
    TLangList list;
    list.addRes(1, QStringLiteral("bleibt"));
    list.SetURL(QStringLiteral("http://127.0.0.1:%1/Scripts/httpsrvr.dll").arg(port));
    EXPECT_THROW(list.Init(false, lsdeu), ESocketConnectionError);
    EXPECT_EQ(list.Count(), 1);
    // Text that is no URL must raise the same exception as an endpoint that does not answer, so
    // callers need to handle only one.
    list.SetURL(QStringLiteral("nonsense"));
    EXPECT_THROW(list.Init(false, lsdeu), ESocketConnectionError);
    EXPECT_EQ(list.getRes(1), QStringLiteral("bleibt"));
}

TEST_F(GatewayTest, ServesParallelClients)
{
    std::vector<std::future<int>> calls;
    for (int i = 0; i < 8; ++i)
        calls.push_back(std::async(std::launch::async, [this, i] {
            // Each task has its own connection, so the calls meet in the gateway and not in a
            // shared client. Odd tasks ask for the English table and even ones for the German,
            // three times each.
            TWebConnection connection;
            connection.SetURL(gateway->Url());
            connection.SetServerGUID(LangClass);
            connection.Open();
            const ComPtr<IAppServer> server = connection.GetServer();
            int total = 0;
            for (int n = 0; n < 3; ++n)
                total += static_cast<int>(DispatchInvoke(server.Get(), i % 2 ? QStringLiteral("getResQK_ENG")
                                                                             : QStringLiteral("getResQK_DEU"))
                                              .toStringList()
                                              .size());
            return total;
        }));
    // get() throws again here what a task threw, so a failed call in a thread fails the test.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(calls[static_cast<std::size_t>(i)].get(),
                  3 * (i % 2 ? InProcessEnglishPackageSize() : InProcessGermanPackageSize()));
}

namespace {
// A packed image of size zero bytes (a whole number of chunks), as the packer writes it: the block
// of one chunk of zeros again and again, and the empty last chunk's block.
QByteArray PackedZeros(std::int32_t size)
{
    const QByteArray one = Packing::PackLzrw1kh(QByteArray(Packing::ChunkSize, '\0'));
    // A block is a two-byte little-endian length followed by that many bytes, so the whole block
    // is two bytes longer than the length says.
    const int blockLength = 2 + qFromLittleEndian<quint16>(one.constData() + Packing::HeaderSize);
    const QByteArray block = one.mid(Packing::HeaderSize, blockLength);
    // The new header keeps the four identifying bytes and gets its own little-endian length, since
    // the one packed here states a single chunk.
    QByteArray image = one.left(4);
    const std::int32_t stated = qToLittleEndian(size);
    image.append(reinterpret_cast<const char*>(&stated), sizeof stated);
    for (std::int32_t i = 0; i < size / Packing::ChunkSize; ++i)
        image += block;
    // What follows the first block in the one-chunk image is the empty last block, which has to
    // end the long image too.
    return image + one.mid(Packing::HeaderSize + blockLength);
}

// A packed image's header stating length, without the blocks.
QByteArray StatedLength(std::int32_t length)
{
    // The 64 filler bytes are no valid blocks. The image serves only where the stated length is
    // judged before anything is unpacked.
    QByteArray header = Packing::IdLzrw1kh.toByteArray();
    const std::int32_t little = qToLittleEndian(length);
    header.append(reinterpret_cast<const char*>(&little), sizeof little);
    return header + QByteArray(64, '\x01');
}

// Looks every 5 milliseconds for up to 60 seconds. The condition is tested before the clock, so
// one that already holds succeeds even when the time is over.
bool WaitUntil(const std::function<bool()>& holds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!holds())
        if (std::chrono::steady_clock::now() > end)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

// A gateway with the default request limit, settings of the test's choice written before it starts.
class GatewayBoundsTest : public GatewayTest
{
protected:
    // Leaves the gateway pointer empty, so a test can write its settings first and then start it.
    // The inherited TearDown allows for a test that ends before that.
    void SetUp() override
    {
        ASSERT_EQ(registry.RegisterLangServer(), S_OK);
        client = NewClient();
    }
    void Start(int maxCalculationMiB = 0)
    {
        TRegistry settings(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(settings.OpenKey(QStringLiteral("Software\\Talbrix\\Gateway"), true));
        // With 0 nothing is written, and the gateway runs with its own default.
        if (maxCalculationMiB > 0) {
            ASSERT_TRUE(settings.WriteInteger(QStringLiteral("MaxCalculationMiB"), maxCalculationMiB));
        }
        gateway = std::make_unique<TGatewayProcess>();
        ASSERT_TRUE(gateway->Running());
    }
};
} // namespace

TEST_F(GatewayBoundsTest, APackageThatUnpacksBeyondTheLimitIsRefusedBeforeItIsUnpacked)
{
    // The image is sound: the packer's own reader unpacks a short one of the same making.
    ASSERT_EQ(Packing::UnpackImage(PackedZeros(4 * Packing::ChunkSize)),
              QByteArray(4 * Packing::ChunkSize, '\0'));
    // 1 << 30 is 1073741824 bytes of zeros, packed into less than 2 MiB.
    const QByteArray package = PackedZeros(1 << 30);
    ASSERT_LT(package.size(), 2 << 20);
    Start();
    ExpectStillServing();
    // Taken after one ordinary call, so the memory which that call needs is not counted as growth
    // caused by the package.
    const qint64 before = MemoryOf(gateway->ProcessId()).Peak;
    const THttpAnswer res = Post(Request(LangClass, QStringLiteral("getResQK_DEU"), {package}));
    EXPECT_EQ(res.Status, 413);
    // 10737 are the leading digits of 1073741824, and 67108864 bytes are 64 MiB.
    EXPECT_TRUE(res.Body.contains("unpacks to 10737")
                && res.Body.contains("more than the limit of 67108864 bytes"))
        << res.Body.toStdString();
    // Its bytes were held, never unpacked.
    EXPECT_LT(MemoryOf(gateway->ProcessId()).Peak - before, qint64(64) << 20);
    ExpectStillServing();
}

TEST_F(GatewayBoundsTest,
       ACallLargerThanTheMemoryOfTheCalculationsIsRefusedAtOnceAndAShortCallBesideItAnswered)
{
    // The 60000000 bytes stated below stay under the unpacking limit of 67108864, so the refusal
    // must come from this bound of 256 MiB.
    Start(256);
    // Within the request limit once unpacked, but its reservation alone passes the bound.
    const std::string large = Request(LangClass, QStringLiteral("getResQK_DEU"), {StatedLength(60000000)});
    const std::string small = Request(LangClass, QStringLiteral("getResQK_DEU"));
    ASSERT_LT(small.size(), 100u);
    // Runs in its own thread with its own client, because the fixture's client sends the small
    // call in the meantime.
    auto refused = std::async(std::launch::async,
                              [&] { return NewClient()->Post(Url(), QByteArray::fromStdString(large)); });
    const THttpAnswer beside = Post(small);
    EXPECT_EQ(beside.Status, 200);
    const THttpAnswer answer = refused.get();
    EXPECT_EQ(answer.Status, 413);
    EXPECT_TRUE(
        answer.Body.contains("needs more memory than the gateway allows all calculations together (256 MiB)"))
        << answer.Body.toStdString();
    ExpectStillServing();
}

// The final answer among what came on a connection, with the interim answers (1xx) before it.
struct TAnswers
{
    std::vector<std::string> Interim;
    std::string Final;
};

// Sends a request on a fresh connection, shuts the sending side as soon as it is sent, as HTTP
// allows, and reads until the gateway closes the connection.
TAnswers ExchangeShuttingOurSide(int port, const std::string& request)
{
    TAnswers answers;
    const int fd = ConnectLoopback(port);
    if (fd < 0
        || send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
        close(fd);
        return answers;
    }
    // Ends only the sending direction: the gateway sees the end of the stream, while its answer
    // can still be read here.
    shutdown(fd, SHUT_WR);
    TResponseReader reader(fd);
    for (std::string answer = reader.Next(); !answer.empty(); answer = reader.Next()) {
        // Ten characters are compared, up to the first digit of the status, so every 1xx answer
        // counts as interim.
        if (answer.compare(0, 10, "HTTP/1.1 1") == 0)
            answers.Interim.push_back(answer);
        else
            answers.Final = answer;
    }
    close(fd);
    return answers;
}

// The status line and the body of an answer, without the headers that change from call to call.
std::string StatusAndBody(const std::string& answer)
{
    // Gives for example "HTTP/1.1 200 OK | " followed by the body. Without a blank line after the
    // headers the body part stays empty.
    const std::size_t head = answer.find("\r\n\r\n");
    return answer.substr(0, answer.find("\r\n")) + " | "
           + (head == std::string::npos ? std::string() : answer.substr(head + 4));
}

TEST_F(GatewayBoundsTest, ACalculationWhoseClientShutsItsSideOnceItsRequestIsSentIsAnswered)
{
    Start();
    // Over 64 KiB unpacked: a calculation, which waits for its turn and is watched while it computes.
    const std::string body = Request(LangClass, QStringLiteral("getResQK_DEU"), {QByteArray(100000, 'x')});
    ASSERT_GT(body.size(), 65536u);
    for (const char* version : {"HTTP/1.1", "HTTP/1.0"}) {
        SCOPED_TRACE(version);
        const std::string request = std::string("POST ") + Path + " " + version
                                    + "\r\nHost: 127.0.0.1\r\nContent-Type: application/x-talbrix-call\r\n"
                                      "Content-Length: "
                                    + std::to_string(body.size()) + "\r\n\r\n" + body;
        // The answer to compare with. The test does not ask for a certain status, only that
        // shutting the sending side changes neither status nor body.
        const std::string keptOpen = RawExchange(gateway->Port(), request);
        ASSERT_FALSE(keptOpen.empty());
        const TAnswers shut = ExchangeShuttingOurSide(gateway->Port(), request);
        EXPECT_EQ(StatusAndBody(shut.Final), StatusAndBody(keptOpen));
        EXPECT_EQ(shut.Final.find("closed its connection"), std::string::npos) << shut.Final;
        // An interim answer may ask an HTTP/1.1 client whether it is still there; an HTTP/1.0 client
        // is never sent one.
        for (const std::string& interim : shut.Interim)
            EXPECT_EQ(interim, "HTTP/1.1 100 Continue\r\n\r\n");
        if (std::string(version) == "HTTP/1.0") {
            EXPECT_TRUE(shut.Interim.empty());
        }
    }
    ExpectStillServing();
}

TEST_F(GatewayBoundsTest, AFloodOfCalculationsWhoseClientsLeftWritesCountsNotALineEach)
{
    TRegistry settings(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(settings.OpenKey(QStringLiteral("Software\\Talbrix\\Gateway"), true));
    // Written before the gateway starts. With one calculation at a time the others queue, which
    // gives their clients time to be gone before their turn.
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("MaxCalculations"), 1));
    const QTemporaryDir logFolder(TestTempRoot() + QStringLiteral("/gateway-log-XXXXXX"));
    const QString log = logFolder.filePath(QStringLiteral("httpsrvr.log"));
    gateway = std::make_unique<TGatewayProcess>(QStringList{}, log);
    ASSERT_TRUE(gateway->Running());
    // A calculation by its weight (its argument is more than 64 KiB), sent whole, and its client gone
    // at once: one calculation computes at a time, so most of them find their client gone when their
    // turn comes.
    const std::string body =
        Request(LangClass, QStringLiteral("getResQK_DEU"), {QByteArray(100 * 1024, 'x')});
    const std::string request = "POST /Scripts/httpsrvr.dll HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Content-Type: application/x-talbrix-call\r\nContent-Length: "
                                + std::to_string(body.size()) + "\r\n\r\n" + body;
    // Far more than the 40 lines allowed at the end, so a log with a line for each call cannot
    // pass.
    constexpr int Calls = 300;
    for (int i = 0; i < Calls; ++i) {
        const int fd = ConnectLoopback(gateway->Port());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
        close(fd);
    }
    ExpectStillServing();
    // The counts of the interval under way are written as the gateway ends.
    EXPECT_EQ(gateway->Stop(), 0);
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = logFile.readAll().split('\n');
    // Counts lines that hold the text, not how often it occurs, so a summary line counts once
    // whatever number it states.
    const auto mentioning = [&](const char* text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const QByteArray& line) { return line.contains(text); });
    };
    const QByteArray all = lines.join('\n');
    // Before, a line each.
    EXPECT_LE(mentioning("closed its connection"), 2) << all.toStdString();
    EXPECT_GE(mentioning("x client gone before its turn"), 1) << all.toStdString();
    EXPECT_LT(lines.size(), 40) << all.toStdString();
}

TEST_F(GatewayTest, ClientsCallingBackToBackAcrossAStopGetTheirAnswerOr503AndNoReset)
{
    // A hundred clients, each calling on a new connection after its last answer until it is refused
    // (503) or finds the gateway gone (its connection refused). A connection the gateway had queued
    // and reset, or closed without an answer, is a lost call.
    const std::string body = Request(LangClass, QStringLiteral("getResQK_DEU"));
    const std::string call = "POST /Scripts/httpsrvr.dll HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                             "application/x-talbrix-call\r\nConnection: close\r\nContent-Length: "
                             + std::to_string(body.size()) + "\r\n\r\n" + body;
    const int port = gateway->Port();
    // Shared by all client threads. Every thread adds to answered for each 200 and ends by adding
    // one to exactly one of the other three.
    std::atomic<int> answered{0};
    std::atomic<int> refused{0};
    std::atomic<int> gone{0};
    std::atomic<int> lost{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 100; ++c)
        clients.emplace_back([&] {
            for (;;) {
                // The socket is made by hand because the test needs the errno of connect to tell a
                // gateway that is gone from a lost call.
                const int fd = socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in where{};
                where.sin_family = AF_INET;
                where.sin_port = htons(static_cast<std::uint16_t>(port));
                where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                // A client that gets nothing for 30 seconds stops waiting, so a call without an
                // answer is counted as lost and does not hang the test.
                timeval patience{30, 0};
                setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
                if (connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
                    // errno is read before close, which could change it. Only a refused connection
                    // means that the gateway is gone; any other failure is a lost call.
                    ++(errno == ECONNREFUSED ? gone : lost);
                    close(fd);
                    return;
                }
                const bool sent =
                    send(fd, call.data(), call.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(call.size());
                const std::optional<std::string> answer = sent ? ReceiveUntilClosed(fd) : std::nullopt;
                close(fd);
                if (answer && answer->starts_with("HTTP/1.1 200")) {
                    ++answered;
                    continue;
                }
                ++(answer && answer->starts_with("HTTP/1.1 503") ? refused : lost);
                return;
            }
        });
    // The stop has to fall into full traffic, so it waits for 300 answers, about three per client.
    // A lost call ends the wait early, as the test has failed by then.
    ASSERT_TRUE(WaitUntil([&] { return answered >= 300 || lost > 0; }));
    EXPECT_EQ(gateway->Stop(), 0);
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(lost, 0) << answered << " answered, " << refused << " refused, " << gone << " found it gone";
    // Each of the 100 threads ends in one of refused, gone or lost, so with none lost the other
    // two make up 100.
    EXPECT_EQ(refused + gone, 100);
    // At least one 503 proves that the stop met clients still connecting. If all had found the
    // port closed, the case under test would not have occurred.
    EXPECT_GT(refused, 0);
}
