// The face that carries the modules: a hip face planned on the gable side is the triangle from its
// eaves to the ridge's end with the hip pitch; a main face keeps its outline and its rafters.
#include "Modulflaeche.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

double TanGrad(double Grad)
{
    return std::tan(Grad * std::numbers::pi / 180);
}

class ModulflaecheTest : public ::testing::Test
{
protected:
    ModulflaecheTest()
        : haus(records.NewHaus())
    {
        SetStartwerte(haus);
        haus.SetDachneigung(30);
        haus.SetGiebelneigung(45);
    }

    // A hipped roof 16 m wide and 20 m long planned on its gable side.
    void Walmflaeche() const
    {
        haus.SetDachtyp(dtWalmdach_Giebelseite);
        haus.SetGebaeudebreite(16000);
        haus.SetGebaeudelaenge(20000);
        haus.SetGebaeudehoehe(8000);
        haus.SetUeberhangTraufe(500);
    }

    ModelRecords records;
    THausParameterList haus;
};

} // namespace

// The face's pitch for every roof form, the one every drawing, editor and the layout take: the hip
// face's own on the gable side of a hipped roof, none on a flat roof or without a roof.
TEST_F(ModulflaecheTest, EveryFormHasThePitchOfTheFaceTheModulesLieOn)
{
    // clang-format off
    const struct { TDachtyp Typ; double Neigung; } faelle[] = {
        {dtNone, 0}, {dtPultdach, 30}, {dtTrogdach, 30}, {dtSatteldach, 30},
        {dtWalmdach_Laengsseite, 30}, {dtWalmdach_Giebelseite, 45}, {dtFlachdach, 0}};
    // clang-format on
    for (const auto& fall : faelle) {
        haus.SetDachtyp(fall.Typ);
        EXPECT_EQ(Modulflaeche::Neigung(haus), fall.Neigung) << fall.Typ;
        const Modulflaeche::TGefaelle g = Modulflaeche::Gefaelle(haus);
        EXPECT_NEAR(g.Cos, std::cos(fall.Neigung * std::numbers::pi / 180), 1e-15) << fall.Typ;
        EXPECT_NEAR(g.Sin, std::sin(fall.Neigung * std::numbers::pi / 180), 1e-15) << fall.Typ;
    }
}

// The hip face: eaves 17 m wide (500 mm overhang each side), its eaves overhang 500 · tan 30° / tan 45°
// = 288.7 mm in plan, its apex where the ridge ends, 8 · tan 30° / tan 45° = 4.619 m in from the end.
TEST_F(ModulflaecheTest, AHipFaceIsTheTriangleUpToTheRidgesEnd)
{
    Walmflaeche();
    const std::vector<TPoint3D> umriss = Modulflaeche::Umriss(haus);
    ASSERT_EQ(umriss.size(), 3u);
    const double traufe = -10000 - 500 * TanGrad(30);
    EXPECT_NEAR(umriss[0].x, -8500, 1e-9);
    EXPECT_NEAR(umriss[1].x, 8500, 1e-9);
    EXPECT_NEAR(umriss[0].y, traufe, 1e-9);
    EXPECT_NEAR(umriss[1].y, traufe, 1e-9);
    EXPECT_NEAR(umriss[2].x, 0, 1e-9);
    EXPECT_NEAR(umriss[2].y, -10000 + 8000 * TanGrad(30), 1e-9);
}

// Every rafter runs from the eaves up the 45° face to a hip; none leaves the face.
TEST_F(ModulflaecheTest, RaftersOfAHipFaceEndAtItsHips)
{
    Walmflaeche();
    const std::vector<TPoint3D> u = Modulflaeche::Umriss(haus);
    const std::vector<Modulflaeche::TLinie> sparren = Modulflaeche::Sparren(haus);
    ASSERT_EQ(static_cast<int>(sparren.size()), haus.getSparrenAnzahl() + 1);
    // The rows of 800 mm centred on the 17 m eaves: 21 spacings and 100 mm left over each side.
    EXPECT_NEAR(sparren.front().A.x, -8400, 1e-9);
    for (const Modulflaeche::TLinie& s : sparren) {
        SCOPED_TRACE(s.A.x);
        EXPECT_EQ(s.A.x, s.B.x);
        EXPECT_NEAR(s.A.y, u[0].y, 1e-9);
        EXPECT_NEAR(s.A.z, u[0].z, 1e-9);
        // On the face's plane, at the hip: the rise equals the run at 45°, and the hip is |x| from
        // the middle in the proportion of the face's half width to its run.
        EXPECT_NEAR(s.B.z - s.A.z, s.B.y - s.A.y, 1e-6);
        const double lauf = u[2].y - u[0].y;
        EXPECT_NEAR(std::abs(s.B.x), 8500 * (1 - (s.B.y - u[0].y) / lauf), 1e-6);
    }
}

// A main face keeps its rectangle and rafters from the eaves to the ridge line.
TEST_F(ModulflaecheTest, AGableFaceKeepsItsOutlineAndFullRafters)
{
    const std::array<TPoint3D, 10> d = haus.DachPunkte();
    const std::vector<TPoint3D> umriss = Modulflaeche::Umriss(haus);
    ASSERT_EQ(umriss.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(umriss[i], d[i]);
    const std::vector<Modulflaeche::TLinie> sparren = Modulflaeche::Sparren(haus);
    ASSERT_EQ(static_cast<int>(sparren.size()), haus.getSparrenAnzahl() + 1);
    for (const Modulflaeche::TLinie& s : sparren) {
        EXPECT_EQ(s.A, (TPoint3D{s.A.x, d[0].y, d[0].z}));
        EXPECT_EQ(s.B, (TPoint3D{s.A.x, d[3].y, d[3].z}));
    }
}

// The margins on the hip face run to its eaves corners and, along its 45° slope, to its apex and its
// eaves: modules 3 m wide from y = -7000 down to a last row starting at -8640 mm. Along the slope they
// run on the face from the feet of the modules' edges, which lie 50 mm above it: 50 mm (50 tan 45°)
// further up in plan.
TEST_F(ModulflaecheTest, MarginsOnAHipFaceAreMeasuredOnIt)
{
    Walmflaeche();
    const double c = std::cos(std::numbers::pi / 4);
    const Modulflaeche::TRaender r = Modulflaeche::Raender(haus, {-1500, 1500, -7000, -8640}, 1640);
    EXPECT_NEAR(r.Links, 7000, 1e-9);
    EXPECT_NEAR(r.Rechts, 7000, 1e-9);
    const double fuss = 50 * std::sin(std::numbers::pi / 4);
    EXPECT_NEAR(r.Oben, ((-10000 + 8000 * TanGrad(30)) - (-7000 + fuss)) / c, 1e-9);
    EXPECT_NEAR(r.Unten, (-8640 - 1640 * c + fuss + 10000 + 500 * TanGrad(30)) / c, 1e-9);
}

// The face's height follows its plane on every form: at the eaves, at the top and halfway.
TEST_F(ModulflaecheTest, TheFaceHeightFollowsItsPlane)
{
    for (TDachtyp typ :
         {dtPultdach, dtTrogdach, dtSatteldach, dtWalmdach_Laengsseite, dtWalmdach_Giebelseite}) {
        SCOPED_TRACE(int(typ));
        haus.SetDachtyp(typ);
        haus.SetDachneigung(30);
        haus.SetGiebelneigung(45);
        const std::vector<TPoint3D> umriss = Modulflaeche::Umriss(haus);
        const TPoint3D& unten = umriss.front();
        const TPoint3D& oben = umriss.back();
        EXPECT_NEAR(Modulflaeche::Hoehe(haus, unten.y), unten.z, 1e-9);
        EXPECT_NEAR(Modulflaeche::Hoehe(haus, oben.y), oben.z, 1e-9);
        const double tanp = TanGrad(Modulflaeche::Neigung(haus));
        EXPECT_NEAR(Modulflaeche::Hoehe(haus, (unten.y + oben.y) / 2),
                    unten.z + (oben.y - unten.y) / 2 * tanp, 1e-9);
    }
    haus.SetDachtyp(dtFlachdach);
    EXPECT_EQ(Modulflaeche::Hoehe(haus, 1000), 0.0);
}

// Purlins 1.2 m apart along the 45° hip face: its run of 4.619 m in plan holds 848 mm steps, five of
// them and the purlin at the top.
TEST_F(ModulflaecheTest, PurlinsOfAHipFaceAreCountedAlongIt)
{
    Walmflaeche();
    haus.SetPfettenAbstand(1200);
    EXPECT_EQ(haus.getPfettenAnzahl(), 6);
}
