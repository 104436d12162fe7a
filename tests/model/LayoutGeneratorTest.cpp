/*
 * Checks the layout chain of a planning: modules placed in a field, rails under them, clamps on
 * the rails. CreateModulKoords, CreateSchienen and CreateClampKoords run in that order and leave
 * their results in the planning, from where the tests read them through Module and Schiene. The
 * fixtures set up house, module type and field beforehand.
 */
#include "ModelTestSupport.h"

#include "DBRails.h"

#include <vector>

namespace {

// A planning on a gable roof of the default house with portrait modules 1000 x 1700 mm.
class LayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetStartwerte(haus);
        planung.Init();
        planung.SetIsSimpleCalculation(false);
        planung.SetModultyp(records.NewModul(1000, 1700));
        planung.SetModulausrichtung(marVertikal);
        planung.SetSchienenausrichtung(sarHorizontal);
    }

    void Flach() const { haus.SetDachneigung(0); }
    void Feld(const TPoint3D& P1, const TPoint3D& P2) const
    {
        planung.GetPVFeldSize().SetP1(P1);
        planung.GetPVFeldSize().SetP2(P2);
    }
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
    TSchiene Schiene(int Index) const { return planung.GetSchienen().getSchiene(Index); }
    static TPoint3D P1(const TSchiene& s) { return s.GetSchienenKoords().GetP1(); }
    static TPoint3D P2(const TSchiene& s) { return s.GetSchienenKoords().GetP2(); }

    // Stays ahead of the two members below, which are initialised by calls on it.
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
        // Must run before Flach: it writes the start pitch of 5 degrees, which would undo the flat
        // roof.
        LayoutTest::SetUp();
        Flach();
        Feld({-30, 5000, 0}, {3070, 3300, 0});
    }
};

TEST_F(DreiModuleTest, ModulesAreCentredInTheField)
{
    // Three modules and two gaps of 20 take 3040 of the 3100; the 60 left is split into 30 on each
    // side, so the first module starts at x 0.
    EXPECT_EQ(planung.CreateModulKoords(haus, 0), 0);
    const auto module = Module();
    ASSERT_EQ(module.size(), 1u);
    ASSERT_EQ(module[0].size(), 3u);
    // left + 25 + 5 spare
    ExpectPoint(module[0][0], {0, 5000, 50});
    ExpectPoint(module[0][1], {1020, 5000, 50});
    ExpectPoint(module[0][2], {2040, 5000, 50});
    EXPECT_EQ(planung.GetModulstraenge().getModulStrang(0).GetModulfeldnummer(), 0);
}

TEST_F(DreiModuleTest, RailsClampsAndEndClamps)
{
    planung.CreateModulKoords(haus, 0);
    planung.CreateSchienen(haus, true);
    ASSERT_EQ(planung.GetSchienen().Count(), 2);
    // The rails lie a quarter of the 1700 mm module in from its edges, at 5000 - 425 and 3300 +
    // 425, and reach 25 past the modules at each end.
    ExpectPoint(P1(Schiene(0)), {-25, 4575, 50});
    ExpectPoint(P2(Schiene(0)), {3065, 4575, 50});
    ExpectPoint(P1(Schiene(1)), {-25, 3725, 50});
    ExpectPoint(P2(Schiene(1)), {3065, 3725, 50});

    planung.CreateClampKoords(haus);
    const TModuleClampKoords mitte = Schiene(0).GetModuleClampKoords();
    ASSERT_EQ(mitte.Count(), 2);
    EXPECT_DOUBLE_EQ(mitte.getKoord(0).GetP1().x, 1002);
    EXPECT_DOUBLE_EQ(mitte.getKoord(1).GetP1().x, 2020);
    const TModuleEndClampKoords enden = Schiene(0).GetModuleEndClampKoords();
    ASSERT_EQ(enden.Count(), 2);
    // End clamps sit 16 outside the modules, at 0 - 16 and 3040 + 16, which is 9 short of the
    // rail's end.
    EXPECT_DOUBLE_EQ(enden.getKoord(0).GetP1().x, -16);
    EXPECT_EQ(enden.getKoord(0).GetPos(), poLeft);
    EXPECT_DOUBLE_EQ(enden.getKoord(1).GetP1().x, 3056);
    EXPECT_EQ(enden.getKoord(1).GetPos(), poRight);
}

} // namespace
