// The server library Kalkora through the class registry: registration, in-process calls and calls
// through a running gateway on loopback.
#include "CalcTestSupport.h"
#include "ComSolarCalc_TLB.h"
#include "ProcessMessages.h"
#include "ServerTestEnvironment.h"
#include "WebConnection.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Kalkora = QStringLiteral(TALBRIX_KALKORA_LIB);

// Registration happens in SetUp, after the registry member is constructed, and that member
// outlives the test body. The tests therefore start with the class registered and need no
// registration call of their own.
class KalkoraTest : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs against a class that
    // could not be registered.
    void SetUp() override { ASSERT_EQ(ComRegistry::RegisterServerFile(Kalkora, true), S_OK); }

    static QByteArray Request(const QString& Sample)
    {
        return SolarCalculation::RequestPackage(*LoadSample(Sample));
    }

    TServerRegistry registry;
};

TEST_F(KalkoraTest, RegisteringAndUnregisteringTheTransportValues)
{
    EXPECT_EQ(ComRegistry::ClassValue(CLASS_SolarCalc, QStringLiteral("Sockets")), QStringLiteral("1"));
    EXPECT_EQ(ComRegistry::ClassValue(CLASS_SolarCalc, QStringLiteral("Web")), QStringLiteral("1"));
    EXPECT_FALSE(ComRegistry::InprocServerPath(CLASS_SolarCalc).isEmpty());
    // The same call with false takes the registration back.
    ASSERT_EQ(ComRegistry::RegisterServerFile(Kalkora, false), S_OK);
    // The key itself is looked up as well, because an empty ClassValue alone would not tell a
    // removed class from one that only lost its values.
    TRegistry classes(HKEY_CLASSES_ROOT);
    EXPECT_FALSE(classes.KeyExists(QStringLiteral("CLSID\\") + CLASS_SolarCalc.ToString()));
    EXPECT_TRUE(ComRegistry::ClassValue(CLASS_SolarCalc, QStringLiteral("Sockets")).isEmpty());
    EXPECT_TRUE(ComRegistry::ClassValue(CLASS_SolarCalc, QStringLiteral("Web")).isEmpty());
}

TEST_F(KalkoraTest, AShortRequestFailsWithItsMessageAndNoValue)
{
    const ComPtr<ISolarCalc> calc = CoSolarCalc::Create();
    // Two objects where the calculation expects five; the message compared at the end names both
    // counts.
    TUniversalList zwei;
    zwei.NewItem(&zwei, 1, QString());
    zwei.NewItem(&zwei, 2, QString());
    // Filled beforehand, so that the invalid value after the call proves the failing call cleared
    // it and did not merely leave it alone.
    QVariant value = QByteArray("alt");
    const HRESULT hr = calc->calcAllPosibilities(zwei.SaveTo_OleVariant(false, QString(), 0), 0, 0, value);
    EXPECT_TRUE(FAILED(hr));
    EXPECT_FALSE(value.isValid());
    QString message;
    QString source;
    // Asserted, since comparing the text means nothing if no error information was left.
    ASSERT_TRUE(TakeErrorInfo(message, source));
    EXPECT_EQ(message, QStringLiteral("Das Berechnungspaket enthält 2 statt 5 Objekte."));
}

TEST_F(KalkoraTest, LateBoundCallsCheckTheirArguments)
{
    const ComPtr<ISolarCalc> calc = CoSolarCalc::Create();
    std::int32_t id = 0;
    // The name is given in capitals on purpose: the lookup must ignore case and still give the
    // identifier of calcAllPosibilities.
    ASSERT_EQ(calc->GetIDsOfNames(QStringLiteral("CALCALLPOSIBILITIES"), id), S_OK);
    EXPECT_EQ(id, ISolarCalc::DISPID_calcAllPosibilities);
    QVariant result;
    // One argument instead of three fails on the count; the next call has the right count but text
    // in place of the byte array, so it fails on the type.
    EXPECT_EQ(calc->Invoke(id, {QByteArray()}, result), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(calc->Invoke(id, {QStringLiteral("text"), 0, 0}, result), DISP_E_TYPEMISMATCH);
    QString message;
    QString source;
    // The text is fetched but not compared; this test fixes only the result codes.
    TakeErrorInfo(message, source);
}

TEST_F(KalkoraTest, InProcessAndThroughTheGatewayGiveTheSameBytes)
{
    const QByteArray request = Request(GableSample);
    const ComPtr<ISolarCalc> calc = CoSolarCalc::Create();
    QVariant local;
    // The in-process result is the reference for the remote calls, so it must succeed and be a
    // byte array before the gateway is started.
    ASSERT_EQ(calc->calcAllPosibilities(request, 0, 0, local), S_OK);
    ASSERT_EQ(local.typeId(), QMetaType::QByteArray);

    TGatewayProcess gateway;
    ASSERT_TRUE(gateway.Running());
    TWebConnection connection;
    connection.SetURL(gateway.Url());
    connection.SetServerGUID(CLASS_SolarCalc.ToString());
    connection.Open();
    // The second call finds the catalogues read and the worker warm: still the same bytes.
    for (int call = 0; call < 2; ++call) {
        // Late bound, the call takes three arguments and hands the calculated value back as its
        // result, where the direct call above fills a fourth parameter.
        const QVariant remote = DispatchInvoke(connection.GetServer().Get(),
                                               QStringLiteral("calcAllPosibilities"), {request, 0, 0});
        EXPECT_EQ(remote.typeId(), QMetaType::QByteArray);
        EXPECT_EQ(remote.toByteArray(), local.toByteArray()) << call;
    }
    connection.Close();
    EXPECT_EQ(gateway.Stop(), 0);
}

TEST_F(KalkoraTest, ThroughTheGatewayIntegersOfTheWrongTypeOrRangeAreRefused)
{
    TGatewayProcess gateway;
    ASSERT_TRUE(gateway.Running());
    TWebConnection connection;
    connection.SetURL(gateway.Url());
    connection.SetServerGUID(CLASS_SolarCalc.ToString());
    connection.Open();
    // Not a package at all, yet each case must end in DISP_E_TYPEMISMATCH: the integers have to be
    // refused before the content of the package matters.
    const QByteArray request("not a package");
    // Each row spoils one integer: 2^40 and -2^33 do not fit into 32 bits, 1e300 is far out of
    // range, 0.5 has a fraction, and the text "0" and the boolean true must not be converted
    // silently.
    const QVariantList cases[] = {
        {request, qlonglong(1) << 40, 0},
        {request, 1e300, 0},
        {request, 0.5, 0},
        {request, 0, QStringLiteral("0")},
        {request, 0, qlonglong(-1) << 33},
        {request, true, 0},
    };
    for (const QVariantList& args : cases) {
        SCOPED_TRACE(QDebug::toString(args).toStdString());
        // The try block stands inside the loop, so a case that is accepted or gives another code
        // is recorded and the remaining cases still run.
        try {
            DispatchInvoke(connection.GetServer().Get(), QStringLiteral("calcAllPosibilities"), args);
            ADD_FAILURE() << "accepted";
        } catch (const EOleException& e) {
            EXPECT_EQ(e.ErrorCode(), DISP_E_TYPEMISMATCH) << e.Message().toStdString();
        }
    }
    connection.Close();
    EXPECT_EQ(gateway.Stop(), 0);
}

TEST_F(KalkoraTest, ACalculationThroughTheGatewayLeavesItsRegistryAsItIs)
{
    const QString supervisorKey = QStringLiteral("Software\\Brenvik Bemessung");
    TRegistry user(HKEY_CURRENT_USER);
    // The key must be missing at the start, otherwise its absence or presence at the end would say
    // nothing about the calculation.
    ASSERT_FALSE(user.KeyExists(supervisorKey));
    TGatewayProcess gateway;
    ASSERT_TRUE(gateway.Running());
    TWebConnection connection;
    connection.SetURL(gateway.Url());
    connection.SetServerGUID(CLASS_SolarCalc.ToString());
    connection.Open();
    const QVariant remote = DispatchInvoke(
        connection.GetServer().Get(), QStringLiteral("calcAllPosibilities"), {Request(GableSample), 0, 0});
    EXPECT_EQ(remote.typeId(), QMetaType::QByteArray);
    connection.Close();
    EXPECT_EQ(gateway.Stop(), 0);
    // Checked only after the gateway has stopped, so that a key written while it shuts down would
    // be noticed too.
    EXPECT_FALSE(user.KeyExists(supervisorKey));
}

TEST_F(KalkoraTest, ThroughTheGatewayTheUnpackersMessagesOfDamagedPackagesAreCounted)
{
    // The package with its second half lost: the unpacker of the server's own copy of the object-list
    // library shows what it could not read.
    QByteArray damaged = Request(GableSample);
    damaged.truncate(damaged.size() / 2);
    QStringList shown;
    // The in-process run collects the messages this damage causes; their number is the measure for
    // the gateway's log below. The hook answers 1 to each message.
    ProcessMessages::SetHook([&shown](const QString& Msg, int, std::uint16_t, int) {
        shown << Msg;
        return 1;
    });
    QVariant value;
    CoSolarCalc::Create()->calcAllPosibilities(damaged, 0, 0, value);
    // Removed at once, because the lambda holds a reference to the local list.
    ProcessMessages::SetHook({});
    ASSERT_FALSE(shown.isEmpty()) << "the damage shows no message";

    // Declared before the gateway and so destroyed after it: the folder exists for as long as the
    // gateway may write its log there.
    const QTemporaryDir logFolder(TestTempRoot() + QStringLiteral("/gateway-log-XXXXXX"));
    const QString log = logFolder.filePath(QStringLiteral("httpsrvr.log"));
    TGatewayProcess gateway(QStringList{}, log);
    ASSERT_TRUE(gateway.Running());
    TWebConnection connection;
    connection.SetURL(gateway.Url());
    connection.SetServerGUID(CLASS_SolarCalc.ToString());
    connection.Open();
    // The expected count is calls times messages: if the damage shows 3 messages in one run, the
    // log must say "120 x server message".
    constexpr int Calls = 40;
    for (int call = 0; call < Calls; ++call) {
        try {
            DispatchInvoke(connection.GetServer().Get(), QStringLiteral("calcAllPosibilities"),
                           {damaged, 0, 0});
        } catch (const Exception&) {
            // What the calculation makes of it is not the point here.
        }
    }
    connection.Close();
    // The counts of the interval under way are written as the gateway ends.
    EXPECT_EQ(gateway.Stop(), 0);
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QByteArray logged = logFile.readAll();
    // Each message once in the interval, then its count: before, every call wrote them all.
    EXPECT_EQ(logged.count(shown.front().left(40).toUtf8()), 1) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QByteArray::number(Calls * shown.size()) + " x server message"))
        << logged.toStdString();
}

// The server's own copy of the object-list library reports to the process's hook.
TEST_F(KalkoraTest, AMissingCatalogueReachesTheProcessHook)
{
    TCalcFolders folders(QStringLiteral("cxstone.cdb"));
    // SetUp registered the library before these folders existed, so it is registered once more
    // with them in place.
    ASSERT_EQ(ComRegistry::RegisterServerFile(Kalkora, true), S_OK);
    QStringList messages;
    ProcessMessages::SetHook([&messages](const QString& Msg, int, std::uint16_t, int) {
        messages << Msg;
        return 1;
    });
    const ComPtr<ISolarCalc> calc = CoSolarCalc::Create();
    QVariant value;
    const HRESULT hr = calc->calcAllPosibilities(Request(GableSample), 2, 0, value);
    // The hook goes before the checks, since a failing ASSERT leaves the function and would leave
    // the hook with a reference to a dead list.
    ProcessMessages::SetHook({});
    // A missing catalogue does not fail the call: it still returns a value, and the single message
    // is the only sign of it.
    EXPECT_EQ(hr, S_OK);
    EXPECT_TRUE(value.isValid());
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("cxstone.cdb< wurde nicht gefunden!")));
}

} // namespace
