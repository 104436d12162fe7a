/*
 * Checks which constructions BuildDachkonstruktion puts into the front and rear groups, and where
 * their members lie. A test sets the roof type, fastening and measures on haus, builds, and reads
 * both groups back from the document. The first tests compare names, sort orders and entity
 * counts. The later ones turn stored sections back into world coordinates and compare them with
 * lines worked out from the roof points. Drawing coordinates are multiplied by 100 to reach the
 * house's millimetres.
 */
#include "ViewsTestSupport.h"

#include "CADLWPolyline.h"
#include "CADMatrices.h"
#include "CADUtilities.h"
#include "Modulflaeche.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

class DachkonstruktionTest : public ViewsTest
{
protected:
    TUniversalCADObject* Vorn() const { return Group(QStringLiteral("DachkonstruktionVorn")); }
    TUniversalCADObject* Hinten() const { return Group(QStringLiteral("DachkonstruktionHinten")); }

    // Other measures keep the values haus has, so a test sets those before calling this. Latten is
    // the switch for the battens.
    void Build(TDachtyp Typ, TBefestigungsArt Art, bool Latten = true)
    {
        haus.SetDachtyp(Typ);
        haus.SetBefestigungsArt(Art);
        View(Latten).BuildDachkonstruktion();
    }

    // Construction name and sort order -> number of constructions, per group.
    static std::map<std::pair<QString, int>, int> AufbauVon(const TUniversalCADObject* Group)
    {
        std::map<std::pair<QString, int>, int> counts;
        // Counts constructions, not the entities in them: three faces of sort order 2 give
        // {Dachflaeche, 2} -> 3, however many outlines and fills they hold. An empty group gives
        // an empty map.
        for (const auto& child : *Group->GetChildList())
            ++counts[{child->GetName(), child->SortOrder}];
        return counts;
    }
    static int Glieder(const TUniversalCADObject* Group, const QString& Name)
    {
        // Adds up the entities of all constructions with this name, so the result is the same
        // whether the members share one construction or have one each. A missing construction
        // counts as 0.
        int count = 0;
        for (TUniversalCADObject* node : Children(Group, Name))
            count += EntityCount(node);
        return count;
    }
};

using Aufbau = std::map<std::pair<QString, int>, int>;
const QString kFlaeche = QStringLiteral("Dachflaeche");
const QString kFirst = QStringLiteral("FirstPfette");
const QString kSparren = QStringLiteral("Sparren");
const QString kLatte = QStringLiteral("Dachlatte");
const QString kPfette = QStringLiteral("Pfette");

TEST_F(DachkonstruktionTest, RoofsWithoutStructureLeaveBothGroupsEmptyAndNotPickable)
{
    for (const TDachtyp typ : {dtFlachdach, dtNone}) {
        Build(typ, baSparren);
        for (const TUniversalCADObject* group : {Vorn(), Hinten()}) {
            // The groups themselves must exist even when the roof has nothing to put in them.
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(ChildCount(group), 0);
            EXPECT_FALSE(group->ShellFang);
        }
    }
}

TEST_F(DachkonstruktionTest, GableRoofWithRaftersByGroup)
{
    Build(dtSatteldach, baSparren);
    EXPECT_EQ(AufbauVon(Vorn()),
              (Aufbau{{{kFlaeche, 2}, 1}, {{kFirst, 6}, 1}, {{kSparren, 7}, 1}, {{kLatte, 13}, 1}}));
    // The ridge purlin is built once, in the front group. Rafters have sort order 7 in front and 8
    // behind.
    EXPECT_EQ(AufbauVon(Hinten()), (Aufbau{{{kFlaeche, 2}, 1}, {{kSparren, 8}, 1}, {{kLatte, 13}, 1}}));
    // getSparrenAnzahl counts the spacings, and there is a rafter at both ends of the row: 10
    // spacings give 11 rafters.
    EXPECT_EQ(Glieder(Vorn(), kSparren), haus.getSparrenAnzahl() + 1);
    EXPECT_EQ(Glieder(Hinten(), kSparren), haus.getSparrenAnzahl() + 1);
    // getLattenAnzahl covers both faces of a gable roof, so each gets half, rounded down.
    EXPECT_EQ(Glieder(Vorn(), kLatte), haus.getLattenAnzahl() / 2);
    // The face outline is closed and in the roof's colour of outlines.
    const auto outline = EntitiesOf<TLWPolyline_>(Children(Vorn(), kFlaeche).at(0));
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0]->GetColIndex(), 253);
    EXPECT_EQ(outline[0]->GetFlag70(), 1);
    // Four corners and the first one again, although the flag already marks the polyline as
    // closed.
    EXPECT_EQ(outline[0]->VertexList().Count(), 5);
    // After the call the rear group is current.
    EXPECT_EQ(Doc().GetCurrentGroup(), Hinten());
}

TEST_F(DachkonstruktionTest, BattensAreOffWithoutTheSwitchOrWidth)
{
    // The two conditions are tried apart: first the switch is off while the width is left alone,
    // then the switch is on and the width is zero.
    Build(dtSatteldach, baSparren, false);
    EXPECT_TRUE(Children(Vorn(), kLatte).empty());
    haus.SetLattenBreite(0);
    Build(dtSatteldach, baSparren, true);
    EXPECT_TRUE(Children(Vorn(), kLatte).empty());
    EXPECT_TRUE(Children(Hinten(), kLatte).empty());
}

TEST_F(DachkonstruktionTest, FiveBattensGiveFiveOnAMonoPitchAndTwoPerGableFace)
{
    struct Case
    {
        TDachtyp typ;
        double faces;
        int perFace;
    };
    for (const Case& c : {Case{dtPultdach, 1, 5}, Case{dtSatteldach, 2, 2}}) {
        // The type comes before DachPunkte because the run is measured on the points of this roof.
        haus.SetDachtyp(c.typ);
        const auto d = haus.DachPunkte();
        const double lauf = d[2].y - d[1].y;
        // The spacing is solved so that the run of all faces, less one batten width, holds 5.5
        // spacings measured on the ground. The half keeps rounding errors from tipping the count
        // to 4 or 6. All five then lie on the single face of the mono pitch, while a gable face
        // gets 5 / 2 = 2.
        haus.SetLattenAbstand((c.faces * lauf - haus.GetLattenBreite())
                              / (5.5 * std::cos(haus.GetDachneigung() * CADUtilities::DegToRad)));
        // The expected numbers per face hold only for a count of five, so the test stops here if
        // the spacing gave another.
        ASSERT_EQ(haus.getLattenAnzahl(), 5);
        Build(c.typ, baSparren);
        EXPECT_EQ(Glieder(Vorn(), kLatte), c.perFace) << int(c.typ);
    }
}

TEST_F(DachkonstruktionTest, NoSpareRaftersLeaveOneAtTheFirstOffset)
{
    haus.SetDachtyp(dtSatteldach);
    const auto d = haus.DachPunkte();
    // One and a half times the length of the eaves, so not a single whole spacing fits. The row
    // still has its first rafter, by the same rule of count plus one.
    haus.SetSparrenAbstand((d[1].x - d[0].x) * 1.5);
    ASSERT_EQ(haus.getSparrenAnzahl(), 0);
    Build(dtSatteldach, baSparren);
    const auto rafters = EntitiesOf<TLWPolyline_>(Children(Vorn(), kSparren).at(0));
    ASSERT_EQ(rafters.size(), 1u);
    // The section's centre, back in the world, lies on the rafter line.
    TPoint3D centre;
    for (int i = 0; i < 4; ++i)
        centre += rafters[0]->VertexList().Items(i).GetP() * 0.25;
    // The vertices lie in the section's own plane, and their height above it is stored once per
    // polyline. It has to be filled in before the change to world coordinates.
    centre.z = rafters[0]->GetFlag38();
    const TPoint3D world = CADUtilities::OcsToWcs(rafters[0]->GetExtrusion(), centre);
    EXPECT_NEAR(world.x * 100, d[4].x + haus.getSparrenBeginn(), 1e-6);
}

TEST_F(DachkonstruktionTest, GablePurlinsHaveOneConstructionEachInFrontAndOneForAllBehind)
{
    Build(dtSatteldach, baPfetten);
    const int n = haus.getPfettenAnzahl();
    // Without a purlin the comparisons below would have nothing to show.
    ASSERT_GE(n, 1);
    EXPECT_EQ(Children(Vorn(), kPfette).size(), std::size_t(n));
    for (TUniversalCADObject* purlin : Children(Vorn(), kPfette)) {
        EXPECT_EQ(purlin->SortOrder, 21);
        EXPECT_EQ(EntityCount(purlin), 1);
    }
    const auto rear = Children(Hinten(), kPfette);
    ASSERT_EQ(rear.size(), 1u);
    EXPECT_EQ(rear[0]->SortOrder, 22);
    // Behind, the same n purlins share one construction, so the entity count is compared where the
    // front compares the number of constructions.
    EXPECT_EQ(EntityCount(rear[0]), n);
    EXPECT_EQ(AufbauVon(Vorn()).count({kFirst, 6}), 1u);
}

TEST_F(DachkonstruktionTest, MembersByRoofTypeAndFastening)
{
    struct Case
    {
        TDachtyp typ;
        TBefestigungsArt art;
        Aufbau vorn, hinten;
    };
    // The maps are complete: a construction too many fails as surely as a missing one, and {}
    // demands an empty group. A mono pitch has all its members in front. Purlins have sort order
    // 21 in front and 22 behind on a gable roof, but the other way round on a trough. Both hip
    // roofs have one face in front and the other three behind.
    const Case cases[] = {
        {dtPultdach,
         baSparren,
         {{{kFlaeche, 2}, 1},
          {{kFirst, 6}, 1},
          {{QStringLiteral("TraufPfette"), 6}, 1},
          {{kSparren, 7}, 1},
          {{kLatte, 13}, 1}},
         {}},
        {dtPultdach, baPfetten, {{{kFlaeche, 2}, 1}, {{kFirst, 6}, 1}, {{kPfette, 21}, 1}}, {}},
        {dtPultdach, baSicken, {{{kFlaeche, 2}, 1}, {{kSparren, 7}, 1}}, {}},
        {dtPultdach, baBallast, {{{kFlaeche, 2}, 1}}, {}},
        {dtTrogdach,
         baSparren,
         {{{kFlaeche, 2}, 1}, {{kFirst, 6}, 1}, {{kSparren, 7}, 1}, {{kLatte, 13}, 1}},
         {{{kFlaeche, 2}, 1}, {{kFirst, 6}, 1}, {{kSparren, 8}, 1}, {{kLatte, 13}, 1}}},
        {dtTrogdach,
         baPfetten,
         {{{kFlaeche, 2}, 1}, {{kFirst, 6}, 1}, {{kPfette, 22}, 1}},
         {{{kFlaeche, 2}, 1}, {{kFirst, 6}, 1}, {{kPfette, 21}, 1}}},
        {dtTrogdach,
         baSicken,
         {{{kFlaeche, 2}, 1}, {{kFirst, 6}, 1}},
         {{{kFlaeche, 2}, 1}, {{kFirst, 6}, 1}}},
        {dtSatteldach,
         baSicken,
         {{{kFlaeche, 2}, 1}, {{kSparren, 7}, 1}},
         {{{kFlaeche, 2}, 1}, {{kSparren, 8}, 1}}},
        {dtSatteldach, baBeton, {{{kFlaeche, 2}, 1}}, {{{kFlaeche, 2}, 1}}},
        {dtWalmdach_Laengsseite,
         baPfetten,
         {{{kFlaeche, 2}, 1}, {{kFirst, 6}, 1}},
         {{{kFlaeche, 2}, 3}, {{kFirst, 6}, 1}}},
        {dtWalmdach_Giebelseite, baPfetten, {{{kFlaeche, 2}, 1}}, {{{kFlaeche, 2}, 3}, {{kFirst, 6}, 1}}},
    };
    for (const Case& c : cases) {
        Build(c.typ, c.art);
        // The numbers of roof type and fastening name the failing row, as the loop goes on after a
        // mismatch.
        EXPECT_EQ(AufbauVon(Vorn()), c.vorn) << int(c.typ) << ' ' << int(c.art);
        EXPECT_EQ(AufbauVon(Hinten()), c.hinten) << int(c.typ) << ' ' << int(c.art);
    }
}

TEST_F(DachkonstruktionTest, ConcreteAndBallastFillTheFaces)
{
    Build(dtSatteldach, baBeton);
    auto faces = EntitiesOf<TLWPolyline_>(Children(Vorn(), kFlaeche).at(0));
    // The outline comes first, then two fills in colour 8. The rear face is not filled and keeps
    // its outline alone.
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[1]->GetColIndex(), 8);
    EXPECT_EQ(faces[2]->GetColIndex(), 8);
    EXPECT_EQ(EntityCount(Children(Hinten(), kFlaeche).at(0)), 1);

    // The covering is set as well as the fastening. The first polyline then has colour 254, and
    // 253, the outline's colour on the gable roof, is that of the second.
    haus.SetDachdeckung(ddBallast);
    Build(dtPultdach, baBallast);
    faces = EntitiesOf<TLWPolyline_>(Children(Vorn(), kFlaeche).at(0));
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0]->GetColIndex(), 254);
    EXPECT_EQ(faces[1]->GetColIndex(), 253);
}

TEST_F(DachkonstruktionTest, ConcreteLongSideHipRoofFillsTheRidgePurlin)
{
    Build(dtWalmdach_Laengsseite, baBeton);
    const auto first = Children(Vorn(), kFirst);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->SortOrder, 6);
    const auto entities = EntitiesOf<TLWPolyline_>(first[0]);
    ASSERT_EQ(entities.size(), 5u);
    // Starts at 1 because the first polyline is not one of the fills.
    for (std::size_t i = 1; i < entities.size(); ++i)
        EXPECT_EQ(entities[i]->GetColIndex(), 8);
    EXPECT_EQ(AufbauVon(Hinten()), (Aufbau{{{kFlaeche, 2}, 3}, {{kFirst, 6}, 1}}));
}

TEST_F(DachkonstruktionTest, LongSideHipRoofWithRafters)
{
    Build(dtWalmdach_Laengsseite, baSparren);
    const Aufbau vorn = AufbauVon(Vorn());
    // The map's at() throws for a missing key, which GoogleTest reports as a failure of this test.
    // Unlike a comparison of whole maps, these lookups let further constructions pass.
    EXPECT_EQ(vorn.at({QStringLiteral("Gratsparren"), 6}), 1);
    EXPECT_EQ(vorn.at({kSparren, 7}), 1);
    // Here each batten has a construction of its own, whereas on the gable roof one construction
    // holds them all.
    EXPECT_EQ(vorn.at({kLatte, 13}), haus.getLattenAnzahl() / 2);
    EXPECT_EQ(Glieder(Vorn(), QStringLiteral("Gratsparren")), 2);
    EXPECT_EQ(Glieder(Vorn(), kSparren), haus.getSparrenAnzahl() + 1);
    const Aufbau hinten = AufbauVon(Hinten());
    EXPECT_EQ(hinten.at({kSparren, 7}), 1);
    // The rear group has rafters under two sort orders, which a count by name alone could not tell
    // apart.
    EXPECT_EQ(hinten.at({kSparren, 23}), 2);
    EXPECT_EQ(hinten.at({kFlaeche, 2}), 3);
}

TEST_F(DachkonstruktionTest, GableSideHipRoofBuildsItsHipRaftersInTheRearGroup)
{
    Build(dtWalmdach_Giebelseite, baSparren);
    // The front holds nothing but the outline of the hip face, a triangle: three corners and the
    // first again make the 4 vertices expected below.
    ASSERT_EQ(ChildCount(Vorn()), 1);
    const auto outline = EntitiesOf<TLWPolyline_>(Children(Vorn(), kFlaeche).at(0));
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0]->VertexList().Count(), 4);
    const int n = haus.getSparrenAnzahl() + 1;
    ASSERT_GE(n, 1);
    const Aufbau hinten = AufbauVon(Hinten());
    // With 10 spacings n is 11, so the rear group has 11 constructions at 23 and 11 at 24, each
    // made of six entities.
    EXPECT_EQ(hinten.at({kSparren, 23}), n);
    EXPECT_EQ(hinten.at({kSparren, 24}), n);
    for (TUniversalCADObject* rafter : Children(Hinten(), kSparren))
        EXPECT_EQ(EntityCount(rafter), 6);
}

// The face the modules lie on is outlined as the face's geometry has it: on a hipped roof planned on
// its gable side the hip face's triangle, on a trough its rear half (the rear group).
TEST_F(DachkonstruktionTest, TheFaceTheModulesLieOnIsOutlinedAsItsGeometryHasIt)
{
    for (const TDachtyp typ :
         {dtPultdach, dtTrogdach, dtSatteldach, dtWalmdach_Laengsseite, dtWalmdach_Giebelseite}) {
        Build(typ, baSparren);
        const auto outline =
            EntitiesOf<TLWPolyline_>(Children(typ == dtTrogdach ? Hinten() : Vorn(), kFlaeche).at(0));
        ASSERT_EQ(outline.size(), 1u) << typ;
        const std::vector<TPoint3D> umriss = Modulflaeche::Umriss(haus);
        // Umriss names each corner once, while the stored outline repeats the first at its end,
        // hence one more.
        ASSERT_EQ(outline[0]->VertexList().Count(), static_cast<int>(umriss.size()) + 1) << typ;
        // The outline is stored in the face's own plane: back in the world within a micrometre.
        for (int i = 0; i < outline[0]->VertexList().Count(); ++i) {
            TPoint3D p = outline[0]->VertexList().Items(i).GetP();
            // The height of the face's plane is kept once for the polyline and belongs to each
            // vertex before it is turned back.
            p.z = outline[0]->GetFlag38();
            const TPoint3D welt = CADUtilities::OcsToWcs(outline[0]->GetExtrusion(), p) * 100.0;
            // The remainder leads the repeated last vertex back to the start: with four corners,
            // vertex 4 is compared with corner 0.
            const TPoint3D& soll = umriss[static_cast<std::size_t>(i) % umriss.size()];
            EXPECT_NEAR(welt.x, soll.x, 1e-3) << typ << " corner " << i;
            EXPECT_NEAR(welt.y, soll.y, 1e-3) << typ << " corner " << i;
            EXPECT_NEAR(welt.z, soll.z, 1e-3) << typ << " corner " << i;
        }
    }
}

TEST_F(DachkonstruktionTest, FlatHipsLeaveOutTheMembersThatDivideByTheirTangent)
{
    // A hip pitch of zero has the tangent 0, by which the rise of a jack rafter or the place of a
    // batten cannot be divided.
    haus.SetGiebelneigung(0);
    Build(dtWalmdach_Laengsseite, baSparren);
    EXPECT_EQ(Glieder(Vorn(), kSparren), 0);
    EXPECT_TRUE(Children(Vorn(), kLatte).empty());
    // The hip rafters run from roof point to roof point and need no such division, so both remain.
    EXPECT_EQ(Glieder(Vorn(), QStringLiteral("Gratsparren")), 2);
    Build(dtWalmdach_Giebelseite, baSparren);
    EXPECT_TRUE(Children(Hinten(), kSparren).empty());
}

TEST_F(DachkonstruktionTest, PitchOutsideTheRangeDrawsOnlyTheOutlines)
{
    // The limit of 90 degrees itself counts as outside, since a vertical roof has no finite
    // tangent. Rafters, battens and the ridge purlin are then all left out, and the faces keep
    // their outlines.
    for (const double pitch : {-5.0, 90.0, 120.0}) {
        haus.SetDachneigung(pitch);
        Build(dtSatteldach, baSparren);
        EXPECT_EQ(AufbauVon(Vorn()), (Aufbau{{{kFlaeche, 2}, 1}})) << pitch;
        EXPECT_EQ(AufbauVon(Hinten()), (Aufbau{{{kFlaeche, 2}, 1}})) << pitch;
    }
}

TEST_F(DachkonstruktionTest, ZeroSpacingsGiveEmptyRows)
{
    // A spacing of zero gives no usable count, so the row has to come out empty. This differs from
    // a spacing that is merely too wide, which still leaves one rafter.
    haus.SetSparrenAbstand(0);
    haus.SetLattenAbstand(0);
    Build(dtSatteldach, baSparren);
    EXPECT_EQ(Glieder(Vorn(), kSparren), 0);
    EXPECT_EQ(Glieder(Vorn(), kLatte), 0);
    // Purlins are built with another fastening than rafters and battens, so they need a build of
    // their own.
    haus.SetPfettenAbstand(0);
    Build(dtSatteldach, baPfetten);
    EXPECT_TRUE(Children(Vorn(), kPfette).empty());
}

TEST_F(DachkonstruktionTest, TwoRebuildsLeaveOneSetOfMembers)
{
    Build(dtSatteldach, baSparren);
    const Aufbau once = AufbauVon(Vorn());
    const int rafters = Glieder(Vorn(), kSparren);
    TUniversalCADObject* front = Vorn();
    // Calls the view directly, so that the second build meets the groups the first one filled.
    view->BuildDachkonstruktion();
    // The group object has to survive a rebuild; what changes is its content.
    EXPECT_EQ(Vorn(), front);
    EXPECT_EQ(AufbauVon(Vorn()), once);
    EXPECT_EQ(Glieder(Vorn(), kSparren), rafters);
}

TEST_F(DachkonstruktionTest, EmptyingTheGroupOfTheCurrentConstructionLeavesNoneCurrent)
{
    haus.SetDachtyp(dtSatteldach);
    // Prepares the view once, and both builds then run on it, so the second finds the current
    // construction that the first one left.
    View();
    view->BuildDachkonstruktion();
    haus.SetDachtyp(dtNone);
    view->BuildDachkonstruktion();
    // The last construction built was in the rear group, which the second build emptied.
    EXPECT_EQ(Doc().GetCurrentConstruction(), nullptr);
    // With no current construction there is nowhere to put a line, so AddLine answers null and
    // does not reach for the one that was removed.
    EXPECT_EQ(view->AddLine(7, {}, {1, 1, 1}), nullptr);
}

} // namespace

namespace {

// Where a beam or batten lies: the centre of its section at its start, its axis and its length,
// in model millimetres.
struct TGlied
{
    TPoint3D Start;
    // A direction without a unit, so it is not scaled as the other two are.
    TPoint3D Achse;
    double Laenge = 0;
};

// A member is stored as the outline of its section, extruded along the member: the extrusion is
// the axis and the thickness is the length. The start is the mean of the first four vertices, each
// weighted with a quarter.
TGlied Glied(const TLWPolyline_& Prisma)
{
    TPoint3D mitte;
    for (int i = 0; i < 4; ++i)
        mitte += Prisma.VertexList().Items(i).GetP() * 0.25;
    // The mean is still in the section's plane; its height has to be set before OcsToWcs turns it
    // into a world point.
    mitte.z = Prisma.GetFlag38();
    return {CADUtilities::OcsToWcs(Prisma.GetExtrusion(), mitte) * 100.0, Prisma.GetExtrusion(),
            Prisma.GetThickness() * 100.0};
}

// The member expected from Start along End - Start; the length is End - Start's.
void ExpectGlied(const TLWPolyline_& Prisma, const TPoint3D& Start, const TPoint3D& Ende, const char* Was)
{
    const TGlied g = Glied(Prisma);
    // Only the direction is compared here, so its length is taken out. Start and Ende must differ,
    // or there is no direction.
    const TPoint3D achse = CADUtilities::Normalize(Ende - Start);
    // The sections come through single-precision object coordinate systems.
    EXPECT_NEAR(g.Start.x, Start.x, 0.05) << Was;
    EXPECT_NEAR(g.Start.y, Start.y, 0.05) << Was;
    EXPECT_NEAR(g.Start.z, Start.z, 0.05) << Was;
    EXPECT_NEAR(g.Achse.x, achse.x, 1e-6) << Was;
    EXPECT_NEAR(g.Achse.y, achse.y, 1e-6) << Was;
    EXPECT_NEAR(g.Achse.z, achse.z, 1e-6) << Was;
    // The length is read from the thickness and does not pass through the section's coordinate
    // system, so it is held to a much closer tolerance than the start.
    EXPECT_NEAR(g.Laenge, CADUtilities::Distance(Start, Ende), 1e-6) << Was;
}

double TanGrad(double Grad)
{
    return std::tan(Grad * CADUtilities::DegToRad);
}

TEST_F(DachkonstruktionTest, GableMembersLieWhereTheRoofPointsPutThem)
{
    Build(dtSatteldach, baSparren);
    const auto D = haus.DachPunkte();
    const double H = haus.GetGebaeudehoehe();
    const double h = haus.GetSparrenhoehe();
    const double p = haus.GetDachneigung();
    const auto first = EntitiesOf<TLWPolyline_>(Children(Vorn(), kFirst).at(0));
    ASSERT_EQ(first.size(), 1u);
    // The ridge purlin lies over the middle of the house, its centre a whole rafter height below
    // the top. On a mono pitch and a long-side hip roof it is half a rafter height.
    ExpectGlied(*first[0], {D[3].x, 0, H - h}, {D[2].x, 0, H - h}, "ridge purlin");

    // The rafters of both faces at the rafter lines, from the eaves up to the ridge.
    const auto vorn = EntitiesOf<TLWPolyline_>(Children(Vorn(), kSparren).at(0));
    const auto hinten = EntitiesOf<TLWPolyline_>(Children(Hinten(), kSparren).at(0));
    ASSERT_EQ(int(vorn.size()), haus.getSparrenAnzahl() + 1);
    ASSERT_EQ(hinten.size(), vorn.size());
    for (int i = 0; i <= haus.getSparrenAnzahl(); ++i) {
        // Both faces take x from the same formula, so the front and rear rafters stand opposite
        // each other.
        const double x = D[4].x + haus.getSparrenBeginn() + i * haus.GetSparrenAbstand();
        // ExpectGlied compares centres of sections, hence half a rafter height below the eaves
        // point.
        const TPoint3D a{x, D[0].y, D[0].z - h / 2};
        // The difference of the roof points gives both the direction and the full length from
        // eaves to ridge.
        ExpectGlied(*vorn[std::size_t(i)], a, a + (D[3] - D[0]), "front rafter");
        const TPoint3D b{x, D[4].y, D[4].z - h / 2};
        ExpectGlied(*hinten[std::size_t(i)], b, b + (D[3] - D[4]), "rear rafter");
    }

    // The battens up the front face, along the eaves.
    const auto latten = EntitiesOf<TLWPolyline_>(Children(Vorn(), kLatte).at(0));
    ASSERT_EQ(int(latten.size()), haus.getLattenAnzahl() / 2);
    for (std::size_t i = 0; i < latten.size(); ++i) {
        // The batten spacing is measured along the slope, while d is the way on the ground. At 30
        // degrees, 1000 up the slope gives d = 866 and a rise of 866 * tan 30 = 500.
        const double d = (haus.getLattenBeginn() + double(i) * haus.GetLattenAbstand())
                         * std::cos(p * CADUtilities::DegToRad);
        const TPoint3D a{D[0].x, D[0].y + d, D[0].z + d * TanGrad(p)};
        ExpectGlied(*latten[i], a, a + (D[1] - D[0]), "batten");
    }
}

TEST_F(DachkonstruktionTest, MonoPitchPurlinsAndRaftersLieAtTheWallLinesAndRafterLines)
{
    Build(dtPultdach, baSparren);
    const auto D = haus.DachPunkte();
    const double H = haus.GetGebaeudehoehe();
    const double h = haus.GetSparrenhoehe();
    // The rise over the whole width of the building: 8000 wide at 10 degrees gives about 1411. The
    // building height is that of the upper wall, so the eaves purlin lies lower by this much.
    const double anstieg = TanGrad(haus.GetDachneigung()) * haus.GetGebaeudebreite();
    const auto first = EntitiesOf<TLWPolyline_>(Children(Vorn(), kFirst).at(0));
    const auto trauf = EntitiesOf<TLWPolyline_>(Children(Vorn(), QStringLiteral("TraufPfette")).at(0));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(trauf.size(), 1u);
    ExpectGlied(*first[0], {D[0].x, D[9].y, H - h / 2}, {D[1].x, D[9].y, H - h / 2}, "top purlin");
    ExpectGlied(*trauf[0], {D[0].x, D[6].y, H - anstieg - h / 2}, {D[1].x, D[6].y, H - anstieg - h / 2},
                "eaves purlin");
    const auto sparren = EntitiesOf<TLWPolyline_>(Children(Vorn(), kSparren).at(0));
    ASSERT_EQ(int(sparren.size()), haus.getSparrenAnzahl() + 1);
    // With a single rafter the spacing would not be tested at all.
    ASSERT_GE(sparren.size(), 2u);
    for (int i = 0; i <= haus.getSparrenAnzahl(); ++i) {
        const TPoint3D a{D[3].x + haus.getSparrenBeginn() + i * haus.GetSparrenAbstand(), D[0].y,
                         D[0].z - h / 2};
        ExpectGlied(*sparren[std::size_t(i)], a, a + (D[3] - D[0]), "rafter");
    }
    EXPECT_EQ(ChildCount(Hinten()), 0);
}

TEST_F(DachkonstruktionTest, LongSideHipRaftersRiseToTheNearerHipOrTheRidge)
{
    // A tangent of 1 makes the rise along a hip equal to the distance from its corner. The checks
    // at the end also need rafters of both kinds, which depends on this pitch.
    haus.SetGiebelneigung(45);
    Build(dtWalmdach_Laengsseite, baSparren);
    const auto D = haus.DachPunkte();
    const double H = haus.GetGebaeudehoehe();
    const double h = haus.GetSparrenhoehe();
    const double tanP = TanGrad(haus.GetDachneigung());
    const double tanG = TanGrad(haus.GetGiebelneigung());
    const auto first = EntitiesOf<TLWPolyline_>(Children(Vorn(), kFirst).at(0));
    ASSERT_EQ(first.size(), 1u);
    // The far end is laid along x by the distance between the two ridge points, at the same y and
    // height.
    ExpectGlied(*first[0], {D[3].x, D[3].y, H - h / 2},
                {D[3].x + CADUtilities::Distance(D[3], D[2]), D[3].y, H - h / 2}, "ridge purlin");

    const auto grat = EntitiesOf<TLWPolyline_>(Children(Vorn(), QStringLiteral("Gratsparren")).at(0));
    ASSERT_EQ(grat.size(), 2u);
    // Lowers the roof points to the centre of the section, half a rafter height down.
    const TPoint3D tief{0, 0, -h / 2};
    ExpectGlied(*grat[0], D[0] + tief, D[0] + tief + (D[3] - D[0]), "left hip rafter");
    ExpectGlied(*grat[1], D[1] + tief, D[1] + tief + (D[2] - D[1]), "right hip rafter");

    // Jack rafters: from the eaves up to the nearer hip line, capped at the ridge.
    const auto sparren = EntitiesOf<TLWPolyline_>(Children(Vorn(), kSparren).at(0));
    ASSERT_EQ(int(sparren.size()), haus.getSparrenAnzahl() + 1);
    const double anstieg = D[3].z - D[0].z;
    bool bisFirst = false;
    bool kuerzer = false;
    for (int i = 0; i <= haus.getSparrenAnzahl(); ++i) {
        const double x = D[0].x + haus.getSparrenBeginn() + i * haus.GetSparrenAbstand();
        // The sign of x picks the nearer hip, and the ridge caps the rise. With corners at -5000
        // and 5000 and a ridge 2000 above the eaves, x = 4000 gives min(1000, 2000) = 1000, and x
        // = -1000 gives min(4000, 2000) = 2000.
        const double r = std::min(x > 0 ? tanG * (D[1].x - x) : tanG * (x - D[0].x), anstieg);
        // The exact comparison holds because std::min hands back anstieg itself when the ridge is
        // the limit.
        bisFirst |= r == anstieg;
        kuerzer |= r < anstieg;
        const TPoint3D a{x, D[0].y, D[0].z - h / 2};
        // The way on the ground follows from the rise and the pitch of the front face, not that of
        // the hip.
        const TPoint3D e{x, D[0].y + r / tanP, D[0].z + r - h / 2};
        ExpectGlied(*sparren[std::size_t(i)], a, e, "jack rafter");
    }
    // Both kinds of rafter must have occurred, or one branch of the expected rise would have gone
    // untested.
    EXPECT_TRUE(bisFirst);
    EXPECT_TRUE(kuerzer);
}

} // namespace
