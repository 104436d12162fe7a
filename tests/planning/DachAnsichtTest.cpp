/*
 * Exercises the roof view: a building and a planning go in, a tree of CAD groups, constructions
 * and entities comes out, and the tests read that tree back. Verlege fills the planning with
 * modules and hardware, Ansicht builds the view on it, and UpdateGrafik or BuildPanels draws.
 * Groups are then looked up by name, their child constructions listed and the entities of one type
 * picked out in drawing order. The lookups use the view of the last Ansicht call, so that call has
 * to come first. The planning counts in millimetres and the drawing in units of 100 mm, so
 * expected values change scale between the two.
 */
#include "DachAnsicht.h"
#include "CADCircle.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADFang.h"
#include "CADLWPolyline.h"
#include "CADMText.h"
#include "CADMatrices.h"
#include "GLMaterialLibrary.h"
#include "NumberLists.h"
#include "PVFeld.h"
#include "PlanungTestSupport.h"
#include "UniCADObject.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <tuple>

namespace {

class DachAnsichtTest : public ::testing::Test
{
protected:
    DachAnsichtTest()
    {
        SetStartwerte(haus);
        // The expected geometry below rests on this pitch and the 1000 x 1640 mm module: in plan
        // the module is 1640 * cos 30 = 1420.3 mm deep and it drops 1640 * sin 30 = 820 mm.
        haus.SetDachneigung(30);
        planung.Init();
        // A simple calculation draws the building without modules, so the tests start from the
        // full one.
        planung.SetIsSimpleCalculation(false);
        planung.SetModulausrichtung(marVertikal);
        const TModultyp modul = records.NewModul(1000, 1640);
        modul.SetHoeheMM(40);
        planung.SetModultyp(modul);
    }

    // Modules over the face inside margins of 0.3 m, generated with their hardware.
    void Verlege()
    {
        // The size is written into the planning and read back from there; the same rectangle then
        // becomes the one module field. The hardware comes last because it is derived from the
        // modules the field has produced.
        PVFeld::CalcPVFeldSize(haus, planung, 0.3, 0.3, 0.3, 0.3);
        const TKoord feld = planung.GetPVFeldSize();
        PVFeld::AppendModulFelder(planung, {{feld.GetP1(), feld.GetP2()}});
        planung.CreateAllMaterials(haus);
    }

    TDachAnsicht& Ansicht()
    {
        // Each call replaces the previous view, so references and tree pointers taken from an
        // earlier one are no longer valid. Tests change the building or planning first and then
        // ask for a view.
        ansicht = std::make_unique<TDachAnsicht>(haus, planung);
        return *ansicht;
    }
    TUniversalCADObject* Group(const QString& Name) const
    {
        // Yields null when the document has no group of that name, which some tests use to prove
        // that nothing was drawn. Needs a view made by Ansicht beforehand.
        return ansicht->Document()->Floors->SearchObjectByName(Name, false, false);
    }
    static std::vector<TUniversalCADObject*> Children(const TUniversalCADObject* Node)
    {
        // A null node or one without a child list gives an empty vector, so a missing group shows
        // up as a wrong count. The pointers are borrowed from the tree and go stale once a rebuild
        // replaces the constructions.
        std::vector<TUniversalCADObject*> found;
        if (Node && Node->GetChildList())
            for (const auto& child : *Node->GetChildList())
                found.push_back(child.get());
        return found;
    }
    template <class Entity> static std::vector<Entity*> EntitiesOf(const TUniversalCADObject* Node)
    {
        // The order of the entity list is kept, because tests address single faces by their index.
        // Entities of other types are skipped by the cast, so an index counts within one type
        // only.
        std::vector<Entity*> found;
        if (Node && Node->GetEntities())
            for (const auto& entity : *Node->GetEntities())
                if (auto* e = dynamic_cast<Entity*>(entity.get()))
                    found.push_back(e);
        return found;
    }
    // The corners of a face in model millimetres.
    static std::vector<TPoint3D> Ecken(const TLWPolyline_& Face)
    {
        std::vector<TPoint3D> ecken;
        for (int i = 0; i < Face.VertexList().Count(); ++i) {
            TPoint3D p = Face.VertexList().Items(i).GetP();
            // The vertices hold positions within the plane of the face; the height of that plane
            // is kept once for the whole polyline. It has to be put into z before the turn into
            // world coordinates, or tilted faces would come out shifted along their normal. The
            // factor 100 turns drawing units into millimetres.
            p.z = Face.GetFlag38();
            ecken.push_back(CADUtilities::OcsToWcs(Face.GetExtrusion(), p) * 100.0);
        }
        return ecken;
    }
    // The construction the shapes of a test draw into.
    TUniversalCADObject* Zeichenflaeche(TDachAnsicht& View)
    {
        TCAD_Document& doc = *View.Document();
        TUniversalCADObject* floor = doc.GetCurrentFloor();
        // The child list is prepared before it is used because a node can be without one. The new
        // group is then fetched as the document's current group, and the construction made in it
        // receives what the shapes draw next.
        floor->PrepareChildList();
        floor->GetChildList()->NewGroup(QStringLiteral("Test"));
        TUniversalCADObject* group = doc.GetCurrentGroup();
        return group->GetChildList()->NewConstruction(QStringLiteral("Form"));
    }

    // The declaration order matters: building and planning are initialised from the records, so
    // those come first, and the view is declared last so that it is destroyed before the objects
    // it was built on.
    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    TPlanungsParameterList planung = records.NewPlanung();
    std::unique_ptr<TDachAnsicht> ansicht;
};

TEST_F(DachAnsichtTest, TheFaceIsTiltedIntoTheScreenByItsPitch)
{
    haus.SetDachtyp(dtPultdach);
    // Expected is the pitch less a right angle, 30 - 90 = -60. On the flat roof the result is 0
    // although the building still has its 30 degrees, so the roof type decides there.
    EXPECT_DOUBLE_EQ(Ansicht().Kippung(), -60.0);
    haus.SetDachtyp(dtFlachdach);
    EXPECT_DOUBLE_EQ(Ansicht().Kippung(), 0.0);
}

TEST_F(DachAnsichtTest, PointInBoxHasATenMillimetreTolerance)
{
    // The limit itself still counts: x = 110 is exactly 10 beyond the box and accepted, 110.5 is
    // not. The tolerance holds in z as well, which the flat box shows with z = 10. The last case
    // swaps the corners, so they may be given in either order.
    EXPECT_TRUE(TDachAnsicht::IsPointInQuader({0, 0, 0}, {100, 100, 0}, {110, 50, 10}));
    EXPECT_FALSE(TDachAnsicht::IsPointInQuader({0, 0, 0}, {100, 100, 0}, {110.5, 50, 0}));
    EXPECT_TRUE(TDachAnsicht::IsPointInQuader({100, 100, 0}, {0, 0, 0}, {-10, -10, -10}));
}

TEST_F(DachAnsichtTest, SelectionQueriesFollowTheStringsInOrder)
{
    // Two strings of five modules each: numbers 0 to 4 belong to string 0, numbers 5 to 9 to
    // string 1. Both lie in module field 0.
    for (int s = 0; s < 2; ++s) {
        const TModulKoords strang = planung.GetModulstraenge().Add();
        for (int m = 0; m < 5; ++m)
            strang.Insert({m * 1000.0, s == 0 ? -2000.0 : -3500.0, 0}).SetModulfeldnummer(0);
    }
    TDachAnsicht& view = Ansicht();
    EXPECT_EQ(view.GetSelectedModulStrangNumber(), -1);
    // Number 2 lies in string 0 and number 7 in string 1; the answer is 1, so the string of the
    // first selected module is not what counts here. Number 12 further down is past the ten
    // modules and gives -1, as an empty selection does.
    view.SelectedModule() = {2, 7};
    EXPECT_EQ(view.GetSelectedModulStrangNumber(), 1);
    double left = 0, right = 0, top = 0, bottom = 0;
    view.GetKoordsFromModulFeld(0, left, right, top, bottom);
    // Top and bottom are the y of the upper and lower string's P1, so the depth of the lower
    // modules is not included. To the right the module width is: the last P1 is at 4000, and 1000
    // more makes 5000.
    EXPECT_EQ(top, -2000.0);
    EXPECT_EQ(bottom, -3500.0);
    EXPECT_EQ(left, 0.0);
    EXPECT_EQ(right, 5000.0);
    view.GetKoordsFromModulFeld(3, left, right, top, bottom);
    // No string belongs to field 3. An empty result is told by left being greater than right,
    // which callers can test without a separate flag.
    EXPECT_GT(left, right);
    view.SelectedModule() = {12};
    EXPECT_EQ(view.GetSelectedModulStrangNumber(), -1);
}

TEST_F(DachAnsichtTest, RebuildOfAGableLayoutPinsGroupsConstructionsAndSortOrders)
{
    Verlege();
    const int module = planung.GetModulstraenge().TotalModulCount();
    // Without modules and rails the loops below would pass without checking anything.
    ASSERT_GT(module, 0);
    ASSERT_GE(planung.GetSchienen().Count(), 2);
    TDachAnsicht& view = Ansicht();
    view.UpdateGrafik();
    const std::vector<TUniversalCADObject*> panels = Children(Group(QStringLiteral("Panels")));
    ASSERT_EQ(static_cast<int>(panels.size()), module);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        EXPECT_EQ(panels[i]->GetName(), QStringLiteral("Panel"));
        EXPECT_EQ(panels[i]->SortOrder, 14);
        // The construction's ID leads back to the module number, which counts through the strings
        // in the order the panels are drawn.
        EXPECT_EQ(view.ModulNummer(panels[i]->GetID()), static_cast<int>(i));
        // Six faces, each with its outline.
        EXPECT_EQ(EntitiesOf<TLWPolyline_>(panels[i]).size(), 12u);
    }
    int rails = 0;
    // The group is filtered by name, so that constructions of other names in it would not disturb
    // the count. One rail construction has two faces.
    for (TUniversalCADObject* c : Children(Group(QStringLiteral("Rails"))))
        if (c->GetName() == QStringLiteral("Rail")) {
            EXPECT_EQ(c->SortOrder, 15);
            EXPECT_EQ(EntitiesOf<TLWPolyline_>(c).size(), 2u);
            ++rails;
        }
    EXPECT_EQ(rails, planung.GetSchienen().Count());
    EXPECT_FALSE(Group(QStringLiteral("Rails"))->ShellFang);
    EXPECT_NE(Group(QStringLiteral("XRails")), nullptr);
    // In a single layer no XStone group is made, while the XRails group is there all the same.
    EXPECT_EQ(Group(QStringLiteral("XStoneList")), nullptr);

    // The fasteners sit in the rails, so the expected hooks are summed over them. All hooks share
    // the last construction of the group with two faces each: 12 hooks would make 24 polylines.
    int hooks = 0;
    for (int i = 0; i < planung.GetSchienen().Count(); ++i)
        hooks += planung.GetSchienen().getSchiene(i).GetBefestigerKoords().Count();
    const std::vector<TUniversalCADObject*> haken = Children(Group(QStringLiteral("HakenList")));
    ASSERT_EQ(haken.back()->GetName(), QStringLiteral("Haken"));
    EXPECT_EQ(haken.back()->SortOrder, 16);
    EXPECT_EQ(static_cast<int>(EntitiesOf<TLWPolyline_>(haken.back()).size()), 2 * hooks);
    const std::vector<TUniversalCADObject*> halter = Children(Group(QStringLiteral("HalterList")));
    ASSERT_GE(halter.size(), 2u);
    // The last two constructions of the group share one sort order; the circles are looked for in
    // the very last one.
    EXPECT_EQ(halter[halter.size() - 2]->SortOrder, 17);
    EXPECT_EQ(halter.back()->SortOrder, 17);
    EXPECT_FALSE(EntitiesOf<TCircle_>(halter.back()).empty());

    // The module's lower face lies on its P1 and runs down the slope.
    const TKoord erstes = planung.GetModulstraenge().getModulStrang(0).getModulKoord(0);
    const std::vector<TPoint3D> ecken = Ecken(*EntitiesOf<TLWPolyline_>(panels[0]).front());
    ASSERT_EQ(ecken.size(), 4u);
    ExpectPoint(erstes.GetP1(), ecken[0], 1e-3);
    // Corner 2 lies diagonally opposite P1: the full width of 1000 mm in x, and the length split
    // by the pitch into a shorter way in y and a drop in z. Corner 0 is P1 itself.
    const double c = std::cos(30 * kGrad);
    const double s = std::sin(30 * kGrad);
    const TPoint3D p = erstes.GetP1();
    ExpectPoint({p.x + 1000, p.y - 1640 * c, p.z - 1640 * s}, ecken[2], 1e-3);
}

TEST_F(DachAnsichtTest, APartialRebuildRenewsModulesAndRailsAndKeepsTheRest)
{
    Verlege();
    // An obstacle is needed so that the obstacle group has something in it that the partial
    // rebuild could lose.
    planung.GetToteBereiche().Insert({0, -1000, 5000}, {800, -1800, 4600}, tbSchornstein, 400);
    TDachAnsicht& view = Ansicht();
    view.UpdateGrafik(-1);
    // Constructions are compared by ID, since a redrawn one gets a new ID even when it looks the
    // same. Equal lists therefore prove that the old constructions are still there.
    const auto ids = [&](const QString& Name) {
        std::vector<std::int32_t> found;
        for (const TUniversalCADObject* c : Children(Group(Name)))
            found.push_back(c->GetID());
        return found;
    };
    const auto hindernisse = ids(QStringLiteral("ToteBereiche"));
    const auto haken = ids(QStringLiteral("HakenList"));
    const auto ketten = ids(QStringLiteral("ModulMassketten"));
    const auto panels = ids(QStringLiteral("Panels"));
    const auto rails = ids(QStringLiteral("Rails"));
    // Two empty lists would compare equal, so the groups that are to be kept must hold something
    // first.
    ASSERT_FALSE(hindernisse.empty());
    ASSERT_FALSE(haken.empty());
    ASSERT_FALSE(ketten.empty());

    // One more module string: the partial rebuild draws it, the rest stays as built.
    planung.GetModulstraenge().getModulStrang(0).Insert({0, -500, 5500});
    // The argument 0 asks for the partial rebuild, where -1 above drew everything. The expected
    // panel count grows by the one module just inserted.
    view.UpdateGrafik(0);
    EXPECT_EQ(ids(QStringLiteral("ToteBereiche")), hindernisse);
    EXPECT_EQ(ids(QStringLiteral("HakenList")), haken);
    EXPECT_EQ(ids(QStringLiteral("ModulMassketten")), ketten);
    EXPECT_EQ(ids(QStringLiteral("Panels")).size(), panels.size() + 1);
    EXPECT_NE(ids(QStringLiteral("Panels")), panels);
    // The rails are drawn anew, not twice.
    int neu = 0;
    for (const TUniversalCADObject* c : Children(Group(QStringLiteral("Rails"))))
        neu += c->GetName() == QStringLiteral("Rail");
    EXPECT_EQ(neu, planung.GetSchienen().Count());
    // The number of rails is unchanged, so only the new IDs show that they were drawn again.
    EXPECT_NE(ids(QStringLiteral("Rails")), rails);
    // Still one light.
    int lichter = 0;
    for (const TUniversalCADObject* c : Children(Group(QStringLiteral("Licht"))))
        lichter += c->GetName() == QStringLiteral("Licht1");
    EXPECT_EQ(lichter, 1);
}

TEST_F(DachAnsichtTest, MarkerTogglesSwitchTheirGroups)
{
    TDachAnsicht& view = Ansicht();
    // The three toggles share one signature, so the same steps run over a table of member pointers
    // and group names.
    const std::pair<void (TDachAnsicht::*)(bool), const char*> toggles[] = {
        {&TDachAnsicht::ShowHakenMarkierung, "HakenMarkierungen"},
        {&TDachAnsicht::ShowHalterMarkierung, "HalterMarkierungen"},
        {&TDachAnsicht::ShowXStoneMarkierung, "XStoneMarkierungen"},
    };
    for (const auto& [toggle, name] : toggles) {
        // A missing group is made, then found again.
        (view.*toggle)(false);
        // Nothing has been drawn before, so hiding the markers must already leave a group that can
        // be found. Showing them must give back the same object, not a second group of that name.
        TUniversalCADObject* group = Group(QString::fromLatin1(name));
        ASSERT_NE(group, nullptr) << name;
        EXPECT_FALSE(group->GetVisible()) << name;
        (view.*toggle)(true);
        EXPECT_EQ(Group(QString::fromLatin1(name)), group) << name;
        EXPECT_TRUE(group->GetVisible()) << name;
    }
}

TEST_F(DachAnsichtTest, SimpleCalculationDrawsTheBuildingOnly)
{
    Verlege();
    // Set after the modules were laid, so the planning does contain modules and only the flag
    // keeps the panels out of the drawing.
    planung.SetIsSimpleCalculation(true);
    TDachAnsicht& view = Ansicht();
    view.UpdateGrafik();
    EXPECT_EQ(Group(QStringLiteral("Panels")), nullptr);
    EXPECT_NE(Group(QStringLiteral("DachkonstruktionVorn")), nullptr);
}

TEST_F(DachAnsichtTest, TexturesFollowSelectionAndDeletion)
{
    Verlege();
    const TModulStraenge straenge = planung.GetModulstraenge();
    straenge.getModulStrang(0).getModulKoord(1).SetTransparent(true);
    TDachAnsicht& view = Ansicht();
    // The brush name of the panel's first face stands for the whole panel. It is looked up anew
    // each time, because BuildPanels makes new constructions.
    const auto textur = [&](int Nummer) {
        return EntitiesOf<TLWPolyline_>(view.PanelKonstruktion(Nummer)).front()->GetPrivateBrush();
    };
    view.UpdateGrafik();
    EXPECT_EQ(textur(0), QStringLiteral("TexModulUnSelected"));
    EXPECT_EQ(textur(1), QStringLiteral("TexModulInvisible"));
    EXPECT_TRUE(view.Document()->Fang->SelectedConstr->Count() == 0);
    // With nothing selected, module 0 carries TexModulUnSelected. Once module 2 is selected,
    // module 0, which is not, carries TexModul. Module 1 keeps TexModulInvisible both times, so
    // being transparent outranks the selection state.
    view.SelectedModule() = {2};
    view.BuildPanels();
    EXPECT_EQ(textur(0), QStringLiteral("TexModul"));
    EXPECT_EQ(textur(1), QStringLiteral("TexModulInvisible"));
    // The selected module's construction also has to be in the document's own selection list; an
    // index of 0 or more means it was found.
    EXPECT_GE(view.Document()->Fang->SelectedConstr->IndexOfNumber(view.PanelKonstruktion(2)->GetID()), 0);
    view.MarkiereUeberlappung(0);
    EXPECT_EQ(textur(0), QStringLiteral("TexModulError"));
}

TEST_F(DachAnsichtTest, TheDocumentHasTheSevenTextures)
{
    const TGLMaterialLibrary& bibliothek = Ansicht().Document()->MaterialLibrary();
    // Faces name their texture as a string, so a missing or renamed library entry would not be
    // noticed by the compiler.
    for (const char* name : {"TexModul", "TexModulUnSelected", "TexModulInvisible", "TexModulError",
                             "TexMarkierung", "TexZiegel", "TexFensterGlas"}) {
        const TGLLibMaterial* material = bibliothek.LibMaterialByName(QString::fromLatin1(name));
        ASSERT_NE(material, nullptr) << name;
        EXPECT_TRUE(material->Material.Texture.Enabled()) << name;
    }
    EXPECT_TRUE(bibliothek.LibMaterialByName(QStringLiteral("TexModulInvisible"))->Material.Blended());
}

TEST_F(DachAnsichtTest, ShadingLabelsHaveOneDecimalWithThePlannersSeparator)
{
    Verlege();
    // The shares are set on the first two modules only. A share of 0.253 becomes 25.3 %, and 1.0
    // keeps its decimal as 100.0 %.
    planung.SetVerschattungBerechnen(true);
    planung.GetModulstraenge().getModulStrang(0).getModulKoord(0).SetVerschattung(0.253);
    planung.GetModulstraenge().getModulStrang(0).getModulKoord(1).SetVerschattung(1.0);
    TDachAnsicht& view = Ansicht();
    view.UpdateGrafik();
    const auto text = [&](int Nummer) {
        return EntitiesOf<TMText_>(view.PanelKonstruktion(Nummer)).front()->GetTextStr();
    };
    struct TStandard
    {
        // The default locale belongs to the whole process. Resetting it in a destructor keeps the
        // German separator out of later tests however this scope is left.
        ~TStandard() { QLocale::setDefault(QLocale::system()); }
    } standard;
    for (const auto& [sprache, anteil, voll] :
         {std::tuple{QLocale::c(), "25.3 %", "100.0 %"},
          std::tuple{QLocale(QLocale::German, QLocale::Germany), "25,3 %", "100,0 %"}}) {
        QLocale::setDefault(sprache);
        // The label text is made while drawing, so the view is redrawn after each change of
        // locale. Only the end of the text is compared, which leaves room for what stands before
        // the percentage.
        view.UpdateGrafik();
        EXPECT_TRUE(text(0).endsWith(QString::fromLatin1(anteil))) << qPrintable(text(0));
        EXPECT_TRUE(text(1).endsWith(QString::fromLatin1(voll))) << qPrintable(text(1));
    }
}

TEST_F(DachAnsichtTest, FlatRoofModulesLieFlat)
{
    haus.SetDachtyp(dtFlachdach);
    const TModulKoords strang = planung.GetModulstraenge().Add();
    strang.Insert({0, 0, 1000});
    TDachAnsicht& view = Ansicht();
    view.BuildPanels();
    const std::vector<TPoint3D> ecken = Ecken(*EntitiesOf<TLWPolyline_>(view.PanelKonstruktion(0)).front());
    // The building still has its pitch of 30 degrees, yet all four corners stay at the height of
    // P1 and the module keeps its full 1640 mm in y. Had the pitch been applied, the far edge
    // would lie at -1420.3.
    for (const TPoint3D& e : ecken)
        EXPECT_NEAR(e.z, 1000.0, 1e-6);
    EXPECT_NEAR(ecken[2].y, -1640.0, 1e-6);
}

TEST_F(DachAnsichtTest, ShowModuleHidesModulesTheirPickingAndChains)
{
    TDachAnsicht& view = Ansicht();
    view.ShowModule(false);
    // No UpdateGrafik comes before this, so the groups have to exist after the view's construction
    // and the toggle alone.
    EXPECT_FALSE(Group(QStringLiteral("Panels"))->GetVisible());
    EXPECT_FALSE(Group(QStringLiteral("Panels"))->ShellFang);
    EXPECT_FALSE(Group(QStringLiteral("ModulMassketten"))->GetVisible());
    view.ShowModule(true);
    EXPECT_TRUE(Group(QStringLiteral("Panels"))->ShellFang);
    view.ShowRails(false);
    EXPECT_FALSE(Group(QStringLiteral("Rails"))->GetVisible());
}

TEST_F(DachAnsichtTest, CrossRailsCarryTheHooksAndTheRailsTheXStones)
{
    // Portrait modules in two layers on rafters: the module rails lie on cross rails.
    planung.SetZweilagig(true);
    Verlege();
    // Guards the test's premise: without cross rails the fasteners would be counted on the wrong
    // layer.
    ASSERT_GT(planung.GetKreuzSchienen().Count(), 0);
    TDachAnsicht& view = Ansicht();
    view.UpdateGrafik();
    int xstones = 0;
    for (int i = 0; i < planung.GetSchienen().Count(); ++i)
        xstones += planung.GetSchienen().getSchiene(i).GetBefestigerKoords().Count();
    int hooks = 0;
    for (int i = 0; i < planung.GetKreuzSchienen().Count(); ++i)
        hooks += planung.GetKreuzSchienen().getSchiene(i).GetBefestigerKoords().Count();
    const TUniversalCADObject* stones = Children(Group(QStringLiteral("XStoneList"))).back();
    EXPECT_EQ(stones->SortOrder, 20);
    // An XStone is drawn with six faces and a hook with two, and all pieces of one kind share the
    // last construction of their group.
    EXPECT_EQ(static_cast<int>(EntitiesOf<TLWPolyline_>(stones).size()), 6 * xstones);
    EXPECT_EQ(static_cast<int>(
                  EntitiesOf<TLWPolyline_>(Children(Group(QStringLiteral("HakenList"))).back()).size()),
              2 * hooks);
    int xrails = 0;
    // Name and sort order are checked together in the count, so a cross rail drawn at another
    // order makes the sum too small.
    for (TUniversalCADObject* c : Children(Group(QStringLiteral("XRails"))))
        xrails += c->GetName() == QStringLiteral("XRail") && c->SortOrder == 19;
    EXPECT_EQ(xrails, planung.GetKreuzSchienen().Count());
}

TEST_F(DachAnsichtTest, EndClampFlangesSitAboveTheFrameHeight)
{
    haus.SetDachtyp(dtFlachdach);
    TDachAnsicht& view = Ansicht();
    // Shapes draw into the current construction. Each clamp gets one of its own, so that face
    // numbers start at 0 for it and the counts do not mix.
    TUniversalCADObject* links = Zeichenflaeche(view);
    view.Formen().DrawEndClampLeft({0, 0, 0});
    TUniversalCADObject* rechts =
        view.Document()->GetCurrentGroup()->GetChildList()->NewConstruction(QStringLiteral("R"));
    view.Formen().DrawEndClampRight({0, 0, 0});
    TUniversalCADObject* oben =
        view.Document()->GetCurrentGroup()->GetChildList()->NewConstruction(QStringLiteral("O"));
    view.Formen().DrawEndClampTop({0, 0, 0});
    // Face 7 of the left clamp and face 5 of the right one are the flange undersides.
    const std::vector<TLWPolyline_*> l = EntitiesOf<TLWPolyline_>(links);
    const std::vector<TLWPolyline_*> r = EntitiesOf<TLWPolyline_>(rechts);
    ASSERT_EQ(l.size(), 8u);
    ASSERT_EQ(r.size(), 8u);
    for (const TPoint3D& e : Ecken(*l[6]))
        EXPECT_NEAR(e.z, 45.0, 1e-6);
    for (const TPoint3D& e : Ecken(*r[4]))
        EXPECT_NEAR(e.z, 40.0, 1e-6);
    EXPECT_EQ(EntitiesOf<TCircle_>(links).front()->GetThickness(), 0.36);
    // The top clamp consists of its screw circle alone, without any faces.
    EXPECT_TRUE(EntitiesOf<TLWPolyline_>(oben).empty());
    ASSERT_EQ(EntitiesOf<TCircle_>(oben).size(), 1u);
}

TEST_F(DachAnsichtTest, TheConstructionViewDrawsThickFacesEdgeRailsPlainModulesAndRings)
{
    haus.SetDachtyp(dtFlachdach);
    TDachAnsicht& view = Ansicht();
    // A separate drawer in construction mode works on the same view, so the differences from the
    // view's own drawer can be seen.
    TElementFormen formen(view, TElementFormen::vKonstruktionsansicht, planung);
    TUniversalCADObject* form = Zeichenflaeche(view);
    formen.DrawHaken({0, 0, 0});
    formen.DrawRail({0, 0, 0}, {2000, 0, 0});
    std::array<TPoint3D, 8> v;
    // Corners run round the module: (0, 0), (1000, 0), (1000, -1640), (0, -1640), with indices 0
    // to 3 at the bottom and 4 to 7 the same way round 40 mm higher.
    for (int i = 0; i < 8; ++i)
        v[i] = {(i % 4 == 1 || i % 4 == 2) ? 1000.0 : 0.0, (i % 4 >= 2) ? -1640.0 : 0.0, i >= 4 ? 40.0 : 0.0};
    formen.DrawPanel(v, false, true);
    formen.AddMarkierung({100, 200, 0}, 100);
    const std::vector<TLWPolyline_*> faces = EntitiesOf<TLWPolyline_>(form);
    // The order of the calls fixes the indices used below: 0 and 1 are the hook, 2 and 3 the rail,
    // and the panel's twelve start at 4.
    ASSERT_EQ(faces.size(), 2u + 2u + 12u);
    EXPECT_DOUBLE_EQ(faces[0]->GetThickness(), 0.05);
    EXPECT_EQ(faces[0]->GetColIndex(), 8);
    // The rail line is the profile's upper edge.
    const std::vector<TPoint3D> oben = Ecken(*faces[2]);
    ExpectPoint({0, 0, 0}, oben[0], 1e-6);
    // The 30 mm of rail width lie wholly on one side of the given line here, from y = 0 to -30.
    // The roof view's drawer centres the same width on the line, 15 mm to each side.
    ExpectPoint({0, -30, 0}, oben[1], 1e-6);
    EXPECT_EQ(faces[4]->GetPrivateBrush(), QStringLiteral("TexModul"));
    const std::vector<TCircle_*> ringe = EntitiesOf<TCircle_>(form);
    ASSERT_EQ(ringe.size(), 1u);
    EXPECT_EQ(ringe[0]->GetLineWidth(), 3);
    EXPECT_EQ(ringe[0]->GetZVFlag(), 1);
    // The size of 100 mm becomes a radius of 1 drawing unit. The ring is raised by 0.5 units, or
    // 50 mm, over the point it marks.
    EXPECT_DOUBLE_EQ(ringe[0]->GetRadius(), 1.0);
    EXPECT_NEAR(ringe[0]->GetP1().z, 0.5, 1e-12);
}

TEST_F(DachAnsichtTest, RailsRunTheirWidthAcrossTheirDirection)
{
    haus.SetDachtyp(dtFlachdach);
    TDachAnsicht& view = Ansicht();
    TUniversalCADObject* form = Zeichenflaeche(view);
    view.Formen().DrawRail({0, 0, 0}, {2000, 0, 0});
    view.Formen().DrawRail({0, 0, 0}, {0, -2000, 0});
    const std::vector<TLWPolyline_*> faces = EntitiesOf<TLWPolyline_>(form);
    ASSERT_EQ(faces.size(), 4u);
    const std::vector<TPoint3D> horizontal = Ecken(*faces[0]);
    // Corners 0 and 2 are diagonal, so together they pin length and width. For the rail along x
    // the 30 mm lie in y, for the one down the face they lie in x.
    ExpectPoint({0, 15, 0}, horizontal[0], 1e-6);
    ExpectPoint({2000, -15, 0}, horizontal[2], 1e-6);
    const std::vector<TPoint3D> vertikal = Ecken(*faces[2]);
    ExpectPoint({15, 0, 0}, vertikal[0], 1e-6);
    ExpectPoint({-15, -2000, 0}, vertikal[2], 1e-6);
    // The second face must not rise above the rail's line.
    for (const TPoint3D& e : Ecken(*faces[1]))
        EXPECT_LE(e.z, 1e-6);
}

} // namespace

namespace {

TEST_F(DachAnsichtTest, PickedConstructionsMapBackToModulesAndObstacles)
{
    Verlege();
    planung.GetToteBereiche().Insert({1000, -1000, 0}, {2000, -2000, 0}, tbSchornstein, 400);
    planung.GetToteBereiche().Insert({4000, -1000, 0}, {5000, -2000, 0}, tbFenster, 0);
    TDachAnsicht& view = Ansicht();
    view.UpdateGrafik();
    const std::vector<TUniversalCADObject*> panels = Children(Group(QStringLiteral("Panels")));
    const std::vector<TUniversalCADObject*> bereiche = Children(Group(QStringLiteral("ToteBereiche")));
    ASSERT_GE(panels.size(), 4u);
    ASSERT_EQ(bereiche.size(), 2u);
    // Modules and obstacles have separate number ranges. An ID of the other kind gives -1, so a
    // picked module can't be taken for an obstacle with the same number.
    EXPECT_EQ(view.ToterBereichNummer(bereiche[1]->GetID()), 1);
    EXPECT_EQ(view.ToterBereichNummer(panels[0]->GetID()), -1);
    EXPECT_EQ(view.ModulNummer(bereiche[0]->GetID()), -1);

    // A rebuild makes new constructions; the maps follow them.
    view.UpdateGrafik();
    const std::vector<TUniversalCADObject*> neu = Children(Group(QStringLiteral("ToteBereiche")));
    ASSERT_EQ(neu.size(), 2u);
    EXPECT_EQ(view.ToterBereichNummer(neu[0]->GetID()), 0);
}

} // namespace
