// The postal-code zones through the gateway on loopback and through the planner's list.
#include "DBServerFixture.h"
#include "ListImage.h"
#include "PLZListe.h"
#include "Registry.h"
#include "WebConnection.h"

#include "CredentialLimiter.h"
#include "HttpTransfer.h"
#include "LoopbackSocket.h"
#include "RemoteCaller.h"
#include "RemoteWire.h"
#include "WriteCredential.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

namespace {
class DBServerGatewayTest : public DBServerFixture
{};

void FillZones(TPLZList& list)
{
    const char* const rows[][5] = {{"01067", "Dresden", "SN", "2", "2"},
                                   {"80331", "München", "BY", "1", "3"}};
    for (const auto& row : rows) {
        const TPLZBereich item = list.addItem();
        item.SetPLZ(QLatin1String(row[0]));
        item.SetStadtName(QString::fromUtf8(row[1]));
        item.SetBL(QLatin1String(row[2]));
        item.SetWLZ(QLatin1String(row[3]));
        item.SetSLZ(QLatin1String(row[4]));
        item.SetFussnote3(row[0][0] == '8');
    }
}

void ExpectZones(const TPLZList& list)
{
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.getItem(0).GetDBID(), 1);
    EXPECT_EQ(list.getItem(1).GetStadtName(), QStringLiteral("München"));
    EXPECT_EQ(list.getItem(1).GetSLZ(), QStringLiteral("3"));
    EXPECT_TRUE(list.getItem(1).GetFussnote3());
    EXPECT_FALSE(list.getItem(0).GetFussnote3());
}
} // namespace

TEST_P(DBServerGatewayTest, TheGatewayAndThePlannerListGetTheStoredZones)
{
    TPLZList stored;
    FillZones(stored);
    ASSERT_TRUE(stored.Save(false));

    TGatewayProcess gateway;
    ASSERT_TRUE(gateway.Running());
    TWebConnection connection;
    connection.SetURL(gateway.Url());
    connection.SetServerGUID(QStringLiteral("ComDBTalbrix.DBConnTalbrix"));
    connection.Open();
    const ComPtr<IAppServer> remote = connection.GetServer();
    TPLZList fromGateway;
    ASSERT_EQ(fromGateway.LoadFrom_OleVariant(
                  DispatchInvoke(remote.Get(), QStringLiteral("getPLZListe")).toByteArray(), QString()),
              ListImage::lrRead);
    ExpectZones(fromGateway);
    EXPECT_EQ(DispatchInvoke(remote.Get(), QStringLiteral("getSlippingProtections")).typeId(),
              QMetaType::Nullptr);

    TPLZList planner;
    ASSERT_TRUE(planner.Load(false));
    ExpectZones(planner);
    connection.Close();
    EXPECT_EQ(gateway.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, DBServerGatewayTest, ::testing::Values(deSQLite, deMariaDB),
                         EngineParamName);

namespace {
class DBServerRemoteWriteTest : public DBServerFixture
{
protected:
    void SetUp() override
    {
        DBServerFixture::SetUp();
        TPLZList stored;
        FillZones(stored);
        ASSERT_TRUE(stored.Save(false));
        gateway = std::make_unique<TGatewayProcess>();
        ASSERT_TRUE(gateway->Running());
    }
    void TearDown() override
    {
        EXPECT_EQ(gateway->Stop(), 0);
        DBServerFixture::TearDown();
    }

    // Replaces the zones through the gateway with an empty list; answers the error, if any.
    QString EmptyZonesRemotely(const QString& credential)
    {
        TWebConnection connection;
        connection.SetURL(gateway->Url());
        connection.SetServerGUID(QStringLiteral("ComDBTalbrix.DBConnTalbrix"));
        connection.SetCredential(credential);
        connection.Open();
        try {
            DispatchInvoke(connection.GetServer().Get(), QStringLiteral("setPLZListe"), {QByteArray()});
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    static void ExpectZonesKept()
    {
        TPLZList planner;
        ASSERT_TRUE(planner.Load(false));
        EXPECT_EQ(planner.Count(), 2);
    }

    std::unique_ptr<TGatewayProcess> gateway;
};

TEST_P(DBServerRemoteWriteTest, AnonymousOrWrongCredentialsCannotChangeTables)
{
    // Without a credential set up nobody may write remotely, not even with one presented.
    for (const QString& presented : {QString(), QStringLiteral("secret")}) {
        const QString error = EmptyZonesRemotely(presented);
        EXPECT_TRUE(error.contains(QStringLiteral("credential"))) << error.toStdString();
        ExpectZonesKept();
    }
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Talbrix\\ArticleDatabase"), true));
    reg.WriteString(
        QStringLiteral("RemoteWriteCredentialSha256"),
        QString::fromLatin1(QCryptographicHash::hash("secret", QCryptographicHash::Sha256).toHex()));
    EXPECT_FALSE(EmptyZonesRemotely(QStringLiteral("Secret")).isEmpty());
    ExpectZonesKept();
    EXPECT_TRUE(EmptyZonesRemotely(QStringLiteral("secret")).isEmpty());
    TPLZList planner;
    ASSERT_TRUE(planner.Load(false));
    EXPECT_EQ(planner.Count(), 0);
}

TEST_P(DBServerRemoteWriteTest, ARefusedWriteAnswers403AndTheLogCountsTheRefusalsOfTheAddress)
{
    EXPECT_EQ(gateway->Stop(), 0);
    const QTemporaryDir logFolder(TestTempRoot() + QStringLiteral("/gateway-log-XXXXXX"));
    const QString log = logFolder.filePath(QStringLiteral("httpsrvr.log"));
    gateway = std::make_unique<TGatewayProcess>(QStringList{}, log);
    ASSERT_TRUE(gateway->Running());
    THttpTransfer client(std::chrono::seconds(5), std::chrono::seconds(30));
    // Without a credential: guesses of one wait their turn (below), writes without one are refused
    // as they come.
    client.SetHeaders({"Content-Type: application/x-talbrix-call"});
    const QByteArray body = RemoteWire::EncodeRequest(
        {QStringLiteral("ComDBTalbrix.DBConnTalbrix"), QStringLiteral("setPLZListe"), {QByteArray()}});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(client.Post(gateway->Url().toStdString(), body).Status, 403);
    ExpectZonesKept();
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QByteArray logged = logFile.readAll();
    for (const char* count :
         {"1 writes refused to 127.0.0.1", "2 writes refused to 127.0.0.1", "4 writes refused to 127.0.0.1"})
        EXPECT_TRUE(logged.contains(count)) << count << '\n' << logged.toStdString();
    for (const char* count : {"3 writes refused", "5 writes refused"})
        EXPECT_FALSE(logged.contains(count)) << count;
}

// A call of the article database through the gateway, from the loopback address given, with the
// credential given (none when empty); answers the whole answer.
std::string RawCall(int port, const char* from, const QString& method, const QVariantList& args,
                    const std::string& credential)
{
    const QByteArray body =
        RemoteWire::EncodeRequest({QStringLiteral("ComDBTalbrix.DBConnTalbrix"), method, args});
    std::string request = "POST /Scripts/httpsrvr.dll HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                          "Content-Type: application/x-talbrix-call\r\nContent-Length: "
                          + std::to_string(body.size()) + "\r\n";
    if (!credential.empty())
        request += "X-Talbrix-Credential: " + credential + "\r\n";
    request += "\r\n" + body.toStdString();
    const int fd = ConnectLoopback(port, 30, from);
    if (fd < 0)
        return {};
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    const std::string answer = TResponseReader(fd).Next();
    close(fd);
    return answer;
}

int StatusOf(const std::string& answer)
{
    return answer.compare(0, 9, "HTTP/1.1 ") == 0 ? std::stoi(answer.substr(9, 3)) : 0;
}

TEST_P(DBServerRemoteWriteTest, GuessesFromOneAddressWaitTheirTurnWhileAnotherAddressIsAnswered)
{
    const QString credential = WriteCredential::Generate();
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Talbrix\\ArticleDatabase"), true));
    reg.WriteString(QStringLiteral("RemoteWriteCredentialSha256"), RemoteCaller::CredentialHash(credential));
    const auto write = [&](const char* from, const std::string& presented) {
        return RawCall(gateway->Port(), from, QStringLiteral("setPLZListe"), {QByteArray()}, presented);
    };
    // Wrong guesses from one address, one after another: each refusal makes the next wait longer (1 s,
    // 2 s, ...), so a guess soon comes before its turn and is answered at once, unchecked.
    std::string waited;
    for (int guess = 0; guess < 6 && waited.empty(); ++guess) {
        const std::string answer = write("127.0.0.1", "wrong");
        ASSERT_TRUE(StatusOf(answer) == 403 || StatusOf(answer) == 429) << answer;
        if (StatusOf(answer) == 429)
            waited = answer;
    }
    ASSERT_FALSE(waited.empty()) << "no guess had to wait for its turn";
    EXPECT_NE(waited.find("Retry-After: "), std::string::npos) << waited;
    EXPECT_NE(waited.find("Credentials from this address were refused"), std::string::npos) << waited;
    // Another address is checked at once.
    EXPECT_EQ(StatusOf(write("127.0.0.2", "wrong")), 403);
    // Calls without a credential are not slowed, from the guessing address either.
    EXPECT_EQ(StatusOf(RawCall(gateway->Port(), "127.0.0.1", QStringLiteral("getPLZListe"), {}, {})), 200);
    ExpectZonesKept();
    // The right credential from a third address changes the table.
    EXPECT_EQ(StatusOf(write("127.0.0.3", credential.toStdString())), 200);
    TPLZList planner;
    ASSERT_TRUE(planner.Load(false));
    EXPECT_EQ(planner.Count(), 0);
}

TEST_P(DBServerRemoteWriteTest, AHolderOfTheCredentialWritesWhileAnotherGuessesFromItsAddress)
{
    const QString credential = WriteCredential::Generate();
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Talbrix\\ArticleDatabase"), true));
    reg.WriteString(QStringLiteral("RemoteWriteCredentialSha256"), RemoteCaller::CredentialHash(credential));
    // Two guessers on the holder's address, a new guess each time, back to back.
    std::atomic<bool> guessing{true};
    std::atomic<int> waited{0};
    std::vector<std::thread> guessers;
    for (int g = 0; g < 2; ++g)
        guessers.emplace_back([&, g] {
            for (int i = 0; guessing; ++i) {
                const std::string answer =
                    RawCall(gateway->Port(), "127.0.0.1", QStringLiteral("setPLZListe"), {QByteArray()},
                            "guess-" + std::to_string(g) + '-' + std::to_string(i));
                waited += StatusOf(answer) == 429;
            }
        });
    // Once the guessers' guesses wait their turn, the holder writes as the planner does (it asks again
    // once after the wait it is told).
    QElapsedTimer clock;
    clock.start();
    while (waited < 20 && clock.elapsed() < 60000)
        QThread::msleep(10);
    const QString error = waited >= 20 ? EmptyZonesRemotely(credential) : QStringLiteral("no guess waited");
    guessing = false;
    for (std::thread& guesser : guessers)
        guesser.join();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    TPLZList planner;
    ASSERT_TRUE(planner.Load(false));
    EXPECT_EQ(planner.Count(), 0);
}

TEST_P(DBServerRemoteWriteTest, GuessesFromThousandsOfAddressesAreCheckedAtTheOverallRateAndTheHolderWrites)
{
    const QString credential = WriteCredential::Generate();
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Talbrix\\ArticleDatabase"), true));
    reg.WriteString(QStringLiteral("RemoteWriteCredentialSha256"), RemoteCaller::CredentialHash(credential));
    // 5 000 addresses in turn, more than the gateway keeps delays for, a new guess each time, and one
    // guesser on the holder's address; every address guesses at least once, and all go on until the
    // holder has written.
    constexpr int Addresses = 5000;
    std::atomic<int> next{0};
    std::atomic<bool> holderDone{false};
    std::atomic<int> checked{0};
    std::atomic<int> waited{0};
    std::atomic<int> otherwise{0};
    const auto guess = [&](const std::string& from, const std::string& presented) {
        const int status = StatusOf(
            RawCall(gateway->Port(), from.c_str(), QStringLiteral("setPLZListe"), {QByteArray()}, presented));
        (status == 403 ? checked : status == 429 ? waited : otherwise) += 1;
    };
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> guessers;
    for (int g = 0; g < 4; ++g)
        guessers.emplace_back([&] {
            for (int i = next++; i < Addresses || !holderDone; i = next++)
                guess("127.0." + std::to_string(1 + i / 250 % 20) + '.' + std::to_string(1 + i % 250),
                      "guess-" + std::to_string(i));
        });
    guessers.emplace_back([&] {
        for (int i = 0; !holderDone; ++i)
            guess("127.0.0.1", "beside-" + std::to_string(i));
    });
    // Once guesses wait for their turn, the holder writes from the guesser's address as the planner
    // does (it asks again once after the wait it is told).
    while (waited < 20 && otherwise == 0 && clock.elapsed() < 60000)
        QThread::msleep(10);
    const QString error = waited >= 20 ? EmptyZonesRemotely(credential) : QStringLiteral("no guess waited");
    holderDone = true;
    for (std::thread& guesser : guessers)
        guesser.join();
    const double seconds = static_cast<double>(clock.elapsed()) / 1000;
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(otherwise, 0);
    EXPECT_GE(next, Addresses);
    // Checked guesses (each refused, 403) stay within the rate over all addresses; before, 5 000
    // addresses in turn had 4 062 guesses a second checked.
    EXPECT_GT(checked, 0);
    EXPECT_LE(checked,
              TCredentialLimiter::OverallBurst + TCredentialLimiter::OverallChecksPerSecond * seconds)
        << checked << " guesses checked in " << seconds << " s, " << waited << " waited";
    TPLZList planner;
    ASSERT_TRUE(planner.Load(false));
    EXPECT_EQ(planner.Count(), 0);
}

TEST_P(DBServerRemoteWriteTest, RemoteErrorsCarryNoStatementOrEngineText)
{
    ASSERT_TRUE(AdminExec(QStringLiteral("DROP TABLE SlzWlz")));
    TWebConnection connection;
    connection.SetURL(gateway->Url());
    connection.SetServerGUID(QStringLiteral("ComDBTalbrix.DBConnTalbrix"));
    connection.Open();
    try {
        DispatchInvoke(connection.GetServer().Get(), QStringLiteral("getPLZListe"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("could not carry out the request")))
            << e.Message().toStdString();
        for (const char* inner : {"SELECT", "SlzWlz", "exist", "no such table"})
            EXPECT_FALSE(e.Message().contains(QLatin1String(inner), Qt::CaseInsensitive))
                << e.Message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DBServerRemoteWriteTest, ::testing::Values(deSQLite, deMariaDB),
                         EngineParamName);
} // namespace
