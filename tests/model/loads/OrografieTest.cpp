// The orography factor: hills and cliffs, the slope bands, and the ranges of validity.
#include "Orografie.h"
#include "LoadsTestSupport.h"

using namespace Orografie;

TEST(Orografie, FactorByKindAndGeometry)
{
    const struct
    {
        const char* row;
        TExponierteLageTyp typ;
        std::int32_t H, Lu, Ld, X;
        double z, expected, tolerance;
    } rows[] = {
        {"steep hill at the crest", elKuppe, 30, -100, 100, 0, 10, 1.5031, 1e-4},
        {"shallow hill downwind", elKuppe, 10, -100, 200, 50, 10, 1.1106, 1e-4},
        {"cliff downwind", elKlippe, 30, -60, 0, 50, 10, 1.3060, 1e-4},
        {"slope just below 0.05", elKuppe, 4, -100, 100, 0, 10, 1, 0},
        {"slope of exactly 0.05", elKuppe, 5, -100, 100, 0, 10, 1.0839, 1e-4},
        {"no upwind slope", elKuppe, 30, 0, 100, 0, 10, 1, 0},
        {"no upwind slope, no height", elKlippe, 0, 0, 0, 0, 10, 1, 0},
        {"far past the hill", elKuppe, 30, -100, 100, 1000, 10, 1, 0},
        {"far above the hill", elKuppe, 30, -100, 100, 0, 250, 1, 0},
        {"far past the cliff", elKlippe, 30, -100, 0, 351, 10, 1, 0},
    };
    for (const auto& r : rows)
        ExpectValue(CalcTopographieBeiwert(r.typ, r.H, r.Lu, r.Ld, r.X, r.z), r.expected, r.tolerance, r.row);
}

TEST(Orografie, EffectiveLengthAndLocationFactors)
{
    EXPECT_EQ(EffektiveLaenge(10, -100, 0.1L), 100);
    EXPECT_NEAR(static_cast<double>(EffektiveLaenge(60, -100, 0.6L)), 200, 1e-12);
    // A positive upwind length from an old record counts as upwind all the same.
    EXPECT_EQ(OrografieLuv(50, 100, 10, 100), OrografieLuv(50, -100, 10, 100));
    EXPECT_EQ(OrografieLuv(151, -100, 10, 100), 0);
    // Each downwind formula answers only for its own kind.
    EXPECT_EQ(OrografieLeeKuppe(elKlippe, 0, 100, 10, 100), 0);
    EXPECT_EQ(OrografieLeeKlippe(elKuppe, 50, 10, 100), 0);
    EXPECT_GT(OrografieLeeKuppe(elKuppe, 0, 100, 10, 100), 0);
    EXPECT_EQ(OrografieMaximum(0.1L, 0.3L, 0.2L), 0.3L);
}

TEST(Orografie, HillWithoutDownwindSlopeHasNoDownwindTerm)
{
    EXPECT_EQ(OrografieLeeKuppe(elKuppe, 0, 0, 10, 100), 0);
    const double c0 = CalcTopographieBeiwert(elKuppe, 30, -100, 0, 0, 10);
    EXPECT_TRUE(std::isfinite(c0));
    // Upwind at the crest the factor is the same as the downwind one there.
    EXPECT_NEAR(c0, 1.5031, 1e-4);
}

TEST(Orografie, CliffRatiosBelowATenthAreTakenAtATenth)
{
    // At the edge (X = 0) and on the ground (z = 0) the cliff formula stays finite.
    const long double atEdge = OrografieLeeKlippe(elKlippe, 0, 10, 100);
    EXPECT_EQ(atEdge, OrografieLeeKlippe(elKlippe, 10, 10, 100));
    EXPECT_EQ(OrografieLeeKlippe(elKlippe, 50, 0, 100), OrografieLeeKlippe(elKlippe, 50, 10, 100));
    // log10 of both ratios is -1 there: s = A - B + C.
    EXPECT_NEAR(static_cast<double>(atEdge), -0.0202 + 0.5213 + 0.35494, 1e-9);
    EXPECT_TRUE(std::isfinite(CalcTopographieBeiwert(elKlippe, 30, -60, 0, 0, 0)));
    // Past 3.5 Le downwind or 2 Le above, the cliff gives nothing.
    EXPECT_EQ(OrografieLeeKlippe(elKlippe, 351, 10, 100), 0);
    EXPECT_EQ(OrografieLeeKlippe(elKlippe, 50, 201, 100), 0);
    EXPECT_GT(OrografieLeeKlippe(elKlippe, 350, 10, 100), 0);
}

TEST(Orografie, RecordGetsFactorAndValidity)
{
    LoadRecords records;
    const TExponierteLage& lage = records.lage;
    lage.SetLageTyp(elKuppe);
    lage.SetEffektiveHoehe(30);
    lage.SetLaengeLuv(-100);
    lage.SetLaengeLee(100);
    lage.SetHorizontalerAbstand(0);
    RecalcTopographieBeiwert(lage, 10000);
    EXPECT_NEAR(lage.GetTopographieBeiwert(), 1.5031, 1e-4);
    EXPECT_TRUE(lage.GetIsValid());
    lage.SetLaengeLuv(0);
    RecalcTopographieBeiwert(lage, 10000);
    EXPECT_EQ(lage.GetTopographieBeiwert(), 1);
    EXPECT_FALSE(lage.GetIsValid());
}
