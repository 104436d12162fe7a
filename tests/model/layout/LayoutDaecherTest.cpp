#include "LayoutAusbauSupport.h"

// Whole roofs through CreateAllMaterials, with the element counts worked out by hand beside each.

namespace {

using ::testing::ElementsAre;

struct TZaehlung
{
    int Module = 0;
    int Straenge = 0;
    int Schienen = 0;
    int KreuzSchienen = 0;
    int Mittelklemmen = 0;
    int Endklemmen = 0;
    int BefestigerModulschienen = 0;
    int BefestigerKreuzschienen = 0;
    int Rutschsicherungen = 0;
    bool operator==(const TZaehlung&) const = default;
};

void PrintTo(const TZaehlung& z, std::ostream* os)
{
    *os << "modules " << z.Module << ", strings " << z.Straenge << ", rails " << z.Schienen
        << ", cross rails " << z.KreuzSchienen << ", clamps " << z.Mittelklemmen << "/" << z.Endklemmen
        << ", fasteners " << z.BefestigerModulschienen << "/" << z.BefestigerKreuzschienen
        << ", slip protections " << z.Rutschsicherungen;
}

class DaecherTest : public LayoutFixture
{
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        planung.SetAbstandKreuzSchienen(-1);
    }

    void Feld(const TPoint3D& P1, const TPoint3D& P2) const
    {
        const TModulFeld feld = planung.GetModulFelder().Add();
        feld.GetPVFeldSize().SetP1(P1);
        feld.GetPVFeldSize().SetP2(P2);
    }

    TZaehlung Zaehle() const
    {
        TZaehlung z;
        const TModulStraenge straenge = planung.GetModulstraenge();
        z.Module = straenge.TotalModulCount();
        z.Straenge = straenge.Count();
        z.Schienen = Schienen().Count();
        z.KreuzSchienen = Kreuz().Count();
        for (int i = 0; i < Schienen().Count(); ++i) {
            const TSchiene r = Schienen().getSchiene(i);
            z.Mittelklemmen += r.GetModuleClampKoords().Count();
            z.Endklemmen += r.GetModuleEndClampKoords().Count();
            z.BefestigerModulschienen += r.GetBefestigerKoords().Count();
        }
        for (int i = 0; i < Kreuz().Count(); ++i)
            z.BefestigerKreuzschienen += Kreuz().getSchiene(i).GetBefestigerKoords().Count();
        z.Rutschsicherungen = planung.GetRutschsicherungen().Count();
        return z;
    }
};

// Gable roof of 30°, rafters at x = -4400 + 800 j, single layer, portrait modules 1000 x 1700.
// Field 3100 wide (3 columns from x = -1970) and 3000 deep in plan (slope 3464: 2 rows): one
// string per row. Each row has two rails from -1995 to 1095 (3090 long: trunc(3090 / 1020) - 1 = 2
// middle clamps, 2 end clamps) fastened on the rafters -1200, -400 and 400. Their cantilevers of
// 795 and 695 are extended to one rafter spacing plus half a rafter width beyond those (to -2040
// and 1240), which brings the rafters -2000 and 1200 under them: 5 fasteners per rail. The bottom
// row has no module below: 2 slip protections each. Rails along x on rafters get no cross rails.
TEST_F(DaecherTest, GableRoofOnRaftersSingleLayer)
{
    haus.SetDachneigung(30);
    haus.SetBefestigungsArt(baSparren);
    planung.SetModulausrichtung(marVertikal);
    planung.SetKragArmeVerlaengern(true);
    Feld({-2000, -300, 4000}, {1100, -3300, 2300});
    EXPECT_EQ(planung.CreateAllMaterials(haus), 0);
    EXPECT_EQ(planung.GetSchienenausrichtung(), sarHorizontal);
    const TZaehlung erwartet{6, 2, 4, 0, 8, 8, 20, 0, 6};
    EXPECT_EQ(Zaehle(), erwartet);
    const TSchiene r = Schienen().getSchiene(0);
    EXPECT_NEAR(r.GetSchienenKoords().GetP1().x, -2040, 1e-9);
    EXPECT_NEAR(r.GetSchienenKoords().GetP2().x, 1240, 1e-9);
    EXPECT_DOUBLE_EQ(r.GetKragArmLinks(), 40);
    EXPECT_DOUBLE_EQ(r.GetKragArmRechts(), 40);
}

// Level mono-pitch roof on purlins (y = 3000 - 1200 n; the seventh, below the eaves, counted at the
// eaves), single layer, landscape modules 1700 x 1000 in columns. Field 3400 wide (2 columns) and
// 3100 deep (3 rows, 10 spare): modules at y = 1070, 50, -970. Two rails per column from y = 1095
// to -1995 (3090 long: 2 middle clamps, 2 end clamps), fastened on the purlins 600, -600 and -1800.
// The upper cantilever 1095 - 600 = 495 is extended by trunc(1200 - 495) + 40 = 745 to y = 1840,
// which adds the purlin at 1800. No slip protections under landscape modules, no cross rails.
TEST_F(DaecherTest, MonoPitchRoofOnPurlinsSingleLayer)
{
    haus.SetDachtyp(dtPultdach);
    haus.SetBefestigungsArt(baPfetten);
    planung.SetModultyp(records.NewModul(1000, 1700));
    planung.SetModulausrichtung(marHorizontal);
    planung.SetKragArmeVerlaengern(true);
    Feld({-1000, 1100, 5000}, {2400, -2000, 5000});
    EXPECT_EQ(planung.CreateAllMaterials(haus), 0);
    EXPECT_EQ(planung.GetSchienenausrichtung(), sarVertikal);
    const TZaehlung erwartet{6, 2, 4, 0, 8, 8, 16, 0, 0};
    EXPECT_EQ(Zaehle(), erwartet);
    const TSchiene r = Schienen().getSchiene(0);
    EXPECT_NEAR(r.GetSchienenKoords().GetP1().y, 1840, 1e-9);
    EXPECT_DOUBLE_EQ(r.GetKragArmLinks(), 40);
    EXPECT_DOUBLE_EQ(r.GetKragArmRechts(), 195);
}

// Hip roof (main face 30°, hips 45°) with a corrugated sheet, two layers, portrait modules. The
// field from -1600 to 1500 and y -3400 to -300 (r = 100 from the eaves) holds 2 rows of 3 modules
// well inside the face. Each row's rails run from -1595 to 1495 and cross the rafters -800, 0 and
// 800 (x = -4000 + 800 j): a piece per rail and rafter, the four pieces of a rafter touching, so
// joined to 3 cross rails 3400 long down the slope. Those carry the fasteners at a spacing of 700:
// 6 each. Every module rail gets a cross connector at each of the 3 cross rails.
TEST_F(DaecherTest, HipRoofWithCorrugatedSheetTwoLayers)
{
    haus.SetDachtyp(dtWalmdach_Laengsseite);
    haus.SetDachneigung(30);
    haus.SetGiebelneigung(45);
    haus.SetBefestigungsArt(baSicken);
    planung.SetModulausrichtung(marVertikal);
    planung.SetZweilagig(true);
    planung.SetAbstandKreuzSchienen(700);
    Feld({-1600, -300, 5000}, {1500, -3400, 3000});
    EXPECT_EQ(planung.CreateAllMaterials(haus), 0);
    EXPECT_EQ(planung.GetSchienenausrichtung(), sarHorizontal);
    const TZaehlung erwartet{6, 2, 4, 3, 8, 8, 12, 18, 6};
    EXPECT_EQ(Zaehle(), erwartet);
    EXPECT_THAT(Xs(Kreuz()), ElementsAre(-800, 0, 800));
    EXPECT_NEAR(Kreuz().getSchiene(0).Laenge(), 3400, 1e-6);
}

// Level gable roof with a corrugated sheet (ribs every 300 from x = -4500), single layer, landscape
// modules in 2 columns of 3 (as on the mono-pitch roof, field y -200 to -3300): module rails down the
// slope from y = -205 to -3295. Horizontal cross rails: H = 2040, L = 1000 + 2040 + 50 = 3090,
// n = trunc(3.09) + 1 = 4 lines at y = -255, -1251.7, -2248.3, -3245 (end spans 50), under each
// column pair from x = -1000 to 700 and 700 to 2400, joined end to end into 4 rails. Each carries
// the ribs from -900 to 2400: 12 fasteners; each module rail a connector at each cross rail.
TEST_F(DaecherTest, GableRoofWithCorrugatedSheetAndCrossRails)
{
    haus.SetBefestigungsArt(baSicken);
    planung.SetModultyp(records.NewModul(1000, 1700));
    planung.SetModulausrichtung(marHorizontal);
    Feld({-1000, -200, 5000}, {2400, -3300, 5000});
    EXPECT_EQ(planung.CreateAllMaterials(haus), 0);
    const TZaehlung erwartet{6, 2, 4, 4, 8, 8, 16, 48, 0};
    EXPECT_EQ(Zaehle(), erwartet);
    for (int i = 0; i < Kreuz().Count(); ++i) {
        EXPECT_DOUBLE_EQ(Kreuz().getSchiene(i).GetSchienenKoords().GetP1().x, -1000);
        EXPECT_DOUBLE_EQ(Kreuz().getSchiene(i).GetSchienenKoords().GetP2().x, 2400);
    }
}

// The configuration run on the last roof, in zones that ask for three rails everywhere: each column
// pair gets a third rail midway (x = -150 and 1550) over its whole length with copies of rail A's
// 2 end and 2 middle clamps, which crosses the 4 cross rails like the others. With a rail type of
// sheet pieces every clamp of the 6 module rails gets its own piece instead.
TEST_F(DaecherTest, TheConfigurationRunAddsThirdRailsAndSheetPieces)
{
    haus.SetBefestigungsArt(baSicken);
    planung.SetModultyp(records.NewModul(1000, 1700));
    planung.SetModulausrichtung(marHorizontal);
    Feld({-1000, -200, 5000}, {2400, -3300, 5000});
    planung.CreateAllMaterials(haus);
    Zone(-100000, -100000, 100000, 100000, 3);
    planung.CreateAllMaterialsButModule(haus, false);
    const TZaehlung erwartet{6, 2, 6, 4, 12, 12, 24, 48, 0};
    EXPECT_EQ(Zaehle(), erwartet);
    std::vector<double> dritte;
    for (int i = 0; i < Schienen().Count(); ++i)
        if (Schienen().getSchiene(i).GetIstDritteModulschiene())
            dritte.push_back(Schienen().getSchiene(i).GetSchienenKoords().GetP1().x);
    EXPECT_THAT(dritte, ElementsAre(-150, 1550));

    SetSchienenTyp(true);
    planung.CreateAllMaterialsButModule(haus, false);
    const TZaehlung stuecke{6, 2, 24, 4, 12, 12, 0, 48, 0};
    EXPECT_EQ(Zaehle(), stuecke);
    for (int i = 0; i < Schienen().Count(); ++i)
        EXPECT_NEAR(Schienen().getSchiene(i).Laenge(), 395, 1e-9);
}

} // namespace
