/*
 * Checks the roof zone calculation: rounding to a grid, the load area of a module layout, the
 * zones built for a roof shape, and the marking of zones that rails end in. LastflaecheTest fills
 * a planning record with module strings and asks for the area. DachformTest hands a parameter set
 * and an empty zone list to CreateBereicheForDachform and reads the list back. The marking test
 * stores its zones in the planning first, since the marking functions receive nothing but the
 * planning.
 */
#include "CalcBereiche.h"
#include "CalcKataloge.h"
#include "ModelTestSupport.h"
#include "NachweisDEU.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One row of the rounding table: a is the value, b the grid step.
struct TRasterFall
{
    double a;
    double b;
    double erwartet;
};

// The result is the largest multiple of the step strictly below a, so a value already on the grid
// drops one step: 900 with step 300 gives 600, while 301 gives 300.
TEST(CalcBereiche, RoundDownToGrid)
{
    // NaN compares false with everything, so a test for b <= 0 alone would let it through as a
    // step.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const TRasterFall faelle[] = {
        {1000, 300, 900},
        {900, 300, 600},
        {200, 300, 0},
        {300, 300, 0},
        {301, 300, 300},
        {1e9, 0.5, 1e9 - 0.5},
        // No grid: a comes back as it is.
        {1000, 0, 1000},
        {1000, -300, 1000},
        {1000, nan, 1000},
        {1000, inf, 1000},
    };
    for (const TRasterFall& f : faelle)
        EXPECT_DOUBLE_EQ(NachweisDEU::RoundDownToGrid(f.a, f.b), f.erwartet) << f.a << " / " << f.b;
}

class LastflaecheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The slope is set after the start values, so whatever slope they bring is replaced by 0.
        SetStartwerte(haus);
        haus.SetDachneigung(0);
        planung.Init();
        planung.SetModultyp(records.NewModul(1000, 1700));
    }
    // Each call adds one string, so two calls give a layout of two strings. The method can be
    // const because the insertion goes through the handle that GetModulstraenge() returns.
    void Module(const std::vector<TPoint3D>& Positionen) const
    {
        const TModulKoords strang = planung.GetModulstraenge().Add();
        for (const TPoint3D& p : Positionen)
            strang.Insert(p);
    }

    // Must stay the first member: haus and planung are made from it, and members are initialised
    // in the order of their declaration.
    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    TPlanungsParameterList planung = records.NewPlanung();
};

// Half the area of the shortest row: 1.0 m x 1.7 m per module.
TEST_F(LastflaecheTest, PortraitModulesUpTo25mmApartFormOneRow)
{
    planung.SetModulausrichtung(marVertikal);
    // The second module starts at 1025, its neighbour's width of 1000 plus a gap of 25. The row
    // holds two modules, 3.4 m², and half of that is 1.7.
    Module({{0, 0, 0}, {1025, 0, 0}});
    EXPECT_NEAR(CalcBereiche::Lastflaeche(haus, planung), 2 * 1.7 / 2, 1e-12);
}

TEST_F(LastflaecheTest, PortraitModules26mmApartFormTwoRows)
{
    planung.SetModulausrichtung(marVertikal);
    // One millimetre more breaks the row in two. Each row then holds a single module, so the area
    // falls to 1.7 / 2 = 0.85.
    Module({{0, 0, 0}, {1026, 0, 0}});
    EXPECT_NEAR(CalcBereiche::Lastflaeche(haus, planung), 1.7 / 2, 1e-12);
}

TEST_F(LastflaecheTest, TheShortestRowCounts)
{
    planung.SetModulausrichtung(marVertikal);
    // The row at y = 0 has three modules and would give 2.55; the row at y = -1700 has two and
    // gives 1.7, which is the result.
    Module({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    Module({{0, -1700, 0}, {1000, -1700, 0}});
    EXPECT_NEAR(CalcBereiche::Lastflaeche(haus, planung), 2 * 1.7 / 2, 1e-12);
}

TEST_F(LastflaecheTest, LandscapeModulesJoinAlongTheSlope)
{
    planung.SetModulausrichtung(marHorizontal);
    // Y along the slope is the module width (1000) in landscape.
    Module({{0, 0, 0}, {0, -1020, 0}, {0, -2040, 0}});
    // Steps of 1020 leave gaps of 20 between modules of 1000, so the three form one row of 5.1 m²
    // and half of it is 2.55.
    EXPECT_NEAR(CalcBereiche::Lastflaeche(haus, planung), 3 * 1.7 / 2, 1e-12);
}

TEST_F(LastflaecheTest, DoubleLandscapeModulesStandAlone)
{
    planung.SetModulausrichtung(marDoppeltQuer);
    // These modules touch without a gap and would form a row in portrait; here the area is still
    // that of one module, 0.85.
    Module({{0, 0, 0}, {1000, 0, 0}});
    EXPECT_NEAR(CalcBereiche::Lastflaeche(haus, planung), 1.7 / 2, 1e-12);
}

TEST_F(LastflaecheTest, NoModulesNoArea)
{
    // Without rows there is no shortest one. The exact comparison also rejects NaN or a leftover
    // start value of a minimum search.
    EXPECT_EQ(CalcBereiche::Lastflaeche(haus, planung), 0.0);
}

class DachformTest : public ::testing::Test
{
protected:
    // Returned by value, so a test can change the fields it is about and leave the rest of a
    // complete gable roof set untouched.
    static CalcBereiche::TDachformParameter Satteldach()
    {
        CalcBereiche::TDachformParameter p;
        p.DachForm = 2;
        p.GelaendehoeheInM = 100;
        p.Gebaeudelaenge = 8000;
        p.Gebaeudebreite = 6000;
        p.Gebaeudehoehe = 5000;
        p.Dachneigung = 30;
        p.Giebelneigung = 45;
        p.UeberhangTraufe = 500;
        p.UeberhangOrt = 500;
        p.UeberhangFirst = 500;
        p.TopographieBeiwert = 1.0;
        p.qp = 0.65;
        p.s = 0.68;
        p.ModulGewicht = 18.5;
        p.ModulBreite = 992;
        p.ModulLaenge = 1640;
        p.Lastflaeche = 3.2;
        return p;
    }
    // Each call makes a new record with its own child list, so one test can fill two zone lists
    // and compare them.
    TUDachLasten Zonen() { return TUDachLasten(records.NewRecord(80000)->PrepareChildList()); }

    ModelRecords records;
};

TEST_F(DachformTest, CopiesEveryZoneOfTheBuilder)
{
    const TUDachLasten zonen = Zonen();
    CalcBereiche::CreateBereicheForDachform(Satteldach(), zonen);
    // Without this stop an empty list would skip the loop and the test would pass unchecked.
    ASSERT_GT(zonen.Count(), 0);
    for (int i = 0; i < zonen.Count(); ++i) {
        const TUBereich z = zonen.getBereich(i);
        EXPECT_FALSE(z.GetBezeichnung().isEmpty());
        EXPECT_NE(z.GetDescription(), ddnoneBereich);
        EXPECT_GE(z.getPunktListe().Count(), 3);
        EXPECT_GT(z.GetMaxTragsicherheitsWert_Druck_Lot(), 0.0);
        EXPECT_GE(z.GetMaxTragsicherheitsWert_Druck_Lot(), z.GetMaxGebrauchstauglichkeitsWert_Druck_Lot());
    }
}

// The simple calculation builds with L = 2000 whatever the module's length.
TEST_F(DachformTest, SimpleCalculationUsesLength2000)
{
    CalcBereiche::TDachformParameter einfach = Satteldach();
    einfach.IsSimpleCalculation = true;
    // Both sets get a load area of 0, so they differ just in the flag and the length: einfach
    // keeps its module length of 1640 and must still match the set with 2000.
    einfach.Lastflaeche = 0;
    CalcBereiche::TDachformParameter lang = Satteldach();
    lang.ModulLaenge = 2000;
    lang.Lastflaeche = 0;
    const TUDachLasten a = Zonen();
    const TUDachLasten b = Zonen();
    CalcBereiche::CreateBereicheForDachform(einfach, a);
    CalcBereiche::CreateBereicheForDachform(lang, b);
    // The loop reads b with the indexes of a, so the counts have to agree first.
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) {
        EXPECT_DOUBLE_EQ(a.getBereich(i).GetMaxTragsicherheitsWert_Druck_Lot(),
                         b.getBereich(i).GetMaxTragsicherheitsWert_Druck_Lot());
        EXPECT_DOUBLE_EQ(a.getBereich(i).GetWindsog(), b.getBereich(i).GetWindsog());
    }
}

TEST_F(DachformTest, FlatRoofAndNoRoofTypeGiveNoZones)
{
    for (const std::int32_t form : {-1, 5}) {
        CalcBereiche::TDachformParameter p = Satteldach();
        p.DachForm = form;
        const TUDachLasten zonen = Zonen();
        // Neither value raises an error; the call returns normally and leaves the list empty.
        CalcBereiche::CreateBereicheForDachform(p, zonen);
        EXPECT_EQ(zonen.Count(), 0) << form;
    }
}

TEST_F(DachformTest, AModuleWithoutSizeFailsWithAMessage)
{
    // One side is zero at a time, so a check that looks at just one of them fails here.
    for (const auto& [breite, laenge] : {std::pair{0.0, 1640.0}, std::pair{992.0, 0.0}}) {
        CalcBereiche::TDachformParameter p = Satteldach();
        p.ModulBreite = breite;
        p.ModulLaenge = laenge;
        const TUDachLasten zonen = Zonen();
        try {
            CalcBereiche::CreateBereicheForDachform(p, zonen);
            ADD_FAILURE() << "no error for " << breite << " x " << laenge;
        } catch (const ECalcError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Modultyp"))) << e.what();
        }
        // The failed call must not leave a partly built zone list behind.
        EXPECT_EQ(zonen.Count(), 0);
    }
}

// Two zones side by side; a rail from one into the other marks both with its overhangs.
TEST(MarkUsedZones, MarksTheZonesOfTheRailEndsWithTheirOverhangs)
{
    ModelRecords records;
    const TPlanungsParameterList planung = records.NewPlanung();
    planung.Init();
    const TUDachLasten zonen(records.NewRecord(80000)->PrepareChildList());
    for (const double x0 : {0.0, 1000.0}) {
        const TUBereich z = zonen.addBereich();
        z.getPunktListe().addPunkt(x0, 0, 0);
        z.getPunktListe().addPunkt(x0 + 1000, 0, 0);
        z.getPunktListe().addPunkt(x0 + 1000, 1000, 0);
        z.getPunktListe().addPunkt(x0, 1000, 0);
    }
    zonen.addBereich(); // a third zone without outline stays unused
    planung.SetBereiche(zonen);
    // Both ends, x = 100 and x = 900, lie in zone 0, so both overhangs, 300 and 100, count there.
    const TSchiene kurz = planung.GetSchienen().Insert({100, 500, 0}, {900, 500, 0}, false);
    kurz.SetKragArmLinks(300);
    kurz.SetKragArmRechts(100);
    // Starts in zone 0 with an overhang of 450 and ends at x = 1800.7 in zone 1 with 250.
    const TSchiene lang = planung.GetSchienen().Insert({200, 600, 0}, {1800.7, 600, 0}, false);
    lang.SetKragArmLinks(450);
    lang.SetKragArmRechts(250);
    CalcBereiche::MarkUsedZonesRails(planung);
    const TKonfDachlasten ergebnis = planung.GetBereiche();
    EXPECT_TRUE(ergebnis.getBereich(0).GetIsBereichUsed());
    // Of the overhangs 300, 100 and 450 that fall into zone 0, the 450 remains, converted from
    // millimetres to metres.
    EXPECT_DOUBLE_EQ(ergebnis.getBereich(0).GetCurrentKragArmlaenge(), 0.45);
    EXPECT_TRUE(ergebnis.getBereich(1).GetIsBereichUsed());
    EXPECT_DOUBLE_EQ(ergebnis.getBereich(1).GetCurrentKragArmlaenge(), 0.25);
    EXPECT_FALSE(ergebnis.getBereich(2).GetIsBereichUsed());
    // Cross rails record their own overhang length.
    const TSchiene kreuz = planung.GetKreuzSchienen().Insert({1500, 100, 0}, {1500, 900, 0}, false);
    kreuz.SetKragArmLinks(700);
    CalcBereiche::MarkUsedZonesCrossRails(planung);
    // ergebnis was fetched before the cross rails were marked and still shows the new value, so it
    // is a view of the planning's zones, not a copy.
    EXPECT_DOUBLE_EQ(ergebnis.getBereich(1).GetCurrentKragArmXLaenge(), 0.7);
    // Marking the cross rails leaves the overhang recorded by the first run as it was.
    EXPECT_DOUBLE_EQ(ergebnis.getBereich(1).GetCurrentKragArmlaenge(), 0.25);
}

} // namespace
