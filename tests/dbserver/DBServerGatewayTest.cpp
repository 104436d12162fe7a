// The postal-code zones through the gateway on loopback and through the planner's list.
#include "DBServerFixture.h"
#include "ListImage.h"
#include "PLZListe.h"
#include "WebConnection.h"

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
