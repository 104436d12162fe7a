/*
 * Pins the rail joiners on small hand-made rail sets. A test puts rails into one of the planning's
 * lists, runs a joiner and reads the list again, where the surviving rail must have the expected
 * ends, clamps and recorded gaps. Joint and corridor settings have to be made before the joiner
 * runs, because they decide what it joins. Further tests follow a joined rail onwards: it is cut
 * into pieces at its gaps, and each piece gets its own clamps. Rails along x are written with the
 * smaller x first, rails up the slope with the larger y first.
 */
#include "ModelTestSupport.h"

#include <vector>

namespace {

// Rails on a flat roof of the default house.
class VerbindenTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so rails and settings do not carry over. The
    // slope of 0 makes plan lengths and roof lengths equal; a test that needs a slope sets it
    // itself.
    void SetUp() override
    {
        SetStartwerte(haus);
        haus.SetDachneigung(0);
        planung.Init();
        planung.SetModultyp(records.NewModul(1000, 1700));
        planung.SetModulausrichtung(marVertikal);
    }
    // Looks the rail up in the list on each call, so after a join index 0 gives the survivor
    // rather than a rail fetched earlier.
    TSchiene Schiene(int Index) const { return planung.GetSchienen().getSchiene(Index); }
    static TPoint3D P1(const TSchiene& s) { return s.GetSchienenKoords().GetP1(); }
    static TPoint3D P2(const TSchiene& s) { return s.GetSchienenKoords().GetP2(); }
    // A width alone is not enough, joints also have to be switched on; this does both.
    void Fugen(double Breite) const
    {
        planung.SetUseDehnungsfuge(true);
        planung.SetDehnungsfugeBreite(Breite);
    }

    // Declared first because haus and planung are created from it, and members are initialised in
    // order of declaration.
    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    TPlanungsParameterList planung = records.NewPlanung();
};

struct Verbindung
{
    // A is inserted before B, so A is rail 0 and the one that absorbs. Anzahl is the number of
    // rails left, Erwartet1 and Erwartet2 are the ends of rail 0; where two rails are left, these
    // are A's own ends.
    const char* Name;
    TPoint3D A1, A2, B1, B2;
    int Anzahl;
    TPoint3D Erwartet1, Erwartet2;
};

// The digit tells how B lies to A: 1 continues it, 2 ends where it starts, 3 starts inside it, 4
// starts before it and reaches into it. Ends 0.05 or 0.08 apart still touch, while 10 along the
// rail, 0.2 to the side or 0.5 in height keep the rails separate.
TEST_F(VerbindenTest, TouchingAndOverlappingRails)
{
    // clang-format off
    const Verbindung faelle[] = {
        {"H1",             {0, 100, 50},    {3065, 100, 50}, {3065.05, 100, 50}, {6000, 100, 50},    1, {0, 100, 50},    {6000, 100, 50}},
        {"H2",             {3065, 100, 50}, {6000, 100, 50}, {0, 100, 50},       {3065.05, 100, 50}, 1, {0, 100, 50},    {6000, 100, 50}},
        {"H3",             {0, 100, 50},    {4000, 100, 50}, {2000, 100, 50},    {6000, 100, 50},    1, {0, 100, 50},    {6000, 100, 50}},
        {"H4",             {2000, 100, 50}, {6000, 100, 50}, {0, 100, 50},       {4000, 100, 50},    1, {0, 100, 50},    {6000, 100, 50}},
        {"H3 nested",      {0, 100, 50},    {6000, 100, 50}, {2000, 100, 50},    {4000, 100, 50},    1, {0, 100, 50},    {6000, 100, 50}},
        {"H4 nested",      {2000, 100, 50}, {4000, 100, 50}, {0, 100, 50},       {6000, 100, 50},    1, {0, 100, 50},    {6000, 100, 50}},
        {"10 mm apart",    {0, 100, 50},    {3065, 100, 50}, {3075, 100, 50},    {6000, 100, 50},    2, {0, 100, 50},    {3065, 100, 50}},
        {"other line",     {0, 100, 50},    {3065, 100, 50}, {3065, 100.2, 50},  {6000, 100.2, 50},  2, {0, 100, 50},    {3065, 100, 50}},
        {"V1",             {500, 5000, 50}, {500, 3000, 50}, {500, 3000, 50},    {500, 1000, 50},    1, {500, 5000, 50}, {500, 1000, 50}},
        {"V2",             {500, 3000, 50}, {500, 1000, 50}, {500, 5000, 50},    {500, 3000.08, 50}, 1, {500, 5000, 50}, {500, 1000, 50}},
        {"V3",             {500, 5000, 50}, {500, 2000, 50}, {500, 3000, 50},    {500, 1000, 50},    1, {500, 5000, 50}, {500, 1000, 50}},
        {"V4",             {500, 3000, 50}, {500, 1000, 50}, {500, 5000, 50},    {500, 2000, 50},    1, {500, 5000, 50}, {500, 1000, 50}},
        {"V3 nested",      {500, 5000, 50}, {500, 1000, 50}, {500, 4000, 50},    {500, 2000, 50},    1, {500, 5000, 50}, {500, 1000, 50}},
        {"V4 nested",      {500, 4000, 50}, {500, 2000, 50}, {500, 5000, 50},    {500, 1000, 50},    1, {500, 5000, 50}, {500, 1000, 50}},
        {"V apart",        {500, 5000, 50}, {500, 3000, 50}, {500, 2990, 50},    {500, 1000, 50},    2, {500, 5000, 50}, {500, 3000, 50}},
        {"V other height", {500, 5000, 50}, {500, 3000, 50}, {500, 3000, 50.5},  {500, 1000, 50.5},  2, {500, 5000, 50}, {500, 3000, 50}},
    };
    // clang-format on
    for (const Verbindung& f : faelle) {
        SCOPED_TRACE(f.Name);
        const TSchienen schienen = planung.GetSchienen();
        // The list is shared by all cases, so it is emptied to make A rail 0 again.
        schienen.Clear();
        schienen.Insert(f.A1, f.A2, false);
        schienen.Insert(f.B1, f.B2, false);
        // Joints are switched off: only touching and overlapping rails join, whatever the flag.
        planung.VerbindeSchienen(haus, true);
        ASSERT_EQ(schienen.Count(), f.Anzahl);
        ExpectPoint(f.Erwartet1, P1(Schiene(0)));
        ExpectPoint(f.Erwartet2, P2(Schiene(0)));
    }
}

// A from 0 to 4000 absorbs B from 2000 to 6000. A starts without end clamps or gaps, so those
// found on the joined rail come from B, and the clamp at 3000 is B's beside A's own at 1000.
TEST_F(VerbindenTest, AbsorbedRailsHandTheirClampsOn)
{
    const TSchienen schienen = planung.GetSchienen();
    const TSchiene a = schienen.Insert({0, 100, 50}, {4000, 100, 50}, false);
    const TSchiene b = schienen.Insert({2000, 100, 50}, {6000, 100, 50}, false);
    a.GetModuleClampKoords().Insert({1000, 100, 50});
    b.GetModuleClampKoords().Insert({3000, 100, 50});
    b.GetModuleEndClampKoords().Insert({5991, 100, 50}, poRight);
    b.GetDehnungslueckenKoords().Insert({4500, 100, 50}, 4500);
    planung.VerbindeSchienen(haus, false);
    ASSERT_EQ(schienen.Count(), 1);
    const TSchiene joined = Schiene(0);
    ASSERT_EQ(joined.GetModuleClampKoords().Count(), 2);
    EXPECT_EQ(joined.GetModuleClampKoords().getKoord(1).GetP1().x, 3000);
    ASSERT_EQ(joined.GetModuleEndClampKoords().Count(), 1);
    EXPECT_EQ(joined.GetModuleEndClampKoords().getKoord(0).GetPos(), poRight);
    // Recorded joints are kept too.
    ASSERT_EQ(joined.GetDehnungslueckenKoords().Count(), 1);
    EXPECT_EQ(joined.GetDehnungslueckenKoords().getLueckenKoord(0)->GetSortOrder(), 4500);
}

// Rail 0 starts as 3000 to 4000, grows to 5000 with the third rail and back to 0 with the fourth.
// The second rail lies within that x range but on the line y 900, so it stays and two rails are
// left.
TEST_F(VerbindenTest, EveryRailJoinsAllItsNeighboursInOneScan)
{
    const TSchienen schienen = planung.GetSchienen();
    schienen.Insert({3000, 100, 50}, {4000, 100, 50}, false);
    schienen.Insert({500, 900, 50}, {900, 900, 50}, false);
    schienen.Insert({4000, 100, 50}, {5000, 100, 50}, false);
    schienen.Insert({0, 100, 50}, {3000, 100, 50}, false);
    planung.VerbindeSchienen(haus, false);
    ASSERT_EQ(schienen.Count(), 2);
    ExpectPoint({0, 100, 50}, P1(Schiene(0)));
    ExpectPoint({5000, 100, 50}, P2(Schiene(0)));
}

struct Fuge
{
    // Luecke is the recorded gap point, where the rail after the joint starts. Sort is its rounded
    // x for rails along x and its rounded y for rails up the slope.
    const char* Name;
    TPoint3D A1, A2, B1, B2;
    TPoint3D Erwartet1, Erwartet2, Luecke;
    std::int32_t Sort;
};

// Each joint is met from both sides, with A once after and once before it, and the gap must come
// out the same. Along x it is 3065 + 20 = 3085. Up the slope, 20 at 30° takes 17.32 off y and 10
// off z, so 3000 becomes 2982.68 with the sort value 2983.
TEST_F(VerbindenTest, RailsAcrossJointsRecordTheGap)
{
    haus.SetDachneigung(30);
    const double c = std::cos(30 * kGrad);
    const double s = std::sin(30 * kGrad);
    Fugen(20);
    // clang-format off
    const Fuge faelle[] = {
        {"J1", {3085, 100, 50},                   {6000, 100, 50}, {0, 100, 50},                      {3065, 100, 50}, {0, 100, 50},    {6000, 100, 50}, {3085, 100, 50},                   3085},
        {"J2", {0, 100, 50},                      {3065, 100, 50}, {3085, 100, 50},                   {6000, 100, 50}, {0, 100, 50},    {6000, 100, 50}, {3085, 100, 50},                   3085},
        {"J3", {500, 5000, 50},                   {500, 3000, 50}, {500, 3000 - 20 * c, 50 - 20 * s}, {500, 1000, 50}, {500, 5000, 50}, {500, 1000, 50}, {500, 3000 - 20 * c, 50 - 20 * s}, 2983},
        {"J4", {500, 3000 - 20 * c, 50 - 20 * s}, {500, 1000, 50}, {500, 5000, 50},                   {500, 3000, 50}, {500, 5000, 50}, {500, 1000, 50}, {500, 3000 - 20 * c, 50 - 20 * s}, 2983},
    };
    // clang-format on
    for (const Fuge& f : faelle) {
        SCOPED_TRACE(f.Name);
        const TSchienen schienen = planung.GetSchienen();
        schienen.Clear();
        schienen.Insert(f.A1, f.A2, false);
        schienen.Insert(f.B1, f.B2, false);
        // Without the statics flag the same pair stays apart and no joint is reported. This also
        // leaves both rails in place for the second call.
        planung.VerbindeSchienen(haus, false);
        ASSERT_EQ(schienen.Count(), 2);
        EXPECT_FALSE(planung.HasDehnungsfuge());
        planung.VerbindeSchienen(haus, true);
        ASSERT_EQ(schienen.Count(), 1);
        ExpectPoint(f.Erwartet1, P1(Schiene(0)));
        ExpectPoint(f.Erwartet2, P2(Schiene(0)));
        const TLueckenKoords luecken = Schiene(0).GetDehnungslueckenKoords();
        ASSERT_EQ(luecken.Count(), 1);
        ExpectPoint(f.Luecke, luecken.getLueckenKoord(0).GetP1());
        EXPECT_EQ(luecken.getLueckenKoord(0)->GetSortOrder(), f.Sort);
        EXPECT_TRUE(planung.HasDehnungsfuge());
    }
}

// The rails are 10 apart. The flag without joints or corridors does nothing, corridors without the
// flag do nothing, and only both together join the rails.
TEST_F(VerbindenTest, JointsNeedTheStaticsFlagAndJointsOrCorridors)
{
    const TSchienen schienen = planung.GetSchienen();
    schienen.Insert({0, 100, 50}, {3065, 100, 50}, false);
    schienen.Insert({3075, 100, 50}, {6000, 100, 50}, false);
    planung.VerbindeSchienen(haus, true);
    EXPECT_EQ(schienen.Count(), 2);
    planung.SetUseWartungsgang(true);
    planung.SetWartungsgangBreite(10);
    planung.VerbindeSchienen(haus, false);
    EXPECT_EQ(schienen.Count(), 2);
    planung.VerbindeSchienen(haus, true);
    ASSERT_EQ(schienen.Count(), 1);
    // The corridor's width places the gap: A continues at 3065 + 10.
    EXPECT_EQ(Schiene(0).GetDehnungslueckenKoords().getLueckenKoord(0).GetP1().x, 3075);
}

TEST_F(VerbindenTest, CrossRailJoiners)
{
    const TSchienen kreuz = planung.GetKreuzSchienen();
    kreuz.Insert({0, 100, 0}, {3065, 100, 0}, false);
    kreuz.Insert({3075, 100, 0}, {6000, 100, 0}, false);
    // The horizontal joiner joins across joints on the statics flag alone.
    planung.VerbindeKreuzSchienenHorizontal(haus, false);
    EXPECT_EQ(kreuz.Count(), 2);
    planung.VerbindeKreuzSchienenHorizontal(haus, true);
    ASSERT_EQ(kreuz.Count(), 1);
    EXPECT_EQ(kreuz.getSchiene(0).GetDehnungslueckenKoords().Count(), 1);
    EXPECT_TRUE(planung.HasDehnungsfuge());

    // The first two rails touch at 3000 and join without any joint setting. The third starts 10
    // below their end and is taken in only after joints of 10 are switched on; on the flat roof
    // that width is a plain difference in y.
    kreuz.Clear();
    kreuz.Insert({800, 5000, 0}, {800, 3000, 0}, false);
    kreuz.Insert({800, 3000, 0}, {800, 1000, 0}, false);
    kreuz.Insert({800, 990, 0}, {800, 0, 0}, false);
    planung.VerbindeKreuzSchienenVertikal(haus, true);
    ASSERT_EQ(kreuz.Count(), 2);
    Fugen(10);
    planung.VerbindeKreuzSchienenVertikal(haus, true);
    ASSERT_EQ(kreuz.Count(), 1);
    EXPECT_EQ(kreuz.getSchiene(0).GetSchienenKoords().GetP2().y, 0);
}

// A gap point is the start of the next piece, and the piece before it ends one joint width
// earlier: 4020 - 20 = 4000 and 8040 - 20 = 8020. Two gaps thus give three pieces.
TEST_F(VerbindenTest, AJoinedRailIsCutAtItsGaps)
{
    Fugen(20);
    const TSchiene schiene = planung.GetSchienen().Insert({0, 100, 50}, {10000, 100, 50}, false);
    // Recorded out of order.
    schiene.GetDehnungslueckenKoords().Insert({8040, 100, 50}, 8040);
    schiene.GetDehnungslueckenKoords().Insert({4020, 100, 50}, 4020);
    // The caller owns the returned object, and teile only wraps the raw pointer, so stuecke has to
    // live as long as teile is used.
    const std::unique_ptr<TUniversalObject> stuecke =
        planung.ZerlegeSchieneMitLaengenausdehnungsluecken(schiene, 0);
    const TSchienen teile(stuecke.get());
    ASSERT_EQ(teile.Count(), 3);
    const double erwartet[3][2] = {{0, 4000}, {4020, 8020}, {8040, 10000}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(teile.getSchiene(i).GetSchienenKoords().GetP1().x, erwartet[i][0]);
        EXPECT_EQ(teile.getSchiene(i).GetSchienenKoords().GetP2().x, erwartet[i][1]);
    }
    // The source rail's gaps are in ascending order by now, although 8040 was recorded first. The
    // pieces are not added to the planning, which still holds one rail.
    EXPECT_EQ(schiene.GetDehnungslueckenKoords().getLueckenKoord(0)->GetSortOrder(), 4020);
    EXPECT_EQ(planung.GetSchienen().Count(), 1);
}

// Pieces follow from the larger y to the smaller, so the gap at 6000 is cut first although it was
// recorded last. The first piece ends one width up the slope from it, at y 6000 + 17.32 and z 10.
// The slope comes from the argument, not from the house, which is flat here.
TEST_F(VerbindenTest, AVerticalRailIsCutFromTheTopDown)
{
    Fugen(20);
    const double c = std::cos(30 * kGrad);
    const double s = std::sin(30 * kGrad);
    const TSchiene schiene = planung.GetSchienen().Insert({500, 10000, 0}, {500, 0, 0}, false);
    schiene.GetDehnungslueckenKoords().Insert({500, 2000, 0}, 2000);
    schiene.GetDehnungslueckenKoords().Insert({500, 6000, 0}, 6000);
    const std::unique_ptr<TUniversalObject> stuecke =
        planung.ZerlegeSchieneMitLaengenausdehnungsluecken(schiene, 30);
    const TSchienen teile(stuecke.get());
    ASSERT_EQ(teile.Count(), 3);
    ExpectPoint({500, 10000, 0}, teile.getSchiene(0).GetSchienenKoords().GetP1());
    ExpectPoint({500, 6000 + 20 * c, 20 * s}, teile.getSchiene(0).GetSchienenKoords().GetP2());
    ExpectPoint({500, 6000, 0}, teile.getSchiene(1).GetSchienenKoords().GetP1());
    ExpectPoint({500, 2000, 0}, teile.getSchiene(2).GetSchienenKoords().GetP1());
    ExpectPoint({500, 0, 0}, teile.getSchiene(2).GetSchienenKoords().GetP2());
}

// Both pieces are 3090 long and get the same layout from their own start: the first clamp sits
// 1035 in, at -25 + 1035 = 1010 and 3085 + 1035 = 4120. Each piece has two such clamps, so index 2
// is the first one of the second piece.
TEST_F(VerbindenTest, EachPieceOfAJoinedRailIsClampedOnItsOwn)
{
    Fugen(20);
    const TSchienen schienen = planung.GetSchienen();
    schienen.Insert({-25, 4575, 50}, {3065, 4575, 50}, false);
    schienen.Insert({3085, 4575, 50}, {6175, 4575, 50}, false);
    planung.VerbindeSchienen(haus, true);
    ASSERT_EQ(schienen.Count(), 1);
    planung.CreateClampKoords(haus);
    const TModuleClampKoords mitte = Schiene(0).GetModuleClampKoords();
    ASSERT_EQ(mitte.Count(), 4);
    EXPECT_EQ(mitte.getKoord(0).GetP1().x, 1010);
    EXPECT_EQ(mitte.getKoord(2).GetP1().x, 3085 + 15 + 1020);
    const TModuleEndClampKoords enden = Schiene(0).GetModuleEndClampKoords();
    ASSERT_EQ(enden.Count(), 4);
    // Every end clamp sits 9 inside its piece: -25 + 9, 3065 - 9, 3085 + 9 and 6175 - 9. The joint
    // therefore has a clamp on either side.
    const std::pair<double, TPosition> erwartet[] = {
        {-16, poLeft}, {3056, poRight}, {3094, poLeft}, {6166, poRight}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(enden.getKoord(i).GetP1().x, erwartet[i].first);
        EXPECT_EQ(enden.getKoord(i).GetPos(), erwartet[i].second);
    }
}

TEST_F(VerbindenTest, ClampCopiesKeepTheirSide)
{
    const TSchienen schienen = planung.GetSchienen();
    const TSchiene ziel = schienen.Insert({0, 0, 0}, {1000, 0, 0}, false);
    const TSchiene quelle = schienen.Insert({2000, 0, 0}, {3000, 0, 0}, false);
    quelle.GetModuleClampKoords().Insert({2500, 0, 0});
    quelle.GetModuleEndClampKoords().Insert({2000, 0, 0}, poTop);
    quelle.GetModuleEndClampKoords().Insert({3000, 0, 0}, poBottom);
    // The target comes first, the source second. The clamps are copied, not moved: the source
    // still has its own afterwards.
    planung.UebertrageClampKoords(ziel, quelle);
    ASSERT_EQ(ziel.GetModuleEndClampKoords().Count(), 2);
    EXPECT_EQ(ziel.GetModuleEndClampKoords().getKoord(0).GetPos(), poTop);
    EXPECT_EQ(ziel.GetModuleEndClampKoords().getKoord(1).GetPos(), poBottom);
    EXPECT_EQ(ziel.GetModuleClampKoords().getKoord(0).GetP1().x, 2500);
    EXPECT_EQ(quelle.GetModuleClampKoords().Count(), 1);
    // Onto itself: each clamp once more, no endless copying.
    planung.UebertrageClampKoords(quelle, quelle);
    EXPECT_EQ(quelle.GetModuleEndClampKoords().Count(), 4);
}

// With an empty rail list the query has to answer false.
TEST_F(VerbindenTest, NoRailsNoJoints)
{
    EXPECT_FALSE(planung.HasDehnungsfuge());
}

} // namespace
