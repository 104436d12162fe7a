/*
 * Lays modules, rails and clamps on small roofs and compares their coordinates with values that
 * can be worked out by hand. The fixture holds one house and one planning, and each test changes
 * their settings before laying. CreateModulKoords fills the planned field with strings of modules,
 * CreateSchienen puts rails under the runs of modules, and CreateClampKoords sets clamps on those
 * rails, so the calls must come in that order. A second group checks the length calculations that
 * decide how many modules fit, and the last fixture checks how a hipped face trims a field.
 */
#include "ModelTestSupport.h"

#include "CADUtilities.h"
#include "DBRails.h"

#include <vector>

namespace {

// A planning on a gable roof of the default house with portrait modules 1000 x 1700 mm.
class LayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The start values and Init come first, so that the settings below are the ones in force
        // when a test begins.
        SetStartwerte(haus);
        planung.Init();
        planung.SetIsSimpleCalculation(false);
        planung.SetModultyp(records.NewModul(1000, 1700));
        planung.SetModulausrichtung(marVertikal);
        planung.SetSchienenausrichtung(sarHorizontal);
    }

    // Const although it changes the house: haus is a handle, and its constness does not cover the
    // data behind it. With no pitch, lengths along the slope equal differences in y, so expected
    // values can be read straight from the field.
    void Flach() const { haus.SetDachneigung(0); }
    // P1 is the upper left corner and P2 the lower right one, so x grows and y falls from P1 to
    // P2.
    void Feld(const TPoint3D& P1, const TPoint3D& P2) const
    {
        planung.GetPVFeldSize().SetP1(P1);
        planung.GetPVFeldSize().SetP2(P2);
    }
    // Copies the upper left corner of each module, one inner vector per string. A string is a row
    // where the rails run across the roof and a column where they run down the slope. The copy
    // does not follow later layouts, so call it again after laying anew.
    std::vector<std::vector<TPoint3D>> Module() const
    {
        std::vector<std::vector<TPoint3D>> result;
        const TModulStraenge straenge = planung.GetModulstraenge();
        for (int i = 0; i < straenge.Count(); ++i) {
            result.emplace_back();
            const TModulKoords strang = straenge.getModulStrang(i);
            for (int m = 0; m < strang.Count(); ++m)
                result.back().push_back(strang.getModulKoord(m).GetP1());
        }
        return result;
    }
    // The index follows the runs of modules: rails 0 and 1 carry the first run, rails 2 and 3 the
    // next.
    TSchiene Schiene(int Index) const { return planung.GetSchienen().getSchiene(Index); }
    static TPoint3D P1(const TSchiene& s) { return s.GetSchienenKoords().GetP1(); }
    static TPoint3D P2(const TSchiene& s) { return s.GetSchienenKoords().GetP2(); }

    // Must stay declared before haus and planung: members are initialised in order of declaration,
    // and both are created from it.
    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    TPlanungsParameterList planung = records.NewPlanung();
};

// Three portrait modules of 1000 mm in a field of 3100 mm on a flat roof, top edge at y = 5000.
class DreiModuleTest : public LayoutTest
{
protected:
    void SetUp() override
    {
        // The base goes first, so that the flat roof and the field are set last and hold for the
        // tests.
        LayoutTest::SetUp();
        Flach();
        // Three modules need 3 * 1000 + 2 * 20 + 2 * 25 = 3090 mm of the 3100, which leaves 5 mm
        // to spare on each side. The height of 1700 mm takes exactly one row.
        Feld({-30, 5000, 0}, {3070, 3300, 0});
    }
};

TEST_F(DreiModuleTest, ModulesAreCentredInTheField)
{
    EXPECT_EQ(planung.CreateModulKoords(haus, 0), 0);
    const auto module = Module();
    ASSERT_EQ(module.size(), 1u);
    ASSERT_EQ(module[0].size(), 3u);
    // left + 25 + 5 spare
    ExpectPoint({0, 5000, 50}, module[0][0]);
    // The next module starts one width and one gap further on: 1000 + 20.
    ExpectPoint({1020, 5000, 50}, module[0][1]);
    ExpectPoint({2040, 5000, 50}, module[0][2]);
    // The field number is the second argument of CreateModulKoords.
    EXPECT_EQ(planung.GetModulstraenge().getModulStrang(0).GetModulfeldnummer(), 0);
}

TEST_F(DreiModuleTest, RailsClampsAndEndClamps)
{
    planung.CreateModulKoords(haus, 0);
    planung.CreateSchienen(haus, true);
    ASSERT_EQ(planung.GetSchienen().Count(), 2);
    // The two rails lie a quarter and three quarters down the module, at 5000 - 425 and 5000 -
    // 1275, and reach 25 mm past the outer modules: 0 - 25 and 3040 + 25.
    ExpectPoint({-25, 4575, 50}, P1(Schiene(0)));
    ExpectPoint({3065, 4575, 50}, P2(Schiene(0)));
    ExpectPoint({-25, 3725, 50}, P1(Schiene(1)));
    ExpectPoint({3065, 3725, 50}, P2(Schiene(1)));

    planung.CreateClampKoords(haus);
    const TModuleClampKoords mitte = Schiene(0).GetModuleClampKoords();
    ASSERT_EQ(mitte.Count(), 2);
    // Middle clamps sit in the centre of the gaps, here between 1000 and 1020.
    EXPECT_DOUBLE_EQ(mitte.getKoord(0).GetP1().x, 1010);
    EXPECT_DOUBLE_EQ(mitte.getKoord(1).GetP1().x, 2030);
    const TModuleEndClampKoords enden = Schiene(0).GetModuleEndClampKoords();
    ASSERT_EQ(enden.Count(), 2);
    // End clamps sit 9 mm inside the rail's ends: -25 + 9 and 3065 - 9.
    EXPECT_DOUBLE_EQ(enden.getKoord(0).GetP1().x, -16);
    EXPECT_EQ(enden.getKoord(0).GetPos(), poLeft);
    EXPECT_DOUBLE_EQ(enden.getKoord(1).GetP1().x, 3056);
    EXPECT_EQ(enden.getKoord(1).GetPos(), poRight);
}

TEST_F(DreiModuleTest, AnObstacleSplitsTheString)
{
    // Only the middle module, from x = 1020 to 2020, meets the obstacle. Its neighbours keep their
    // grid positions and are not centred anew.
    planung.GetToteBereiche().Insert({1200, 4500, 0}, {1800, 4000, 0}, tbSchornstein, 500);
    planung.CreateModulKoords(haus, 0);
    const auto module = Module();
    ASSERT_EQ(module.size(), 2u);
    ASSERT_EQ(module[0].size(), 1u);
    ASSERT_EQ(module[1].size(), 1u);
    EXPECT_DOUBLE_EQ(module[0][0].x, 0);
    EXPECT_DOUBLE_EQ(module[1][0].x, 2040);
    planung.CreateSchienen(haus, false);
    ASSERT_EQ(planung.GetSchienen().Count(), 4);
    // Each string gets its own pair of rails, with the 25 mm overhang on the obstacle's side too:
    // 1000 + 25 and 2040 - 25.
    EXPECT_DOUBLE_EQ(P2(Schiene(0)).x, 1025);
    EXPECT_DOUBLE_EQ(P1(Schiene(2)).x, 2015);
}

TEST_F(DreiModuleTest, AStringNeverStartsWithAnObstacleGap)
{
    // The obstacle hits the first module, so the only string begins at the second one, with no
    // empty string before it.
    planung.GetToteBereiche().Insert({100, 4500, 0}, {300, 4000, 0}, tbSchornstein, 500);
    planung.CreateModulKoords(haus, 0);
    const auto module = Module();
    ASSERT_EQ(module.size(), 1u);
    ASSERT_EQ(module[0].size(), 2u);
    EXPECT_DOUBLE_EQ(module[0][0].x, 1020);
}

TEST_F(DreiModuleTest, DeletedModulesEndRunsAndCarryNoRail)
{
    planung.CreateModulKoords(haus, 0);
    const TModulKoords strang = planung.GetModulstraenge().getModulStrang(0);
    // The module stays in its string and is only marked, so the string count cannot show the
    // break; CreateSchienen has to split the run itself.
    strang.getModulKoord(1).SetTransparent(true);
    planung.CreateSchienen(haus, false);
    ASSERT_EQ(planung.GetSchienen().Count(), 4);
    EXPECT_DOUBLE_EQ(P1(Schiene(0)).x, -25);
    EXPECT_DOUBLE_EQ(P2(Schiene(0)).x, 1025);
    EXPECT_DOUBLE_EQ(P1(Schiene(1)).y, 3725);
    EXPECT_DOUBLE_EQ(P1(Schiene(2)).x, 2015);
    EXPECT_DOUBLE_EQ(P2(Schiene(3)).x, 3065);

    // Cleared so that the count below covers only the second run of CreateSchienen.
    planung.GetSchienen().Clear();
    strang.getModulKoord(1).SetTransparent(false);
    strang.getModulKoord(2).SetTransparent(true);
    planung.CreateSchienen(haus, false);
    ASSERT_EQ(planung.GetSchienen().Count(), 2);
    // With the last module deleted, the rail ends 25 mm past the second one, at 1020 + 1000 + 25,
    // and no further run follows.
    EXPECT_DOUBLE_EQ(P2(Schiene(0)).x, 2045);
}

TEST_F(LayoutTest, RowsOnAPitchedRoofLieInTheModulePlane)
{
    haus.SetDachneigung(30);
    const double c = std::cos(30 * kGrad);
    const double s = std::sin(30 * kGrad);
    // Two rows fit exactly along the slope: 3400 mm slope length.
    Feld({0, 4000, 1000}, {2100, 4000 - 3400 * c, 1000 - 3400 * s});
    // Rows follow each other without a gap or end allowance here, so two of 1700 mm fill the 3400
    // mm exactly.
    planung.CreateModulKoords(haus, 0);
    const auto module = Module();
    ASSERT_EQ(module.size(), 2u);
    ASSERT_EQ(module[1].size(), 2u);
    // 2 columns: 2070 wide, 30 spare.
    ExpectPoint({40, 4000 - 50 * s, 1000 + 50 * c}, module[0][0]);
    // The 50 mm lift is perpendicular to the roof, so it moves a module by 50 * s in y and 50 * c
    // in z. The second row then lies 1700 mm further down the slope.
    ExpectPoint({1060, 4000 - 50 * s - 1700 * c, 1000 + 50 * c - 1700 * s}, module[1][1]);
    planung.CreateSchienen(haus, false);
    ASSERT_EQ(planung.GetSchienen().Count(), 4);
    // The rail starts 25 mm left of the module at x = 40, and lies three quarters of 1700 mm down
    // the slope.
    ExpectPoint({15, module[0][0].y - 1275 * c, module[0][0].z - 1275 * s}, P1(Schiene(1)));
}

TEST_F(LayoutTest, LandscapeColumnsCarryRailsDownTheSlope)
{
    Flach();
    planung.SetModulausrichtung(marHorizontal);
    // Columns of landscape modules (1700 across, 1000 along the slope): 2 rows need 2070 mm.
    Feld({0, 5000, 0}, {3400, 2930, 0});
    planung.CreateModulKoords(haus, 0);
    const auto module = Module();
    ASSERT_EQ(module.size(), 2u);
    ASSERT_EQ(module[0].size(), 2u);
    // The gaps and the 25 mm allowance now apply along the slope: 5000 - 25, then 1000 + 20
    // further down. The columns themselves adjoin without a gap, at x = 0 and 1700.
    ExpectPoint({0, 4975, 50}, module[0][0]);
    ExpectPoint({0, 3955, 50}, module[0][1]);
    ExpectPoint({1700, 4975, 50}, module[1][0]);
    planung.CreateSchienen(haus, false);
    ASSERT_EQ(planung.GetSchienen().Count(), 4);
    // Each column has rails at a quarter and three quarters of its 1700 mm width, running over the
    // full height of the field.
    ExpectPoint({425, 5000, 50}, P1(Schiene(0)));
    ExpectPoint({425, 2930, 50}, P2(Schiene(0)));
    ExpectPoint({1275, 5000, 50}, P1(Schiene(1)));

    planung.CreateClampKoords(haus);
    const TModuleClampKoords mitte = Schiene(0).GetModuleClampKoords();
    ASSERT_EQ(mitte.Count(), 1);
    // In the centre of the gap between the modules at 4975 and 3955: 3975 ... 3955.
    ExpectPoint({410, 3965, 50}, mitte.getKoord(0).GetP1());
    const TModuleEndClampKoords enden = Schiene(0).GetModuleEndClampKoords();
    ASSERT_EQ(enden.Count(), 2);
    EXPECT_EQ(enden.getKoord(0).GetPos(), poTop);
    // Again 9 mm inside the rail's ends: 5000 - 9 at the top and 2930 + 9 at the bottom.
    EXPECT_DOUBLE_EQ(enden.getKoord(0).GetP1().y, 4991);
    EXPECT_EQ(enden.getKoord(1).GetPos(), poBottom);
    EXPECT_DOUBLE_EQ(enden.getKoord(1).GetP1().y, 2939);
}

TEST_F(LayoutTest, LongColumnsGetOneMiddleClampPerGap)
{
    Flach();
    planung.SetModultyp(records.NewModul(500, 800));
    planung.SetModulausrichtung(marHorizontal);
    // 40 rows of 500 mm along the slope.
    const double laenge = 40 * 500 + 39 * 20 + 50;
    // The field is exactly as long as 40 rows need and one module wide, so there is a single
    // string with 39 gaps.
    Feld({0, 30000, 0}, {800, 30000 - laenge, 0});
    planung.CreateModulKoords(haus, 0);
    ASSERT_EQ(Module().at(0).size(), 40u);
    planung.CreateSchienen(haus, false);
    planung.CreateClampKoords(haus);
    EXPECT_EQ(Schiene(0).GetModuleClampKoords().Count(), 39);
}

TEST_F(LayoutTest, FieldSizes)
{
    // The count goes in as the wish and comes back as what fits. It is lowered when the length is
    // too short but not raised: 4 becomes 3, while 1 stays 1 although 3 would fit.
    std::int32_t n = 3;
    EXPECT_DOUBLE_EQ(planung.CalcLaengeModulfeld(n, 3100), 3090);
    EXPECT_EQ(n, 3);
    n = 4;
    EXPECT_DOUBLE_EQ(planung.CalcLaengeModulfeld(n, 3100), 3090);
    EXPECT_EQ(n, 3);
    n = 1;
    EXPECT_DOUBLE_EQ(planung.CalcLaengeModulfeld(n, 3100), 1050);
    n = 2;
    // Across the rails' direction there are neither gaps nor allowances: 2 * 1700 = 3400.
    EXPECT_DOUBLE_EQ(planung.CalcBreiteModulfeld(n, 3400), 3400);
    EXPECT_EQ(n, 2);
    // Nine modules need 9210 mm and ten would need 10230, so even a huge wish ends at 9.
    n = 1000000;
    EXPECT_DOUBLE_EQ(planung.CalcLaengeModulfeld(n, 10000), 9 * 1000 + 8 * 20 + 50);
    EXPECT_EQ(n, 9);
    n = 5;
    EXPECT_DOUBLE_EQ(planung.CalcLaengeModulfeld(n, 20), 0 * 1000 + 50 - 1000);
    EXPECT_EQ(n, -1);

    planung.SetModulausrichtung(marHorizontal);
    n = 2;
    EXPECT_DOUBLE_EQ(planung.CalcLaengeModulfeld(n, 3400), 3400);
    EXPECT_EQ(n, 2);
    n = 3;
    EXPECT_DOUBLE_EQ(planung.CalcBreiteModulfeld(n, 3100), 3090);
    // Landscape modules clamped on their short side are laid with gaps, and counted so.
    planung.GetModultyp().SetAnDerKurzenSeiteBelastbar(true);
    planung.SetUseKlemmungKurzeSeite(true);
    // Two modules now need 2 * 1700 + 20 + 50 = 3470 mm, so one is left with 1700 + 50.
    n = 2;
    EXPECT_DOUBLE_EQ(planung.CalcLaengeModulfeld(n, 3400), 1750);
    EXPECT_EQ(n, 1);

    planung.SetModulausrichtung(marDoppeltQuer);
    // This orientation has no module lengths to count with: the result is 0 and the wished count
    // stays untouched.
    n = 7;
    EXPECT_EQ(planung.CalcLaengeModulfeld(n, 3400), 0);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(planung.GetModulXLength(), 0);
    EXPECT_EQ(planung.GetModulYZLength(), 0);
}

TEST_F(LayoutTest, FieldSizesWithoutAModuleTypeEnd)
{
    // An empty module type has length 0, so taking modules away never brings the need below the 50
    // mm allowance. The count has to stop at 0, or the search would not end.
    planung.SetModultyp(TUniObjectView());
    std::int32_t n = 3;
    EXPECT_DOUBLE_EQ(planung.CalcLaengeModulfeld(n, 20), 50);
    EXPECT_EQ(n, 0);
    Feld({0, 5000, 0}, {3000, 3000, 0});
    EXPECT_EQ(planung.CreateModulKoords(haus, 0), 0);
    EXPECT_EQ(planung.GetModulstraenge().Count(), 0);
}

TEST_F(LayoutTest, ShortSideLandscapeRowsNeverOverflowTheirField)
{
    Flach();
    planung.SetModulausrichtung(marHorizontal);
    planung.GetModultyp().SetAnDerKurzenSeiteBelastbar(true);
    planung.SetUseKlemmungKurzeSeite(true);
    Feld({0, 5000, 0}, {3400, 3950, 0});
    planung.CreateModulKoords(haus, 0);
    const auto module = Module();
    ASSERT_EQ(module.size(), 1u);
    // Two modules of 1700 would need 3470 mm with their gaps.
    ASSERT_EQ(module[0].size(), 1u);
    // One module needs 1750 of the 3400 mm. Half of the 1650 to spare plus the 25 mm allowance
    // puts it at 825 + 25.
    EXPECT_DOUBLE_EQ(module[0][0].x, 850);
    planung.CreateSchienen(haus, false);
    EXPECT_LE(P2(Schiene(0)).x, 3400);
    EXPECT_GE(P1(Schiene(0)).x, 0);
}

TEST_F(LayoutTest, ShortSidePortraitColumnsNeverOverflowTheirField)
{
    Flach();
    planung.GetModultyp().SetAnDerKurzenSeiteBelastbar(true);
    planung.SetUseKlemmungKurzeSeite(true);
    // Two modules of 1700 along the slope need 3470 mm with their gaps and end allowances.
    Feld({0, 5000, 0}, {2100, 1600, 0});
    planung.CreateModulKoords(haus, 0);
    const auto module = Module();
    ASSERT_EQ(module.size(), 2u);
    ASSERT_EQ(module[0].size(), 1u);
    planung.CreateSchienen(haus, false);
    ASSERT_EQ(planung.GetSchienen().Count(), 4);
    // The rails run down the slope although SetUp asks for sarHorizontal: clamping on the short
    // side decides their direction here.
    EXPECT_TRUE(Schiene(0).IsVertikal());
    EXPECT_LE(P1(Schiene(0)).y, 5000);
    EXPECT_GE(P2(Schiene(0)).y, 1600);
    planung.CreateClampKoords(haus);
    // A column of one module has no gap and so no middle clamp, only the two end clamps.
    EXPECT_EQ(Schiene(0).GetModuleClampKoords().Count(), 0);
    EXPECT_EQ(Schiene(0).GetModuleEndClampKoords().Count(), 2);
}

TEST_F(LayoutTest, ConversionsAddTheJointsBetweenBlocks)
{
    planung.SetUseDehnungsfuge(true);
    planung.SetDehnungsfugeAbstand(5000);
    planung.SetDehnungsfugeBreite(100);
    // Blocks of 4 modules (4130 mm); 10000 mm hold 2 blocks, each adding 100 + 30.
    EXPECT_DOUBLE_EQ(planung.LaengeModulfeldMitLaengenausdehnung(10000), 10260);
    // The way back must find the same two blocks, so that converting there and back returns the
    // first length.
    EXPECT_DOUBLE_EQ(planung.LaengeModulfeldOhneLaengenausdehnung(10260), 10000);
    // Along the slope portrait modules on horizontal rails stay in one piece.
    EXPECT_DOUBLE_EQ(planung.BreiteModulfeldMitLaengenausdehnung(10000), 10000);
    planung.SetSchienenausrichtung(sarVertikal);
    // 2 rows of 1700 per block (3400); 10000 hold 2 blocks, each adding 100.
    EXPECT_DOUBLE_EQ(planung.BreiteModulfeldMitLaengenausdehnung(10000), 10200);
    // Corridors win over joints.
    planung.SetUseWartungsgang(true);
    planung.SetWartungsgangAbstand(3000);
    planung.SetWartungsgangBreite(500);
    EXPECT_DOUBLE_EQ(planung.BreiteModulfeldOhneLaengenausdehnung(10000), 10000 - 5 * 500);
    planung.SetUseWartungsgang(false);
    planung.SetUseDehnungsfuge(false);
    // With neither corridors nor joints in use, the length passes through unchanged.
    EXPECT_DOUBLE_EQ(planung.LaengeModulfeldMitLaengenausdehnung(10000), 10000);
    planung.SetUseDehnungsfuge(true);
    planung.SetModulausrichtung(marDoppeltQuer);
    planung.SetZweilagig(true);
    EXPECT_DOUBLE_EQ(planung.LaengeModulfeldMitLaengenausdehnung(10000), 10000);
}

TEST_F(LayoutTest, ModulesOnOneRafterFailTheSupportTest)
{
    Flach();
    haus.SetSparrenAbstand(1200);
    Feld({0, 5000, 0}, {1060, 3300, 0});
    // The module is 1000 mm wide and the rafters are 1200 mm apart, so it can rest on one at most.
    // At 400 mm it reaches at least two, and the result is 0.
    EXPECT_EQ(planung.CreateModulKoords(haus, 0), 1);
    haus.SetSparrenAbstand(400);
    // CreateModulKoords adds to the strings already there, so the first layout has to go before
    // the field is laid again.
    planung.GetModulstraenge().List()->Clear();
    EXPECT_EQ(planung.CreateModulKoords(haus, 0), 0);
}

TEST_F(LayoutTest, DoubleCrossLaysNothing)
{
    planung.SetModulausrichtung(marDoppeltQuer);
    Feld({0, 5000, 0}, {3000, 0, 0});
    EXPECT_EQ(planung.CreateModulKoords(haus, 0), 0);
    EXPECT_EQ(planung.GetModulstraenge().Count(), 0);
    planung.CreateSchienen(haus, true);
    EXPECT_EQ(planung.GetSchienen().Count(), 0);
}

// A hipped roof, hip faces at 45°, main faces at 30°: the main face is a trapezoid.
class WalmdachTest : public LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        haus.SetDachtyp(dtWalmdach_Laengsseite);
        haus.SetDachneigung(30);
        haus.SetGiebelneigung(45);
        // Read only after the roof type and both pitches are set, as the corners depend on them.
        // Points 0 and 1 end the eaves, and 2 and 3 the top line.
        d = haus.DachPunkte();
    }
    // Lays a field reaching from the top line to P2y across the whole face.
    int Lege(double P2y)
    {
        // Without this the count would include the modules of the previous call.
        planung.GetModulstraenge().List()->Clear();
        Feld({d[0].x, d[3].y, 0}, {d[1].x, P2y, 0});
        planung.CreateModulKoords(haus, 0);
        return planung.GetModulstraenge().TotalModulCount();
    }
    std::array<TPoint3D, 10> d;
};

TEST_F(WalmdachTest, ModulesKeepTheEdgeDistanceToTheFace)
{
    const double c = std::cos(30 * kGrad);
    // r = 0: only modules wholly on the face stay.
    const int amRand = Lege(d[1].y);
    // r = 300
    const int innen = Lege(d[1].y + 300);
    EXPECT_GT(amRand, 0);
    EXPECT_LT(innen, amRand);
    const auto kante = [&](const TPoint3D& p, const TPoint3D& a, const TPoint3D& b) {
        return CADUtilities::DistancePointLine({p.x, p.y, 0}, {a.x, a.y, 0}, {b.x, b.y, 0});
    };
    // The strings are those of the last call, laid with a margin of 300 mm. All four corners are
    // measured in plan, with z left out, and 1 mm is allowed for rounding.
    for (const auto& strang : Module())
        for (const TPoint3D& m : strang)
            for (const TPoint3D& ecke : {m, TPoint3D{m.x + 1000, m.y, 0}, TPoint3D{m.x, m.y - 1700 * c, 0},
                                         TPoint3D{m.x + 1000, m.y - 1700 * c, 0}}) {
                EXPECT_GE(kante(ecke, d[1], d[2]), 299);
                EXPECT_GE(kante(ecke, d[3], d[0]), 299);
                EXPECT_GE(kante(ecke, d[0], d[1]), 299);
            }
    // The same field on a gable roof keeps its modules.
    haus.SetDachtyp(dtSatteldach);
    // The field's corners still come from the hipped roof, so only the roof type differs and the
    // larger count shows that the trimming is gone.
    EXPECT_GT(Lege(d[1].y + 300), innen);
}

// A field that lies wholly on the face keeps its modules however far it lies above the eaves (a
// block laid directly, a field moved up); a field laid after it is trimmed at its own margin and
// takes none of the first field's modules.
TEST_F(WalmdachTest, AFieldOnTheFaceKeepsItsModulesAndALaterFieldTakesNoneOfThem)
{
    planung.GetModulstraenge().List()->Clear();
    // Two modules 0.3 m below the ridge, 1.7 m above the eaves.
    Feld({-600, -300, 0}, {1600, -1800, 0});
    planung.CreateModulKoords(haus, 0);
    ASSERT_EQ(planung.GetModulstraenge().TotalModulCount(), 2);
    // Over the left hip, 0.5 m above the eaves: its modules keep 0.5 m from every edge.
    Feld({d[0].x, -1200, 0}, {-800, -3000, 0});
    planung.CreateModulKoords(haus, 1);
    // Indexed by field number, so it has room for just the numbers 0 and 1 passed above.
    int jeFeld[2] = {};
    const TModulStraenge straenge = planung.GetModulstraenge();
    for (int i = 0; i < straenge.Count(); ++i)
        jeFeld[straenge.getModulStrang(i).GetModulfeldnummer()] += straenge.getModulStrang(i).Count();
    EXPECT_EQ(jeFeld[0], 2);
    EXPECT_GT(jeFeld[1], 0);
    EXPECT_LT(jeFeld[1], 3) << "the hip trims the second field";
    // The upper left corner is the one nearest to the left hip, so it is enough to measure that.
    // The second field ends at x = -800, so modules left of that belong to it and must keep its
    // 500 mm.
    for (const auto& strang : Module())
        for (const TPoint3D& m : strang)
            EXPECT_GE(
                CADUtilities::DistancePointLine({m.x, m.y, 0}, {d[3].x, d[3].y, 0}, {d[0].x, d[0].y, 0}),
                m.x < -800 ? 499 : 0);
}

} // namespace
