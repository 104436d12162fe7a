#include "PVFeld.h"
#include "Modulflaeche.h"
#include "PlanungTestSupport.h"
#include "RoofEditController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PVFeldTest : public ::testing::Test
{
protected:
    PVFeldTest()
    {
        planung.SetModulausrichtung(marVertikal);
        planung.SetModultyp(seite.records.NewModul(1000, 1640));
    }

    TestSeite seite;
    THausParameterList& haus = seite.haus;
    TPlanungsParameterList& planung = seite.planung;
};

TEST_F(PVFeldTest, FieldOfTheGableRoofLiesInsideTheMargins)
{
    ASSERT_TRUE(PVFeld::CalcPVFeldSize(haus, planung, 0.5, 0.5, 0.5, 0.5));
    const double c = std::cos(30 * kGrad);
    const double s = std::sin(30 * kGrad);
    ExpectPoint({-4000, -500 * c, 5000 - 500 * s}, planung.GetPVFeldSize().GetP1());
    ExpectPoint({4000, -3500 + 500 * c, 0}, planung.GetPVFeldSize().GetP2());
}

TEST_F(PVFeldTest, RoofTypesWithoutFaceLeaveTheFieldAndTheTroughKeepsItsMarginToTheValley)
{
    planung.GetPVFeldSize().SetP1({1, 2, 3});
    planung.GetPVFeldSize().SetP2({4, 5, 6});
    for (TDachtyp typ : {dtFlachdach, dtNone}) {
        haus.SetDachtyp(typ);
        EXPECT_FALSE(PVFeld::CalcPVFeldSize(haus, planung, 0.5, 0.5, 0.5, 0.5));
        EXPECT_EQ(planung.GetPVFeldSize().GetP1(), (TPoint3D{1, 2, 3}));
        EXPECT_EQ(planung.GetPVFeldSize().GetP2(), (TPoint3D{4, 5, 6}));
    }
    haus.SetDachtyp(dtTrogdach);
    ASSERT_TRUE(PVFeld::CalcPVFeldSize(haus, planung, 0.5, 0.8, 0.5, 0.5));
    // Its low edge is the valley: the eaves margin keeps the field 0.8 m up the face from it.
    EXPECT_NEAR(planung.GetPVFeldSize().GetP2().y, 800 * std::cos(30 * kGrad), 1e-9);
    // Half a metre down the rear half from its outer eaves, on the face.
    const TPoint3D traufe = haus.DachPunkte()[4];
    EXPECT_NEAR(planung.GetPVFeldSize().GetP1().y, traufe.y - 500 * std::cos(30 * kGrad), 1e-9);
    EXPECT_NEAR(planung.GetPVFeldSize().GetP1().z, traufe.z - 500 * std::sin(30 * kGrad), 1e-9);
}

// A trough's field laid through the margins keeps every module the eaves margin up the rear half from
// the valley, its rows centred between the two margins as on every face; the margin editors show it.
TEST_F(PVFeldTest, TheTroughsLowMarginKeepsTheModulesFromTheValley)
{
    haus.SetDachtyp(dtTrogdach);
    haus.SetGebaeudebreite(12000);
    const double c = std::cos(30 * kGrad);
    const double s = std::sin(30 * kGrad);
    for (const double unten : {0.3, 0.8, 1.2}) {
        SCOPED_TRACE(unten);
        planung.GetModulFelder().List()->Clear();
        ASSERT_TRUE(PVFeld::CalcPVFeldSize(haus, planung, 0.3, unten, 0.5, 0.5));
        PVFeld::AppendModulFelder(planung,
                                  {{planung.GetPVFeldSize().GetP1(), planung.GetPVFeldSize().GetP2()}});
        planung.CreateAllMaterials(haus);
        const TModulStraenge straenge = planung.GetModulstraenge();
        ASSERT_GT(straenge.TotalModulCount(), 0);
        // The lowest row's lower edge, taken to its foot on the face, up the face from the valley.
        const double fuss = straenge.Bottom() - 1640 * c + 50 * s;
        const double abstand = fuss / c;
        EXPECT_GE(abstand, unten * 1000 - 1e-6);
        const double bisOben = (haus.DachPunkte()[4].y - (straenge.Top() + 50 * s)) / c;
        // Centred: what the rows leave is shared by both margins.
        EXPECT_NEAR(abstand - unten * 1000, bisOben - 300, 1e-6);
        const TModulAusdehnung a{straenge.Left(), straenge.Right(), straenge.Top(), straenge.Bottom()};
        const std::array<double, 4> m = RoofEditController::Modulabstaende(haus, planung, a);
        EXPECT_NEAR(m[3], abstand / 1000, 1e-9);
        EXPECT_NEAR(m[2], bisOben / 1000, 1e-9);
    }
}

TEST_F(PVFeldTest, HipFaceIsMeasuredWithTheHipPitch)
{
    haus.SetDachtyp(dtWalmdach_Giebelseite);
    haus.SetGiebelneigung(45);
    ASSERT_TRUE(PVFeld::CalcPVFeldSize(haus, planung, 1, 1, 0, 0));
    const double c = std::cos(haus.GetGiebelneigung() * kGrad);
    EXPECT_NEAR(planung.GetPVFeldSize().GetP2().y, -(4000 + haus.GetUeberhangOrt()) + 1000 * c, 1e-9);
    EXPECT_NEAR(planung.GetPVFeldSize().GetP1().x, -3500, 1e-9);
    // A metre down the hip face from its apex, on the face.
    const TPoint3D spitze = Modulflaeche::Umriss(haus).back();
    EXPECT_NEAR(planung.GetPVFeldSize().GetP1().y, spitze.y - 1000 * c, 1e-9);
    EXPECT_NEAR(planung.GetPVFeldSize().GetP1().z,
                spitze.z - 1000 * std::sin(haus.GetGiebelneigung() * kGrad), 1e-9);
    EXPECT_EQ(Modulflaeche::Neigung(haus), haus.GetGiebelneigung());
    haus.SetDachtyp(dtFlachdach);
    EXPECT_EQ(Modulflaeche::Neigung(haus), 0.0);
}

// A rectangle of the given width and slope length below the ridge of the 30° face.
PVFeld::TRechteck Rechteck(double Breite, double Schraeg)
{
    const double c = std::cos(30 * kGrad);
    const double s = std::sin(30 * kGrad);
    return {{-Breite / 2, 0, 6000}, {Breite / 2, -Schraeg * c, 6000 - Schraeg * s}};
}

TEST_F(PVFeldTest, WithoutCorridorsAndJointsTheRectangleIsTheOnlyField)
{
    const PVFeld::TRechteck r = Rechteck(25000, 4000);
    const std::vector<PVFeld::TRechteck> felder = PVFeld::ModulFelder(haus, planung, r);
    ASSERT_EQ(felder.size(), 1u);
    EXPECT_EQ(felder[0].P1, r.P1);
    EXPECT_EQ(felder[0].P2, r.P2);
}

TEST_F(PVFeldTest, SplitGivesNoFieldBelowOneRowOrOnAnUprightFace)
{
    EXPECT_TRUE(PVFeld::SplitModulFelder(haus, planung, {Rechteck(25000, 1600)}, 10000, 10000, 500).empty());
    haus.SetDachneigung(90);
    EXPECT_TRUE(PVFeld::SplitModulFelder(haus, planung, {Rechteck(25000, 4000)}, 10000, 10000, 500).empty());
}

TEST_F(PVFeldTest, CorridorsCutCentredBlocks)
{
    planung.SetUseWartungsgang(true);
    planung.SetWartungsgangAbstand(10000);
    planung.SetWartungsgangBreite(500);
    const PVFeld::TRechteck r = Rechteck(25000, 4000);
    const std::vector<PVFeld::TRechteck> felder = PVFeld::ModulFelder(haus, planung, r);
    ASSERT_EQ(felder.size(), 3u);
    for (std::size_t i = 0; i < felder.size(); ++i) {
        EXPECT_LE(felder[i].P2.x - felder[i].P1.x, 10000.0);
        if (i > 0) {
            EXPECT_NEAR(felder[i].P1.x - felder[i - 1].P2.x, 500, 1e-9);
        }
        EXPECT_NEAR(felder[i].P1.y, felder[0].P1.y, 1e-9);
    }
    // Nine, nine and five portrait modules with 20 mm joints and 50 mm at the ends.
    EXPECT_NEAR(felder[0].P2.x - felder[0].P1.x, 9210, 1e-9);
    EXPECT_NEAR(felder[2].P2.x - felder[2].P1.x, 5130, 1e-9);
    EXPECT_NEAR(felder[0].P1.x - r.P1.x, r.P2.x - felder[2].P2.x, 1e-9);
    EXPECT_NEAR(r.P1.y - felder[0].P1.y, felder[0].P2.y - r.P2.y, 1e-9);
    const double c = std::cos(30 * kGrad);
    EXPECT_NEAR((felder[0].P1.y - felder[0].P2.y) / c, 2 * 1640, 1e-9);
}

TEST_F(PVFeldTest, JointsAlongTheRailsFollowTheWholeFace)
{
    planung.SetUseDehnungsfuge(true);
    planung.SetDehnungsfugeAbstand(3000);
    planung.SetDehnungsfugeBreite(20);
    planung.SetSchienenausrichtung(sarHorizontal);
    // Portrait modules on horizontal rails: joints cut across the rails only.
    const std::vector<PVFeld::TRechteck> felder = PVFeld::ModulFelder(haus, planung, Rechteck(8000, 3400));
    ASSERT_FALSE(felder.empty());
    for (const PVFeld::TRechteck& f : felder)
        EXPECT_NEAR(f.P1.y, felder[0].P1.y, 1e-9);
}

TEST(PVFeldZahlen, SingleConversionsTruncateAndRoundWithinRange)
{
    EXPECT_EQ(PVFeld::TruncSingle(2.9), 2);
    EXPECT_EQ(PVFeld::TruncSingle(-2.9), -2);
    EXPECT_EQ(PVFeld::RoundSingle(2.5), 2);
    EXPECT_EQ(PVFeld::RoundSingle(3.5), 4);
    EXPECT_GT(PVFeld::TruncSingle(1e300), 2000000000);
    EXPECT_EQ(PVFeld::TruncSingle(std::nan("")), 0);
}

} // namespace
