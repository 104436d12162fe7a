// French formulas: ground snow load at every altitude band edge, shape coefficient, the wind
// profile and the recomputations.
#include "CalcFRA_LastParameter.h"
#include "LoadsTestSupport.h"

#include <cmath>

// The tests live in the namespace they test: a unity build sees every test file's names at once.
namespace CalcFRA_LastParameter {

TEST(CalcFRA, GroundSnowLoadByRegionAndAltitude)
{
    const struct
    {
        TSLZ_F region;
        std::int32_t altitude;
        double expected;
    } rows[] = {
        {FszA1, -50, 0.45}, {FszA1, 199, 0.45}, {FszA1, 200, 0.45},
        {FszA1, 500, 0.75}, {FszA2, 400, 0.65}, {FszA1, 1000, 1.5},
        {FszA1, 2000, 5.0}, {FszA1, 2001, -1},  {FszB2, 1001, 0.55 + 3.5035 - 2.45},
        {FszD, 600, 1.35},  {FszE, 199, 1.40},  {FszE, 400, 1.70},
        {FszE, 500, 1.85},  {FszE, 1000, 3.6},  {FszE, 1500, 7.1},
        {FszE, 2001, -1},   {FszNone, 300, -1},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(CalcSchneelastAufDemBoden(r.region, r.altitude), r.expected, 1e-12)
            << "region " << int(r.region) << " at " << r.altitude << " m";
}

TEST(CalcFRA, ShapeCoefficientHasNoFlatRoof)
{
    EXPECT_EQ(CalcSchneeFormbeiwert(dtTrogdach, 80, 0), 1.6);
    EXPECT_DOUBLE_EQ(CalcSchneeFormbeiwert(dtSatteldach, 45, 0), 0.4);
    EXPECT_EQ(CalcSchneeFormbeiwert(dtSatteldach, 60, 0), 0);
    EXPECT_DOUBLE_EQ(CalcSchneeFormbeiwert(dtWalmdach_Giebelseite, 10, 45), 0.4);
    EXPECT_EQ(CalcSchneeFormbeiwert(dtFlachdach, 0, 0), -1);
    EXPECT_EQ(CalcSchneeFormbeiwert(dtNone, 10, 0), -1);
}

TEST(CalcFRA, PeakVelocityPressure)
{
    const double cr = 0.19 * std::log(200.0);
    const double expected = std::pow(22 * cr, 2) * (1 + 7 / std::log(200.0)) / 1600;
    EXPECT_NEAR(CalcBoeengeschwindigkeitsdruck(Fwz1, FgkII, 10), 0.7116, 1e-4);
    EXPECT_NEAR(CalcBoeengeschwindigkeitsdruck(Fwz1, FgkII, 10), expected, 1e-12);
    // Below the minimum height the profile is taken at it.
    EXPECT_DOUBLE_EQ(CalcBoeengeschwindigkeitsdruck(Fwz4, FgkIIIb, 5),
                     CalcBoeengeschwindigkeitsdruck(Fwz4, FgkIIIb, 9));
    EXPECT_NEAR(CalcBoeengeschwindigkeitsdruck(Fwz4, FgkIIIb, 5), 0.6980, 1e-4);
    EXPECT_NEAR(CalcKr(0.05), 0.19, 1e-15);
    EXPECT_EQ(GetVb0(FwzReunion), 34);
    EXPECT_EQ(GetVb0(FwzGuyane), 17);
    EXPECT_EQ(GetZmin(FgkIV), 15);
    EXPECT_EQ(CalcBoeengeschwindigkeitsdruck(FwzNone, FgkII, 10), -1);
    EXPECT_EQ(CalcBoeengeschwindigkeitsdruck(Fwz2, FgkNone, 10), -1);
}

class LoadsFRA : public ::testing::Test
{
protected:
    LoadRecords records;
    TLastParameterFRA loads = records.Loads<TLastParameterFRA>();
    const THausParameterList& haus = records.haus;
};

TEST_F(LoadsFRA, SnowAndTheLowlandsFlag)
{
    loads.SetSLZ(FszE);
    loads.SetGelaendehoeheInM(400);
    loads.SetNorddeutschesTiefland(true);
    LastenAbleitung::Schreiben(F, loads, haus);
    // Per m² of plan: the calculation applies the cosine.
    const double roof = 0.8 * 1.70;
    EXPECT_NEAR(loads.GetSchneeLast(), roof, 1e-12);
    EXPECT_NEAR(loads.GetaussergewoehnlicheLast(), 2.3 * roof, 1e-12);
    loads.SetGelaendehoeheInM(2500);
    LastenAbleitung::Schreiben(F, loads, haus);
    EXPECT_EQ(loads.GetSchneeLast(), 0);
    EXPECT_EQ(loads.GetaussergewoehnlicheLast(), 0);
}

// Without a wind region there is no pressure, whatever an earlier region left.
TEST_F(LoadsFRA, WindWithoutResultStoresZero)
{
    haus.SetGebaeudehoehe(10000);
    loads.SetWLZ(Fwz1);
    loads.SetGelaendekategorie(FgkII);
    LastenAbleitung::Schreiben(F, loads, haus);
    EXPECT_NEAR(loads.GetBoeengeschwindigkeitsdruck(), 0.7116, 1e-4);
    loads.SetWLZ(FwzNone);
    LastenAbleitung::Schreiben(F, loads, haus);
    EXPECT_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0);
}

} // namespace CalcFRA_LastParameter
