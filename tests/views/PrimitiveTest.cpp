/*
 * Checks the drawing primitives of the building view by calling them with building coordinates in
 * millimetres and reading back the entities they leave in the document. One drawing unit is 100
 * mm, so the expected numbers are a hundredth of the ones passed in. The fixture creates the view
 * first, because the document and the current construction are reached through it. Entities gather
 * in the current construction, but some primitives open another one and leave it current, so it
 * matters whether a test asks for the current construction before or after the call.
 */
#include "ViewsTestSupport.h"

#include "CADArc.h"
#include "CADCircle.h"
#include "CADLWPolyline.h"
#include "CADLine.h"
#include "CADMText.h"

#include <QLocale>

namespace {

// The points of a polyline, in its own coordinate system.
TPointList Punkte(const TLWPolyline_& polyline)
{
    // The points come back with z 0, as the tests below expect; their height along the normal is
    // kept once for the whole polyline in flag 38.
    TPointList points;
    for (int i = 0; i < polyline.VertexList().Count(); ++i)
        points.push_back(polyline.VertexList().Items(i).GetP());
    return points;
}

class PrimitiveTest : public ViewsTest
{
protected:
    PrimitiveTest()
    {
        // Chain texts such as "2.50 m" are compared character by character, so the decimal point
        // must not depend on the machine's language. The destructor goes back to the system
        // locale.
        QLocale::setDefault(QLocale::c());
        View();
    }
    ~PrimitiveTest() override { QLocale::setDefault(QLocale::system()); }

    // Looks the construction up on each call and does not remember it, as primitives may change
    // which one is current.
    TUniversalCADObject* Current() const { return Doc().GetCurrentConstruction(); }
};

TEST_F(PrimitiveTest, PolylineScalesItsPointsAndClosesWhenTheEndsMeet)
{
    const TPointList offen{{100, 200, 300}, {500, 200, 300}, {500, 600, 300}};
    // The height 300 becomes flag 38 = 3.0, the thickness 50 becomes 0.5, and the corner (500,
    // 600) becomes (5, 6).
    TLWPolyline_* polyline = view->AddPolyline({0, 0, 1}, 45, offen, 50);
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(polyline->GetColIndex(), 45);
    EXPECT_DOUBLE_EQ(polyline->GetFlag38(), 3.0);
    EXPECT_DOUBLE_EQ(polyline->GetFlag43(), 1.0);
    EXPECT_DOUBLE_EQ(polyline->GetThickness(), 0.5);
    EXPECT_EQ(polyline->GetFlag70(), 0);
    ASSERT_EQ(Punkte(*polyline).size(), 3u);
    ExpectPoint({5, 6, 0}, Punkte(*polyline)[2]);

    TPointList geschlossen = offen;
    geschlossen.push_back(offen.front());
    // Repeating the first point at the end is what closes the polyline: flag 70 changes from 0 to
    // 1 without a separate argument.
    EXPECT_EQ(view->AddPolyline({0, 0, 1}, 45, geschlossen, 0)->GetFlag70(), 1);
}

TEST_F(PrimitiveTest, FaceIsAClosedBodyWithAnOutlineOneMillimetreAbove)
{
    TPointList points{{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
    // The body is filled in colour 254 with the texture, and the outline is asked for in colour
    // 253. The body is added first, so it is entry 0 below and the outline entry 1.
    view->AddFace(points, 254, true, 253, QStringLiteral("TexGebaeude"), 0, 0);
    const auto polylines = EntitiesOf<TLWPolyline_>(Current());
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_EQ(polylines[0]->GetColIndex(), 254);
    EXPECT_EQ(polylines[0]->GetZVFlag(), 7);
    EXPECT_EQ(polylines[0]->GetFlag70(), 1);
    EXPECT_EQ(polylines[0]->GetPrivateBrush(), QStringLiteral("TexGebaeude"));
    EXPECT_EQ(polylines[1]->GetColIndex(), 253);
    EXPECT_EQ(polylines[1]->GetZVFlag(), 0);
    EXPECT_EQ(polylines[1]->GetFlag70(), 1);
    // 0.01 drawing units are 1 mm. The gap keeps the outline from lying in the same plane as the
    // filled face.
    EXPECT_DOUBLE_EQ(polylines[1]->GetFlag38() - polylines[0]->GetFlag38(), 0.01);
}

TEST_F(PrimitiveTest, NewEntitiesTakeTheNextHandlesAndTheirFlags)
{
    const QString first = Doc().Globals->GetHandseed();
    const quint64 seed = first.toULongLong(nullptr, 16);
    // Handles are hexadecimal numbers in capitals, so the expected ones are counted in numbers and
    // written back as text: from a seed of "FF", step 1 gives "100". Step 0 is the seed text as it
    // stands.
    const auto handle = [&](int step) {
        return step == 0 ? first : QString::number(seed + step, 16).toUpper();
    };
    TPointList points{{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}};
    view->AddFace(points, 254, true, 253, QString(), 0, 0);
    TCircle_* ring = view->AddCylinder(253, {0, 0, 0}, {0, 0, 1}, 100, 0, 1, 3);
    ASSERT_NE(ring, nullptr);
    // Found by the handle no one has asked the face for yet.
    EXPECT_EQ(Doc().Floors->GetEntityByHandle(handle(1), false), EntitiesOf<TLWPolyline_>(Current()).at(1));
    EXPECT_EQ(ring->GetZVFlag(), 1);
    EXPECT_EQ(ring->GetLineWidth(), 3);
    EXPECT_EQ(ring->GetEntityhandle(), handle(2));
    // The handles of the face are read only now, after the search by handle above; reading them
    // earlier would spoil that check.
    const auto polylines = EntitiesOf<TLWPolyline_>(Current());
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_EQ(polylines[0]->GetEntityhandle(), handle(0));
    EXPECT_EQ(polylines[1]->GetEntityhandle(), handle(1));
    // The face used two handles, one each for body and outline, and the cylinder a third, so the
    // seed has moved on by three.
    EXPECT_EQ(Doc().Globals->GetHandseed(), handle(3));
}

TEST_F(PrimitiveTest, FaceLiftMovesAlongTheRoofNormal)
{
    struct Case
    {
        TDachtyp typ;
        TPoint3D moved;
    };
    // The lift is 100 mm and the fixture's pitch is 30 degrees. On the gable roof it goes along
    // (0, -sin 30, cos 30), which gives (0, -50, 86.6); a flat roof and no roof lift straight up.
    for (const Case& c : {Case{dtSatteldach, {0, -50, 86.60254037844386}}, Case{dtFlachdach, {0, 0, 100}},
                          Case{dtNone, {0, 0, 100}}}) {
        // The roof type is changed after the view was created, and the view still has to go by it.
        haus.SetDachtyp(c.typ);
        // A horizontal face: its own coordinate system is the world's, so the list shows the lift.
        TPointList points{{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}};
        // AddFace moves the points in the caller's own list, which is what the check reads. The
        // list is therefore built anew for each case, or the lifts would add up.
        view->AddFace(points, 58, false, 0, QString(), 0, 100);
        ExpectPoint(c.moved, points[0], 1e-9);
    }
}

TEST_F(PrimitiveTest, FaceWithCollinearLeadingPointsTakesTheOutlineNormal)
{
    // The first three points lie on one line, so their cross product is zero and gives no normal.
    // The whole outline lies in the plane y = 0, so its normal runs along y.
    TPointList points{{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}, {1000, 0, 1000}, {0, 0, 1000}};
    view->AddFace(points, 58, false, 0, QString(), 0, 0);
    const auto polylines = EntitiesOf<TLWPolyline_>(Current());
    ASSERT_EQ(polylines.size(), 1u);
    const TPoint3D n = polylines[0]->GetExtrusion();
    // Only the size of the component is checked, so the normal may point to either side.
    EXPECT_NEAR(std::abs(n.y), 1.0, 1e-12);
    // A normal of length zero would turn the height into something that is not a number.
    EXPECT_TRUE(std::isfinite(polylines[0]->GetFlag38()));

    TPointList ohneFlaeche{{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}};
    view->AddFace(ohneFlaeche, 58, true, 253, QString(), 0, 0);
    TPointList zuWenig{{0, 0, 0}, {500, 0, 0}};
    view->AddFace(zuWenig, 58, true, 253, QString(), 0, 0);
    // The list without an area and the one with two points add neither body nor outline, so the
    // first face remains the only entity.
    EXPECT_EQ(EntityCount(Current()), 1);
}

TEST_F(PrimitiveTest, ChainWritesItsValueWithTwoDecimalsOfFourSignificantDigits)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // The value is first rounded to four significant digits and then written with two decimals:
    // 123.456 becomes 123.5 and then "123.50".
    for (const Case& c : {Case{2.5, "2.50 m"}, Case{123.456, "123.50 m"}}) {
        // Taken before the call, because the text goes into this construction while the chain's
        // lines get another that stays current. In the second round this is the line construction
        // of the first, which holds no text, so one text is still expected.
        TUniversalCADObject* chain = Current();
        view->AddMasskette({0, 0, 0}, {4000, 0, 0}, c.value, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 8, 500, 250,
                           QStringLiteral(" m"), 500);
        const auto texts = EntitiesOf<TMText_>(chain);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->GetTextStr(),
                  QStringLiteral("\\fTahoma|b0|i0|c0|p34;") + QString::fromLatin1(c.text));
        EXPECT_EQ(texts[0]->GetColIndex(), 7);
        EXPECT_DOUBLE_EQ(texts[0]->GetTextHeight(), 2.5);
        EXPECT_EQ(texts[0]->GetFlag71(), 8);
    }
}

TEST_F(PrimitiveTest, ChainLinesGoIntoANotPickableConstructionNamedWithAnUnderscore)
{
    // The new construction has to be the current one for the chain to write into it; the text
    // found in it below confirms that.
    TUniversalCADObject* chain =
        view->Document()->GetCurrentGroup()->GetChildList()->NewConstruction(QStringLiteral("Masskette5"));
    // Offset across y between ends at y 0 and 4000: the dimension line runs at the outer y.
    view->AddMasskette({0, 0, 0}, {0, 4000, 3000}, 4.0, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}, 5, 500, 250,
                       QStringLiteral(" m"), 500);
    EXPECT_EQ(EntitiesOf<TMText_>(chain).size(), 1u);
    TUniversalCADObject* lines = Current();
    ASSERT_NE(lines, chain);
    EXPECT_EQ(lines->GetName(), QStringLiteral("Masskette5_"));
    // The lines are kept out of picking, so only the construction with the text answers to the
    // pointer.
    EXPECT_FALSE(lines->ShellFang);
    const auto segments = EntitiesOf<TLine_>(lines);
    ASSERT_EQ(segments.size(), 7u);
    // 50.0 is 5000 mm, which is 1000 mm beyond the outer end at y 4000. Both ends of the line
    // share it, although the first point lies at y 0.
    EXPECT_DOUBLE_EQ(segments[0]->GetP1().y, 50.0);
    EXPECT_DOUBLE_EQ(segments[0]->GetP2().y, 50.0);
    for (TLine_* line : segments) {
        EXPECT_EQ(line->GetColIndex(), 7);
        EXPECT_TRUE(line->GetEntitiyOptions().Contains(eoNoLightning));
    }
    // The extension line from the second point ends a first offset off it.
    ExpectPoint({0, 45, 30}, segments[6]->GetP2());
}

TEST_F(PrimitiveTest, AngleChainDrawsItsArcByKind)
{
    struct Case
    {
        int kind;
        double start, end;
    };
    // With a pitch of 30 degrees, kind 4 spans the 30 degrees below the axis, from 330 to 0, and
    // kind 6 those from 180 to 210.
    for (const Case& c : {Case{4, 330, 0}, Case{6, 180, 210}}) {
        view->AddWinkelMasskette({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 30, {0, 0, 1}, c.kind, 0, 250);
        const auto arcs = EntitiesOf<TArc_>(Current());
        // Finding one arc in the second round too shows that each call leaves a construction of
        // its own current.
        ASSERT_EQ(arcs.size(), 1u) << c.kind;
        EXPECT_NEAR(arcs[0]->GetAngle(), c.start * CADUtilities::DegToRad, 1e-12);
        // Both sides are normalised, so that an end given as 360 degrees counts the same as 0.
        EXPECT_NEAR(CADUtilities::NormalizeAngle(arcs[0]->GetEndAngle()),
                    CADUtilities::NormalizeAngle(c.end * CADUtilities::DegToRad), 1e-12);
        EXPECT_DOUBLE_EQ(arcs[0]->GetRadius(), 8.0);
        EXPECT_EQ(EntitiesOf<TLine_>(Current()).size(), 2u);
    }
    view->AddWinkelMasskette({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 30, {0, 0, 1}, 5, 0, 250);
    // Kind 5 draws no arc at all.
    EXPECT_TRUE(EntitiesOf<TArc_>(Current()).empty());
}

TEST_F(PrimitiveTest, BeamIsATexturedPrismOfTheRafterSection)
{
    view->AddBalken({1000, 0, 0}, {0, 1, 0}, 3000, 90);
    const auto polylines = EntitiesOf<TLWPolyline_>(Current());
    ASSERT_EQ(polylines.size(), 1u);
    TLWPolyline_& beam = *polylines[0];
    EXPECT_EQ(beam.GetColIndex(), 45);
    EXPECT_EQ(beam.GetZVFlag(), 7);
    EXPECT_EQ(beam.GetFlag70(), 1);
    EXPECT_EQ(beam.GetPrivateBrush(), QStringLiteral("TexPfette"));
    // The beam is its section drawn out along its direction: the length of 3000 mm becomes a
    // thickness of 30.
    EXPECT_DOUBLE_EQ(beam.GetThickness(), 30.0);
    ExpectPoint({0, 1, 0}, beam.GetExtrusion());
    // Turned by 90 degrees the 80 x 200 section lies 200 wide and 80 high.
    const TPointList section = Punkte(beam);
    ASSERT_EQ(section.size(), 4u);
    // The section is stored in the coordinate system whose z axis is the beam's direction, so the
    // start point (10, 0, 0) is turned into that system before it is compared.
    const TPoint3D centre = CADUtilities::WcsToOcs({0, 1, 0}, {10, 0, 0});
    // Half of 200 mm is 1.0 and half of 80 mm is 0.4 in drawing units, so this corner shows that
    // width and height have changed places.
    ExpectPoint({centre.x + 1.0, centre.y - 0.4, 0}, section[0], 1e-12);
    EXPECT_NEAR(beam.GetFlag38(), centre.z, 1e-12);
}

TEST_F(PrimitiveTest, BoxAndRibAreMadeOfFaces)
{
    // The first four corners are the end at x 0 and the last four the end at x 500, in the same
    // order round the box.
    std::array<TPoint3D, 8> box{TPoint3D{0, 0, 0},   {0, 0, 100},   {0, 100, 100},   {0, 100, 0},
                                TPoint3D{500, 0, 0}, {500, 0, 100}, {500, 100, 100}, {500, 100, 0}};
    view->AddQuader(box);
    auto faces = EntitiesOf<TLWPolyline_>(Current());
    ASSERT_EQ(faces.size(), 6u);
    for (TLWPolyline_* face : faces) {
        EXPECT_EQ(face->GetColIndex(), 45);
        EXPECT_EQ(face->GetPrivateBrush(), QStringLiteral("TexPfette"));
    }

    // A rib profile: top corners, sloped sides and flanges.
    const std::array<TPoint3D, 12> rib{TPoint3D{0, 0, 0}, {-10, 0, -100}, {-10, 1000, -100}, {0, 1000, 0},
                                       {80, 0, 0},        {90, 0, -100},  {90, 1000, -100},  {80, 1000, 0},
                                       {-40, 1000, -100}, {-40, 0, -100}, {120, 1000, -100}, {120, 0, -100}};
    view->AddTrapezSicke(rib);
    faces = EntitiesOf<TLWPolyline_>(Current());
    // Both bodies go into the same construction: six faces of the box and five of the rib. The
    // rib's faces therefore start at index 6.
    ASSERT_EQ(faces.size(), 11u);
    // The order in which the rib's faces are added: side, top, side and the two flanges. Only the
    // flanges take colour 125.
    const char* textures[] = {"TexTrapezSeite", "TexTrapezOben", "TexTrapezSeite", "TexTrapezUnten",
                              "TexTrapezUnten"};
    const int colours[] = {45, 45, 45, 125, 125};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(faces[std::size_t(6 + i)]->GetPrivateBrush(), QString::fromLatin1(textures[i]));
        EXPECT_EQ(faces[std::size_t(6 + i)]->GetColIndex(), colours[i]);
    }
}

TEST_F(PrimitiveTest, PrimitivesWithoutACurrentConstructionAddNothing)
{
    view->Document()->SetCurrentConstruction(nullptr);
    // With no construction to take the entity, a primitive gives back null instead of opening one,
    // so a caller that goes on to set properties has to expect it.
    EXPECT_EQ(view->AddLine(7, {0, 0, 0}, {1, 0, 0}), nullptr);
    EXPECT_EQ(view->AddPolyline({0, 0, 1}, 7, {{0, 0, 0}}, 0), nullptr);
    EXPECT_EQ(view->AddMText(7, {}, QStringLiteral("x"), 100, 0, 5, {0, 0, 1}), nullptr);
}

TEST_F(PrimitiveTest, PitchOfTheMainFacesByRoofType)
{
    haus.SetDachneigung(30);
    haus.SetGiebelneigung(60);
    struct Case
    {
        TDachtyp typ;
        double angle;
    };
    // The two pitches differ so that a mix-up shows. Seen from the gable side the hip roof takes
    // the gable pitch of 60, the shed roof and the long side take 30, and a flat roof or none
    // counts as 0.
    for (const Case& c : {Case{dtPultdach, 30}, Case{dtWalmdach_Laengsseite, 30},
                          Case{dtWalmdach_Giebelseite, 60}, Case{dtFlachdach, 0}, Case{dtNone, 0}}) {
        haus.SetDachtyp(c.typ);
        double cosinus = 0, sinus = 0;
        view->GetNeigungCosSin(cosinus, sinus);
        EXPECT_NEAR(cosinus, std::cos(c.angle * CADUtilities::DegToRad), 1e-12);
        EXPECT_NEAR(sinus, std::sin(c.angle * CADUtilities::DegToRad), 1e-12);
    }
}

} // namespace
