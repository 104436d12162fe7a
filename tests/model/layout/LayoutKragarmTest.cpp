#include "LayoutAusbauSupport.h"

namespace {

// The start house on a level roof: rafters at x = -4400 + 800 j (j = 0 ... 11), width 80; purlins
// at y = -1200 j from the ridge; eaves line at y = -3000; roof face x in [-4500, 4500],
// y in [-3500, 0].
class KragArmSchrittTest : public LayoutFixture
{
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        planung.SetKragArmeVerlaengern(true);
    }

    // Portrait modules on rafters: horizontal module rails carry the fasteners.
    void AufSparren() const
    {
        planung.SetModulausrichtung(marVertikal);
        planung.SetSchienenausrichtung(sarHorizontal);
        haus.SetBefestigungsArt(baSparren);
    }
    // Landscape modules on purlins: module rails down the slope carry the fasteners.
    void AufPfetten() const
    {
        planung.SetModulausrichtung(marHorizontal);
        planung.SetSchienenausrichtung(sarVertikal);
        haus.SetBefestigungsArt(baPfetten);
    }

    static TSchiene MitHaken(const TSchiene& Schiene, std::initializer_list<TPoint3D> Haken)
    {
        for (const TPoint3D& p : Haken)
            Schiene.GetBefestigerKoords().Insert(p);
        return Schiene;
    }
    static void Kragarme(const TSchiene& Schiene, double Links, double Rechts)
    {
        Schiene.SetKragArmLinks(Links);
        Schiene.SetKragArmRechts(Rechts);
    }
};

TEST_F(KragArmSchrittTest, ValuesOfHorizontalRailsAreMeasuredAlongXFromTheOutermostFasteners)
{
    AufSparren();
    const TSchiene r =
        MitHaken(Rail({-1000.7, -1000, 0}, {2000.2, -1000, 0}), {{1200, -1000, 0}, {-400, -1000, 0}});
    planung.CreateKragArmWerte(haus);
    EXPECT_DOUBLE_EQ(r.GetKragArmLinks(), 600);  // trunc(-400 + 1000.7)
    EXPECT_DOUBLE_EQ(r.GetKragArmRechts(), 800); // trunc(2000.2 - 1200)
}

TEST_F(KragArmSchrittTest, ARailWithoutFastenersMeasuresToTheNextRafters)
{
    AufSparren();
    const TSchiene r = Rail({-1000, -1000, 0}, {1000, -1000, 0});
    planung.CreateKragArmWerte(haus);
    EXPECT_DOUBLE_EQ(r.GetKragArmLinks(), 600);  // rafter at -400
    EXPECT_DOUBLE_EQ(r.GetKragArmRechts(), 600); // rafter at 400
}

TEST_F(KragArmSchrittTest, ARailWithNothingToRestOnOverhangsOverItsWholeLength)
{
    // No rafter right of the start: the face's rafters end at 4400. The other end still measures
    // to that last rafter.
    AufSparren();
    const TSchiene r = Rail({4420, -1000, 0}, {4480, -1000, 0});
    planung.CreateKragArmWerte(haus);
    EXPECT_DOUBLE_EQ(r.GetKragArmLinks(), 60);
    EXPECT_DOUBLE_EQ(r.GetKragArmRechts(), 80);

    // Cross rails of landscape modules on rafters have no fallback: without fasteners the same.
    planung.SetModulausrichtung(marHorizontal);
    const TSchiene kreuz = KreuzRail({0, -1000, 0}, {3000, -1000, 0});
    planung.CreateKragArmWerte(haus);
    EXPECT_DOUBLE_EQ(kreuz.GetKragArmLinks(), 3000);
    EXPECT_DOUBLE_EQ(kreuz.GetKragArmRechts(), 3000);
}

TEST_F(KragArmSchrittTest, ValuesAlongTheSlopeAreTruncatedInPlanThenDividedByTheCosine)
{
    AufPfetten();
    haus.SetDachneigung(60);
    const double c = std::cos(60 * kGrad);
    const TSchiene r = MitHaken(Rail({0, -500.9, 0}, {0, -2600, 0}), {{0, -1200, 0}, {0, -2400, 0}});
    planung.CreateKragArmWerte(haus);
    EXPECT_DOUBLE_EQ(r.GetKragArmLinks(), 699 / c);
    EXPECT_DOUBLE_EQ(r.GetKragArmRechts(), 200 / c);
    // Cross rails stay untouched in this arrangement.
    const TSchiene kreuz = KreuzRail({0, -1000, 0}, {3000, -1000, 0});
    planung.CreateKragArmWerte(haus);
    EXPECT_DOUBLE_EQ(kreuz.GetKragArmLinks(), 0);
}

TEST_F(KragArmSchrittTest, ModulesLaidNeitherWayGetNoValues)
{
    planung.SetModulausrichtung(marDoppeltQuer);
    const TSchiene r = MitHaken(Rail({0, -1000, 0}, {3000, -1000, 0}), {{1000, -1000, 0}});
    planung.CreateKragArmWerte(haus);
    EXPECT_DOUBLE_EQ(r.GetKragArmLinks(), 0);
    EXPECT_FALSE(planung.CreateKragArmVerlaengerung(haus, true));
}

TEST_F(KragArmSchrittTest, TheExtensionIsAnOption)
{
    AufSparren();
    planung.SetKragArmeVerlaengern(false);
    const TSchiene r = MitHaken(Rail({-1000, -1000, 0}, {2000, -1000, 0}), {{0, -1000, 0}});
    Kragarme(r, 1000, 2000);
    EXPECT_FALSE(planung.CreateKragArmVerlaengerung(haus, true));
    EXPECT_DOUBLE_EQ(r.GetSchienenKoords().GetP1().x, -1000);
}

// Rafter spacing 800, w = 80, K = 500 at a P1 end: e = 800 - 500 + 40 = 340.
TEST_F(KragArmSchrittTest, AnEndReachesOneMoreRafterAndHalfARafterWidth)
{
    AufSparren();
    const TSchiene r =
        MitHaken(Rail({-1000, -1000, 0}, {1000, -1000, 0}), {{-500, -1000, 0}, {400, -1000, 0}});
    Kragarme(r, 500, 400);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, true));
    EXPECT_DOUBLE_EQ(r.GetSchienenKoords().GetP1().x, -1340);
    // 400 does not trigger.
    EXPECT_DOUBLE_EQ(r.GetSchienenKoords().GetP2().x, 1000);

    Kragarme(r, 400, 400.5);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, true));
    EXPECT_DOUBLE_EQ(r.GetSchienenKoords().GetP2().x, 1000 + 800 - 400.5 + 40);
    EXPECT_DOUBLE_EQ(r.GetSchienenKoords().GetP1().x, -1340);
}

// Without rafters or purlins there is no support step: a cross rail's end moves in to half a rafter
// width beyond its outermost fastener (K = 500, w = 80: 460 mm in). A module rail keeps its end, so
// that the modules at its end stay on it; its overhang is the proof's to judge.
TEST_F(KragArmSchrittTest, WithoutRaftersOrPurlinsOnlyACrossRailMovesInwards)
{
    planung.SetModulausrichtung(marHorizontal);
    planung.SetSchienenausrichtung(sarHorizontal);
    haus.SetBefestigungsArt(baBallast);
    const TSchiene kreuz = MitHaken(KreuzRail({-1000, -1000, 0}, {1000, -1000, 0}), {{-500, -1000, 0}});
    Kragarme(kreuz, 500, 100);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, true));
    EXPECT_DOUBLE_EQ(kreuz.GetSchienenKoords().GetP1().x, -1000 + 460);

    AufSparren();
    haus.SetBefestigungsArt(baBallast);
    const TSchiene r = MitHaken(Rail({-1000, -2000, 0}, {1000, -2000, 0}), {{-500, -2000, 0}});
    Kragarme(r, 500, 100);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, true));
    EXPECT_DOUBLE_EQ(r.GetSchienenKoords().GetP1().x, -1000);
}

// On sheet ribs one layer is fastened to the ribs: the end reaches one more rib (spacing 500,
// K = 450: e = 500 - 450 + 40). The module rails of two layers rest on cross rails on the rafter
// lines: one more rafter (K = 500: e = 800 - 500 + 40).
TEST_F(KragArmSchrittTest, OnSheetRibsAnEndReachesOneMoreRibOrCrossRail)
{
    AufSparren();
    haus.SetBefestigungsArt(baSicken);
    haus.SetSickenAbstand(500);
    const TSchiene r = MitHaken(Rail({-1000, -1000, 0}, {1000, -1000, 0}), {{-550, -1000, 0}});
    Kragarme(r, 450, 100);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, true));
    EXPECT_DOUBLE_EQ(r.GetSchienenKoords().GetP1().x, -1000 - 90);

    planung.SetZweilagig(true);
    const TSchiene zwei = MitHaken(Rail({-1000, -2000, 0}, {1000, -2000, 0}), {{-500, -2000, 0}});
    Kragarme(r, 100, 100);
    Kragarme(zwei, 500, 100);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, true));
    EXPECT_DOUBLE_EQ(zwei.GetSchienenKoords().GetP1().x, -1340);
}

// Trimmed in front of a neighbour on its line (rails not joined for the statics), a module rail's
// end never comes to lie further in than it was: here the neighbour ends 10 mm before it and the gap
// is 20 mm.
TEST_F(KragArmSchrittTest, ATrimmedModuleRailKeepsItsEnd)
{
    AufSparren();
    planung.SetDehnungsfugeBreite(20);
    const TSchiene r =
        MitHaken(Rail({-1000, -1000, 0}, {1000, -1000, 0}), {{-500, -1000, 0}, {400, -1000, 0}});
    const TSchiene nachbar = Rail({-3000, -1000, 0}, {-1010, -1000, 0});
    Kragarme(r, 500, 400);
    Kragarme(nachbar, 0, 0);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, false));
    EXPECT_DOUBLE_EQ(r.GetSchienenKoords().GetP1().x, -1000);
    EXPECT_DOUBLE_EQ(nachbar.GetSchienenKoords().GetP2().x, -1010);
}

TEST_F(KragArmSchrittTest, ASingleFastenerTriggersTheLargerCantileverOnly)
{
    AufSparren();
    const TSchiene r = MitHaken(Rail({-1000, -1000, 0}, {-500, -1000, 0}), {{-700, -1000, 0}});
    Kragarme(r, 300, 200);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, true));
    EXPECT_DOUBLE_EQ(r.GetSchienenKoords().GetP1().x, -1000 - (800 - 300 + 40));
    EXPECT_DOUBLE_EQ(r.GetSchienenKoords().GetP2().x, -500);

    Schienen().Clear();
    const TSchiene gleich = MitHaken(Rail({-1000, -2000, 0}, {-500, -2000, 0}), {{-750, -2000, 0}});
    Kragarme(gleich, 250, 250);
    EXPECT_FALSE(planung.CreateKragArmVerlaengerung(haus, true));
}

TEST_F(KragArmSchrittTest, AnEndWithNothingBeyondItIsNotExtended)
{
    // No fastener and no rafter beyond the end: no cantilever to extend, but the end triggered.
    AufSparren();
    const TSchiene r = Rail({4420, -1000, 0}, {4480, -1000, 0});
    Kragarme(r, 500, 500);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, true));
    EXPECT_DOUBLE_EQ(r.GetSchienenKoords().GetP1().x, 4420);
    EXPECT_DOUBLE_EQ(r.GetSchienenKoords().GetP2().x, 4480);
}

TEST_F(KragArmSchrittTest, AnEndLeavingTheRoofOrCrossingAnObstacleStays)
{
    AufSparren();
    const TSchiene r =
        MitHaken(Rail({-4300, -1000, 0}, {1000, -1000, 0}), {{-3000, -1000, 0}, {0, -1000, 0}});
    // -4300 - 340 lies beyond the verge at -4500 - 41; 1000 + 340 beyond the chimney at 1100.
    Kragarme(r, 500, 500);
    planung.GetToteBereiche().Insert({1100, -900, 0}, {1200, -1100, 0}, tbSchornstein, 0);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, true));
    EXPECT_DOUBLE_EQ(r.GetSchienenKoords().GetP1().x, -4300);
    EXPECT_DOUBLE_EQ(r.GetSchienenKoords().GetP2().x, 1000);
}

// Landscape modules on purlins: rails down the slope, lower ends tested against the eaves line at
// y = -3000; t = 1200.
TEST_F(KragArmSchrittTest, ALowerEndBelowTheEavesLineIsLeftAlone)
{
    AufPfetten();
    const TSchiene r = MitHaken(Rail({0, -1000, 0}, {0, -3100, 0}), {{0, -1200, 0}, {0, -2400, 0}});
    Kragarme(r, 200, 700);
    EXPECT_FALSE(planung.CreateKragArmVerlaengerung(haus, true));
    EXPECT_DOUBLE_EQ(r.GetSchienenKoords().GetP2().y, -3100);
}

TEST_F(KragArmSchrittTest, ANewLowerEndBelowTheEavesLineEndsHalfARafterWidthBelowIt)
{
    AufPfetten();
    // K = 710: e = 1200 - 710 + 40 = 530, 30 below the eaves line, 10 further out.
    const TSchiene a = MitHaken(Rail({0, -1000, 0}, {0, -2500, 0}), {{0, -1200, 0}, {0, -2400, 0}});
    Kragarme(a, 200, 710);
    // K = 680: e = 560, 60 below the eaves line, 20 back.
    const TSchiene b = MitHaken(Rail({500, -1000, 0}, {500, -2500, 0}), {{500, -1200, 0}, {500, -2400, 0}});
    Kragarme(b, 200, 680);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, true));
    EXPECT_NEAR(a.GetSchienenKoords().GetP2().y, -3040, 1e-9);
    EXPECT_NEAR(b.GetSchienenKoords().GetP2().y, -3040, 1e-9);
}

TEST_F(KragArmSchrittTest, AnUpperEndUsesTheTruncatedLength)
{
    AufPfetten();
    const TSchiene r = MitHaken(Rail({0, -1000, 0}, {0, -2500, 0}), {{0, -1200, 0}, {0, -2400, 0}});
    Kragarme(r, 500.7, 100);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, true));
    // trunc(1200 - 500.7) + 40 = 739.
    EXPECT_NEAR(r.GetSchienenKoords().GetP1().y, -1000 + 739, 1e-9);
}

class KragArmVerbindenTest : public KragArmSchrittTest
{
protected:
    void SetUp() override
    {
        KragArmSchrittTest::SetUp();
        AufSparren();
        // The left rail reaches into the right one once its P2 end moves by 340.
        links = MitHaken(Rail({-2000, -1000, 0}, {0, -1000, 0}), {{-1500, -1000, 0}, {-500, -1000, 0}});
        rechts = MitHaken(Rail({200, -1000, 0}, {2000, -1000, 0}), {{1000, -1000, 0}});
        links.GetModuleClampKoords().Insert({-100, -1000, 0});
        rechts.GetModuleClampKoords().Insert({900, -1000, 0});
        rechts.GetDehnungslueckenKoords().Insert({1500, -1000, 0}, 1500);
        Kragarme(links, 100, 500);
        Kragarme(rechts, 100, 100);
    }
    TSchiene links;
    TSchiene rechts;
};

TEST_F(KragArmVerbindenTest, ForTheStaticsTheRailAbsorbsTheOneItReaches)
{
    planung.SetUseDehnungsfuge(true);
    planung.SetDehnungsfugeBreite(20);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, true));
    ASSERT_EQ(Schienen().Count(), 1);
    const TSchiene r = Schienen().getSchiene(0);
    ExpectPoint({-2000, -1000, 0}, r.GetSchienenKoords().GetP1());
    ExpectPoint({2000, -1000, 0}, r.GetSchienenKoords().GetP2());
    // The gap at the absorbed rail's start, then the absorbed rail's own gap.
    const TLueckenKoords luecken = r.GetDehnungslueckenKoords();
    ASSERT_EQ(luecken.Count(), 2);
    ExpectPoint({200, -1000, 0}, luecken.getLueckenKoord(0).GetP1());
    EXPECT_EQ(luecken.getLueckenKoord(0)->GetSortOrder(), 200);
    EXPECT_EQ(luecken.getLueckenKoord(1)->GetSortOrder(), 1500);
    EXPECT_EQ(r.GetModuleClampKoords().Count(), 2);
}

TEST_F(KragArmVerbindenTest, WithoutJointsTheJoinRecordsNoGap)
{
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, true));
    ASSERT_EQ(Schienen().Count(), 1);
    EXPECT_EQ(Schienen().getSchiene(0).GetDehnungslueckenKoords().Count(), 1);
}

TEST_F(KragArmVerbindenTest, OtherwiseTheEndStopsAJointWidthBeforeTheNeighbour)
{
    // Neither corridors nor joints in use: still the joint width.
    planung.SetDehnungsfugeBreite(30);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, false));
    ASSERT_EQ(Schienen().Count(), 2);
    EXPECT_DOUBLE_EQ(links.GetSchienenKoords().GetP2().x, 200 - 30);
    planung.SetUseWartungsgang(true);
    planung.SetWartungsgangBreite(100);
    Kragarme(links, 100, 500);
    links.GetSchienenKoords().SetP2({0, -1000, 0});
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, false));
    EXPECT_DOUBLE_EQ(links.GetSchienenKoords().GetP2().x, 200 - 100);
}

// Portrait modules on purlins: the cross rails run down the slope and are taken from the last to
// the first, so of two rails that reach each other the later one remains.
TEST_F(KragArmSchrittTest, CrossRailsOnPurlinsAreTakenFromTheLast)
{
    planung.SetModulausrichtung(marVertikal);
    planung.SetSchienenausrichtung(sarVertikal);
    haus.SetBefestigungsArt(baPfetten);
    haus.SetDachneigung(30);
    const double c = std::cos(30 * kGrad);
    const double s = std::sin(30 * kGrad);
    const auto punkt = [&](double y) { return TPoint3D{100, y, 5000 + y * s / c}; };
    const TSchiene oben = KreuzRail(punkt(-500), punkt(-1500));
    oben.GetBefestigerKoords().Insert(punkt(-1000));
    const TSchiene unten = KreuzRail(punkt(-1700), punkt(-2700));
    unten.GetBefestigerKoords().Insert(punkt(-2000));
    unten.GetModuleClampKoords().Insert(punkt(-2100));
    // The upper end of the lower rail moves up by (1200 - 700) + 40 = 540 along the slope.
    Kragarme(oben, 100, 100);
    Kragarme(unten, 700, 100);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, true));
    ASSERT_EQ(Kreuz().Count(), 1);
    EXPECT_EQ(Kreuz().getSchiene(0), unten);
    ExpectPoint(punkt(-500), unten.GetSchienenKoords().GetP1(), 1e-6);
}

// On a level roof the ends of rails down the slope share one z: they still reach each other.
TEST_F(KragArmSchrittTest, CrossRailsOnALevelRoofJoinToo)
{
    planung.SetModulausrichtung(marVertikal);
    planung.SetSchienenausrichtung(sarVertikal);
    haus.SetBefestigungsArt(baPfetten);
    const TSchiene oben = MitHaken(KreuzRail({100, -500, 0}, {100, -1500, 0}), {{100, -1000, 0}});
    const TSchiene unten = MitHaken(KreuzRail({100, -1700, 0}, {100, -2700, 0}), {{100, -2000, 0}});
    Kragarme(oben, 100, 100);
    Kragarme(unten, 700, 100);
    EXPECT_TRUE(planung.CreateKragArmVerlaengerung(haus, true));
    ASSERT_EQ(Kreuz().Count(), 1);
    ExpectPoint({100, -500, 0}, unten.GetSchienenKoords().GetP1());
}

} // namespace
