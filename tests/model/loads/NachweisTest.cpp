// The zone proofs: fastener forces, hanger bolts, rail bending and deflection, hook screws.
#include "ModelTestSupport.h"

#include "CalcStockschraubenWerte.h"
#include "NachweisDEU.h"

#include <array>
#include <cmath>

namespace {

class NachweisTest : public ::testing::Test
{
protected:
    TKonfBereich NeueZone() { return TKonfBereich(records.NewRecord(10000)); }

    // A bolt whose interaction can be evaluated: thread 8.4, a yield moment of 20 kN·mm, strains no
    // zone reaches; in timber with L1 = 20 and L2 = 60 mm.
    THangerBolt InteraktionsBolzen()
    {
        const THangerBolt bolt = bolts.addItem();
        bolt.SetStrainPressureSuctionParallelKN(100);
        bolt.SetStrainPressureVerticalKN(100);
        bolt.SetStrainSuctionVerticalKN(-100);
        bolt.SetFliessmoment(20);
        bolt.SetSizeOfThread(8.4);
        return bolt;
    }
    TStockSchraubenList HolzParameter()
    {
        const TStockSchraubenList parameter(records.NewRecord(130000));
        parameter.SetMaterialUK(ukHolz);
        parameter.SetL1(20);
        parameter.SetL2(60);
        return parameter;
    }

    ModelRecords records;
    THangerBolts bolts;
    TKonfBereich zone = NeueZone();
    double auslastung = -1.0;
};

TEST(NachweisDEUMomente, CoefficientTables)
{
    const std::pair<std::int32_t, std::pair<double, double>> zeilen[] = {
        {1, {0.101, -0.117}}, {2, {0.096, -0.125}}, {3, {0.101, -0.117}},   {4, {0.100, -0.121}},
        {5, {0.100, -0.120}}, {6, {0.101, -0.117}}, {200, {0.101, -0.117}}, {201, {0.101, -0.117}},
    };
    for (const auto& [i, werte] : zeilen) {
        EXPECT_DOUBLE_EQ(NachweisDEU::FeldMomentBeiwert(i), werte.first) << i;
        EXPECT_DOUBLE_EQ(NachweisDEU::StuetzMomentBeiwert(i), werte.second) << i;
    }
    // The moment of larger magnitude, whatever its sign: the support moment under suction ...
    EXPECT_DOUBLE_EQ(NachweisDEU::MaxMomentLot(2, 2.0, 1.0, -3.0), 4.0 * 0.125 * 3.0);
    EXPECT_DOUBLE_EQ(NachweisDEU::MaxMomentPar(2, 2.0, 1.0, -3.0),
                     NachweisDEU::MaxMomentLot(2, 2.0, 1.0, -3.0));
    // ... and under pressure alone, where it is negative: 0.117 · 2² · 1 = 0.468, not the field
    // moment 0.101 · 2² · 1 = 0.404.
    EXPECT_DOUBLE_EQ(NachweisDEU::MaxMomentLot(1, 2.0, 1.0, 0.0), 0.468);
    EXPECT_DOUBLE_EQ(NachweisDEU::MaxMomentPar(3, 2.0, 1.0, 0.2), 0.468);
}

// D_L · w = 2.0 kN/m at 800 mm against 3.0 kN pressure: F_D(1) = 1.824 passes, F_D(2) = 3.648 > 3.3.
TEST_F(NachweisTest, FastenerCountFromThePressureResistance)
{
    zone.SetMaxTragsicherheitsWert_Druck_Lot(1.0);
    EXPECT_EQ(NachweisDEU::NachweisBefestiger(zone, auslastung, 0, 800, 100, 3.0, -100, 2.0), 1);
    EXPECT_NEAR(auslastung, 1.824 / 3.3, 1e-12);
    EXPECT_NEAR(auslastung, 0.553, 1e-3);
    EXPECT_EQ(zone.GetHakenKraftSenkDruck(), 0.0) << "a search stores no forces";
    EXPECT_EQ(NachweisDEU::NachweisBefestiger(zone, auslastung, 2, 800, 100, 3.0, -100, 2.0), 2);
    EXPECT_NEAR(auslastung, 3.648 / 3.3, 1e-12);
    EXPECT_NEAR(zone.GetHakenKraftSenkDruck(), 3.648, 1e-12);
    EXPECT_EQ(zone.GetHakenKraftParallel(), 0.0);
}

TEST_F(NachweisTest, AFastenerFailingAtOneSpacingReportsThatSpacing)
{
    zone.SetMaxTragsicherheitsWert_Sog_Lot(-5.0);
    zone.SetMaxTragsicherheitsWert_Sog_Par(0.5);
    EXPECT_EQ(NachweisDEU::NachweisBefestiger(zone, auslastung, 0, 1000, 10, 10, -1.0, 1.0), 0);
    EXPECT_NEAR(auslastung, 1.14 * -5.0 / -1.1, 1e-12);
}

// A zone without load never fails: the search ends at the bound with defined results.
TEST_F(NachweisTest, SearchesStopAtTheBound)
{
    EXPECT_EQ(NachweisDEU::NachweisBefestiger(zone, auslastung, 0, 800, 1, 1, -1, 1), NachweisDEU::MaxAnzahl);
    EXPECT_EQ(auslastung, 0.0);
    EXPECT_EQ(NachweisDEU::NachweisSchiene(zone, false, auslastung, 800, 15.455, 5, 3, 1, 0, 1),
              NachweisDEU::MaxAnzahl);
    EXPECT_EQ(auslastung, 0.0);
    EXPECT_EQ(NachweisDEU::NachweisDurchbiegung(false, zone, auslastung, 800, 6, 10, 300, 0, 1),
              NachweisDEU::MaxAnzahl);
    EXPECT_EQ(auslastung, 0.0);
}

// A fastener without resistances under load cannot be proved: 9.99, not an infinite ratio.
TEST_F(NachweisTest, ZeroResistancesGiveTheUnprovableUtilisation)
{
    zone.SetMaxTragsicherheitsWert_Druck_Lot(1.0);
    EXPECT_EQ(NachweisDEU::NachweisBefestiger(zone, auslastung, 0, 800, 0, 0, 0, 1), 0);
    EXPECT_DOUBLE_EQ(auslastung, 9.99);
}

TEST_F(NachweisTest, HookUsesItsStrains)
{
    TRoofHooks hooks;
    const TRoofHook haken = hooks.addItem();
    haken.SetStrainPressureSuctionParallelKN(100);
    haken.SetStrainPressureVerticalKN(3.0);
    haken.SetStrainSuctionVerticalKN(-100);
    zone.SetMaxTragsicherheitsWert_Druck_Lot(2.0);
    EXPECT_EQ(NachweisDEU::NachweisDachhaken(haken, zone, auslastung, 800, 0, 1.0), 1);
    EXPECT_NEAR(auslastung, 0.553, 1e-3);
}

TEST_F(NachweisTest, BoltWithoutYieldMomentIsThePlainFastenerProof)
{
    const THangerBolt bolt = bolts.addItem();
    bolt.SetStrainPressureSuctionParallelKN(100);
    bolt.SetStrainPressureVerticalKN(3.0);
    bolt.SetStrainSuctionVerticalKN(-100);
    const TStockSchraubenList parameter(records.NewRecord(130000));
    zone.SetMaxTragsicherheitsWert_Druck_Lot(2.0);
    EXPECT_EQ(NachweisDEU::NachweisStockschraube(bolt, parameter, zone, 800, auslastung, 0, 1.0), 1);
    EXPECT_NEAR(auslastung, 1.824 / 3.3, 1e-12);
}

// With a yield moment the count drops until the interaction holds; a bolt the interaction cannot
// take (thread 10) ends at 0 with 9.99.
TEST_F(NachweisTest, BoltInteractionLowersTheCount)
{
    const THangerBolt bolt = InteraktionsBolzen();
    const TStockSchraubenList parameter = HolzParameter();
    zone.SetMaxTragsicherheitsWert_Druck_Lot(0.3);
    zone.SetMaxTragsicherheitsWert_Druck_Par(0.1);
    const std::int32_t n = NachweisDEU::NachweisStockschraube(bolt, parameter, zone, 800, auslastung, 0, 1.0);
    ASSERT_GT(n, 0);
    EXPECT_LT(n, NachweisDEU::MaxAnzahl);
    EXPECT_LE(auslastung, 1.0);
    EXPECT_GT(NachweisDEU::NachweisStockschraube(bolt, parameter, zone, 800, auslastung, n + 1, 1.0), n);
    EXPECT_GT(auslastung, 1.0);
    bolt.SetSizeOfThread(10);
    EXPECT_EQ(NachweisDEU::NachweisStockschraube(bolt, parameter, zone, 800, auslastung, 0, 1.0), 0);
    EXPECT_DOUBLE_EQ(auslastung, 9.99);
}

// The bolt bends under the perpendicular force whichever way it pulls: where the suction is larger
// than the pressure, the suction's force governs the interaction. Thread 8.4 in timber with L1 = 20,
// L2 = 60 mm and a yield moment of 20 kN·mm; one spacing of 0.8 m carries 1.14 · 0.8 · q.
TEST_F(NachweisTest, BoltInteractionTakesTheLargerOfPressureAndSuction)
{
    const THangerBolt bolt = InteraktionsBolzen();
    const TStockSchraubenList parameter = HolzParameter();
    zone.SetMaxTragsicherheitsWert_Druck_Lot(0.2);
    zone.SetMaxTragsicherheitsWert_Sog_Lot(-0.5);
    zone.SetMaxTragsicherheitsWert_Druck_Par(0.1);
    const double l = 1.14 * 0.8;
    const double sog = CalcStockschraubenWerte::StockschraubeInteraktion(parameter, bolt, l * 0.1, l * 0.5);
    const double druck = CalcStockschraubenWerte::StockschraubeInteraktion(parameter, bolt, l * 0.1, l * 0.2);
    ASSERT_GT(sog, druck);
    NachweisDEU::NachweisStockschraube(bolt, parameter, zone, 800, auslastung, 1, 1.0);
    EXPECT_DOUBLE_EQ(auslastung, sog);
    // Under pressure larger than the suction the pressure governs, as before.
    zone.SetMaxTragsicherheitsWert_Druck_Lot(0.7);
    NachweisDEU::NachweisStockschraube(bolt, parameter, zone, 800, auslastung, 1, 1.0);
    EXPECT_DOUBLE_EQ(auslastung,
                     CalcStockschraubenWerte::StockschraubeInteraktion(parameter, bolt, l * 0.1, l * 0.7));
}

// Parallel loads of either sign are proved with their magnitude: a face whose loads came out
// negative does not make the parallel checks easier.
TEST_F(NachweisTest, ParallelLoadsCountWithTheirMagnitude)
{
    const auto figures = [this] {
        double befestiger = 0.0;
        double durchbiegung = 0.0;
        NachweisDEU::NachweisBefestiger(zone, befestiger, 1, 800, 1.0, 100, -100, 1.0);
        NachweisDEU::NachweisDurchbiegung(false, zone, durchbiegung, 800, 6.14, 10.52, 300, 1, 1.0);
        return std::array{befestiger, durchbiegung,
                          NachweisDEU::KragarmlaengeTragfaehigkeit(zone, 15.455, 3.07, 4.98)};
    };
    zone.SetMaxTragsicherheitsWert_Druck_Lot(0.1);
    zone.SetMaxTragsicherheitsWert_Druck_Par(0.48);
    zone.SetMaxTragsicherheitsWert_Sog_Par(0.09);
    zone.SetMaxGebrauchstauglichkeitsWert_Druck_Par(0.33);
    zone.SetMaxGebrauchstauglichkeitsWert_Sog_Par(0.09);
    const auto positiv = figures();
    zone.SetMaxTragsicherheitsWert_Druck_Par(-0.48);
    zone.SetMaxTragsicherheitsWert_Sog_Par(-0.09);
    zone.SetMaxGebrauchstauglichkeitsWert_Druck_Par(-0.33);
    zone.SetMaxGebrauchstauglichkeitsWert_Sog_Par(-0.09);
    const auto negativ = figures();
    EXPECT_NEAR(positiv[0], 1.14 * 0.8 * 0.48 / 1.1, 1e-12);
    for (std::size_t i = 0; i < positiv.size(); ++i)
        EXPECT_DOUBLE_EQ(negativ[i], positiv[i]) << i;
    EXPECT_NEAR(zone.GetHakenKraftParallel(), 1.14 * 0.8 * 0.48, 1e-12);
}

// Two spans under pressure alone: the support moment −0.125 · q · l² is larger in magnitude than the
// field moment 0.096 · q · l², so it is proved; σ = |M| · 100 / W.
TEST_F(NachweisTest, RailBendingCountsSpans)
{
    zone.SetMaxTragsicherheitsWert_Druck_Lot(1.0);
    zone.SetMaxTragsicherheitsWert_Druck_Par(0.5);
    // Perpendicular only: σ(m) = 0.125 · (m · 0.8)² · 100 / 2.5 = 3.2 · m² ≤ 15.455 up to m = 2
    // (the field moment would give 2.4576 · m² and admit 2 spans as well, at 63.6 % instead of 82.8 %).
    EXPECT_EQ(NachweisDEU::NachweisSchiene(zone, true, auslastung, 800, 15.455, 2.5, 1.25, 2, 0, 1), 2);
    EXPECT_NEAR(auslastung, 3.2 * 4 / 15.455, 1e-12);
    // Both directions: the parallel stress 0.125 · (m · 0.8)² · 0.5 · 100 / 1.25 adds as much again,
    // so fewer spans pass.
    EXPECT_EQ(NachweisDEU::NachweisSchiene(zone, false, auslastung, 800, 15.455, 2.5, 1.25, 2, 0, 1), 1);
    EXPECT_NEAR(auslastung, (3.2 + 3.2) / 15.455, 1e-12);
    // The count given is proved as it is.
    EXPECT_EQ(NachweisDEU::NachweisSchiene(zone, true, auslastung, 800, 15.455, 2.5, 1.25, 2, 25, 1), 25);
    EXPECT_GT(auslastung, 1.0);
}

TEST_F(NachweisTest, DeflectionFailingAtTheFirstSpan)
{
    zone.SetMaxGebrauchstauglichkeitsWert_Druck_Lot(1000.0);
    EXPECT_EQ(NachweisDEU::NachweisDurchbiegung(true, zone, auslastung, 800, 1, 1, 300, 0, 1), 0);
    EXPECT_EQ(auslastung, 0.0);
    // f = q · 0.0099 / 100 · L⁴ / 7000 / I with L = 80 cm; allowed 0.8 / 300 · 100 cm.
    zone.SetMaxGebrauchstauglichkeitsWert_Druck_Lot(0.5);
    EXPECT_EQ(NachweisDEU::NachweisDurchbiegung(true, zone, auslastung, 800, 1, 10, 300, 1, 1), 1);
    const double f = 0.5 * 0.0099 / 100 * std::pow(80.0, 4) / 7000 / 10;
    EXPECT_NEAR(auslastung, f / (0.8 / 300 * 100), 1e-12);
}

// The overhang limited to 0.87 m by its moment is tried at 0.8 m and shortened down to 0.
TEST_F(NachweisTest, OverhangShortenedDownToZero)
{
    // L = √(2 · 15.455 · W / 100 / q) = 0.87 for W = 1 and q chosen to match.
    const double q = 2 * 15.455 / 100 / (0.87 * 0.87);
    zone.SetMaxTragsicherheitsWert_Druck_Lot(q);
    zone.SetMaxTragsicherheitsWert_Druck_Par(0);
    EXPECT_NEAR(NachweisDEU::KragarmlaengeTragfaehigkeit(zone, 15.455, 1e9, 1), 0.8, 1e-12);
    zone.SetMaxGebrauchstauglichkeitsWert_Druck_Lot(1e6);
    EXPECT_EQ(NachweisDEU::CalcSpannweiteDurchbiegung(zone, auslastung, 800, 15.455, 1e9, 1, 1, 0), 0.0);
    EXPECT_DOUBLE_EQ(auslastung, 9.99);
}

TEST_F(NachweisTest, HookScrews)
{
    zone.SetMaxTragsicherheitsWert_Druck_Par(0.4);
    zone.SetMaxTragsicherheitsWert_Sog_Par(-0.6);
    zone.SetMaxTragsicherheitsWert_Sog_Lot(-1.5);
    EXPECT_NEAR(NachweisDEU::SchraubeAbscheren(zone, 1.0), 0.6 / 1.02, 1e-12);
    TWoodScrews screws;
    const TWoodScrew screw = screws.addItem();
    screw.SetLengthOfScrewMM(100);
    screw.SetSizeOfThreadMM(8);
    const double Rd = 0.6 * 6.728 * 100 * 8 / 1.3 / 1000;
    EXPECT_NEAR(NachweisDEU::SchraubeHerausziehen(zone, screw, 1.0), 1.5 / Rd, 1e-6);
    // Two screws: each takes half of each force against the resistance of one screw,
    // (0.6 / 1.02)² + (1.5 / 1.31)² = 0.346021 + 1.311112 = 1.657133.
    EXPECT_NEAR(NachweisDEU::SchraubeAbscherenUndHerausziehen(zone, 2.0),
                std::pow(1.2 / 2 / 1.02, 2) + std::pow(3.0 / 2 / 1.31, 2), 1e-12);
    EXPECT_NEAR(NachweisDEU::SchraubeAbscherenUndHerausziehen(zone, 2.0), 1.657133, 1e-6);
    screw.SetLengthOfScrewMM(0);
    EXPECT_DOUBLE_EQ(NachweisDEU::SchraubeHerausziehen(zone, screw, 1.0), 9.99) << "a screw without length";
}

} // namespace
