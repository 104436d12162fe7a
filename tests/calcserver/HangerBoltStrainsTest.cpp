/*
 * Checks how hanger bolt strains are derived from calculated resistances and how a screw's edge
 * distance is rated. The fixture supplies one bolt on a timber substructure under trapezoidal
 * sheet; a test changes the inputs it needs, calls the function and reads the results back from
 * the same objects. Bolt, parameters and planning therefore serve as both input and output, so the
 * setters must come before the call.
 */
#include "HangerBoltStrains.h"
#include "CalcStockschraubenWerte.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace {

class HangerBoltStrainsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parameter.SetMaterialUK(ukHolz);
        parameter.SetHolzKlasse(hkC24);
        parameter.SetDickeUK(100);
        parameter.SetL1(20);
        parameter.SetL2(60);
        parameter.SetMaterialPT(ptAluminium);
        parameter.SetDickePT(1.0);
        bolt.SetSizeOfThread(8.4);
        bolt.SetLengthOfThreadMM(80);
        bolt.SetFliessmoment(100);
        haus.SetDachdeckung(ddTrapez);
        haus.SetSparrenbreite(80);
    }

    // Members are initialised in declaration order: records must precede the objects it creates,
    // and bolts must precede the bolt added to it.
    ModelRecords records;
    TStockSchraubenList parameter{records.NewRecord(130000)};
    THausParameterList haus = records.NewHaus();
    THangerBolts bolts;
    THangerBolt bolt = bolts.addItem();
};

TEST_F(HangerBoltStrainsTest, StrainsFromTheResistances)
{
    HangerBoltStrains::SetHangerBoltStrains(bolt, parameter, haus);
    const double a = CalcStockschraubenWerte::StockschraubeParallelKN(parameter, bolt, ddTrapez);
    const double b = CalcStockschraubenWerte::StockschraubeVertikalKN(parameter, bolt);
    EXPECT_DOUBLE_EQ(bolt.GetStrainPressureSuctionParallelKN(), a);
    EXPECT_DOUBLE_EQ(bolt.GetStrainPressureVerticalKN(), b);
    EXPECT_DOUBLE_EQ(bolt.GetStrainSuctionVerticalKN(), -b);
    // The second call starts from strains already set. Expecting 2 · a rather than a larger
    // multiple shows that they are recomputed from the resistances, not scaled up from the stored
    // values.
    bolt.SetIsDoppeltBefestigt(true);
    HangerBoltStrains::SetHangerBoltStrains(bolt, parameter, haus);
    EXPECT_DOUBLE_EQ(bolt.GetStrainPressureSuctionParallelKN(), 2 * a);
    EXPECT_DOUBLE_EQ(bolt.GetStrainSuctionVerticalKN(), -2 * b);
}

TEST_F(HangerBoltStrainsTest, ABoltWithoutYieldMomentKeepsItsStrains)
{
    bolt.SetFliessmoment(0);
    // An arbitrary marker value: it survives only if the call leaves the strains alone when the
    // yield moment is 0.
    bolt.SetStrainPressureVerticalKN(1.5);
    HangerBoltStrains::SetHangerBoltStrains(bolt, parameter, haus);
    EXPECT_DOUBLE_EQ(bolt.GetStrainPressureVerticalKN(), 1.5);
}

TEST_F(HangerBoltStrainsTest, CorrugatedFibreCementCountsAsThinSteelSheet)
{
    // For this covering the call also overwrites the fixture's 1.0 aluminium sheet in the
    // parameters, so they differ afterwards. The parallel strain comes to 0.3875 / 1.33 = 0.2914
    // kN.
    haus.SetDachdeckung(ddWelleternit);
    HangerBoltStrains::SetHangerBoltStrains(bolt, parameter, haus);
    EXPECT_DOUBLE_EQ(parameter.GetDickePT(), 0.4);
    EXPECT_EQ(parameter.GetMaterialPT(), ptStahl);
    // Timber, steel sheet 0.4: 1.55 · 20 / 80.
    EXPECT_NEAR(bolt.GetStrainPressureSuctionParallelKN(), 1.55 * 20 / 80 / 1.33, 1e-12);
}

TEST_F(HangerBoltStrainsTest, ConcreteAnchor)
{
    THangerBolts liste;
    const THangerBolt anker = HangerBoltStrains::AddBetonduebel(liste);
    EXPECT_EQ(liste.Count(), 1);
    EXPECT_EQ(anker.GetItemNo(), QStringLiteral("Betondübel"));
    EXPECT_EQ(anker.GetDescription_DEU(), QStringLiteral("Separat festgelegter Betondübel"));
    EXPECT_DOUBLE_EQ(anker.GetStrainPressureSuctionParallelKN(), 10);
    EXPECT_DOUBLE_EQ(anker.GetStrainPressureVerticalKN(), 10);
    EXPECT_DOUBLE_EQ(anker.GetStrainSuctionVerticalKN(), -10);
    EXPECT_EQ(anker.GetMontageSystem(), msOmnu);
    HangerBoltStrains::SetHangerBoltStrains(anker, parameter, haus);
    EXPECT_DOUBLE_EQ(anker.GetStrainSuctionVerticalKN(), -10) << "no yield moment: kept";
}

// One row of inputs and expected results. Auslastung is Zulaessig / Vorhanden, the required
// distance over the available one, e.g. 24 / 40 = 0.6.
struct TRandFall
{
    TBefestigungsArt Art;
    TUnterkonstruktionsmaterial Material;
    std::int32_t Sparrenbreite;
    double Zulaessig;
    double Vorhanden;
    double Auslastung;
};

TEST_F(HangerBoltStrainsTest, ScrewEdgeDistance)
{
    // With thread size 8 the required distances are 3 · 8 = 24, 2.4 · 8 = 19.2 and 10 · 8 = 80.
    // The rafter row has half the width available (80 / 2 = 40), the purlin rows the full width.
    // Width 0 leaves nothing to divide by and yields the fixed 9.99.
    const TRandFall faelle[] = {
        {baSparren, ukHolz, 80, 24, 40, 0.6},
        {baPfetten, ukStahl, 80, 19.2, 80, 0.24},
        {baPfetten, ukHolz, 100, 80, 100, 0.8},
        {baSparren, ukHolz, 0, 24, 0, 9.99},
    };
    bolt.SetSizeOfThread(8);
    // Shared by all rows, so each call has to replace the previous row's results.
    const TPlanungsParameterList konf = records.NewPlanung();
    for (const TRandFall& f : faelle) {
        haus.SetBefestigungsArt(f.Art);
        haus.SetSparrenbreite(f.Sparrenbreite);
        parameter.SetMaterialUK(f.Material);
        HangerBoltStrains::SetSchraubenRandAbstand(konf, bolt, parameter, haus);
        EXPECT_TRUE(konf.GetSchraubenRandAbstandBeruecksichtigen());
        EXPECT_NEAR(konf.GetSchraubenRandAbstandZulaessig(), f.Zulaessig, 1e-12);
        EXPECT_DOUBLE_EQ(konf.GetSchraubenRandAbstandVorhanden(), f.Vorhanden);
        EXPECT_NEAR(konf.GetSchraubenRandAbstandAuslastung(), f.Auslastung, 1e-12);
    }
}

} // namespace
