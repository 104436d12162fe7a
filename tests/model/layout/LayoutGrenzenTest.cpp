// The layout generator refuses what it cannot lay instead of counting without end: numbers that are
// not finite, modules below the smallest size a page allows, modules far off the roof, and counts
// beyond what the roof can hold.
#include "LayoutHilfen.h"
#include "ModelTestSupport.h"

#include <chrono>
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
