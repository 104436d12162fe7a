/*
 * Builds parts of the house scene in a view without a window and reads them back from its CAD
 * document: the body, the roof slabs, the light, the purlin block and the textures. A typical test
 * changes haus, calls a build method on view, then looks up the result by group and construction
 * name and checks entity counts, colours and brushes. The build methods read haus when they are
 * called, so a setter shows its effect only after the next build. The pictogram test stands apart:
 * it needs neither view nor document.
 */
#include "ViewsTestSupport.h"

#include "CADBlocks.h"
#include "CADLWPolyline.h"
#include "CADLight.h"
#include "CADUtilities.h"
#include "GLMaterialLibrary.h"
#include "GebaeudeTexturen.h"

namespace {

// Creates the view in the constructor, because the test bodies use view and Doc() from their first
// line on.
class GebaeudeTest : public ViewsTest
{
protected:
    GebaeudeTest() { View(); }
};

// The body holds two polylines per face, the textured area and then its outline, so five faces
// give ten polylines. The polyline order is part of what is checked: the loop relies on the area
// standing at the even index.
TEST_F(GebaeudeTest, GableBodyHasFiveOutlinedFacesWithPentagonalGables)
{
    TUniversalCADObject* body = view->BuildGebaeude();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetName(), QStringLiteral("Hauskoerper"));
    EXPECT_EQ(body->SortOrder, 1);
    EXPECT_FALSE(body->ShellFang);
    EXPECT_FALSE(Group(QStringLiteral("Gebaeude"))->ShellFang);
    const auto polylines = EntitiesOf<TLWPolyline_>(body);
    ASSERT_EQ(polylines.size(), 10u);
    std::vector<int> corners;
    // Steps over area and outline together: 0 and 1 belong to the first face, 8 and 9 to the
    // fifth. Only the area's corners are counted.
    for (std::size_t i = 0; i < polylines.size(); i += 2) {
        EXPECT_EQ(polylines[i]->GetColIndex(), 254);
        EXPECT_EQ(polylines[i]->GetPrivateBrush(), QStringLiteral("TexGebaeude"));
        EXPECT_EQ(polylines[i + 1]->GetColIndex(), 253);
        corners.push_back(polylines[i]->VertexList().Count());
    }
    // The two fives are the gables, whose fifth corner is the ridge. The list is compared in
    // drawing order, so swapping two faces in the builder fails here even if the house looks the
    // same.
    EXPECT_EQ(corners, (std::vector<int>{4, 4, 5, 4, 5}));
}

TEST_F(GebaeudeTest, BodyFacesByRoofType)
{
    struct Case
    {
        TDachtyp typ;
        std::vector<int> corners;
    };
    // The trough roof keeps pentagonal gables like the gable roof, while the mono-pitch and hip
    // roofs have four corners on every face. All cases run on one view, so each build also has to
    // replace the body of the type before it.
    for (const Case& c :
         {Case{dtPultdach, {4, 4, 4, 4, 4}}, Case{dtTrogdach, {4, 4, 5, 4, 5}},
          Case{dtWalmdach_Laengsseite, {4, 4, 4, 4, 4}}, Case{dtWalmdach_Giebelseite, {4, 4, 4, 4, 4}},
          Case{dtFlachdach, {}}, Case{dtNone, {}}}) {
        haus.SetDachtyp(c.typ);
        std::vector<int> corners;
        // For dtFlachdach and dtNone no polylines are found, the inner loop does not run and the
        // corner list stays empty as expected.
        const auto polylines = EntitiesOf<TLWPolyline_>(view->BuildGebaeude());
        for (std::size_t i = 0; i < polylines.size(); i += 2)
            corners.push_back(polylines[i]->VertexList().Count());
        EXPECT_EQ(corners, c.corners) << int(c.typ);
    }
}

TEST_F(GebaeudeTest, RebuildingTheBodyLeavesOneConstruction)
{
    // The second call must replace the first body instead of adding to it; otherwise the group
    // would have two children called Hauskoerper.
    view->BuildGebaeude();
    view->BuildGebaeude();
    const TUniversalCADObject* group = Group(QStringLiteral("Gebaeude"));
    EXPECT_EQ(ChildCount(group), 1);
    EXPECT_EQ(Children(group, QStringLiteral("Hauskoerper")).size(), 1u);
    EXPECT_EQ(view->Document()->Fang->GetFangStyle(), fsRed_and_Bold);
}

TEST_F(GebaeudeTest, GableRoofHasTwoSlabsOfSixFaces)
{
    // BuildDach returns the slab it built last, here the second side, and not the group that holds
    // both.
    TUniversalCADObject* last = view->BuildDach();
    const TUniversalCADObject* group = Group(QStringLiteral("Dach"));
    EXPECT_FALSE(group->ShellFang);
    ASSERT_EQ(ChildCount(group), 2);
    EXPECT_EQ(last->GetName(), QStringLiteral("SattelDachSeite2"));
    for (const QString& name : {QStringLiteral("SattelDachSeite1"), QStringLiteral("SattelDachSeite2")}) {
        const auto slab = Children(group, name);
        ASSERT_EQ(slab.size(), 1u);
        EXPECT_EQ(slab[0]->SortOrder, 2);
        const auto faces = EntitiesOf<TLWPolyline_>(slab[0]);
        // A slab has one side face per edge plus a lower and an upper face: a four-cornered roof
        // side gives 4 + 2 = 6.
        ASSERT_EQ(faces.size(), 6u);
        for (TLWPolyline_* face : faces)
            EXPECT_EQ(face->GetColIndex(), 58);
    }
}

TEST_F(GebaeudeTest, TheRoofCoveringIsDrawnOnTheUpperFaceOfEverySlab)
{
    const std::pair<TDachdeckung, const char*> deckungen[] = {
        {ddPfanne, "TexPfanne"},     {ddBiber, "TexBiber"},     {ddSchiefer, "TexSchiefer"},
        {ddTrapez, "TexTrapez"},     {ddBallast, "TexBallast"}, {ddKalzipBlechfalz, "TexKalzipBlechfalz"},
        {ddSandwich, "TexSandwich"},
    };
    for (const auto& [deckung, textur] : deckungen) {
        haus.SetDachdeckung(deckung);
        // The covering takes effect through a rebuild. Group and faces are looked up afresh after
        // it, since pointers from the previous turn may belong to slabs that have been replaced.
        view->BuildDach();
        for (const QString& name : {QStringLiteral("SattelDachSeite1"), QStringLiteral("SattelDachSeite2")}) {
            const auto faces = EntitiesOf<TLWPolyline_>(Children(Group(QStringLiteral("Dach")), name).at(0));
            ASSERT_EQ(faces.size(), 6u);
            // The sides and the lower face stay plain; the upper face shows the covering.
            for (std::size_t i = 0; i + 1 < faces.size(); ++i)
                EXPECT_TRUE(faces[i]->GetPrivateBrush().isEmpty()) << textur << i;
            // The upper face is the last one added to the slab. This order matters to the test:
            // the loop above leaves out exactly that face.
            EXPECT_EQ(faces.back()->GetPrivateBrush(), QString::fromLatin1(textur));
        }
        // The document knows the texture: it is drawn, not just named.
        const TGLLibMaterial* material =
            Doc().MaterialLibrary().LibMaterialByName(QString::fromLatin1(textur));
        ASSERT_NE(material, nullptr) << textur;
        EXPECT_TRUE(material->Material.Texture.Enabled()) << textur;
    }
    // Goes back to no covering after a textured one, so a brush left over from the last turn of
    // the loop would be noticed.
    haus.SetDachdeckung(ddNone);
    view->BuildDach();
    EXPECT_TRUE(EntitiesOf<TLWPolyline_>(
                    Children(Group(QStringLiteral("Dach")), QStringLiteral("SattelDachSeite1")).at(0))
                    .back()
                    ->GetPrivateBrush()
                    .isEmpty());
}

TEST_F(GebaeudeTest, EveryViewHasTheBuildingTexturesOfTheApplication)
{
    // Compares two libraries: the one shared by the application and the one of this view's
    // document. A name must be found in both, and in the document its texture must also be
    // enabled.
    const TGLMaterialLibrary& anwendung = GebaeudeTexturen::Bibliothek();
    for (const char* name :
         {"TexGebaeude", "TexPfette", "TexTrapezSeite", "TexTrapezOben", "TexTrapezUnten"}) {
        const QString n = QString::fromLatin1(name);
        ASSERT_NE(anwendung.LibMaterialByName(n), nullptr) << name;
        const TGLLibMaterial* material = Doc().MaterialLibrary().LibMaterialByName(n);
        ASSERT_NE(material, nullptr) << name;
        EXPECT_TRUE(material->Material.Texture.Enabled()) << name;
    }
    // Every covering has its picture, none for no covering.
    for (int d = ddPfanne; d <= ddSandwich; ++d)
        EXPECT_NE(anwendung.LibMaterialByName(GebaeudeTexturen::Deckung(TDachdeckung(d))), nullptr) << d;
    EXPECT_TRUE(GebaeudeTexturen::Deckung(ddNone).isEmpty());
}

TEST(GebaeudeTexturenTest, EveryCoveringHasAPictogramOfItsOwn)
{
    // Collects the pictures so that each new one is compared with all earlier ones; two coverings
    // with the same pictogram fail at the later one. The loop goes through the enum by number,
    // from ddNone to ddSandwich, so a covering added outside that range would go unchecked.
    QList<QImage> bilder;
    for (int d = ddNone; d <= ddSandwich; ++d) {
        const QImage bild = GebaeudeTexturen::Piktogramm(TDachdeckung(d), 32);
        ASSERT_EQ(bild.size(), QSize(32, 32)) << d;
        // The corners stay transparent: a piece of roof, not a square swatch.
        EXPECT_EQ(qAlpha(bild.pixel(0, 0)), 0) << d;
        EXPECT_EQ(qAlpha(bild.pixel(31, 0)), 0) << d;
        EXPECT_GT(qAlpha(bild.pixel(16, 16)), 0) << d;
        for (const QImage& anderes : bilder)
            EXPECT_NE(bild, anderes) << d;
        bilder << bild;
    }
}

TEST_F(GebaeudeTest, HipRoofsHaveFourFacesWithTriangularEnds)
{
    // Both hip types must give the same four slabs under the same names, whichever side of the
    // house the hips are on.
    for (const TDachtyp typ : {dtWalmdach_Laengsseite, dtWalmdach_Giebelseite}) {
        haus.SetDachtyp(typ);
        view->BuildDach();
        const TUniversalCADObject* group = Group(QStringLiteral("Dach"));
        ASSERT_EQ(ChildCount(group), 4);
        for (const char* name : {"WalmDachSeite1", "WalmDachSeite2"})
            EXPECT_EQ(EntityCount(Children(group, QString::fromLatin1(name)).at(0)), 6);
        for (const char* name : {"WalmDachGiebel1", "WalmDachGiebel2"}) {
            const auto faces = EntitiesOf<TLWPolyline_>(Children(group, QString::fromLatin1(name)).at(0));
            // A triangular end has three side faces, then the lower and the upper face: 3 + 2 = 5.
            // Indices 3 and 4 are therefore the two faces with three corners.
            ASSERT_EQ(faces.size(), 5u);
            EXPECT_EQ(faces[3]->VertexList().Count(), 3);
            EXPECT_EQ(faces[4]->VertexList().Count(), 3);
        }
    }
}

TEST_F(GebaeudeTest, RoofTypesWithoutPointsBuildNoSlabs)
{
    for (const TDachtyp typ : {dtNone, dtFlachdach}) {
        haus.SetDachtyp(typ);
        // With no roof points there is no last slab to return, so callers of BuildDach have to
        // expect null for these types.
        EXPECT_EQ(view->BuildDach(), nullptr);
        EXPECT_EQ(ChildCount(Group(QStringLiteral("Dach"))), 0);
    }
}

TEST_F(GebaeudeTest, SlabIsRaisedVerticallyByTheRoofThickness)
{
    haus.SetDachdicke(250);
    // The corners are given in millimetres and the slab goes into the current construction, from
    // which the faces are read back. The triangle climbs 500 over 1000 in x, because on a level
    // slab vertical and perpendicular thickness would be equal and the test could not tell them
    // apart.
    view->AddDachPlatte({{0, 0, 0}, {1000, 0, 500}, {1000, 1000, 500}}, 58);
    const auto faces = EntitiesOf<TLWPolyline_>(Doc().GetCurrentConstruction());
    ASSERT_EQ(faces.size(), 5u);
    // The top face lies 2.5 scene units above the bottom one, measured vertically.
    const TPoint3D n = faces[3]->GetExtrusion();
    // The object coordinate systems come through a single-precision inverse.
    EXPECT_NEAR((faces[4]->GetFlag38() - faces[3]->GetFlag38()) / n.z, 2.5, 1e-5);
}

TEST_F(GebaeudeTest, LightIsAddedOnce)
{
    view->AddLight();
    // The second call must leave the existing light as the only one: one construction Licht1 with
    // one light entity in it.
    view->AddLight();
    const TUniversalCADObject* group = Group(QStringLiteral("Licht"));
    ASSERT_NE(group, nullptr);
    const auto lights = Children(group, QStringLiteral("Licht1"));
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_FALSE(lights[0]->ShellFang);
    const auto entities = EntitiesOf<TLight_>(lights[0]);
    ASSERT_EQ(entities.size(), 1u);
    const TLight_& light = *entities[0];
    EXPECT_EQ(light.GetLightStyle(), lsSpot);
    // Unscaled millimetres, the 8 m x 6 m x 5 m house seen from its front left corner.
    ExpectPoint({-6000, -5000, 3000}, light.GetP1());
    // Compared as a unit vector, so only the direction counts: forward in x and y and downwards,
    // about (0.662, 0.530, -0.530).
    ExpectPoint(CADUtilities::Normalize({5000, 4000, -4000}), light.GetSpotDirection(), 1e-12);
}

TEST_F(GebaeudeTest, PurlinBlockHoldsTheRafterSectionInMillimetres)
{
    view->CreatePfetteBlock();
    TCAD_Block* block = nullptr;
    // Looks the block up by name, as its place in the list is not fixed here.
    for (int i = 0; i < Doc().Blockliste->Count(); ++i)
        if (Doc().Blockliste->GetItem(i)->GetBlockName() == QStringLiteral("Pfette"))
            block = Doc().Blockliste->GetItem(i);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->EntityList().Count(), 1);
    auto* section = dynamic_cast<TLWPolyline_*>(block->EntityList().GetEntity(0));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->GetZVFlag(), 4);
    EXPECT_EQ(section->GetColIndex(), 45);
    EXPECT_EQ(section->GetPrivateBrush(), QStringLiteral("TexPfette"));
    EXPECT_EQ(section->GetFlag70(), 0);
    EXPECT_DOUBLE_EQ(section->GetThickness(), 1.0);
    // The third vertex is the corner opposite the origin and so gives the section's size, 40 by
    // 80. Unlike the roof slabs it is not multiplied by 0.01.
    ExpectPoint({40, 80, 0}, section->VertexList().Items(2).GetP());
}

} // namespace
