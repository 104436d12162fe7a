/*
 * Checks the dimension chains drawn between modules, or a preview footprint, and the edges of a
 * roof face, along with the hover texts that go with them. A test picks the roof type first,
 * builds an extent from the corner points that D then yields, and compares the chains, in the
 * order left, right, top, bottom, with lengths worked out by Cos and Fuss. One test goes through
 * the roof view instead and looks up the finished drawing objects by name. House and planning
 * records belong to the fixture, and the tests change them freely.
 */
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
        // Set after the start values, so that the 30 degrees behind Cos(30) and Fuss(30) stay in
        // force.
        haus.SetDachneigung(30);
        planung.Init();
        planung.SetIsSimpleCalculation(false);
        planung.SetModulausrichtung(marVertikal);
        planung.SetModultyp(records.NewModul(1000, 1640));
    }
    // Reads the corners afresh on each call, so a test has to set the roof type before it builds
    // an extent from them.
    TPoint3D D(int i) const { return haus.DachPunkte()[static_cast<std::size_t>(i)]; }
    static double Cos(double Grad) { return std::cos(Grad * std::numbers::pi / 180); }
    // How much further up in plan the foot of a module's edge lies on the face than the edge, 50 mm
    // above it: the chains along the slope measure from there.
    static double Fuss(double Grad) { return 50 * std::sin(Grad * std::numbers::pi / 180); }

    // Has to stay ahead of haus and planung: members are initialised in declaration order, and
    // both initialisers call records.
    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    TPlanungsParameterList planung = records.NewPlanung();
};

TEST_F(ModulMasskettenTest, MonoPitchTopChainReadsTheSlopeDistance)
{
    haus.SetDachtyp(dtPultdach);
    // The last value marks the upper edge of the lowest module, not its foot, so the module's
    // depth still has to come off the 2000 mm to get the bottom margin.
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
    // Plan distances become slope lengths by division by the cosine. Top: (3000 - 25) / 0.866 =
    // about 3435.2 mm. Bottom: 1640 mm of module cover 1420.3 mm in plan, which leaves (2000 -
    // 1420.3 + 25) / 0.866 = about 698.3 mm.
    EXPECT_NEAR(k[2].WertMM, (3000 - Fuss(30)) / Cos(30), 1e-9);
    EXPECT_NEAR(k[3].WertMM, std::abs(2000 - 1640 * Cos(30) + Fuss(30)) / Cos(30), 1e-9);
    // Points up the slope: going back from the top corner D(3) by the chain's value must land on
    // P1. The expected q is this vector turned a quarter about the x axis, hence perpendicular to
    // the face.
    const TPoint3D n = ModulMassketten::Hangrichtung(haus);
    ExpectPoint({0, -n.z, n.y}, q);
    ExpectPoint(D(3) - n * k[2].WertMM, k[2].P1, 1e-6);
    ExpectPoint(n * -1, k[2].Richtung);
    ExpectPoint({-1, 0, 0}, k[2].Versatz);
    ExpectPoint(n, k[0].Versatz);
}

// The construction view reads the margins along the slope too, so its chains end on the modules'
// edges; on a trough roof its side chains stand on the high outer edge.
TEST_F(ModulMasskettenTest, TheConstructionViewMeasuresAlongTheSlopeOnTheOuterEdges)
{
    using ModulMassketten::TAnsicht;
    TPoint3D q;
    haus.SetDachtyp(dtPultdach);
    const TModulAusdehnung a{D(3).x + 300, D(2).x - 700, D(3).y - 3000, D(0).y + 2000};
    std::vector<TMasskette> k = ModulMassketten::Modulketten(haus, a, 1640, q, TAnsicht::Konstruktion);
    ASSERT_EQ(k.size(), 4U);
    EXPECT_NEAR(k[2].WertMM, (3000 - Fuss(30)) / Cos(30), 1e-9);
    EXPECT_NEAR(k[3].WertMM, std::abs(2000 - 1640 * Cos(30) + Fuss(30)) / Cos(30), 1e-9);
    // Drawn along the slope on the face, the top chain starts at the foot of the modules' upper edge.
    EXPECT_NEAR(k[2].P1.y, a.Top + Fuss(30), 1e-6);
    // Compared without tolerance, because both views have to arrive at the same slope length
    // wherever they draw the chain.
    EXPECT_EQ(k[2].WertMM, ModulMassketten::Modulketten(haus, a, 1640, q, TAnsicht::Dach)[2].WertMM);

    // On a trough roof the side chains run along the high outer edge, not the valley.
    haus.SetDachtyp(dtTrogdach);
    const TModulAusdehnung t{D(4).x + 300, D(5).x - 700, D(4).y - 1000, D(3).y + 2000};
    k = ModulMassketten::Modulketten(haus, t, 1640, q, TAnsicht::Konstruktion);
    ASSERT_EQ(k.size(), 4U);
    // The left chain runs level from the modules' left edge to this corner, which is why its P1
    // takes y and z from D(4).
    ExpectPoint(D(4), k[0].P2);
    ExpectPoint({t.Left, D(4).y, D(4).z}, k[0].P1);
    ExpectPoint(D(5), k[1].P2);
    EXPECT_NEAR(k[0].WertMM, 300, 1e-9);
    EXPECT_NEAR(k[1].WertMM, 700, 1e-9);
    EXPECT_NEAR(k[2].WertMM, (1000 - Fuss(30)) / Cos(30), 1e-9);

    // The long side of a hip roof: down from the ridge line, ending above the corner.
    haus.SetDachtyp(dtWalmdach_Laengsseite);
    // The ridge lies at y = 0, so the top value of -1500 is itself the plan distance, and the
    // chain reads (1500 - 25) / 0.866 = about 1703.2 mm.
    const TModulAusdehnung w{D(0).x + 300, D(1).x - 700, -1500, D(0).y + 2000};
    k = ModulMassketten::Modulketten(haus, w, 1640, q, TAnsicht::Konstruktion);
    ASSERT_EQ(k.size(), 4U);
    EXPECT_NEAR(k[2].WertMM, (1500 - Fuss(30)) / Cos(30), 1e-9);
    ExpectPoint({D(0).x, 0, D(3).z}, k[2].P2);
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
    // An inverted extent, with left beyond right and top below bottom, is what a minimum and
    // maximum search keeps if it meets no module. This roof type does have a face, so the extent
    // alone must suppress the chains.
    EXPECT_TRUE(ModulMassketten::Modulketten(haus, {1.7e308, -1.7e308, -1.7e308, 1.7e308}, 1640, q).empty());
}

TEST_F(ModulMasskettenTest, BottomChainLessTheModuleDepthAndGablePitchOnTheGableSide)
{
    haus.SetDachtyp(dtWalmdach_Giebelseite);
    // The gable side is measured with a pitch of its own, not with the 30 degrees set by the
    // fixture.
    const double c = Cos(35);
    const TModulAusdehnung a{0, 1000, D(3).y - 500, D(0).y + 3000};
    TPoint3D q;
    const double hoch = ModulMassketten::Modulketten(haus, a, 1640, q)[3].WertMM;
    const double quer = ModulMassketten::Modulketten(haus, a, 1000, q)[3].WertMM;
    // With c = 0.819 and a foot of 28.7 mm the chain reads about 2057.3 mm for a depth of 1640 and
    // 2697.3 mm for 1000: turning the module lengthens it by exactly the 640 mm of depth saved.
    EXPECT_NEAR(hoch, std::abs(3000 - 1640 * c + Fuss(35)) / c, 1e-9);
    EXPECT_NEAR(quer, std::abs(3000 - 1000 * c + Fuss(35)) / c, 1e-9);
    EXPECT_NEAR(ModulMassketten::Modulketten(haus, a, 1640, q)[2].WertMM, (500 - Fuss(35)) / c, 1e-9);
}

TEST_F(ModulMasskettenTest, RoofViewBuildsThePickableGroup)
{
    haus.SetDachtyp(dtSatteldach);
    {
        // With no modules planned yet, the group must still exist and be the current one, just
        // without children. The inner scope ends this view before the plan is filled.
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
    // The steps build on each other: the size is stored in planung, read back as the corners of a
    // single module field, and the materials are created before the new view draws them.
    PVFeld::CalcPVFeldSize(haus, planung, 0.3, 0.3, 0.3, 0.3);
    const TKoord feld = planung.GetPVFeldSize();
    PVFeld::AppendModulFelder(planung, {{feld.GetP1(), feld.GetP2()}});
    planung.CreateAllMaterials(haus);
    TDachAnsicht view(haus, planung);
    view.UpdateGrafik();
    TUniversalCADObject* gruppe =
        view.Document()->Floors->SearchObjectByName(QStringLiteral("ModulMassketten"), false, false);
    ASSERT_NE(gruppe, nullptr);
    // Each of the four chains adds two objects, the second with an underscore after its name.
    // Chain i therefore starts at index 2 * i, and index 6 is the bottom chain with 25 + 3 = 28.
    ASSERT_EQ(gruppe->GetChildList()->Count(), 8);
    EXPECT_EQ(gruppe->GetChildList()->GetItem(0)->GetName(), QStringLiteral("MassketteModulabstandLinks"));
    EXPECT_EQ(gruppe->GetChildList()->GetItem(0)->SortOrder, 25);
    EXPECT_EQ(gruppe->GetChildList()->GetItem(1)->GetName(), QStringLiteral("MassketteModulabstandLinks_"));
    EXPECT_EQ(gruppe->GetChildList()->GetItem(6)->SortOrder, 28);
}

TEST_F(ModulMasskettenTest, PreviewFootprintIsKeptOnTheFaceAndItsChainsRead)
{
    haus.SetDachtyp(dtPultdach);
    // Starts 300 mm to the left of the face. Sperrketten corrects the points in place, so
    // afterwards P1.x sits on the edge and the left chain reads 0.
    TPoint3D P1{D(3).x - 300, D(3).y - 1000, D(3).z - 600};
    TPoint3D P2{P1.x + 2000, P1.y - 800, P1.z - 400};
    TPoint3D q;
    std::vector<TMasskette> k = ModulMassketten::Sperrketten(haus, P1, P2, q);
    ASSERT_EQ(k.size(), 4U);
    EXPECT_DOUBLE_EQ(P1.x, D(3).x);
    EXPECT_NEAR(k[0].WertMM, 0, 1e-9);
    EXPECT_EQ(k[0].Name, QStringLiteral("MassketteSperrabstandLinks"));
    EXPECT_EQ(k[0].SortOrder, 25);

    // Partly above the top edge: slides down until the top chain reads 0.
    TPoint3D Q1{0, D(3).y + 400, D(3).z + 200};
    TPoint3D Q2{1000, Q1.y - 800, Q1.z - 400};
    k = ModulMassketten::Sperrketten(haus, Q1, Q2, q);
    EXPECT_NEAR(Q1.y, D(3).y, 1e-9);
    EXPECT_NEAR(k[2].WertMM, 0, 1e-9);

    haus.SetDachtyp(dtWalmdach_Giebelseite);
    // Far outside the face: here the points must come back unchanged, and four chains are still
    // delivered.
    TPoint3D G1{-1e5, 1e5, 0};
    TPoint3D G2{-1e5 + 100, 1e5 - 100, 0};
    ASSERT_EQ(ModulMassketten::Sperrketten(haus, G1, G2, q).size(), 4U);
    EXPECT_EQ(G1, (TPoint3D{-1e5, 1e5, 0}));

    haus.SetDachtyp(dtSatteldach);
    TPoint3D S1{0, 0, 0};
    TPoint3D S2{100, -100, 0};
    k = ModulMassketten::Sperrketten(haus, S1, S2, q);
    // On this roof type the footprint's chains count from 35 to 38, not from 25 as on the
    // mono-pitch roof above.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(k[i].SortOrder, 35 + static_cast<int>(i));
    haus.SetDachtyp(dtFlachdach);
    EXPECT_TRUE(ModulMassketten::Sperrketten(haus, S1, S2, q).empty());
}

TEST_F(ModulMasskettenTest, HoverTexts)
{
    const TModultyp modul = planung.GetModultyp();
    modul.SetHersteller(QStringLiteral("Sonnwerk"));
    modul.SetBezeichnung(QStringLiteral("SW 400"));
    const TToterBereich keiner;
    // The first argument selects the text and uses the chains' SortOrder numbers: 25 gives left,
    // 28 bottom. The name passed in is returned for 15 but ignored for 14, which describes the
    // module type.
    EXPECT_EQ(ModulMassketten::Hinweis(14, QStringLiteral("Panel"), modul, keiner, 1, nullptr),
              QStringLiteral("Sonnwerk, SW 400"));
    EXPECT_EQ(ModulMassketten::Hinweis(25, QString(), modul, keiner, 1, nullptr),
              QStringLiteral("Modulabstand links"));
    EXPECT_EQ(ModulMassketten::Hinweis(28, QString(), modul, keiner, 1, nullptr),
              QStringLiteral("Modulabstand unten"));
    EXPECT_TRUE(ModulMassketten::Hinweis(19, QStringLiteral("XRail"), modul, keiner, 1, nullptr).isEmpty());
    EXPECT_EQ(ModulMassketten::Hinweis(15, QStringLiteral("Rail"), modul, keiner, 1, nullptr),
              QStringLiteral("Rail"));
    // The window is 750 mm deep in plan; divided by the factor 0.5 given to Hinweis, that makes
    // the 1500 mm in the text. The width is not scaled.
    const TToterBereich fenster =
        planung.GetToteBereiche().Insert({0, 1000, 0}, {1200, 1000 - 1500 * 0.5, 0}, tbFenster, 0);
    EXPECT_EQ(ModulMassketten::Hinweis(18, QString(), modul, fenster, 0.5, nullptr),
              QStringLiteral("Dachfenster (Breite: 1200 mm / Höhe: 1500 mm)"));
}

} // namespace
