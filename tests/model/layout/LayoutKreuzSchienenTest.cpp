#include "LayoutAusbau.h"
#include "LayoutAusbauSupport.h"

namespace {

using ::testing::ElementsAre;

class KreuzSchienenTest : public LayoutFixture
{
protected:
    // Portrait modules on long-side clamping: module rails along x.
    void Portrait() const { planung.SetModulausrichtung(marVertikal); }
    // Landscape modules on long-side clamping: module rails down the slope.
    void Landscape() const { planung.SetModulausrichtung(marHorizontal); }
};

TEST_F(KreuzSchienenTest, OnlyTheFourCasesLayCrossRails)
{
    // Two layers on rafters need module rails along x; landscape modules give rails down the slope.
    Landscape();
    planung.SetZweilagig(true);
    planung.SetSchienenausrichtung(sarHorizontal);
    Rail({0, -1000, 0}, {0, -3000, 0});
    planung.CreateKreuzSchienen(haus, -1, false);
    EXPECT_EQ(Kreuz().Count(), 0);

    // Modules laid neither way have no module rail direction at all.
    planung.SetModulausrichtung(marDoppeltQuer);
    for (bool zweilagig : {false, true})
        for (TSchienenAusrichtung s : {sarHorizontal, sarVertikal}) {
            planung.SetZweilagig(zweilagig);
            planung.SetSchienenausrichtung(s);
            planung.CreateKreuzSchienen(haus, -1, false);
            EXPECT_EQ(Kreuz().Count(), 0);
        }
}

// Rafters of the start house on a level roof: x = -4400 + 800 j, j = 0 ... 11.
TEST_F(KreuzSchienenTest, TwoLayersOnRaftersPutAPieceOnEveryRafterUnderTheRail)
{
    Portrait();
    planung.SetZweilagig(true);
    planung.SetSchienenausrichtung(sarHorizontal);
    ASSERT_EQ(haus.getSparrenAnzahl(), 11);
    Rail({-1000, -1000, 50}, {1000, -1000, 50});
    planung.CreateKreuzSchienen(haus, -1, false);
    ASSERT_EQ(Kreuz().Count(), 2);
    EXPECT_THAT(Xs(Kreuz()), ElementsAre(-400, 400));
    // Half a module's height along the slope, centred on the rail: h = 1700.
    const TKoord k = Kreuz().getSchiene(0).GetSchienenKoords();
    ExpectPoint({-400, -1000 + 425, 50}, k.GetP1());
    ExpectPoint({-400, -1000 - 425, 50}, k.GetP2());
    EXPECT_FALSE(Kreuz().getSchiene(0).GetIstDritteModulschiene());
}

TEST_F(KreuzSchienenTest, TwoLayersOnRaftersCountEveryRafterIncludingTheEnds)
{
    Portrait();
    planung.SetZweilagig(true);
    // Rafters exactly at both rail ends still get a piece.
    Rail({-400, -1000, 0}, {400, -1000, 0});
    // A rail over the whole face meets all twelve rafter positions j = 0 ... 11.
    Rail({-5000, -2500, 0}, {5000, -2500, 0});
    planung.CreateKreuzSchienen(haus, -1, false);
    int amErsten = 0;
    int amZweiten = 0;
    for (int i = 0; i < Kreuz().Count(); ++i)
        (Kreuz().getSchiene(i).GetSchienenKoords().GetP1().y > -1500 ? amErsten : amZweiten) += 1;
    EXPECT_EQ(amErsten, 2);
    EXPECT_EQ(amZweiten, 12);
}

TEST_F(KreuzSchienenTest, TwoLayersSkipAThirdRailPieceThatAnExistingCrossRailCovers)
{
    Portrait();
    planung.SetZweilagig(true);
    KreuzRail({-400, 0, 0}, {-400, -3000, 0});
    Rail({-1000, -1000, 0}, {1000, -1000, 0}, true);
    planung.CreateKreuzSchienen(haus, -1, false);
    // Only the rafter at 400 gets a piece; an ordinary rail would get both.
    ASSERT_EQ(Kreuz().Count(), 2);
    EXPECT_THAT(Xs(Kreuz()), ElementsAre(-400, 400));
}

// Purlins of the start house counted down from the ridge (building point 2 at y = 0): y = -1200 j,
// j = 0 ... 3, the last one beyond the wall at y = -3000 and taken half a rafter width inside it.
TEST_F(KreuzSchienenTest, TwoLayersOnPurlinsPutAHorizontalPieceOnEveryPurlinLine)
{
    Landscape();
    planung.SetZweilagig(true);
    planung.SetSchienenausrichtung(sarVertikal);
    ASSERT_EQ(haus.getPfettenAnzahl(), 3);
    Rail({100, -500, 0}, {100, -3000, 0});
    planung.CreateKreuzSchienen(haus, -1, false);
    ASSERT_EQ(Kreuz().Count(), 3);
    std::vector<double> ys;
    for (int i = 0; i < Kreuz().Count(); ++i) {
        const TKoord k = Kreuz().getSchiene(i).GetSchienenKoords();
        ys.push_back(k.GetP1().y);
        EXPECT_DOUBLE_EQ(k.GetP1().x, 100 - 425);
        EXPECT_DOUBLE_EQ(k.GetP2().x, 100 + 425);
        EXPECT_DOUBLE_EQ(k.GetP1().z, 5000 + 20);
    }
    EXPECT_THAT(ys, ElementsAre(-1200, -2400, -3000 + 40));
}

TEST_F(KreuzSchienenTest, TwoLayersOnPurlinsTakeAPurlinAtTheRailEnd)
{
    Landscape();
    planung.SetZweilagig(true);
    planung.SetSchienenausrichtung(sarVertikal);
    Rail({100, -1200, 0}, {100, -2400, 0});
    planung.CreateKreuzSchienen(haus, -1, false);
    EXPECT_EQ(Kreuz().Count(), 2);
}

class HorizontaleKreuzSchienenTest : public KreuzSchienenTest
{
protected:
    void SetUp() override
    {
        KreuzSchienenTest::SetUp();
        // Landscape modules 1700 wide and 990 high on long-side clamping, single layer.
        planung.SetModultyp(records.NewModul(990, 1700));
        Landscape();
        planung.SetSchienenausrichtung(sarHorizontal);
    }
};

// Two rows of modules (tops at y = 5000 and 4010): H = 990, L = 990 + 990 + 50 = 2030, three lines
// from y0 = 5025 at 50, 1015 and 1980 mm: y = 4975, 4010, 3045.
TEST_F(HorizontaleKreuzSchienenTest, CountAndPitchFollowTheModuleHeightWithoutASpacing)
{
    Strang({{0, 5000, 0}, {0, 4010, 0}});
    Rail({425, 5025, 0}, {425, 2995, 0});
    Rail({1275, 5025, 0}, {1275, 2995, 0});
    planung.CreateKreuzSchienen(haus, -1, false);
    ASSERT_EQ(Kreuz().Count(), 3);
    std::vector<double> ys;
    for (int i = 0; i < Kreuz().Count(); ++i) {
        const TKoord k = Kreuz().getSchiene(i).GetSchienenKoords();
        ys.push_back(k.GetP1().y);
        // Beneath both rails, a quarter module beyond each, 50 mm below the rail plane.
        EXPECT_DOUBLE_EQ(k.GetP1().x, 425 - 425);
        EXPECT_DOUBLE_EQ(k.GetP2().x, 1275 + 425);
        EXPECT_DOUBLE_EQ(k.GetP1().z, -50);
    }
    EXPECT_THAT(ys, ElementsAre(4975, 4010, 3045));
}

// With a spacing of 1200 and L - 2e = 1000: n = max(0 + 2, 2) = 2, p = 1000, lines at y = 4975 and
// 3975; the bottom span of 975 mm gets an extra rail 50 mm inside A's lower end.
TEST_F(HorizontaleKreuzSchienenTest, ASpacingKeepsAtLeastTwoLinesAndALongEndSpanGetsAnExtraRail)
{
    planung.SetModultyp(records.NewModul(1000, 1700));
    Strang({{0, 5000, 0}});
    Strang({{0, 4950, 0}});
    Rail({425, 5025, 0}, {425, 3000, 0});
    Rail({1275, 5025, 0}, {1275, 3000, 0});
    planung.CreateKreuzSchienen(haus, 1200, false);
    std::vector<double> ys;
    for (int i = 0; i < Kreuz().Count(); ++i)
        ys.push_back(Kreuz().getSchiene(i).GetSchienenKoords().GetP1().y);
    EXPECT_THAT(ys, ElementsAre(4975, 3975, 3050));
}

TEST_F(HorizontaleKreuzSchienenTest, APairThatNoLineReachesGetsBothExtraRails)
{
    Strang({{0, 5000, 0}, {0, 4010, 0}});
    Rail({425, 1000, 0}, {425, 500, 0});
    Rail({1275, 1000, 0}, {1275, 500, 0});
    planung.CreateKreuzSchienen(haus, -1, false);
    ASSERT_EQ(Kreuz().Count(), 2);
    EXPECT_DOUBLE_EQ(Kreuz().getSchiene(0).GetSchienenKoords().GetP1().y, 950);
    EXPECT_DOUBLE_EQ(Kreuz().getSchiene(1).GetSchienenKoords().GetP1().y, 550);
}

// Lines at 4975, 4010, 3045. A's upper end 400 above the highest line adds a rail there; its lower
// end 100 below the lowest is neither long enough nor proved.
TEST_F(HorizontaleKreuzSchienenTest, AnEndSpanOfExactly400AddsARailAndOneOf100IsNotProved)
{
    SetSchienenTyp();
    Zone(-10000, -10000, 10000, 10000, 2, 1e6);
    Strang({{0, 5000, 0}, {0, 4010, 0}});
    Rail({425, 5375, 0}, {425, 2945, 0});
    Rail({1275, 5375, 0}, {1275, 2945, 0});
    planung.CreateKreuzSchienen(haus, 1200, false);
    std::vector<double> ys;
    for (int i = 0; i < Kreuz().Count(); ++i)
        ys.push_back(Kreuz().getSchiene(i).GetSchienenKoords().GetP1().y);
    // With a spacing of 1200: L - 2e = 1930, n = 3, p = 965: the same three lines.
    EXPECT_THAT(ys, ElementsAre(4975, 4010, 3045, 5375 - 50));
}

TEST_F(HorizontaleKreuzSchienenTest, AnEndSpanBetween100And400GetsARailOnlyWhenItsProofFails)
{
    SetSchienenTyp();
    Strang({{0, 5000, 0}, {0, 4010, 0}});
    Rail({425, 5025, 0}, {425, 2845, 0});
    Rail({1275, 5025, 0}, {1275, 2845, 0});
    // No load: the 200 mm bottom span passes.
    Zone(-10000, -10000, 10000, 10000, 2, 0.0);
    planung.CreateKreuzSchienen(haus, 1200, false);
    EXPECT_EQ(Kreuz().Count(), 3);

    // Under a heavy load it fails and gets its rail 50 mm inside A's end.
    Kreuz().Clear();
    planung.GetBereiche().getBereich(0).SetMaxGebrauchstauglichkeitsWert_Druck_Lot(1e6);
    planung.CreateKreuzSchienen(haus, 1200, false);
    ASSERT_EQ(Kreuz().Count(), 4);
    EXPECT_DOUBLE_EQ(Kreuz().getSchiene(3).GetSchienenKoords().GetP1().y, 2845 + 50);

    // Without a cross-rail spacing nothing is proved.
    Kreuz().Clear();
    planung.CreateKreuzSchienen(haus, -1, false);
    EXPECT_EQ(Kreuz().Count(), 3);
}

TEST_F(HorizontaleKreuzSchienenTest, NoModulesOrASpacingOfZeroLayNothingAndEndNormally)
{
    Rail({425, 5025, 0}, {425, 2995, 0});
    Rail({1275, 5025, 0}, {1275, 2995, 0});
    planung.CreateKreuzSchienen(haus, -1, false);
    EXPECT_EQ(Kreuz().Count(), 0);
    // A spacing of 0 counts as none: the module height sets the pitch.
    Strang({{0, 5000, 0}, {0, 4010, 0}});
    planung.CreateKreuzSchienen(haus, 0, false);
    EXPECT_EQ(Kreuz().Count(), 3);
}

// --- Cross connectors ---

TEST_F(KreuzSchienenTest, ConnectorsSitWhereAVerticalCrossRailCrossesAModuleRail)
{
    Portrait();
    const TSchiene modul = Rail({0, 1000, 30}, {3000, 1000, 30});
    modul.GetBefestigerKoords().Insert({10, 10, 10});
    KreuzRail({1000, 2000, 0}, {1000, 0, 0});
    // 15 mm left of the rail's start still crosses it (at the rail's start); 20 mm does not.
    KreuzRail({-15, 2000, 0}, {-15, 0, 0});
    KreuzRail({-20, 2000, 0}, {-20, 0, 0});
    // A cross rail that ends above the rail's band does not cross it.
    KreuzRail({2000, 3000, 0}, {2000, 1500, 0});
    planung.CreateKreuzVerbinder(haus);
    const THakenKoords haken = modul.GetBefestigerKoords();
    ASSERT_EQ(haken.Count(), 2);
    ExpectPoint({1000, 980, 30}, haken.getHakenKoord(0).GetP1());
    ExpectPoint({0, 980, 30}, haken.getHakenKoord(1).GetP1());
}

TEST_F(KreuzSchienenTest, ConnectorsOfLandscapeModulesTakeTheBandsTheOtherWayRound)
{
    Landscape();
    const TSchiene modul = Rail({1000, 2000, 30}, {1000, 0, 30});
    // A horizontal cross rail at y = 1000; its band reaches 20 mm below its line.
    KreuzRail({0, 1000, 7}, {3000, 1000, 7});
    planung.CreateKreuzVerbinder(haus);
    ASSERT_EQ(modul.GetBefestigerKoords().Count(), 1);
    // z from the horizontal rail, which is the cross rail here.
    ExpectPoint({1000, 980, 7}, modul.GetBefestigerKoords().getHakenKoord(0).GetP1());

    // Modules laid neither way look for no crossing but still lose their fasteners.
    planung.SetModulausrichtung(marDoppeltQuer);
    planung.CreateKreuzVerbinder(haus);
    EXPECT_EQ(modul.GetBefestigerKoords().Count(), 0);
}

TEST_F(KreuzSchienenTest, ConnectorsUseThePitchOfTheFaceForTheBand)
{
    Portrait();
    haus.SetDachneigung(60);
    const TSchiene modul = Rail({0, 1000, 0}, {3000, 1000, 0});
    KreuzRail({1000, 2000, 0}, {1000, 0, 0});
    planung.CreateKreuzVerbinder(haus);
    // 20 cos 60° = 10 below the rail's line.
    ExpectPoint({1000, 990, 0}, modul.GetBefestigerKoords().getHakenKoord(0).GetP1());
}

TEST_F(KreuzSchienenTest, ThirdRailConnectorsLeaveTheOrdinaryRailsAlone)
{
    Portrait();
    const TSchiene gewoehnlich = Rail({0, 1000, 0}, {3000, 1000, 0});
    gewoehnlich.GetBefestigerKoords().Insert({5, 5, 5});
    const TSchiene dritte = Rail({0, 500, 0}, {3000, 500, 0}, true);
    dritte.GetBefestigerKoords().Insert({5, 5, 5});
    KreuzRail({1000, 2000, 0}, {1000, 0, 0});
    planung.CreateKreuzVerbinderDritteModulschiene(haus);
    ASSERT_EQ(gewoehnlich.GetBefestigerKoords().Count(), 1);
    ExpectPoint({5, 5, 5}, gewoehnlich.GetBefestigerKoords().getHakenKoord(0).GetP1());
    ASSERT_EQ(dritte.GetBefestigerKoords().Count(), 1);
    ExpectPoint({1000, 480, 0}, dritte.GetBefestigerKoords().getHakenKoord(0).GetP1());
}

// The fast appending of many rails gives every rail and child the identity an insert would give.
TEST_F(KreuzSchienenTest, ARailSequenceTakesTheIdentitiesOfSingleInserts)
{
    const auto vorbereiten = [](const TSchienen& Liste) {
        // A rail with many fasteners: their identities lie below the rails' own at first.
        const TSchiene r = Liste.Insert({0, 0, 0}, {100, 0, 0}, false);
        for (int k = 0; k < 12; ++k)
            r.GetBefestigerKoords().Insert({double(k), 0, 0});
    };
    const TSchienen einzeln = Schienen();
    const TSchienen folge = Kreuz();
    vorbereiten(einzeln);
    vorbereiten(folge);
    LayoutAusbau::TSchienenFolge schnell(folge);
    for (int i = 0; i < 20; ++i) {
        const TPoint3D a{double(i), 10, 0};
        const TPoint3D b{double(i), i % 2 ? 500.0 : -500.0, 0};
        einzeln.Insert(a, b, i % 3 == 0);
        schnell.Insert(a, b, i % 3 == 0);
    }
    ASSERT_EQ(einzeln.Count(), folge.Count());
    for (int i = 0; i < einzeln.Count(); ++i) {
        const TSchiene e = einzeln.getSchiene(i);
        const TSchiene f = folge.getSchiene(i);
        EXPECT_EQ(e->GetID(), f->GetID());
        EXPECT_EQ(e->GetID2(), f->GetID2());
        ExpectPoint(f.GetSchienenKoords().GetP1(), e.GetSchienenKoords().GetP1());
        EXPECT_EQ(e.GetIstDritteModulschiene(), f.GetIstDritteModulschiene());
        ASSERT_EQ(e->ChildList()->Count(), f->ChildList()->Count());
        for (int k = 0; k < e->ChildList()->Count(); ++k) {
            EXPECT_EQ(e->ChildList()->GetItem(k)->GetID(), f->ChildList()->GetItem(k)->GetID());
            EXPECT_EQ(e->ChildList()->GetItem(k)->GetTypID(), f->ChildList()->GetItem(k)->GetTypID());
        }
    }
}

} // namespace
