#include "ModulMassketten.h"

#include "CADDocument.h"
#include "CADEntityList.h"
#include "DachAnsicht.h"
#include "ModelTestSupport.h"
#include "PVFeld.h"
#include "PointMatchers.h"
#include "UniCADObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class ModulMasskettenTest : public ::testing::Test
{
protected:
    ModulMasskettenTest()
    {
        SetStartwerte(haus);
        haus.SetDachneigung(30);
        planung.Init();
        planung.SetIsSimpleCalculation(false);
        planung.SetModulausrichtung(marVertikal);
        planung.SetModultyp(records.NewModul(1000, 1640));
    }
    TPoint3D D(int i) const { return haus.DachPunkte()[static_cast<std::size_t>(i)]; }
    static double Cos(double Grad) { return std::cos(Grad * std::numbers::pi / 180); }

    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    TPlanungsParameterList planung = records.NewPlanung();
};

TEST_F(ModulMasskettenTest, MonoPitchTopChainReadsTheSlopeDistance)
{
    haus.SetDachtyp(dtPultdach);
    const TModulAusdehnung a{D(3).x + 300, D(2).x - 700, D(3).y - 3000, D(0).y + 2000};
    TPoint3D q;
    const std::vector<TMasskette> k = ModulMassketten::Modulketten(haus, a, 1640, q);
    ASSERT_EQ(k.size(), 4U);
    const char* namen[] = {"Links", "Rechts", "Oben", "Unten"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(k[i].Name, QStringLiteral("MassketteModulabstand") + QLatin1String(namen[i]));
        EXPECT_EQ(k[i].SortOrder, 25 + static_cast<int>(i));
        EXPECT_EQ(k[i].Attachment, i < 2 ? 8 : 6);
    }
    EXPECT_NEAR(k[0].WertMM, 300, 1e-9);
    EXPECT_NEAR(k[1].WertMM, 700, 1e-9);
    EXPECT_NEAR(k[2].WertMM / 1000, 3.46, 0.005);
    EXPECT_NEAR(k[3].WertMM, std::abs(2000 - 1640 * Cos(30)) / Cos(30), 1e-9);
    const TPoint3D n = ModulMassketten::Hangrichtung(haus);
    ExpectPoint({0, -n.z, n.y}, q);
    ExpectPoint(D(3) - n * k[2].WertMM, k[2].P1, 1e-6);
    ExpectPoint(n * -1, k[2].Richtung);
    ExpectPoint({-1, 0, 0}, k[2].Versatz);
    ExpectPoint(n, k[0].Versatz);
}

TEST_F(ModulMasskettenTest, NoChainWithoutAFaceOrAVisibleModule)
{
    TPoint3D q;
    const TModulAusdehnung a{0, 1000, 1000, 0};
    for (const TDachtyp typ : {dtNone, dtFlachdach}) {
        haus.SetDachtyp(typ);
        EXPECT_TRUE(ModulMassketten::Modulketten(haus, a, 1640, q).empty()) << typ;
    }
    haus.SetDachtyp(dtSatteldach);
    EXPECT_TRUE(ModulMassketten::Modulketten(haus, {1.7e308, -1.7e308, -1.7e308, 1.7e308}, 1640, q).empty());
}

TEST_F(ModulMasskettenTest, BottomChainLessTheModuleDepthAndGablePitchOnTheGableSide)
{
    haus.SetDachtyp(dtWalmdach_Giebelseite);
    const double c = Cos(35);
    const TModulAusdehnung a{0, 1000, D(3).y - 500, D(0).y + 3000};
    TPoint3D q;
    const double hoch = ModulMassketten::Modulketten(haus, a, 1640, q)[3].WertMM;
    const double quer = ModulMassketten::Modulketten(haus, a, 1000, q)[3].WertMM;
    EXPECT_NEAR(hoch, std::abs(3000 - 1640 * c) / c, 1e-9);
    EXPECT_NEAR(quer, std::abs(3000 - 1000 * c) / c, 1e-9);
    EXPECT_NEAR(ModulMassketten::Modulketten(haus, a, 1640, q)[2].WertMM, 500 / c, 1e-9);
}

TEST_F(ModulMasskettenTest, RoofViewBuildsThePickableGroup)
{
    haus.SetDachtyp(dtSatteldach);
    {
        TDachAnsicht view(haus, planung);
        view.UpdateGrafik();
        view.BuildModulMassketten();
        TUniversalCADObject* gruppe =
            view.Document()->Floors->SearchObjectByName(QStringLiteral("ModulMassketten"), false, false);
        ASSERT_NE(gruppe, nullptr);
        EXPECT_EQ(view.Document()->GetCurrentGroup(), gruppe);
        EXPECT_TRUE(gruppe->ShellFang);
        EXPECT_TRUE(!gruppe->GetChildList() || gruppe->GetChildList()->Count() == 0);
    }
    PVFeld::CalcPVFeldSize(haus, planung, 0.3, 0.3, 0.3, 0.3);
    const TKoord feld = planung.GetPVFeldSize();
    PVFeld::AppendModulFelder(planung, {{feld.GetP1(), feld.GetP2()}});
    planung.CreateAllMaterials(haus);
    TDachAnsicht view(haus, planung);
    view.UpdateGrafik();
    TUniversalCADObject* gruppe =
        view.Document()->Floors->SearchObjectByName(QStringLiteral("ModulMassketten"), false, false);
    ASSERT_NE(gruppe, nullptr);
    ASSERT_EQ(gruppe->GetChildList()->Count(), 8);
    EXPECT_EQ(gruppe->GetChildList()->GetItem(0)->GetName(), QStringLiteral("MassketteModulabstandLinks"));
    EXPECT_EQ(gruppe->GetChildList()->GetItem(0)->SortOrder, 25);
    EXPECT_EQ(gruppe->GetChildList()->GetItem(1)->GetName(), QStringLiteral("MassketteModulabstandLinks_"));
    EXPECT_EQ(gruppe->GetChildList()->GetItem(6)->SortOrder, 28);
}

} // namespace
