// The values of the structural proof pages: fastener forces, rail stress, rail deflection and the
// cantilever length, with the magnitudes of pressure and suction and the cases without a result.
#include "ReportStatics.h"
#include "PrintingTestTexts.h"

#include <cmath>

using namespace Print_ReportModul;

namespace {

class ReportStaticsTest : public GermanLocaleTest
{
protected:
    static TStatikZone Zone(TStatikLoads qT, TStatikLoads qG = {}, int spacings = 2)
    {
        TStatikZone zone;
        zone.Name = QStringLiteral("F");
        zone.qT = qT;
        zone.qG = qG;
        zone.HakenAbstand_ltHaken = spacings;
        zone.HakenAbstand_ltSchiene = spacings;
        zone.HakenAbstand_ltDurchbiegung = spacings;
        return zone;
    }
    const TRailSection rail{30.0, 12.0, 8.0, 4.0};
};

} // namespace

TEST_F(ReportStaticsTest, FastenerForcesOfTheRafterSpacing)
{
    const TBefestigerStatikDataRecord record = FastenerForces(Zone({1.0, 0.2, -0.8, -0.3}), 0.8);
    EXPECT_EQ(record.Bereich, QStringLiteral("F"));
    EXPECT_DOUBLE_EQ(record.L, 1.6);
    EXPECT_DOUBLE_EQ(record.B, 1.14);
    EXPECT_EQ(StatikNumber(record.FsenkDruck), QStringLiteral("1,824"));
    EXPECT_EQ(StatikNumber(record.FsenkSog), QStringLiteral("-1,459"));
    // The parallel force of larger magnitude governs: suction here.
    EXPECT_EQ(StatikNumber(record.Fpar), QStringLiteral("-0,547"));
    EXPECT_EQ(QLocale().toString(record.L), QStringLiteral("1,6"));
    EXPECT_EQ(QLocale().toString(record.B), QStringLiteral("1,14"));
}

TEST_F(ReportStaticsTest, RailMomentsTakeTheLargerMagnitude)
{
    // qS 1.0 on l = 2.0: the support moment governs, printed as its magnitude.
    TSchienenspannungStatikDataRecord record = RailStress(Zone({1.0, 0.0, -0.5, 0.0}, {}, 1), 2.0, rail);
    EXPECT_EQ(StatikNumber(record.M1senk), QStringLiteral("0,404"));
    EXPECT_EQ(StatikNumber(record.MBsenk), QStringLiteral("-0,468"));
    EXPECT_EQ(StatikNumber(record.MMaxsenk), QStringLiteral("0,468"));
    EXPECT_DOUBLE_EQ(record.sigvorh, 0.468 / 8.0);

    // Suction larger than pressure: the moments turn over, the maximum stays a magnitude.
    record = RailStress(Zone({0.5, 0.1, -1.0, -0.4}, {}, 1), 2.0, rail);
    EXPECT_EQ(StatikNumber(record.M1senk), QStringLiteral("-0,404"));
    EXPECT_EQ(StatikNumber(record.MBsenk), QStringLiteral("0,468"));
    EXPECT_EQ(StatikNumber(record.MMaxsenk), QStringLiteral("0,468"));
    EXPECT_NEAR(record.MMaxpar, 0.117 * 4 * 0.4, 1e-12);
    EXPECT_NEAR(record.sigvorh, 0.468 / 8.0 + 0.1872 / 4.0, 1e-12);

    // No section modulus: the stress prints empty, the moments stay.
    record = RailStress(Zone({1.0, 0.0, 0.0, 0.0}, {}, 1), 2.0, TRailSection{30, 12, 0, 4});
    EXPECT_EQ(StatikNumber(record.sigvorh), QString());
    EXPECT_EQ(StatikNumber(record.M1senk), QStringLiteral("0,404"));
}

TEST_F(ReportStaticsTest, RailDeflection)
{
    const TSchienendurchbiegungStatikDataRecord record =
        RailDeflection(Zone({}, {0.5, 0.2, -0.9, -0.1}, 2), 0.6, rail);
    const double l = 1.2;
    const double fsenk = std::pow(100 * l, 4) * 0.0099 * 0.9 / 100 / 7000 / 30.0;
    const double fpar = std::pow(100 * l, 4) * 0.0099 * 0.2 / 100 / 7000 / 12.0;
    EXPECT_NEAR(record.Fsenk, fsenk, 1e-12);
    EXPECT_NEAR(record.Fpar, fpar, 1e-12);
    EXPECT_NEAR(record.Fvorh, std::hypot(fsenk, fpar), 1e-12);
    EXPECT_NEAR(record.Fzul, 0.4, 1e-12);
    EXPECT_TRUE(std::isnan(RailDeflection(Zone({}, {0.5, 0.2, 0, 0}), 0.6, TRailSection{}).Fvorh));
}

TEST_F(ReportStaticsTest, CantileverKeepsOrShrinksTheTruncatedLength)
{
    // Light load: the first length meets the deflection limit and is kept.
    TKragarmStatikDataRecord record = Cantilever(Zone({1.0, 0.5, -0.4, 0.0}, {0.01, 0, 0, 0}, 1), 0.2, rail);
    const double lky = std::sqrt(2 * 8.0 * 15.455 / 100 / 1.0);
    const double lkx = std::sqrt(2 * 4.0 * 15.455 / 100 / 0.5);
    EXPECT_NEAR(record.Lky, lky, 1e-12);
    EXPECT_NEAR(record.Lkx, lkx, 1e-12);
    EXPECT_DOUBLE_EQ(record.Lk, std::floor(10 * std::min(lky, lkx)) / 10);
    EXPECT_LE(record.Fvorh, record.Fzul);

    // A heavy service load shrinks it in tenths until it holds.
    const TKragarmStatikDataRecord heavy =
        Cantilever(Zone({1.0, 0.5, -0.4, 0.0}, {40.0, 0, 0, 0}, 1), 0.2, rail);
    EXPECT_LT(heavy.Lk, record.Lk);
    EXPECT_LE(heavy.Fvorh, heavy.Fzul);
    EXPECT_NEAR(heavy.Lk * 10, std::round(heavy.Lk * 10), 1e-9);
    const double longer = heavy.Lk + 0.1;
    const double c =
        std::pow(100 * longer, 3) / 8 + std::pow(100 * longer, 2) * 20 / 6 - std::pow(20.0, 3) / 24;
    EXPECT_GT(c * (40.0 / 100 * longer * 100) / (7000 * 30.0), 100 * longer / 150);
}

// Next to a long span the tip of a short cantilever rises: its deflection is its size, and the length
// shrinks until that size holds, as the calculation's overhang proof searches it.
TEST_F(ReportStaticsTest, ARisingCantileverTipHasTheSizeOfItsDeflection)
{
    const TKragarmStatikDataRecord record =
        Cantilever(Zone({1.0, 0.5, -0.4, 0.0}, {1.0, 0, 0, 0}, 1), 3.0, rail);
    const auto deflection = [](double lk) {
        const double c =
            std::pow(100 * lk, 3) / 8 + std::pow(100 * lk, 2) * 300 / 6 - std::pow(300.0, 3) / 24;
        return c * (1.0 / 100 * lk * 100) / (7000 * 30.0);
    };
    EXPECT_DOUBLE_EQ(record.Lk, 1.3);
    EXPECT_LT(deflection(record.Lk), 0.0);
    EXPECT_NEAR(record.Fvorh, -deflection(record.Lk), 1e-12);
    EXPECT_LE(record.Fvorh, record.Fzul);
    EXPECT_GT(deflection(1.4), 100 * 1.4 / 150);
    EXPECT_FALSE(StatikNumber(record.Fvorh).contains(QLatin1Char('-')));
}

// The cross rail of a two-layer system is proved under the zone's loads times its load factor; where
// its proof took the perpendicular loads alone, its stress and deflection have no parallel part,
// while its fasteners carry the parallel forces all the same.
TEST_F(ReportStaticsTest, TheCrossRailIsProvedUnderTheLoadsOfItsProof)
{
    const TStatikZone zone = Zone({1.0, 0.2, -0.8, -0.3}, {0.6, 0.1, -0.5, -0.2});
    const TStatikZone proved = CrossRailProof(zone, 0.5, true);
    EXPECT_DOUBLE_EQ(proved.qT.SogLot, -0.4);
    EXPECT_DOUBLE_EQ(proved.qG.DruckLot, 0.3);
    const TSchienenspannungStatikDataRecord stress = RailStress(proved, 0.8, rail);
    EXPECT_DOUBLE_EQ(stress.MMaxpar, 0.0);
    EXPECT_DOUBLE_EQ(stress.sigvorh, stress.MMaxsenk / rail.StaticWy);
    EXPECT_DOUBLE_EQ(stress.MMaxsenk, RailStress(zone, 0.8, rail).MMaxsenk / 2);
    const TSchienendurchbiegungStatikDataRecord deflection = RailDeflection(proved, 0.8, rail);
    EXPECT_DOUBLE_EQ(deflection.Fpar, 0.0);
    EXPECT_DOUBLE_EQ(deflection.Fvorh, RailDeflection(zone, 0.8, rail).Fsenk / 2);
    EXPECT_DOUBLE_EQ(FastenerForces(proved, 0.8).Fpar, FastenerForces(zone, 0.8).Fpar / 2);
    EXPECT_DOUBLE_EQ(RailDeflection(CrossRailProof(zone, 0.5, false), 0.8, rail).Fpar,
                     RailDeflection(zone, 0.8, rail).Fpar / 2);
}

TEST_F(ReportStaticsTest, CantileverWithoutLoadOrSectionPrintsEmpty)
{
    // A direction without load does not limit the length.
    const TKragarmStatikDataRecord perpendicularOnly = Cantilever(Zone({0.0, 0.0, -1.0, 0.0}), 0.2, rail);
    EXPECT_TRUE(std::isinf(perpendicularOnly.Lkx));
    EXPECT_DOUBLE_EQ(perpendicularOnly.Lk, std::floor(10 * perpendicularOnly.Lky) / 10);
    for (const auto& [loads, section] : {std::pair{TStatikLoads{}, TRailSection{30, 12, 8, 4}},
                                         std::pair{TStatikLoads{1, 1, 0, 0}, TRailSection{0, 12, 8, 4}},
                                         std::pair{TStatikLoads{1, 1, 0, 0}, TRailSection{30, 12, -1, 4}}}) {
        const TKragarmStatikDataRecord record = Cantilever(Zone(loads), 0.2, section);
        EXPECT_EQ(record.Bereich, QStringLiteral("F"));
        for (double value : {record.Lky, record.Lkx, record.Lk, record.Fvorh, record.Fzul})
            EXPECT_EQ(StatikNumber(value), QString());
    }
}

TEST_F(ReportStaticsTest, NumbersAreGroupedWithThreeDecimals)
{
    EXPECT_EQ(StatikNumber(12345.6789), QStringLiteral("12.345,679"));
    EXPECT_EQ(StatikNumber(-0.0004), QStringLiteral("-0,000"));
    EXPECT_EQ(StatikNumber(std::nan("")), QString());
}

// Where a check admits no span (0 spacings), its table proves the span the layout laid, one
// substructure spacing, and marks the row as not admissible instead of printing the values of a span
// of nothing; the other checks keep their admissible spans.
TEST_F(ReportStaticsTest, ACheckWithoutAdmissibleSpanIsProvedAtTheSpanLaid)
{
    const TStatikLoads loads{1.0, 0.2, -0.8, -0.3};
    TStatikZone none = Zone(loads, loads, 0);
    const TBefestigerStatikDataRecord fastener = FastenerForces(none, 0.8);
    EXPECT_DOUBLE_EQ(fastener.L, 0.8);
    EXPECT_EQ(StatikNumber(fastener.FsenkDruck), QStringLiteral("0,912"));
    EXPECT_FALSE(fastener.Zulaessig);
    const TSchienenspannungStatikDataRecord stress = RailStress(none, 0.8, rail);
    EXPECT_NEAR(stress.MMaxsenk, 0.117 * 0.64, 1e-12);
    EXPECT_FALSE(stress.Zulaessig);
    const TSchienendurchbiegungStatikDataRecord deflection = RailDeflection(none, 0.8, rail);
    EXPECT_GT(deflection.Fvorh, 0.0);
    EXPECT_NEAR(deflection.Fzul, 0.8 / 300 * 100, 1e-12);
    EXPECT_FALSE(deflection.Zulaessig);
    EXPECT_FALSE(Cantilever(none, 0.8, rail).Zulaessig);

    // Only the rail stress fails: the fastener and the deflection keep their admissible spans.
    TStatikZone stressOnly = Zone(loads, loads, 3);
    stressOnly.HakenAbstand_ltSchiene = 0;
    EXPECT_DOUBLE_EQ(FastenerForces(stressOnly, 0.8).L, 2.4);
    EXPECT_TRUE(FastenerForces(stressOnly, 0.8).Zulaessig);
    EXPECT_NEAR(RailStress(stressOnly, 0.8, rail).MMaxsenk, 0.117 * 0.64, 1e-12);
    EXPECT_FALSE(RailStress(stressOnly, 0.8, rail).Zulaessig);
    EXPECT_NEAR(RailDeflection(stressOnly, 0.8, rail).Fzul, 2.4 / 300 * 100, 1e-12);
    EXPECT_TRUE(RailDeflection(stressOnly, 0.8, rail).Zulaessig);
    EXPECT_TRUE(Cantilever(stressOnly, 0.8, rail).Zulaessig);
}
