#include "LayoutAusbauSupport.h"
#include "PointMatchers.h"

#include <algorithm>
#include <cmath>

// Whole generator runs on what carries the modules: narrow fields on purlins, module rails that no
// cross rail reaches, portrait modules clamped on their short side, and where the middle clamps sit.

namespace {

class TragwerkTest : public LayoutFixture
{
protected:
    void Feld(const TPoint3D& P1, const TPoint3D& P2) const
    {
        const TModulFeld feld = planung.GetModulFelder().Add();
        feld.GetPVFeldSize().SetP1(P1);
        feld.GetPVFeldSize().SetP2(P2);
    }

    // Single layer on the purlins of the level mono-pitch roof (y = 3000 - 1200 n), portrait modules
    // 1000 wide, cross rails of a type spaced at Abstand.
    void AufPfetten(std::int32_t Abstand)
    {
        haus.SetDachtyp(dtPultdach);
        haus.SetBefestigungsArt(baPfetten);
        haus.SetSickenAbstand(0);
        planung.SetModulausrichtung(marVertikal);
        planung.SetAbstandKreuzSchienen(Abstand);
        SetSchienenTyp(false, true);
    }

    int Befestiger(const TSchienen& Liste) const
    {
        int n = 0;
        for (int i = 0; i < Liste.Count(); ++i)
            n += Liste.getSchiene(i).GetBefestigerKoords().Count();
        return n;
    }
};

// One module 1000 wide, at x = 30 (5 mm spare on each side): its rails run from 5 to 1055, narrower
// than the spacing of 1200, and the grid keeps two lines 50 mm inside their ends.
TEST_F(TragwerkTest, ANarrowFieldOnPurlinsGetsTwoFastenedCrossRails)
{
    AufPfetten(1200);
    Feld({0, 1100, 5000}, {1060, -700, 5000});
    EXPECT_EQ(planung.CreateAllMaterials(haus), 0);
    ASSERT_EQ(planung.GetModulstraenge().TotalModulCount(), 1);
    ASSERT_EQ(Schienen().Count(), 2);
    EXPECT_THAT(Xs(Kreuz()), ::testing::ElementsAre(55, 1005));
    for (int i = 0; i < Kreuz().Count(); ++i)
        EXPECT_GT(Kreuz().getSchiene(i).GetBefestigerKoords().Count(), 0) << i;
    // Each module rail sits on both cross rails.
    EXPECT_EQ(Befestiger(Schienen()), 4);
}

// Two rows of four modules from x = 40; of the lower row the planner keeps only the third. The grid
// of the field (rails 15 ... 4105, spacing 2100) has its two lines at 65 and 4055: none reaches that
// module's rails (2055 ... 3105), and with no ribs to try they lie on no cross rail.
TEST_F(TragwerkTest, ModuleRailsThatNoCrossRailReachesMakeTheRunReportIt)
{
    AufPfetten(2100);
    Feld({0, 1100, 5000}, {4140, -2300, 5000});
    ASSERT_EQ(planung.CreateAllMaterials(haus), 0);
    const TModulStraenge straenge = planung.GetModulstraenge();
    ASSERT_EQ(straenge.Count(), 2);
    for (const int m : {0, 1, 3})
        straenge.getModulStrang(1).getModulKoord(m).SetTransparent(true);
    EXPECT_EQ(planung.CreateAllMaterials(haus), 1);
    EXPECT_EQ(Schienen().Count(), 4);
    EXPECT_EQ(Befestiger(Schienen()), 4);
}

// The gable roof of the samples (30°, rafters every 800 mm, 80 mm wide) with portrait modules
// 992 x 1640 clamped on their short side: the modules lie in columns on rails down the slope, and
// horizontal cross rails on the rafters carry them.
class KurzeSeiteTest : public TragwerkTest
{
protected:
    void SetUp() override
    {
        TragwerkTest::SetUp();
        haus.SetDachneigung(30);
        haus.SetBefestigungsArt(baSparren);
        haus.SetSparrenAbstand(800);
        haus.SetSparrenbreite(80);
        planung.SetModultyp(records.NewModul(992, 1640));
        planung.GetModultyp().SetAnDerKurzenSeiteBelastbar(true);
        planung.SetUseKlemmungKurzeSeite(true);
        planung.SetModulausrichtung(marVertikal);
        Feld({-3000, -300, 4000}, {1100, -3300, 2300});
    }

    std::vector<std::pair<TPoint3D, TPoint3D>> ModulschienenEnden() const
    {
        std::vector<std::pair<TPoint3D, TPoint3D>> enden;
        for (int i = 0; i < Schienen().Count(); ++i)
            enden.emplace_back(Schienen().getSchiene(i).GetSchienenKoords().GetP1(),
                               Schienen().getSchiene(i).GetSchienenKoords().GetP2());
        return enden;
    }
};

TEST_F(KurzeSeiteTest, CrossRailsCarryTheColumnsAndKeepTheirCantilevers)
{
    planung.SetKragArmeVerlaengern(false);
    EXPECT_EQ(planung.CreateAllMaterials(haus), 0);
    const auto ohneVerlaengerung = ModulschienenEnden();

    planung.SetKragArmeVerlaengern(true);
    EXPECT_EQ(planung.CreateAllMaterials(haus), 0);
    EXPECT_EQ(planung.GetSchienenausrichtung(), sarHorizontal);
    // Four columns one module wide, each carried by the cross rails beneath it.
    ASSERT_EQ(planung.GetModulstraenge().Count(), 4);
    ASSERT_GT(Kreuz().Count(), 0);
    EXPECT_GT(Befestiger(Kreuz()), 0);
    // The module rails run down the slope: the cantilever steps leave their ends where they were.
    ASSERT_EQ(ModulschienenEnden().size(), ohneVerlaengerung.size());
    for (std::size_t i = 0; i < ohneVerlaengerung.size(); ++i) {
        ExpectPoint(ohneVerlaengerung[i].first, ModulschienenEnden()[i].first);
        ExpectPoint(ohneVerlaengerung[i].second, ModulschienenEnden()[i].second);
        EXPECT_DOUBLE_EQ(ohneVerlaengerung[i].first.x, ohneVerlaengerung[i].second.x);
    }
    // The cross rails overhang their outermost fasteners by no more than is admissible.
    for (int i = 0; i < Kreuz().Count(); ++i) {
        const TSchiene k = Kreuz().getSchiene(i);
        SCOPED_TRACE(i);
        EXPECT_GT(k.GetBefestigerKoords().Count(), 0);
        EXPECT_GE(k.GetKragArmLinks(), 0);
        EXPECT_LE(k.GetKragArmLinks(), 400);
        EXPECT_GE(k.GetKragArmRechts(), 0);
        EXPECT_LE(k.GetKragArmRechts(), 400);
    }
}

// The cross rails beneath a column reach over its whole slope length at no more than the spacing
// of the cross-rail type, and every module rail is connected where a cross rail crosses it.
TEST_F(KurzeSeiteTest, CrossRailsSpanTheColumnsAndConnectTheirModuleRails)
{
    planung.SetAbstandKreuzSchienen(500);
    SetSchienenTyp(false, true);
    EXPECT_EQ(planung.CreateAllMaterials(haus), 0);
    const double c = std::cos(30 * M_PI / 180);
    ASSERT_GT(Schienen().Count(), 0);
    for (int i = 0; i < Schienen().Count(); ++i) {
        SCOPED_TRACE(i);
        const TKoord modulschiene = Schienen().getSchiene(i).GetSchienenKoords();
        const double x = modulschiene.GetP1().x;
        std::vector<double> ys;
        for (int k = 0; k < Kreuz().Count(); ++k) {
            const TKoord q = Kreuz().getSchiene(k).GetSchienenKoords();
            if (q.GetP1().x <= x && x <= q.GetP2().x && modulschiene.GetP2().y <= q.GetP1().y
                && q.GetP1().y <= modulschiene.GetP1().y)
                ys.push_back(q.GetP1().y);
        }
        std::sort(ys.begin(), ys.end());
        ASSERT_GE(ys.size(), 2u);
        for (std::size_t k = 1; k < ys.size(); ++k)
            EXPECT_LE((ys[k] - ys[k - 1]) / c, 500 + 1e-6) << k;
        // The outermost cross rails lie within 100 mm of the rail's ends along the slope.
        EXPECT_LE((modulschiene.GetP1().y - ys.back()) / c, 100);
        EXPECT_LE((ys.front() - modulschiene.GetP2().y) / c, 100);
        EXPECT_EQ(Schienen().getSchiene(i).GetBefestigerKoords().Count(), static_cast<int>(ys.size()));
    }
}

// Every middle clamp lies in the centre of the gap between the two modules it holds, however many
// modules the rail carries: along x in a row of portrait modules, down the slope in a column of
// landscape ones.
TEST_F(TragwerkTest, MiddleClampsSitInTheCentresOfTheGaps)
{
    struct TFall
    {
        const char* Name;
        TModulAusrichtung Ausrichtung;
        TPoint3D P1;
        TPoint3D P2;
        bool EntlangX;
    };
    // Ten portrait modules need 10 * 1000 + 9 * 20 + 50 = 10230 mm along x; ten landscape ones
    // 10 * 1000 + 9 * 20 + 50 along the slope (level roof).
    const TFall faelle[] = {
        {"row of 10 portrait", marVertikal, {-5000, 1000, 0}, {5230, -800, 0}, true},
        {"column of 10 landscape", marHorizontal, {-1000, 6000, 0}, {800, -4230, 0}, false},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.Name);
        planung.GetModulFelder().List()->Clear();
        planung.SetModulausrichtung(f.Ausrichtung);
        Feld(f.P1, f.P2);
        planung.CreateAllMaterials(haus);
        const TModulKoords strang = planung.GetModulstraenge().getModulStrang(0);
        ASSERT_EQ(strang.Count(), 10);
        std::vector<double> mitten;
        for (int m = 0; m + 1 < strang.Count(); ++m) {
            const TPoint3D a = strang.getModulKoord(m).GetP1();
            const TPoint3D b = strang.getModulKoord(m + 1).GetP1();
            // The module's size along the string is 1000 in both cases.
            mitten.push_back(f.EntlangX ? (a.x + 1000 + b.x) / 2 : (a.y - 1000 + b.y) / 2);
        }
        ASSERT_GE(Schienen().Count(), 1);
        const TModuleClampKoords klemmen = Schienen().getSchiene(0).GetModuleClampKoords();
        ASSERT_EQ(klemmen.Count(), 9);
        for (int k = 0; k < klemmen.Count(); ++k) {
            const TPoint3D p = klemmen.getKoord(k).GetP1();
            EXPECT_NEAR(f.EntlangX ? p.x : p.y, mitten[static_cast<std::size_t>(k)], 0.5) << k;
        }
    }
}

} // namespace
