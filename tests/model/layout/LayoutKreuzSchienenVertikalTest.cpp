#include "LayoutAusbauSupport.h"

namespace {

using ::testing::ElementsAre;

// Single layer, portrait modules on long-side clamping (module rails along x), rails on the roof
// down the slope: vertical cross rails under each pair of module rails.
class VertikaleKreuzSchienenTest : public LayoutFixture
{
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        planung.SetModultyp(records.NewModul(1000, 1650));
        planung.SetModulausrichtung(marVertikal);
        planung.SetSchienenausrichtung(sarVertikal);
        haus.SetSickenAbstand(300);
    }

    // A pair of module rails from x = Links to Rechts: A at y = -1000, B at y = -2000.
    void Paar(double Links, double Rechts, double yA = -1000, double yB = -2000) const
    {
        Rail({Links, yA, 0}, {Rechts, yA, 0});
        Rail({Links, yB, 0}, {Rechts, yB, 0});
    }

    // The cross rails lying under the pair whose rail A is at yA.
    std::vector<double> XsUnter(double yA) const
    {
        std::vector<double> result;
        for (int i = 0; i < Kreuz().Count(); ++i) {
            const TKoord k = Kreuz().getSchiene(i).GetSchienenKoords();
            if (k.GetP1().y > yA && k.GetP2().y < yA)
                result.push_back(k.GetP1().x);
        }
        std::sort(result.begin(), result.end());
        return result;
    }
};

// W = 6000, h = 1650: n = trunc(3.64) + 2 = 5, p = (6000 - 100) / 4 = 1475.
TEST_F(VertikaleKreuzSchienenTest, WithoutASpacingTheModuleHeightSetsTheGrid)
{
    Paar(0, 6000);
    planung.CreateKreuzSchienen(haus, -1, false);
    EXPECT_THAT(Xs(Kreuz()), ElementsAre(50, 1525, 3000, 4475, 5950));
    // From a quarter module above rail A to a quarter module below rail B.
    const TKoord k = Kreuz().getSchiene(0).GetSchienenKoords();
    ExpectPoint({50, -1000 + 412.5, 0}, k.GetP1());
    ExpectPoint({50, -2000 - 412.5, 0}, k.GetP2());
}

// d = 1200, W = 6000: n = 5. Ribs taken into account centre the grid (m = 600, p = 1200); with
// r = 1000 (r > 600, 1200 > r) m becomes 100. The 1100 mm right overhang then gets a rail on its
// outermost rib, 1000 beyond the last grid rail.
TEST_F(VertikaleKreuzSchienenTest, RibsCentreTheGridAndShiftItByHalfARib)
{
    haus.SetHochsickenBeachten(true);
    haus.SetSickenAbstand(1000);
    Paar(0, 6000);
    planung.CreateKreuzSchienen(haus, 1200, false);
    EXPECT_THAT(Xs(Kreuz()), ElementsAre(100, 1300, 2500, 3700, 4900, 5900));

    // Without ribs the spacing only sets the count: m = 50, p = 1475, and no rib rails.
    Kreuz().Clear();
    haus.SetHochsickenBeachten(false);
    planung.CreateKreuzSchienen(haus, 1200, false);
    EXPECT_THAT(Xs(Kreuz()), ElementsAre(50, 1525, 3000, 4475, 5950));
}

TEST_F(VertikaleKreuzSchienenTest, ThePairsShareTheGridOfTheWholeField)
{
    Paar(0, 6000);
    Paar(1500, 4500, -3000, -3500);
    planung.CreateKreuzSchienen(haus, -1, false);
    EXPECT_THAT(XsUnter(-3000), ElementsAre(1525, 3000, 4475));
}

// The field from 0 to 6000 has grid lines at 1525 and 3000 around the pair from 1600 to 2400: its
// gap to the right line (600) is the larger, so the rib positions 1525 + i * 300 are tried from
// the right: 2125 is the first inside. The left cantilever (2125 - 1600 = 525, remainder 225 past
// the outermost rib) is then not acceptable: both rails are lengthened by (300 - 225) + 40.
TEST_F(VertikaleKreuzSchienenTest, APairBetweenGridLinesGetsARibRailFromTheSideWithTheLargerGap)
{
    Paar(0, 6000, -200, -300);
    Paar(1600, 2400);
    planung.CreateKreuzSchienen(haus, -1, false);
    EXPECT_THAT(XsUnter(-1000), ElementsAre(2125));
    EXPECT_DOUBLE_EQ(Schienen().getSchiene(2).GetSchienenKoords().GetP1().x, 1600 - 115);
    EXPECT_DOUBLE_EQ(Schienen().getSchiene(3).GetSchienenKoords().GetP1().x, 1600 - 115);
    EXPECT_DOUBLE_EQ(Schienen().getSchiene(2).GetSchienenKoords().GetP2().x, 2400);
}

// From 2300 to 2950: left gap 775, right gap 50: the ribs are tried from the left (1525 + 900 =
// 2425) and the right end is lengthened: overhang 525, remainder 225, e = 115.
TEST_F(VertikaleKreuzSchienenTest, ALargerLeftGapTriesTheRibsFromTheLeft)
{
    Paar(0, 6000, -200, -300);
    Paar(2300, 2950);
    planung.CreateKreuzSchienen(haus, -1, false);
    EXPECT_THAT(XsUnter(-1000), ElementsAre(2425));
    EXPECT_DOUBLE_EQ(Schienen().getSchiene(2).GetSchienenKoords().GetP1().x, 2300);
    EXPECT_DOUBLE_EQ(Schienen().getSchiene(2).GetSchienenKoords().GetP2().x, 2950 + 115);
}

TEST_F(VertikaleKreuzSchienenTest, EqualGapsTryTheRibsFromTheRightAndAnEndRibCounts)
{
    // Gaps of 300 on both sides (1825 - 1525, 3000 - 2700): from the right, 2725 lies outside and
    // 2425 inside; the left end is lengthened: overhang 600, remainder 300, e = 40.
    Paar(0, 6000, -200, -300);
    Paar(1825, 2700);
    planung.CreateKreuzSchienen(haus, -1, false);
    EXPECT_THAT(XsUnter(-1000), ElementsAre(2425));
    EXPECT_DOUBLE_EQ(Schienen().getSchiene(2).GetSchienenKoords().GetP1().x, 1825 - 40);
    EXPECT_DOUBLE_EQ(Schienen().getSchiene(2).GetSchienenKoords().GetP2().x, 2700);

    // A rib position exactly at the rail's end is inside the pair.
    Schienen().Clear();
    Kreuz().Clear();
    Paar(0, 6000, -200, -300);
    Paar(1825, 2425);
    planung.CreateKreuzSchienen(haus, -1, false);
    EXPECT_THAT(XsUnter(-1000), ElementsAre(2425));
}

class RippenTest : public VertikaleKreuzSchienenTest
{
protected:
    void SetUp() override
    {
        VertikaleKreuzSchienenTest::SetUp();
        haus.SetHochsickenBeachten(true);
        haus.SetSickenAbstand(1000);
        SetSchienenTyp();
    }
};

// One pair from -3000 to 3000, d = 1200, r = 1000: grid -2900 ... 1900, overhangs 100 and 1100,
// remainders 100 and 100. At the minimum length they are not proved, so nothing is lengthened
// and only the right overhang gets a rib rail, at 1900 + 1000.
TEST_F(RippenTest, ARemainderEqualToTheMinimumIsNotProved)
{
    Zone(-10000, -10000, 10000, 10000, 2, 1e6);
    Paar(-3000, 3000);
    planung.CreateKreuzSchienen(haus, 1200, false);
    EXPECT_THAT(Xs(Kreuz()), ElementsAre(-2900, -1700, -500, 700, 1900, 2900));
    EXPECT_DOUBLE_EQ(Schienen().getSchiene(0).GetSchienenKoords().GetP2().x, 3000);

    // With a shorter minimum both remainders are proved and fail under the heavy load: both rails
    // are lengthened by (1000 - 100) + 40 at both ends, and the rib rails stand one resp. two ribs
    // beyond the outermost grid rails.
    Kreuz().Clear();
    planung.SetMindestlaengeKragarmStatik(50);
    planung.CreateKreuzSchienen(haus, 1200, false);
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(Schienen().getSchiene(i).GetSchienenKoords().GetP1().x, -3940);
        EXPECT_DOUBLE_EQ(Schienen().getSchiene(i).GetSchienenKoords().GetP2().x, 3940);
    }
    EXPECT_THAT(Xs(Kreuz()), ElementsAre(-2900, -1700, -500, 700, 1900, -3900, 3900));
}

// Pairs from -3000 to 3000 and from 3100 to 5000: W = 8000, n = 7, m = 400, grid -2600 + 1200 j.
// The first pair's right overhang 800 fails and is lengthened by 240 to 3240, into the rails of
// the second pair; its rib rail would stand at 2200 + 1000.
TEST_F(RippenTest, NoRibRailWhereBothLengthenedRailsRunIntoNeighbours)
{
    planung.SetMindestlaengeKragarmStatik(50);
    Zone(-10000, -10000, 10000, 10000, 2, 1e6);
    Paar(-3000, 3000);
    Paar(3100, 5000);
    planung.CreateKreuzSchienen(haus, 1200, false);
    EXPECT_DOUBLE_EQ(Schienen().getSchiene(0).GetSchienenKoords().GetP2().x, 3240);
    const std::vector<double> xs = XsUnter(-1000);
    EXPECT_EQ(std::count(xs.begin(), xs.end(), 3200.0), 0);
}

TEST_F(RippenTest, ARibRailIsAddedWhenOnlyOneLengthenedRailRunsIntoANeighbour)
{
    planung.SetMindestlaengeKragarmStatik(50);
    Zone(-10000, -10000, 10000, 10000, 2, 1e6);
    Paar(-3000, 3000);
    // Only rail A's line continues; the partner of that rail lies elsewhere.
    Paar(3100, 5000, -1000, -3400);
    planung.CreateKreuzSchienen(haus, 1200, false);
    EXPECT_DOUBLE_EQ(Schienen().getSchiene(0).GetSchienenKoords().GetP2().x, 3240);
    const std::vector<double> xs = XsUnter(-1000);
    EXPECT_EQ(std::count(xs.begin(), xs.end(), 3200.0), 1);
}

TEST_F(VertikaleKreuzSchienenTest, WithoutModuleRailsNothingIsLaid)
{
    EXPECT_EQ(planung.CreateKreuzSchienen(haus, -1, false), 0);
    EXPECT_EQ(Kreuz().Count(), 0);
}

// A spacing as wide as the field or wider still keeps two grid lines, 50 mm inside the field's ends,
// so a narrow field gets a cross rail under each end.
TEST_F(VertikaleKreuzSchienenTest, ASpacingWiderThanTheFieldKeepsTwoGridLines)
{
    Paar(0, 1042);
    for (const double d : {1042.0, 1200.0, 1e9}) {
        SCOPED_TRACE(d);
        Kreuz().Clear();
        EXPECT_EQ(planung.CreateKreuzSchienen(haus, d, false), 0);
        EXPECT_THAT(Xs(Kreuz()), ElementsAre(50, 992));
    }
}

// A field no wider than its two margins has no grid pitch and no rib to try: its pair lies on no
// cross rail, which the step reports.
TEST_F(VertikaleKreuzSchienenTest, APairWithoutAnyCrossRailIsReported)
{
    Paar(0, 80);
    EXPECT_EQ(planung.CreateKreuzSchienen(haus, 1200, false), 1);
    EXPECT_EQ(Kreuz().Count(), 0);
}

TEST_F(VertikaleKreuzSchienenTest, ARibSpacingThatRoundsToZeroSkipsTheRibSearch)
{
    haus.SetSickenAbstand(0.4);
    haus.SetHochsickenBeachten(true);
    Paar(0, 6000, -200, -300);
    Paar(1600, 2400);
    planung.CreateKreuzSchienen(haus, -1, false);
    EXPECT_TRUE(XsUnter(-1000).empty());
    EXPECT_DOUBLE_EQ(Schienen().getSchiene(2).GetSchienenKoords().GetP1().x, 1600);
}

} // namespace
