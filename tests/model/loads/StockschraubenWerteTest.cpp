// Hanger-bolt resistances: the band tables, pull-out in steel and timber, the interaction.
#include "ModelTestSupport.h"

#include "CalcStockschraubenWerte.h"

namespace {

using namespace CalcStockschraubenWerte;

// Each band includes its lower bound and the value steps without interpolation: 1.99 still gives
// 2.61, while 2.0 already gives 4.26. Below 1.5 there is no resistance, and from 4.0 the value is
// 10.25.
TEST(StockschraubenWerte, PullOutFromSteelBands)
{
    const std::pair<double, double> faelle[] = {{1.49, 0},   {1.5, 2.61},  {1.99, 2.61}, {2.0, 4.26},
                                                {2.5, 5.79}, {3.99, 7.32}, {4.0, 10.25}};
    for (const auto& [t, wert] : faelle)
        EXPECT_DOUBLE_EQ(AuszugswertStahl(t), wert) << t;
}

// Unlike the stepped tables, steel is interpolated linearly between 0.5 and 0.63: 0.565 lies
// halfway, so (0.73 + 1.08) / 2 = 0.905. Below 0.5 the value drops straight to 0.
TEST(StockschraubenWerte, SandwichSheet)
{
    EXPECT_DOUBLE_EQ(BlechwertSandwich(ptStahl, 0.49), 0);
    EXPECT_DOUBLE_EQ(BlechwertSandwich(ptStahl, 0.5), 0.73);
    EXPECT_NEAR(BlechwertSandwich(ptStahl, 0.565), 0.905, 1e-12);
    EXPECT_DOUBLE_EQ(BlechwertSandwich(ptStahl, 0.63), 1.08);
    for (const double t : {0.5, 0.565, 1.0})
        EXPECT_DOUBLE_EQ(BlechwertSandwich(ptAluminium, t), 0) << t;
}

// The third argument is the substructure's thickness, the fourth the sheet's. Steel 1.4 thick
// gives 0 whatever the sheet, whereas the timber rows pass 0 there and still get a value.
TEST(StockschraubenWerte, ProfiledSheetTables)
{
    EXPECT_DOUBLE_EQ(BlechwertProfiltafel(ukStahl, ptStahl, 2.5, 0.7), 1.35) << "band 0.63 <= t < 0.75";
    EXPECT_DOUBLE_EQ(BlechwertProfiltafel(ukStahl, ptStahl, 1.4, 1.0), 0);
    EXPECT_DOUBLE_EQ(BlechwertProfiltafel(ukStahl, ptAluminium, 4.0, 1.2), 1.34);
    EXPECT_DOUBLE_EQ(BlechwertProfiltafel(ukHolz, ptStahl, 0, 0.4), 1.55);
    EXPECT_DOUBLE_EQ(BlechwertProfiltafel(ukHolz, ptAluminium, 0, 0.95), 1.34);
    EXPECT_DOUBLE_EQ(BlechwertProfiltafel(ukHolz, ptAluminium, 0, 0.45), 0);
    EXPECT_DOUBLE_EQ(BlechwertProfiltafel(uknone, ptStahl, 3, 1), 0);
    EXPECT_DOUBLE_EQ(BlechwertProfiltafel(ukStahl, ptnone, 3, 1), 0);
}

// Members are initialised in declaration order: parameter draws on records and bolt on bolts, so
// both sources must stay declared ahead of them.
class BoltTest : public ::testing::Test
{
protected:
    // L1 + L2 = 80 is the divisor of the sheet resistance, and L2 = 60 is the lever of the yield
    // moment.
    void SetUp() override
    {
        parameter.SetMaterialUK(ukHolz);
        parameter.SetHolzKlasse(hkC24);
        parameter.SetDickeUK(100);
        parameter.SetL1(20);
        parameter.SetL2(60);
        bolt.SetSizeOfThread(8.4);
        bolt.SetLengthOfThreadMM(80);
    }

    ModelRecords records;
    TStockSchraubenList parameter{records.NewRecord(130000)};
    THangerBolts bolts;
    THangerBolt bolt = bolts.addItem();
};

// For C24 the density 350 enters squared: 0.000588 · 350² · 60 · 0.6 / 1000 = 2.593.
TEST_F(BoltTest, PullOutFromTimber)
{
    EXPECT_NEAR(StockschraubeVertikalCharKN(parameter, bolt), 0.000588 * 350 * 350 * 60 * 0.6 / 1000, 1e-12);
    EXPECT_NEAR(StockschraubeVertikalCharKN(parameter, bolt), 2.593, 1e-3);
    // The design value is the characteristic one divided by 1.33: 2.593 / 1.33 = 1.950.
    EXPECT_NEAR(StockschraubeVertikalKN(parameter, bolt), 1.950, 1e-3);
    // Half as much thread again raises the effective length only from 60 to 70, so the resistance
    // does not grow in proportion.
    bolt.SetLengthOfThreadMM(120);
    EXPECT_NEAR(StockschraubeVertikalCharKN(parameter, bolt), 0.000588 * 350 * 350 * 70 * 0.6 / 1000, 1e-12);
    bolt.SetSizeOfThread(8.4 + 1e-12);
    EXPECT_GT(StockschraubeVertikalCharKN(parameter, bolt), 0) << "8.4 within 1e-9";
    bolt.SetSizeOfThread(10);
    EXPECT_EQ(StockschraubeVertikalCharKN(parameter, bolt), 0);
    // In steel the band table decides by thickness alone: the thread size of 10 that gave 0 in
    // timber now yields 4.26.
    parameter.SetMaterialUK(ukStahl);
    parameter.SetDickeUK(2.0);
    EXPECT_DOUBLE_EQ(StockschraubeVertikalCharKN(parameter, bolt), 4.26);
}

TEST_F(BoltTest, ParallelResistance)
{
    parameter.SetMaterialPT(ptStahl);
    parameter.SetDickePT(0.75);
    bolt.SetFliessmoment(100);
    // Sheet: 3.00 · 20 / 80 = 0.75; yield moment 1.2 · 100 / 60 = 2.
    EXPECT_NEAR(StockschraubeParallelCharKN(parameter, bolt, ddTrapez), 0.75, 1e-12);
    EXPECT_NEAR(StockschraubeParallelKN(parameter, bolt, ddTrapez), 0.75 / 1.33, 1e-12);
    // 1.2 · 10 / 60 = 0.2 falls below the sheet's 0.75, and the smaller of the two governs.
    bolt.SetFliessmoment(10);
    EXPECT_NEAR(StockschraubeParallelCharKN(parameter, bolt, ddTrapez), 0.2, 1e-12)
        << "limited by the yield moment";
    // Aluminium of 0.45 has no table value on timber, so the sheet's share, and with it the
    // minimum, is 0.
    parameter.SetMaterialPT(ptAluminium);
    parameter.SetDickePT(0.45);
    EXPECT_EQ(StockschraubeParallelCharKN(parameter, bolt, ddTrapez), 0);
    parameter.SetL2(0);
    EXPECT_EQ(StockschraubeParallelCharKN(parameter, bolt, ddTrapez), 0) << "no lever, no resistance";
}

// The first force acts along the bolt, the second bends it over L2. Here sk = 1.85 · 60 + 0.7 · 20
// = 125, and Ncr is the Euler load of a round bar over that length, divided by 1.1: about 12.14.
// The axial force of 0.5 then magnifies bending by alpha = 1.043, and the three terms add up to
// about 3.57.
TEST_F(BoltTest, Interaction)
{
    bolt.SetFliessmoment(20);
    const double sk = 1.85 * 60 + 0.7 * 20;
    const double Ncr = std::pow(3.14159265358979323846, 3) * 190 * std::pow(6.9, 4) / (64 * 1.1 * sk * sk);
    const double alpha = 1 / (1 - 0.5 / Ncr);
    const double Md = 20 / 1.1;
    EXPECT_NEAR(StockschraubeInteraktion(parameter, bolt, 0.5, 1.0),
                alpha * 1.0 * 60 / Md + 0.5 / 11.1 + alpha * 0.5 * 60 / (20 * Md), 1e-12);
    // Inputs the formula cannot take.
    EXPECT_DOUBLE_EQ(StockschraubeInteraktion(parameter, bolt, Ncr, 1.0), 9.99);
    bolt.SetSizeOfThread(10);
    EXPECT_DOUBLE_EQ(StockschraubeInteraktion(parameter, bolt, 0.5, 1.0), 9.99);
    bolt.SetSizeOfThread(8);
    // With both lengths 0, sk is 0 and Ncr has no finite value.
    parameter.SetL1(0);
    parameter.SetL2(0);
    EXPECT_DOUBLE_EQ(StockschraubeInteraktion(parameter, bolt, 0.5, 1.0), 9.99);
    bolt.SetFliessmoment(0);
    EXPECT_DOUBLE_EQ(StockschraubeInteraktion(parameter, bolt, 0.5, 1.0), 9.99);
}

} // namespace
