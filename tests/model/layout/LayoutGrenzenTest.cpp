// The layout generator refuses what it cannot lay instead of counting without end: numbers that are
// not finite, modules below the smallest size a page allows, modules far off the roof, and counts
// beyond what the roof can hold.
#include "LayoutHilfen.h"
#include "ModelTestSupport.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();

class LayoutGrenzenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetStartwerte(haus);
        haus.SetDachneigung(30);
        haus.SetBefestigungsArt(baSparren);
        planung.Init();
        planung.SetModultyp(records.NewModul(1000, 1700));
        planung.SetModulausrichtung(marVertikal);
        SetzeFeld({-3000, -500, 0}, {3000, -3500, 0});
    }

    void SetzeFeld(const TPoint3D& P1, const TPoint3D& P2)
    {
        const TModulFelder felder = planung.GetModulFelder();
        const TModulFeld feld = felder.Count() > 0 ? felder.getItem(0) : felder.Add();
        feld.GetPVFeldSize().SetP1(P1);
        feld.GetPVFeldSize().SetP2(P2);
    }

    // The run ends with ELayoutError, and soon.
    void ErwarteFehler(const std::function<void()>& Lauf)
    {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(Lauf(), LayoutHilfen::ELayoutError);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }

    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    TPlanungsParameterList planung = records.NewPlanung();
};

TEST_F(LayoutGrenzenTest, ASoundPlanningIsLaid)
{
    planung.CreateAllMaterials(haus);
    EXPECT_GT(planung.GetModulstraenge().TotalModulCount(), 0);
    EXPECT_GT(planung.GetSchienen().Count(), 0);
}

TEST_F(LayoutGrenzenTest, AModuleOfAThousandthOfAMillimetreIsRefused)
{
    planung.SetModultyp(records.NewModul(0.001, 0.001));
    ErwarteFehler([&] { planung.CreateAllMaterials(haus); });
}

TEST_F(LayoutGrenzenTest, AFieldCornerAtInfinityIsRefused)
{
    SetzeFeld({-3000, -500, 0}, {Inf, -3500, 0});
    ErwarteFehler([&] { planung.CreateAllMaterials(haus); });
}

TEST_F(LayoutGrenzenTest, AModuleAtInfinityIsRefusedByTheRunThatKeepsTheModules)
{
    planung.CreateAllMaterials(haus);
    const TKoord modul = planung.GetModulstraenge().getModulStrang(0).getModulKoord(0);
    modul.SetP1({Inf, modul.GetP1().y, modul.GetP1().z});
    ErwarteFehler([&] { planung.CreateAllMaterialsButModule(haus, true); });
}

TEST_F(LayoutGrenzenTest, AModuleFarOffTheRoofIsRefused)
{
    planung.CreateAllMaterials(haus);
    const TKoord modul = planung.GetModulstraenge().getModulStrang(0).getModulKoord(0);
    modul.SetP1({1e300, modul.GetP1().y, modul.GetP1().z});
    ErwarteFehler([&] { planung.CreateAllMaterialsButModule(haus, true); });
}

// A roof read from a file may be larger than the house page lets anyone enter: the layout refuses it
// with the page's message before it lays a module.
TEST_F(LayoutGrenzenTest, ARoofLargerThanTheHousePageAllowsIsRefusedBeforeAnythingIsLaid)
{
    const double c = std::cos(30 * kGrad);
    struct TDach
    {
        double Laenge, Breite;
        const char* Meldung;
    };
    const TDach faelle[] = {
        {1000000, 40000, "Dachflächenlänge: Erlaubt sind Werte von 0.00 m bis 500.00 m."},
        {400000, 2 * c * 120000, "Ortganglänge: Erlaubt sind Werte von 0.00 m bis 100.00 m."},
    };
    for (const TDach& d : faelle) {
        haus.SetGebaeudelaenge(d.Laenge);
        haus.SetGebaeudebreite(d.Breite);
        SetzeFeld({-d.Laenge / 2 + 1000, -500, 0}, {d.Laenge / 2 - 1000, -d.Breite / 2 + 1000, 0});
        planung.GetModulstraenge().List()->Clear();
        try {
            planung.CreateAllMaterials(haus);
            ADD_FAILURE() << "laid " << planung.GetModulstraenge().TotalModulCount() << " modules";
        } catch (const LayoutHilfen::ELayoutError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(d.Meldung));
        }
        EXPECT_EQ(planung.GetModulstraenge().Count(), 0);
    }
    // At the page's limits the roof is laid.
    haus.SetUeberhangOrt(0);
    haus.SetUeberhangTraufe(0);
    haus.SetGebaeudelaenge(500000);
    haus.SetGebaeudebreite(2 * c * 99999);
    SetzeFeld({-3000, -500, 0}, {3000, -3500, 0});
    planung.CreateAllMaterials(haus);
    EXPECT_GT(planung.GetModulstraenge().TotalModulCount(), 0);
}

TEST(LayoutGrenzen, CountsBeyondWhatTheRoofHoldsAreErrors)
{
    using LayoutHilfen::GepruefteAnzahl;
    EXPECT_EQ(GepruefteAnzahl(12.9, 100), 12);
    EXPECT_EQ(GepruefteAnzahl(100, 100), 100);
    EXPECT_EQ(GepruefteAnzahl(-3, 100), -3);
    for (const double zuViel : {100.5, 1e18, Inf, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(GepruefteAnzahl(zuViel, 100), LayoutHilfen::ELayoutError) << zuViel;
    // A roof of 10 m holds one member per 15 mm over itself and the reach of 10 m on both sides.
    EXPECT_EQ(LayoutHilfen::Hoechstzahl(10000), 30000 / 15 + 2);
}
} // namespace
