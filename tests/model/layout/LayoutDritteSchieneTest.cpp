#include "LayoutAusbauSupport.h"

namespace {

using ::testing::ElementsAre;

class DritteSchieneTest : public LayoutFixture
{
protected:
    // A horizontal pair from x = -200 to 4200: A at y = -1000, B at y = -2000; A's end clamps at
    // 0 and 4000, its middle clamps at the given positions.
    TSchiene HorizontalesPaar(const std::vector<double>& Mitten = {1000, 2000, 3000}) const
    {
        const TSchiene A = Rail({-200, -1000, 10}, {4200, -1000, 10});
        Rail({-200, -2000, 20}, {4200, -2000, 20});
        A.GetModuleEndClampKoords().Insert({0, -1000, 10}, poLeft);
        A.GetModuleEndClampKoords().Insert({4000, -1000, 10}, poRight);
        for (double x : Mitten)
            A.GetModuleClampKoords().Insert({x, -1000, 10});
        return A;
    }

    // Zones: those asking for three rails around the given x positions (first in the list, so
    // they win), then one zone for everything else with Rest rails.
    void Zonen(const std::vector<double>& Drei, std::int32_t Rest = 2)
    {
        for (double x : Drei)
            Zone(x - 100, -10000, x + 100, 10000, 3);
        Zone(-100000, -100000, 100000, 100000, Rest);
    }

    TSchiene Dritte(int Index = 0) const
    {
        int gefunden = 0;
        for (int i = 0; i < Schienen().Count(); ++i)
            if (Schienen().getSchiene(i).GetIstDritteModulschiene() && gefunden++ == Index)
                return Schienen().getSchiene(i);
        return TSchiene();
    }
    int AnzahlDritte() const
    {
        int n = 0;
        for (int i = 0; i < Schienen().Count(); ++i)
            n += Schienen().getSchiene(i).GetIstDritteModulschiene() ? 1 : 0;
        return n;
    }
    static std::vector<double> KlemmenX(const TSchiene& Schiene)
    {
        std::vector<double> xs;
        for (int i = 0; i < Schiene.GetModuleEndClampKoords().Count(); ++i)
            xs.push_back(Schiene.GetModuleEndClampKoords().getKoord(i).GetP1().x);
        for (int i = 0; i < Schiene.GetModuleClampKoords().Count(); ++i)
            xs.push_back(Schiene.GetModuleClampKoords().getKoord(i).GetP1().x);
        return xs;
    }
};

// Clamps at 0, 1000, 2000, 3000, 4000 with the values 2, 2, 3, 2, 2: widened 2, 3, 3, 3, 2.
TEST_F(DritteSchieneTest, AZoneOfThreeRailsWidensToTheNeighbouringClamps)
{
    HorizontalesPaar();
    Zonen({2000});
    planung.CreateDritteModulschiene(haus, false);
    ASSERT_EQ(AnzahlDritte(), 1);
    const TSchiene d = Dritte();
    // Midway between A and B.
    ExpectPoint({980, -1500, 15}, d.GetSchienenKoords().GetP1());
    ExpectPoint({3020, -1500, 15}, d.GetSchienenKoords().GetP2());
    EXPECT_EQ(d.GetModuleEndClampKoords().Count(), 0);
    EXPECT_THAT(KlemmenX(d), ElementsAre(1000, 2000, 3000));
    ExpectPoint({1000, -1500, 15}, d.GetModuleClampKoords().getKoord(0).GetP1());
}

TEST_F(DritteSchieneTest, ClampsAllInZonesOfThreeGiveARailFromEndToEnd)
{
    HorizontalesPaar();
    Zonen({}, 3);
    planung.CreateDritteModulschiene(haus, false);
    ASSERT_EQ(AnzahlDritte(), 1);
    const TSchiene d = Dritte();
    EXPECT_DOUBLE_EQ(d.GetSchienenKoords().GetP1().x, -200);
    EXPECT_DOUBLE_EQ(d.GetSchienenKoords().GetP2().x, 4200);
    // End clamps first with their sides, then the middle clamps.
    EXPECT_THAT(KlemmenX(d), ElementsAre(0, 4000, 1000, 2000, 3000));
    EXPECT_EQ(d.GetModuleEndClampKoords().getKoord(1).GetPos(), poRight);
}

struct TStreckenFall
{
    std::vector<double> Mitten; // middle clamps beside the end clamps at 0 and the last one
    std::vector<double> Drei;   // positions in zones of three
    double Von;
    double Bis;
};

class DritteStreckenTest : public DritteSchieneTest, public ::testing::WithParamInterface<TStreckenFall>
{};

TEST_P(DritteStreckenTest, TheStretchStartsAndEndsAtTheRightPlaces)
{
    const TStreckenFall& fall = GetParam();
    const TSchiene A = Rail({-200, -1000, 0}, {fall.Mitten.back() + 200, -1000, 0});
    Rail({-200, -2000, 0}, {fall.Mitten.back() + 200, -2000, 0});
    for (double x : fall.Mitten)
        A.GetModuleClampKoords().Insert({x, -1000, 0});
    Zonen(fall.Drei);
    planung.CreateDritteModulschiene(haus, false);
    ASSERT_EQ(AnzahlDritte(), 1);
    EXPECT_DOUBLE_EQ(Dritte().GetSchienenKoords().GetP1().x, fall.Von);
    EXPECT_DOUBLE_EQ(Dritte().GetSchienenKoords().GetP2().x, fall.Bis);
}

INSTANTIATE_TEST_SUITE_P(Werte, DritteStreckenTest,
                         ::testing::Values(
                             // 3, 2, 2, 2 widens to 3, 3, 2, 2: from A's start to 20 beyond the second.
                             TStreckenFall{{0, 1000, 2000, 3000}, {0}, -200, 1020},
                             // 2, 2, 3 widens to 2, 3, 3: from 20 before the second to A's end.
                             TStreckenFall{{0, 1000, 2000}, {2000}, 980, 2200},
                             // 3, 3, 2 widens to 3, 3, 3: end to end.
                             TStreckenFall{{0, 1000, 2000}, {0, 1000}, -200, 2200}));

TEST_F(DritteSchieneTest, WithoutZoneResultsOrWithOtherCountsThereIsNoThirdRail)
{
    HorizontalesPaar();
    planung.CreateDritteModulschiene(haus, false);
    EXPECT_EQ(AnzahlDritte(), 0);
    Zonen({}, 4);
    planung.CreateDritteModulschiene(haus, false);
    EXPECT_EQ(AnzahlDritte(), 0);
}

TEST_F(DritteSchieneTest, AnUnpairedLastRailGetsNone)
{
    HorizontalesPaar();
    const TSchiene allein = Rail({-200, -3000, 0}, {4200, -3000, 0});
    allein.GetModuleClampKoords().Insert({1000, -3000, 0});
    Zonen({}, 3);
    planung.CreateDritteModulschiene(haus, false);
    EXPECT_EQ(AnzahlDritte(), 1);
}

// Rails down the slope at x = 0 (A) and 500 (B): the third rail at x = 250, walked from the bottom.
TEST_F(DritteSchieneTest, RailsDownTheSlopeGetTheirThirdRailFromTheBottomUp)
{
    planung.SetModulausrichtung(marHorizontal);
    const TSchiene A = Rail({0, -200, 0}, {0, -3200, 0});
    Rail({500, -200, 0}, {500, -3200, 0});
    A.GetModuleEndClampKoords().Insert({0, -300, 0}, poTop);
    A.GetModuleEndClampKoords().Insert({0, -3100, 0}, poBottom);
    A.GetModuleClampKoords().Insert({0, -1300, 0});
    A.GetModuleClampKoords().Insert({0, -2300, 0});
    // Only the lowest clamp lies in a zone of three: widened, the two lowest positions.
    Zone(-10000, -3150, 10000, -3050, 3);
    Zone(-100000, -100000, 100000, 100000, 2);
    planung.CreateDritteModulschiene(haus, false);
    ASSERT_EQ(AnzahlDritte(), 1);
    const TSchiene d = Dritte();
    ExpectPoint({250, -2300 + 20, 20}, d.GetSchienenKoords().GetP1());
    ExpectPoint({250, -3200, 0}, d.GetSchienenKoords().GetP2());
    ASSERT_EQ(d.GetModuleEndClampKoords().Count(), 1);
    EXPECT_EQ(d.GetModuleEndClampKoords().getKoord(0).GetPos(), poBottom);
    ExpectPoint({250, -3100, 0}, d.GetModuleEndClampKoords().getKoord(0).GetP1());
    ASSERT_EQ(d.GetModuleClampKoords().Count(), 1);
    ExpectPoint({250, -2300, 0}, d.GetModuleClampKoords().getKoord(0).GetP1());
}

TEST_F(DritteSchieneTest, TrimmingCutsVerticalThirdRailsBackToTheirOutermostParts)
{
    planung.SetModulausrichtung(marHorizontal);
    planung.SetSchienenausrichtung(sarHorizontal);
    const TSchiene d = Rail({250, -400, 0}, {250, -3090, 0}, true);
    d.GetModuleClampKoords().Insert({250, -1000, 0});
    d.GetBefestigerKoords().Insert({250, -2000, 0});
    // 90 below the lowest part: within 100, stays.
    d.GetModuleEndClampKoords().Insert({250, -3000, 0}, poBottom);
    // An ordinary rail and a third rail without parts are left alone.
    const TSchiene gewoehnlich = Rail({0, -400, 0}, {0, -3090, 0});
    gewoehnlich.GetModuleClampKoords().Insert({0, -1000, 0});
    const TSchiene leer = Rail({600, -400, 0}, {600, -3090, 0}, true);
    planung.TrimDritteModulschiene(haus);
    // 600 above the highest part: cut back to half the rafter width above it.
    EXPECT_DOUBLE_EQ(d.GetSchienenKoords().GetP1().y, -1000 + 40);
    EXPECT_DOUBLE_EQ(d.GetSchienenKoords().GetP2().y, -3090);
    EXPECT_DOUBLE_EQ(gewoehnlich.GetSchienenKoords().GetP1().y, -400);
    EXPECT_DOUBLE_EQ(leer.GetSchienenKoords().GetP1().y, -400);

    // Only single-layer landscape layouts on horizontal rails are trimmed.
    d.GetSchienenKoords().SetP1({250, -400, 0});
    planung.SetZweilagig(true);
    planung.TrimDritteModulschiene(haus);
    EXPECT_DOUBLE_EQ(d.GetSchienenKoords().GetP1().y, -400);
}

// --- Short rail pieces ---

class KurzeSchienenTest : public LayoutFixture
{
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        // Ribs every 200 mm from x = 0: the face runs from -4000 to 4000.
        haus.SetGebaeudelaenge(7000);
        haus.SetSickenAbstand(200);
        planung.SetModulausrichtung(marVertikal);
    }
};

TEST_F(KurzeSchienenTest, APieceStartsAtTheRibLeftOfItsClamp)
{
    SetSchienenTyp(true);
    const TSchiene r = Rail({900, -1000, 0}, {3000, -1000, 0});
    r.GetModuleEndClampKoords().Insert({1016, -1000, 0}, poLeft);
    r.GetModuleClampKoords().Insert({2000, -1000, 0});
    // Left of the first rib at -4000: the piece ends at that rib.
    const TSchiene links = Rail({-4200, -2000, 0}, {-3000, -2000, 0});
    links.GetModuleEndClampKoords().Insert({-4100, -2000, 0}, poLeft);
    EXPECT_TRUE(planung.CreateKurzeSchienenStuecke(haus));
    ASSERT_EQ(Schienen().Count(), 3);
    const TSchiene a = Schienen().getSchiene(0);
    ExpectPoint({1000, -1000, 0}, a.GetSchienenKoords().GetP1());
    ExpectPoint({1395, -1000, 0}, a.GetSchienenKoords().GetP2());
    ASSERT_EQ(a.GetModuleEndClampKoords().Count(), 1);
    ExpectPoint({1016, -1000, 0}, a.GetModuleEndClampKoords().getKoord(0).GetP1());
    EXPECT_EQ(a.GetModuleEndClampKoords().getKoord(0).GetPos(), poLeft);
    // A middle clamp exactly on a rib takes the rib before it.
    const TSchiene b = Schienen().getSchiene(1);
    EXPECT_DOUBLE_EQ(b.GetSchienenKoords().GetP1().x, 1800);
    EXPECT_EQ(b.GetModuleClampKoords().Count(), 1);
    const TSchiene c = Schienen().getSchiene(2);
    EXPECT_DOUBLE_EQ(c.GetSchienenKoords().GetP1().x, -4000 - 395);
    EXPECT_DOUBLE_EQ(c.GetSchienenKoords().GetP2().x, -4000);
}

// A piece holds its clamp with a clamp's end distance (9 mm) of piece on both sides. A clamp 5 mm
// right of a rib (ribs 200 mm apart) and one 450 mm right of a rib (ribs 500 mm apart) take the
// piece ending at the next rib; with ribs 1000 mm apart a clamp midway between two ribs is served by
// neither and the piece from the rib left of it moves right until it holds the clamp; with ribs a
// piece apart, a clamp 3 mm left of a rib moves the piece 6 mm.
TEST_F(KurzeSchienenTest, APieceHoldsItsClampWithTheClampsEndDistance)
{
    SetSchienenTyp(true);
    // clang-format off
    const struct { double Rippen; double Klemme; double Anfang; } faelle[] = {
        {200, 1005, 1200 - 395},
        {500, 1450, 1500 - 395},
        {1000, 1500, 1500 + 9 - 395},
        {395, 1577, 1185 + 6},
    };
    // clang-format on
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Rippen);
        Schienen().Clear();
        haus.SetSickenAbstand(fall.Rippen);
        const TSchiene r = Rail({900, -1000, 0}, {3000, -1000, 0});
        r.GetModuleClampKoords().Insert({fall.Klemme, -1000, 0});
        EXPECT_TRUE(planung.CreateKurzeSchienenStuecke(haus));
        ASSERT_EQ(Schienen().Count(), 1);
        const TKoord k = Schienen().getSchiene(0).GetSchienenKoords();
        EXPECT_DOUBLE_EQ(k.GetP1().x, fall.Anfang);
        EXPECT_GE(fall.Klemme - k.GetP1().x, 9);
        EXPECT_GE(k.GetP2().x - fall.Klemme, 9);
    }
}

TEST_F(KurzeSchienenTest, PiecesDownTheSlopeAreCentredOnTheirClamp)
{
    SetSchienenTyp(true);
    haus.SetDachneigung(30);
    const double c = std::cos(30 * kGrad);
    const double s = std::sin(30 * kGrad);
    const TSchiene r = Rail({100, -500, 0}, {100, -3000, 0});
    r.GetModuleClampKoords().Insert({100, -1000, 7});
    EXPECT_TRUE(planung.CreateKurzeSchienenStuecke(haus));
    ASSERT_EQ(Schienen().Count(), 1);
    const TKoord k = Schienen().getSchiene(0).GetSchienenKoords();
    ExpectPoint({100, -1000 + 197.5 * c, 7 + 197.5 * s}, k.GetP1());
    ExpectPoint({100, -1000 - 197.5 * c, 7 - 197.5 * s}, k.GetP2());
}

TEST_F(KurzeSchienenTest, ARailOfExactlyOnePieceStays)
{
    SetSchienenTyp(true);
    Rail({0, -1000, 0}, {395, -1000, 0});
    Rail({0, -1500, 0}, {396, -1500, 0});
    EXPECT_TRUE(planung.CreateKurzeSchienenStuecke(haus));
    ASSERT_EQ(Schienen().Count(), 1);
    EXPECT_DOUBLE_EQ(Schienen().getSchiene(0).Laenge(), 395);
}

TEST_F(KurzeSchienenTest, ContinuousRailTypesChangeNothing)
{
    const TSchiene r = Rail({900, -1000, 0}, {3000, -1000, 0});
    r.GetModuleClampKoords().Insert({2000, -1000, 0});
    KreuzRail({1000, 0, 0}, {1000, -3000, 0});
    EXPECT_FALSE(planung.CreateKurzeSchienenStuecke(haus));
    SetSchienenTyp(false);
    SetSchienenTyp(false, true);
    EXPECT_FALSE(planung.CreateKurzeSchienenStuecke(haus));
    EXPECT_EQ(Schienen().Count(), 1);
    EXPECT_EQ(Kreuz().Count(), 1);
}

TEST_F(KurzeSchienenTest, CrossRailPiecesSitUnderEveryFastenerOfTheModuleRails)
{
    SetSchienenTyp(true, true);
    const TSchiene r = Rail({900, -1000, 0}, {3000, -1000, 0});
    r.GetBefestigerKoords().Insert({1200, -1000, 0});
    r.GetBefestigerKoords().Insert({2400, -1000, 0});
    KreuzRail({1000, 0, 0}, {1000, -3000, 0});
    EXPECT_TRUE(planung.CreateKurzeSchienenStuecke(haus));
    EXPECT_EQ(Schienen().Count(), 1);
    ASSERT_EQ(Kreuz().Count(), 2);
    const TKoord k = Kreuz().getSchiene(0).GetSchienenKoords();
    ExpectPoint({1200, -1000 + 197.5, 0}, k.GetP1());
    ExpectPoint({1200, -1000 - 197.5, 0}, k.GetP2());
    EXPECT_EQ(Kreuz().getSchiene(1).GetBefestigerKoords().Count(), 0);
}

TEST_F(KurzeSchienenTest, WhenBothTypesArePiecesNoCrossRailIsLeft)
{
    SetSchienenTyp(true);
    SetSchienenTyp(true, true);
    const TSchiene r = Rail({900, -1000, 0}, {3000, -1000, 0});
    r.GetModuleClampKoords().Insert({2000, -1000, 0});
    r.GetBefestigerKoords().Insert({1200, -1000, 0});
    KreuzRail({1000, 0, 0}, {1000, -3000, 0});
    EXPECT_TRUE(planung.CreateKurzeSchienenStuecke(haus));
    EXPECT_EQ(Schienen().Count(), 1);
    EXPECT_EQ(Kreuz().Count(), 0);
}

// A piece overhangs its outermost fasteners at both ends, measured as a rail's cantilever: along x
// for a piece along x, along the slope for one down the slope. A piece that holds no fastener has
// nothing to overhang and keeps 0; continuous rails keep what was measured before.
TEST_F(KurzeSchienenTest, PiecesOverhangTheirOutermostFasteners)
{
    SetSchienenTyp(true);
    haus.SetDachneigung(30);
    const double c = std::cos(30 * kGrad);
    const double s = std::sin(30 * kGrad);
    const TSchiene x = Rail({1000, -1000, 0}, {1395, -1000, 0});
    x.GetBefestigerKoords().Insert({1394.5, -1000, 0});
    const TSchiene zwei = Rail({1000, -2000, 0}, {1395, -2000, 0});
    zwei.GetBefestigerKoords().Insert({1250, -2000, 0});
    zwei.GetBefestigerKoords().Insert({1050.5, -2000, 0});
    const TSchiene hang = Rail({100, -1000 + 197.5 * c, 197.5 * s}, {100, -1000 - 197.5 * c, -197.5 * s});
    hang.GetBefestigerKoords().Insert({100, -1000 + 100 * c, 100 * s});
    const TSchiene leer = Rail({2000, -1000, 0}, {2395, -1000, 0});
    planung.CreateKragArmWerteKurzerStuecke(haus);
    EXPECT_DOUBLE_EQ(x.GetKragArmLinks(), 394);
    EXPECT_DOUBLE_EQ(x.GetKragArmRechts(), 0);
    EXPECT_DOUBLE_EQ(zwei.GetKragArmLinks(), 50);
    EXPECT_DOUBLE_EQ(zwei.GetKragArmRechts(), 145);
    EXPECT_NEAR(hang.GetKragArmLinks(), std::trunc(97.5 * c) / c, 1e-9);
    EXPECT_NEAR(hang.GetKragArmRechts(), std::trunc(297.5 * c) / c, 1e-9);
    EXPECT_DOUBLE_EQ(leer.GetKragArmLinks(), 0);
    EXPECT_DOUBLE_EQ(leer.GetKragArmRechts(), 0);

    SetSchienenTyp(false);
    x.SetKragArmLinks(7);
    planung.CreateKragArmWerteKurzerStuecke(haus);
    EXPECT_DOUBLE_EQ(x.GetKragArmLinks(), 7);
}

TEST_F(KurzeSchienenTest, ARoofWithoutRibsCentresThePieceOnItsClamp)
{
    SetSchienenTyp(true);
    haus.SetSickenAbstand(0);
    const TSchiene r = Rail({900, -1000, 0}, {3000, -1000, 0});
    r.GetModuleClampKoords().Insert({2000, -1000, 0});
    EXPECT_TRUE(planung.CreateKurzeSchienenStuecke(haus));
    ASSERT_EQ(Schienen().Count(), 1);
    EXPECT_DOUBLE_EQ(Schienen().getSchiene(0).GetSchienenKoords().GetP1().x, 2000 - 197.5);
}

} // namespace
