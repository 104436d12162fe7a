// UK formulas: ground snow load, shape coefficient, exposure and town factors at the band edges,
// the peak velocity pressure and the recomputations.
#include "CalcUK_LastParameter.h"
#include "LoadsTestSupport.h"

#include <cmath>

// The tests live in the namespace they test: a unity build sees every test file's names at once.
namespace CalcUK_LastParameter {

TEST(CalcUK, GroundSnowLoadByZoneAndAltitude)
{
    // The UKsz3 rows show the slope: 0.50 at 100 m and 1.5 at 625 m, so 1.0 over 525 m. Tolerances
    // are wider where the expected value is rounded.
    const struct
    {
        TSLZ_UK zone;
        std::int32_t altitude;
        double expected, tolerance;
    } rows[] = {
        {UKsz1, 0, 0.1095, 1e-4},  {UKsz6, 100, 0.85, 1e-12}, {UKsz3, 625, 1.5, 1e-12},
        {UKsz3, 100, 0.50, 1e-12}, {UKsz2, 300, 0.781, 1e-3}, {UKszNone, 100, -1, 0},
    };
    for (const auto& r : rows)
        ExpectValue(CalcSchneelastAufDemBoden(r.zone, r.altitude), r.expected, r.tolerance,
                    qPrintable(QStringLiteral("zone %1 at %2 m").arg(r.zone).arg(r.altitude)));
}

TEST(CalcUK, ShapeCoefficient)
{
    // The coefficient peaks at 30 degrees: it rises from 0.8 at 15 to 1.2, then falls to 0 at 60.
    // So 22.5 gives 0.8 + 0.4 * 7.5 / 15 = 1.0 and 45 gives 1.2 * 15 / 30 = 0.6.
    const struct
    {
        double pitch, expected;
    } rows[] = {{-1, -1}, {0, 0.8}, {15, 0.8}, {22.5, 1.0}, {30, 1.2}, {45, 0.6}, {60, 0}, {70, 0}};
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(CalcSchneeFormbeiwert(dtNone, r.pitch, 0), r.expected) << r.pitch;
}

TEST(CalcUK, ExposureAndTownFactorsTakeTheHigherBandOnABoundary)
{
    // A height on a limit belongs to the band above: at 5 km, 10 m gives 3.2 and 9.99 m gives
    // 2.75. Sites at 1 km and at 10 km read the same pair, 2.25 and 0.83.
    const struct
    {
        double km, height, ce, ceT;
    } rows[] = {
        {5, 10, 3.2, 1},    {5, 9.99, 2.75, 0.92}, {11, 20, 3.25, 0.91},    {11, 30, 3.25, 0.91},
        {0.5, 5, 2.825, 1}, {0.5, 2, 2.45, 1},     {10, 2, 2.25, 0.83},     {1, 4, 2.25, 0.83},
        {20, 1.5, 4.25, 1}, {20, 35, 4.25, 1},     {10.01, 12, 2.95, 0.87}, {20, 6, 2.5, 0.80},
    };
    for (const auto& r : rows) {
        // The 0 is the displacement height. With 3 instead, as after the loop, 12 m counts as 9 m
        // and reads 2.75.
        EXPECT_EQ(GetExpositionsfaktor(r.km, 0, r.height), r.ce) << r.km << " km, " << r.height << " m";
        EXPECT_EQ(GetStadtfaktor(r.km, 0, r.height), r.ceT) << r.km << " km, " << r.height << " m";
    }
    // The displacement height lowers the effective height.
    EXPECT_EQ(GetExpositionsfaktor(5, 3, 12), 2.75);
}

TEST(CalcUK, PeakVelocityPressure)
{
    // The map velocity 22 becomes 24.2 at 100 m altitude, a factor of 1.1.
    const double qb = 0.613 * 24.2 * 24.2 / 1000;
    EXPECT_NEAR(qb, 0.3590, 1e-4);
    // The distance is passed in metres but the factors are read in kilometres: 5000 at 10 m height
    // is the 3.2 row of the test above.
    EXPECT_DOUBLE_EQ(CalcBoeengeschwindigkeitsdruck(UKgkCountry, 100, 5000, 10, 22), qb * 3.2);
    EXPECT_DOUBLE_EQ(CalcBoeengeschwindigkeitsdruck(UKgkSea, 100, 5000, 10, 22), qb * 3.2);
    EXPECT_DOUBLE_EQ(CalcBoeengeschwindigkeitsdruck(UKgkTown, 100, 20000, 6, 22), qb * 2.5);
    EXPECT_DOUBLE_EQ(CalcBoeengeschwindigkeitsdruck(UKgkCountry, 100, 20000, 1.5, 22), qb * 4.25);
    EXPECT_DOUBLE_EQ(CalcBoeengeschwindigkeitsdruck(UKgkCountry, 100, 20000, 35, 22), qb * 4.25);
    // A height of 0 has no pressure, whereas 1.5 m still has one.
    EXPECT_EQ(CalcBoeengeschwindigkeitsdruck(UKgkCountry, 100, 5000, 0, 22), -1);
    EXPECT_EQ(CalcBoeengeschwindigkeitsdruck(UKgkNone, 100, 5000, 10, 22), -1);
}

class LoadsUK : public ::testing::Test
{
protected:
    LoadRecords records;
    TLastParameterUK loads = records.Loads<TLastParameterUK>();
    // The reference is const, yet tests change the house through it: the setters are const and
    // write to the record behind the view.
    const THausParameterList& haus = records.haus;
};

TEST_F(LoadsUK, SnowIgnoresTheLowlandsFlag)
{
    loads.SetSLZ(UKsz3);
    loads.SetGelaendehoeheInM(100);
    loads.SetNorddeutschesTiefland(true);
    LastenAbleitung::Schreiben(GB, loads, haus);
    // 0.8 for the 5° roof times 0.50 for UKsz3 at 100 m is 0.4. If the flag counted as in the
    // Spanish test, the exceptional load would be 2.3 * 0.4 = 0.92.
    const double roof = 0.8 * 0.5;
    EXPECT_NEAR(loads.GetSchneeLast(), roof, 1e-12);
    EXPECT_NEAR(loads.GetaussergewoehnlicheLast(), roof, 1e-12);
}

TEST_F(LoadsUK, WindWithoutResultStoresZero)
{
    loads.SetVbMap(22);
    loads.SetGelaendehoeheInM(100);
    loads.SetAbstandZurKueste(5000);
    loads.SetGelaendekategorie(UKgkCountry);
    // 10000 mm is 10 m, and with 5000 m distance the factor is 3.2 again: 0.3590 * 3.2 = 1.1488.
    haus.SetGebaeudehoehe(10000);
    LastenAbleitung::Schreiben(GB, loads, haus);
    EXPECT_NEAR(loads.GetBoeengeschwindigkeitsdruck(), 1.1488, 1e-4);
    // Without a category the formula returns -1, which has to replace the stored 1.1488 as 0.
    loads.SetGelaendekategorie(UKgkNone);
    LastenAbleitung::Schreiben(GB, loads, haus);
    EXPECT_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0);
}

} // namespace CalcUK_LastParameter
