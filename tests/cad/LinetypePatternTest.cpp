// Dashed linetypes laid along plain paths.
#include "CADArc.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLWPolyline.h"
#include "CADLine.h"
#include "CADLtypePattern.h"
#include "CADPoint.h"
#include "CADText.h"
#include "CADUtilities.h"

#include <gtest/gtest.h>

namespace {
// Checks how a linetype is laid along a path as separate lines, points and texts. The source
// entity lives in one list and the pieces go into a second one, which the tests then filter by
// type and compare with worked positions. An expansion replaces what that second list held, so
// pointers taken from it earlier must not be used afterwards. Linetypes come from the table of the
// fresh document or are put together by the test itself.
class Patterns : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    const TCAD_LType& LType(const char* name) const
    {
        // The lookup is dereferenced at once, so the name must exist in the document's table.
        return *doc.LTypes->GetLType_ByName(QString::fromLatin1(name));
    }
    TLine_& Line(const TPoint3D& a, const TPoint3D& b)
    {
        return *list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, a, b);
    }
    // The members of one kind, in order.
    template <class T> std::vector<T*> Members() const
    {
        // Collects borrowed pointers; the list goes on owning the entities. The cast also accepts
        // types derived from T, and the order of the list is kept.
        std::vector<T*> found;
        for (const auto& e : pattern) {
            if (auto* m = dynamic_cast<T*>(e.get()))
                found.push_back(m);
        }
        return found;
    }

    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
    TCAD_EntityList pattern{&doc, eltStandard};
};
} // namespace

TEST_F(Patterns, DashedLineAlongASegment)
{
    // The pattern is 5 drawn and 5 empty. Dashes start at 0, 10 and so on up to 90, which makes
    // ten; the last ends at 95 and the remaining 3 units fall into the gap.
    TLine_& line = Line({0, 0, 0}, {98, 0, 0});
    CADLtype::ExpandLinetypePattern(&line, LType("Dashed line"), &pattern);
    // The target was created as a standard list, so the expansion itself has changed its type.
    EXPECT_EQ(pattern.ListType(), eltLinetype);
    const auto dashes = Members<TLine_>();
    ASSERT_EQ(dashes.size(), 10u);
    EXPECT_EQ(dashes.back()->GetP1(), (TPoint3D{90, 0, 0}));
    EXPECT_EQ(dashes.back()->GetP2(), (TPoint3D{95, 0, 0}));

    // At exactly 100 an eleventh dash starts on the end point and is kept as a line of zero
    // length. The list is reused here, and eleven rather than twenty-one members show that it was
    // emptied first.
    TLine_& hundred = Line({0, 0, 0}, {100, 0, 0});
    CADLtype::ExpandLinetypePattern(&hundred, LType("Dashed line"), &pattern);
    const auto eleven = Members<TLine_>();
    ASSERT_EQ(eleven.size(), 11u);
    EXPECT_EQ(eleven.back()->GetP1(), (TPoint3D{100, 0, 0}));
    EXPECT_EQ(eleven.back()->GetP2(), (TPoint3D{100, 0, 0}));
}

TEST_F(Patterns, VeryLongSegmentsDrawSolid)
{
    // The scale shrinks the repeat from 10 to 0.1, which would mean a thousand repeats on this
    // line. One solid line takes their place.
    doc.Globals->SetLTScale(0.01);
    TLine_& line = Line({0, 0, 0}, {100, 0, 0});
    CADLtype::ExpandLinetypePattern(&line, LType("Dashed line"), &pattern);
    ASSERT_EQ(pattern.Count(), 1);
    EXPECT_EQ(Members<TLine_>()[0]->GetP2(), (TPoint3D{100, 0, 0}));
}

TEST_F(Patterns, DotsArePoints)
{
    TLine_& line = Line({0, 0, 0}, {20, 0, 0});
    CADLtype::ExpandLinetypePattern(&line, LType("Dotted line"), &pattern);
    const auto dots = Members<TPoint_>();
    // The dots sit at 5, 10, 15 and 20: none at the start, but one right on the end.
    ASSERT_EQ(dots.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dots[static_cast<std::size_t>(i)]->GetP1(), (TPoint3D{5.0 * (i + 1), 0, 0}));
    EXPECT_TRUE(Members<TLine_>().empty());
}

TEST_F(Patterns, ThePatternFlowsAroundTheCorners)
{
    // The carrier is not the geometry being dashed: its own length of 1 plays no part, and the
    // pieces follow the path handed in separately.
    TLine_& carrier = Line({0, 0, 0}, {1, 0, 0});
    const TLinetypePath square{lpkPolyline, {{0, 0, 0}, {7, 0, 0}, {7, 7, 0}, {0, 7, 0}, {0, 0, 0}}};
    CADLtype::ExpandLinetypePath(carrier, square, LType("Dashed line"), pattern);
    const auto dashes = Members<TLine_>();
    // Guards the indexes used below. A dash that bends around a corner comes out as two lines, one
    // on each side, so there are more lines than dashes.
    ASSERT_GE(dashes.size(), 4u);
    // Side 1: a dash from 0 to 5, then 2 of the gap.
    EXPECT_EQ(dashes[0]->GetP1(), (TPoint3D{0, 0, 0}));
    EXPECT_EQ(dashes[0]->GetP2(), (TPoint3D{5, 0, 0}));
    // Side 2: the remaining 3 of the gap, then a dash from 3 to the corner.
    EXPECT_EQ(dashes[1]->GetP1(), (TPoint3D{7, 3, 0}));
    EXPECT_EQ(dashes[1]->GetP2(), (TPoint3D{7, 7, 0}));
    // Side 3: the remaining 1 of that dash.
    EXPECT_EQ(dashes[2]->GetP1(), (TPoint3D{7, 7, 0}));
    EXPECT_EQ(dashes[2]->GetP2(), (TPoint3D{6, 7, 0}));
}

TEST_F(Patterns, ThicknessDrawsThePatternTwiceAndJoinsIt)
{
    TLine_& line = Line({0, 0, 0}, {98, 0, 0});
    // The members come in three runs: 0 to 9 are the dashes at z 0, 10 to 19 their copies at z 2,
    // and 20 to 39 the upright joins at the dash ends. Index 20 is therefore the join at the very
    // first start point.
    line.SetThickness(2.0);
    CADLtype::ExpandLinetypePattern(&line, LType("Dashed line"), &pattern);
    const auto lines = Members<TLine_>();
    // Ten dashes below, ten above and a join for each of the twenty recorded points.
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines[10]->GetP1(), (TPoint3D{0, 0, 2}));
    EXPECT_EQ(lines[20]->GetP1(), (TPoint3D{0, 0, 0}));
    EXPECT_EQ(lines[20]->GetP2(), (TPoint3D{0, 0, 2}));
}

TEST_F(Patterns, OtherKindsGiveNothingAndTheDocumentKeepsItsValues)
{
    TText_* text = list.AddText(1, 1.0, 0, AxisZ3D, 0, 0, {}, {}, QStringLiteral("x"), {}, 1, 0, 0, 0, 0, 0);
    // Colour, linetype and layer are given distinct current values so that an expansion which
    // switches them and does not put them back is noticed, even when it produces nothing.
    doc.CurrentColIndex = 5;
    TCAD_LType* current = doc.LTypes->GetItem(2);
    doc.SetCurrentLType(current);
    TCAD_Layer* layer = doc.Layers->NewLayer(QStringLiteral("Wand"));
    doc.CurrentLayer = layer;
    CADLtype::ExpandLinetypePattern(text, LType("Dashed line"), &pattern);
    EXPECT_EQ(pattern.Count(), 0);
    EXPECT_EQ(doc.GetCurrentLType(), current);
    EXPECT_EQ(doc.CurrentLayer, layer);
    EXPECT_EQ(doc.CurrentColIndex, 5);
    // A null target has to be accepted; the check is simply that the call returns.
    CADLtype::ExpandLinetypePattern(text, LType("Dashed line"), nullptr);
}

TEST_F(Patterns, MembersTakeTheEntitysValues)
{
    TLine_& line = Line({0, 0, 0}, {10, 0, 0});
    line.SetColIndex(3);
    line.SetLayerID(42); // a layer that does not exist
    line.SetLineWidth(2);
    CADLtype::ExpandLinetypePattern(&line, LType("Dashed line"), &pattern);
    ASSERT_GT(pattern.Count(), 0);
    for (const auto& member : pattern) {
        EXPECT_EQ(member->GetColIndex(), 3);
        // The layer number is copied as it stands, without needing a layer behind it.
        EXPECT_EQ(member->GetLayerID(), 42);
        EXPECT_EQ(member->GetLineWidth(), 2);
        // The pieces carry the first linetype of the table and not the dashed one they were cut
        // from.
        EXPECT_EQ(member->GetLinetypeID(), doc.LTypes->GetItem(0)->ID);
    }
}

TEST_F(Patterns, ShortListsDrawSolid)
{
    TCAD_LType* broken = doc.LTypes->NewLType(QStringLiteral("kaputt"));
    // Announces three elements while just one dash length follows. The expansion has to notice the
    // mismatch and fall back to a solid line instead of reading past the list.
    broken->Linestyle.Flag73 = 3;
    broken->Linestyle.PatternLength = 10;
    broken->Linestyle.dashlength().NewItem(5);
    TLine_& line = Line({0, 0, 0}, {30, 0, 0});
    CADLtype::ExpandLinetypePattern(&line, *broken, &pattern);
    ASSERT_EQ(pattern.Count(), 1);
    EXPECT_EQ(Members<TLine_>()[0]->GetP2(), (TPoint3D{30, 0, 0}));
}

TEST_F(Patterns, PatternsWithoutLengthDrawSolid)
{
    // Only dots: a walk along it would never advance.
    TCAD_LType* dots = doc.LTypes->NewLType(QStringLiteral("Punkte"));
    dots->Linestyle.Flag73 = 2;
    // The stated length is 10 although both elements are 0, so the fallback cannot depend on this
    // field alone.
    dots->Linestyle.PatternLength = 10;
    dots->Linestyle.dashlength().NewItem(0);
    dots->Linestyle.dashlength().NewItem(0);
    // One complex element is added for each dash length. The lists are then complete, and the
    // solid line below results from the missing advance, not from a short list.
    dots->Linestyle.complexelement().NewItem();
    dots->Linestyle.complexelement().NewItem();

    TLine_& line = Line({0, 0, 0}, {30, 0, 0});
    CADLtype::ExpandLinetypePattern(&line, *dots, &pattern);
    ASSERT_EQ(pattern.Count(), 1);
    EXPECT_EQ(Members<TLine_>()[0]->GetP2(), (TPoint3D{30, 0, 0}));

    const TLinetypePath corner{lpkPolyline, {{0, 0, 0}, {7, 0, 0}, {7, 7, 0}}};
    CADLtype::ExpandLinetypePath(line, corner, *dots, pattern);
    // A solid path gives one line per segment, here two. The single line of the previous expansion
    // is gone.
    ASSERT_EQ(pattern.Count(), 2);
    EXPECT_EQ(Members<TLine_>()[1]->GetP2(), (TPoint3D{7, 7, 0}));
}

TEST_F(Patterns, TextsSitInTheGaps)
{
    TCAD_LType* gas = doc.LTypes->NewLType(QStringLiteral("Gas"));
    TLinestyle& style = gas->Linestyle;
    style.Flag73 = 2;
    style.PatternLength = 10;
    // Positive lengths are drawn and negative ones are gaps, so this repeats every 10 units.
    style.dashlength().NewItem(5);
    style.dashlength().NewItem(-5);
    // The complex elements run parallel to the dash lengths. This empty one belongs to the dash,
    // so that the next one lines up with the gap.
    style.complexelement().NewItem();
    TComplexLineType* text = style.complexelement().NewItem();
    // The value 2 together with the string in Flag9 turns the element into a text.
    text->Flag74 = 2;
    text->Flag9 = QStringLiteral("GAS");
    TLine_& line = Line({0, 0, 0}, {30, 0, 0});
    CADLtype::ExpandLinetypePattern(&line, *gas, &pattern);
    const auto texts = Members<TText_>();
    // Gaps end at 10 and 20 with room for another gap after them; the one ending at 30 has none.
    ASSERT_EQ(texts.size(), 2u);
    // The text is placed where the gap from 5 to 10 ends, not in its middle.
    EXPECT_EQ(texts[0]->GetP1(), (TPoint3D{10, 0, 0}));
    EXPECT_EQ(texts[0]->GetTextStr(), QStringLiteral("GAS"));
}

TEST_F(Patterns, CirclesAreDashedAlongTheirOutline)
{
    auto* circle = static_cast<TCircle_*>(list.AddEntityWithParent(std::make_unique<TCircle_>(
        1, 1.0, true, AxisZ3D, 0.0, 0.0, TPoint3D{100, 0, 0}, 50.0, 1, 0, 0, &list, ekCircle, QString())));
    const TLinetypePath path = CADLtype::EntityPath(*circle);
    EXPECT_EQ(path.Kind, lpkCurve);
    ASSERT_GE(path.Points.size(), 3u);
    // The path is a chain of straight pieces whose corners lie on the circle itself, 50 from the
    // centre.
    for (const TPoint3D& p : path.Points)
        EXPECT_NEAR(CADUtilities::Distance(p, {100, 0, 0}), 50.0, 1e-9);
    CADLtype::ExpandLinetypePattern(circle, LType("Dashed line"), &pattern);
    // The outline is about 314 long, which gives some 31 repeats of 10. The loose bound leaves
    // room for how dashes are split at the corners of the path.
    EXPECT_GT(Members<TLine_>().size(), 10u);
}

TEST_F(Patterns, PathsOfRaysAndPolylines)
{
    auto& ray = static_cast<TRay_&>(*list.AddEntityWithParent(std::make_unique<TRay_>(
        1, 1.0, true, AxisZ3D, 0.0, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0}, 0, 0, 0, &list, ekRay, QString())));
    // The path of a ray uses its calculated end, so length and recalculation come before the
    // expansion. A length of 98 then gives the same ten dashes as the plain line.
    ray.Length = 98.0;
    ray.CalculateEnds();
    CADLtype::ExpandLinetypePattern(&ray, LType("Dashed line"), &pattern);
    EXPECT_EQ(Members<TLine_>().size(), 10u);

    auto& xline = static_cast<TXLine_&>(*list.AddEntityWithParent(
        std::make_unique<TXLine_>(1, 1.0, true, AxisZ3D, 0.0, TPoint3D{0, 0, 0}, TPoint3D{0, 1, 0}, 0, 0, 0,
                                  &list, ekXLine, QString())));
    xline.Length = 98.0;
    xline.CalculateEnds();
    EXPECT_EQ(CADLtype::EntityPath(xline).Points, (TPointList{{0, -49, 0}, {0, 49, 0}}));

    auto& polyline = static_cast<TLWPolyline_&>(*list.AddEntityWithParent(std::make_unique<TLWPolyline_>(
        1, 1.0, true, AxisZ3D, 0.0, TPointList{{0, 0, 0}, {40, 0, 0}, {40, 40, 0}}, TBulgelist{}, 2.0, 0.0, 1,
        0, 0, 0, &list, ekLWPolyline, QString())));
    const TLinetypePath outline = CADLtype::EntityPath(polyline);
    EXPECT_EQ(outline.Kind, lpkPolyline);
    // The points go in at z 0 and come out at z 2, the elevation passed to the constructor. The
    // first one is repeated at the end because the polyline is closed.
    EXPECT_EQ(outline.Points, (TPointList{{0, 0, 2}, {40, 0, 2}, {40, 40, 2}, {0, 0, 2}}));
}
