// Hatches: boundary polygons of each edge class, pattern lines clipped to paths and islands,
// dashes and dots, skipped families, copies, moves and hit tests; the contour list and vector pool
// the fill uses.
#include "CADArc.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADHatch.h"
#include "CADLine.h"
#include "Konturlist.h"
#include "SystemErrors.h"
#include "VectorPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace {
// A pattern piece as (x1, x2, y), ordered, for comparing.
struct TPiece
{
    double x1, x2, y;
    // Orders by y, then x1. x2 takes no part, so pieces with the same start compare as equal
    // whatever their length.
    bool operator<(const TPiece& o) const { return std::tie(y, x1) < std::tie(o.y, o.x1); }
};

// Builds hatches from square or arc paths, hands them pattern families and reads the generated
// entities back as sorted pieces. A test adds a hatch, fills its paths first and then sets the
// pattern data or calls NotifyChange, since both work on the paths present at that moment. The
// list owns the hatches, so the references stay usable while the fixture lives.
class Hatches : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    THatch_& Add(std::uint8_t solid = 0)
    {
        return static_cast<THatch_&>(*list.AddEntityWithParent(
            std::make_unique<THatch_>(1, 1.0, true, AxisZ3D, 1, 0, 0, &list, QStringLiteral("ANSI31"), 0.0,
                                      NullPoint3D, solid, ekHatch, QString())));
    }
    // A square path of four lines.
    static void Square(THatch_& hatch, double lo, double hi, std::int32_t flag)
    {
        // The path is itself an entity list that takes the edges. The modulo closes the ring: for
        // k = 3 the line runs from c[3] back to c[0].
        TCAD_EntityList& path = hatch.NewPath(flag);
        const TPoint3D c[4] = {{lo, lo, 0}, {hi, lo, 0}, {hi, hi, 0}, {lo, hi, 0}};
        for (int k = 0; k < 4; ++k)
            path.AddLine(1, 1.0, 0, AxisZ3D, 0.0, c[k], c[(k + 1) % 4]);
    }
    // A family of lines at y = 0.5, 1.5, 2.5 and so on: the base point gives the first height, the
    // offset the step. In the dash list a positive length draws, a negative one leaves a gap and
    // zero makes a dot; an empty list gives unbroken lines.
    static THatchpatterndata Horizontal(std::vector<double> dashes = {})
    {
        THatchpatterndata family;
        family.PatternLineBasePoint = {0, 0.5};
        family.PatternLineOffset = {0, 1};
        // The size has to be read before the next line moves the vector away.
        family.NumberOfDashLengthItems = static_cast<std::int16_t>(dashes.size());
        family.DashLength = std::move(dashes);
        return family;
    }
    // Collects only the line entities, so a hatch of dots yields an empty result. The ends are
    // swapped where needed to make x1 the smaller, and sorting makes the result independent of the
    // order of generation.
    static std::vector<TPiece> Pieces(const THatch_& hatch)
    {
        std::vector<TPiece> pieces;
        for (const auto& entity : hatch.HatchEntities())
            if (const auto* line = dynamic_cast<const TLine_*>(entity.get())) {
                const double a = line->GetP1().x, b = line->GetP2().x;
                pieces.push_back({std::min(a, b), std::max(a, b), line->GetP1().y});
            }
        std::sort(pieces.begin(), pieces.end());
        return pieces;
    }
    // Compares the pieces of one pattern line, picked by height. The y inside the expected pieces
    // is ignored, which is why callers write 0 there. The size check leaves this helper early,
    // before the loop could index past the shorter row.
    static void ExpectPieces(const std::vector<TPiece>& pieces, double y, const std::vector<TPiece>& expected)
    {
        std::vector<TPiece> row;
        for (const TPiece& p : pieces)
            if (std::abs(p.y - y) < 1e-9)
                row.push_back(p);
        ASSERT_EQ(row.size(), expected.size()) << "at y " << y;
        for (std::size_t k = 0; k < row.size(); ++k) {
            EXPECT_NEAR(row[k].x1, expected[k].x1, 1e-9);
            EXPECT_NEAR(row[k].x2, expected[k].x2, 1e-9);
        }
    }

    TCAD_Document doc;
    // Declared after the document it points to, so it is destroyed first.
    TCAD_EntityList list{&doc, eltStandard};
};
} // namespace

TEST_F(Hatches, SquareGivesTenLines)
{
    THatch_& h = Add();
    Square(h, 0, 10, THatch_::PathExternal);
    // Any colour other than the ByBlock 0 will do: it shows that generating the members puts the
    // document's current colour back.
    doc.CurrentColIndex = 5;
    h.SetPatternLineData({Horizontal()});
    const std::vector<TPiece> pieces = Pieces(h);
    // Heights 0.5 to 9.5 fit into the square. The half step keeps the pattern lines from running
    // along the bottom or top edge.
    ASSERT_EQ(pieces.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_NEAR(pieces[k].y, 0.5 + k, 1e-12);
        EXPECT_NEAR(pieces[k].x1, 0.0, 1e-9);
        EXPECT_NEAR(pieces[k].x2, 10.0, 1e-9);
    }
    // The members are ByBlock and hidden from the list's own drawing; the current colour is back.
    EXPECT_EQ(h.HatchEntities().GetEntity(0)->GetColIndex(), 0);
    EXPECT_FALSE(h.HatchEntities().GetEntity(0)->GetVisibility());
    EXPECT_EQ(doc.CurrentColIndex, 5);
}

TEST_F(Hatches, IslandsByStyle)
{
    struct Case
    {
        std::uint8_t style;
        std::vector<TPiece> expected;
    };
    // At y = 4.5 a line meets the two squares at x = 0, 4, 6 and 10. The normal style drops the
    // stretch from 4 to 6; the ignoring style keeps it, but still as a piece of its own.
    const Case cases[] = {{THatch_::StyleNormal, {{0, 4, 0}, {6, 10, 0}}},
                          {THatch_::StyleIgnore, {{0, 4, 0}, {4, 6, 0}, {6, 10, 0}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        THatch_& h = Add();
        Square(h, 0, 10, THatch_::PathExternal);
        Square(h, 4, 6, 0);
        h.SetFlag75(c.style);
        h.SetPatternLineData({Horizontal()});
        const std::vector<TPiece> pieces = Pieces(h);
        ExpectPieces(pieces, 4.5, c.expected);
        // This height passes below the island, so both styles give one full piece.
        ExpectPieces(pieces, 2.5, {{0, 10, 0}});
    }
    // Other styles give no pattern.
    THatch_& other = Add();
    Square(other, 0, 10, THatch_::PathExternal);
    other.SetFlag75(3);
    other.SetPatternLineData({Horizontal()});
    EXPECT_EQ(other.HatchEntities().Count(), 0);
}

TEST_F(Hatches, DashesAndDots)
{
    THatch_& dashed = Add();
    Square(dashed, 0, 10, THatch_::PathExternal);
    dashed.SetPatternLineData({Horizontal({1, -1})});
    const std::vector<TPiece> pieces = Pieces(dashed);
    // A dash of 1 and a gap of 1 repeat every 2 units: five dashes over a width of 10, on ten
    // lines.
    EXPECT_EQ(pieces.size(), 50u);
    ExpectPieces(pieces, 3.5, {{0, 1, 0}, {2, 3, 0}, {4, 5, 0}, {6, 7, 0}, {8, 9, 0}});

    THatch_& dotted = Add();
    Square(dotted, 0, 10, THatch_::PathExternal);
    dotted.SetPatternLineData({Horizontal({0, -1})});
    EXPECT_TRUE(Pieces(dotted).empty());
    // Without this check the loop below would also pass for a hatch that generated nothing.
    ASSERT_GT(dotted.HatchEntities().Count(), 0);
    for (const auto& entity : dotted.HatchEntities())
        EXPECT_EQ(entity->GetEntityKind(), ekPoint);
}

TEST_F(Hatches, FamiliesThatDefineNoLinesAreSkipped)
{
    THatchpatterndata flat = Horizontal();
    flat.PatternLineOffset = {1, 0}; // along the lines: no spacing
    // Dash lengths adding up to zero would make no progress along the line.
    THatchpatterndata silent = Horizontal({0, 0});
    THatchpatterndata dense = Horizontal();
    dense.PatternLineOffset = {0, 1e-5}; // a million lines
    for (const THatchpatterndata& family : {flat, silent, dense}) {
        THatch_& h = Add();
        Square(h, 0, 10, THatch_::PathExternal);
        // The unusable family comes first, so the ten lines prove that skipping it does not end
        // the work on those after it.
        h.SetPatternLineData({family, Horizontal()});
        // The sound family still draws.
        EXPECT_EQ(Pieces(h).size(), 10u);
    }
}

TEST_F(Hatches, ArcEdgesFollowTheirSense)
{
    for (const bool ccw : {true, false}) {
        SCOPED_TRACE(ccw);
        THatch_& h = Add();
        TCAD_EntityList& path = h.NewPath(THatch_::PathExternal);
        auto* arc = static_cast<TArc_*>(path.AddEntityWithParent(
            std::make_unique<TArc_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, std::numbers::pi, NullPoint3D, 5.0, 0, 0,
                                    0, &path, ekArc, QString())));
        arc->SetZVFlag(ccw ? THatch_::EdgeCounterClockwise : 0);
        // Closes the half circle in either sense: an arc from 0 to pi and its mirror image both
        // end at (-5, 0).
        path.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {-5, 0, 0}, {5, 0, 0});
        // Called once both edges are in the path, so that the polygon read below covers the whole
        // outline.
        h.NotifyChange(nullptr);
        const TPointList& polygon = h.PointListArray().at(0);
        ASSERT_GT(polygon.size(), 10u);
        // Both start at (5, 0): counter-clockwise over the top, clockwise (angles mirrored) under it.
        EXPECT_NEAR(polygon.front().x, 5.0, 1e-9);
        EXPECT_NEAR(polygon.back().x, 5.0, 1e-9); // the closing line
        const double ySign = ccw ? 1.0 : -1.0;
        // A quarter of the way through the points lies on the arc, away from its ends, so the sign
        // of y tells which way round it was followed.
        EXPECT_GT(polygon[polygon.size() / 4].y * ySign, 0.0);
    }
}

TEST_F(Hatches, WithoutPathsNothingIsTouched)
{
    THatch_& h = Add();
    h.SetPatternLineData({Horizontal()});
    EXPECT_EQ(h.HatchEntities().Count(), 0);
    EXPECT_FALSE(h.IsTouchRect3D({-100, -100}, {100, 100}, PlainContext()));
    // True although the rectangle is nowhere near the origin: with no boundary points there is
    // none that could lie outside.
    EXPECT_TRUE(h.IsInsideRect3D({200, 200}, {300, 300}, PlainContext()));
    EXPECT_FALSE(h.Is_Point_Inside_Object3D({0, 0}, PlainContext()));
    TFangResult none;
    h.ClosestVertex({0, 0}, PlainContext(), none);
    EXPECT_TRUE(none.EList.empty());
}

TEST_F(Hatches, HitTestsFollowTheOrigin)
{
    THatch_& h = Add();
    Square(h, 0, 10, THatch_::PathExternal);
    h.NotifyChange(nullptr);
    // The move changes the hatch's origin, and the tests below must add it to the path: the path's
    // (5, 5) is now hit at (105, 5) and no longer at (5, 5).
    h.Move_({100, 0, 0});
    EXPECT_EQ(h.GetP1(), (TPoint3D{100, 0, 0}));
    const TFangContextInfo context = PlainContext();
    EXPECT_TRUE(h.Is_Point_Inside_Object3D({105, 5}, context));
    EXPECT_FALSE(h.Is_Point_Inside_Object3D({5, 5}, context));
    // This rectangle straddles the left edge at x = 100 between the corners, so it is the edge
    // that must be found, not a vertex.
    EXPECT_TRUE(h.IsTouchRect3D({99, 4}, {101, 6}, context));
    EXPECT_FALSE(h.IsTouchRect3D({-1, 4}, {1, 6}, context));
    EXPECT_TRUE(h.IsInsideRect3D({99, -1}, {111, 11}, context));
    EXPECT_FALSE(h.IsInsideRect3D({-1, -1}, {11, 11}, context));
    TFangResult candidate;
    h.ClosestVertex({100, 5}, context, candidate);
    EXPECT_EQ(candidate.EList.size(), 1u);
    // The snap candidate is recorded in the list, while the entity stays unset.
    EXPECT_EQ(candidate.Entity, nullptr);
    TFangResult none;
    EXPECT_FALSE(h.IsIntersection({100, 5}, 0, context, none));
    // Starts with an inverted box, maximum below minimum, so that the first point taken in
    // replaces both ends.
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    ASSERT_TRUE(h.max_min_extents(emax, emin));
    EXPECT_EQ(emin, (TPoint3D{100, 0, 0}));
    EXPECT_EQ(emax, (TPoint3D{110, 10, 0}));
}

TEST_F(Hatches, MovingKeepsThePatternOnItsBoundary)
{
    THatch_& h = Add();
    Square(h, 0, 10, THatch_::PathExternal);
    h.SetPatternLineData({Horizontal({1, -1})});
    const std::vector<TPiece> before = Pieces(h);
    // The 0.25 is no multiple of the line spacing, so a pattern laid out anew in world coordinates
    // would show different heights.
    h.Move_({5, 0.25, 0});
    EXPECT_EQ(h.GetP1(), (TPoint3D{5, 0.25, 0}));
    const std::vector<TPiece> after = Pieces(h);
    ASSERT_EQ(after.size(), before.size());
    // Five dashes fill the first row, so index 7 is the third dash of the second row, from x = 4
    // to 5 at y = 1.5. It keeps its coordinates because pieces are stored relative to the origin.
    EXPECT_NEAR(after[7].x1, before[7].x1, 1e-12);
    EXPECT_NEAR(after[7].y, before[7].y, 1e-12);
}

TEST_F(Hatches, CopiesMatchTheirSource)
{
    THatch_& h = Add();
    Square(h, 0, 10, THatch_::PathExternal);
    Square(h, 4, 6, 0);
    h.SetSeedPoints({{1, 1, 0}});
    h.SetSourceBoundaries({QStringLiteral("2A")});
    h.SetFlag41(2.5);
    h.SetPatternLineData({Horizontal({1, -0.5})});
    auto* copy = dynamic_cast<THatch_*>(list.CopyItem(h));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), QStringLiteral("ANSI31"));
    ASSERT_EQ(copy->PathListArray().size(), 2u);
    EXPECT_EQ(copy->PathListArray()[0]->ListFlag, THatch_::PathExternal);
    EXPECT_EQ(copy->PointListArray(), h.PointListArray());
    EXPECT_EQ(copy->SeedPoints(), h.SeedPoints());
    EXPECT_EQ(copy->SourceBoundaries(), h.SourceBoundaries());
    EXPECT_EQ(copy->GetFlag41(), 2.5);
    const std::vector<TPiece> a = Pieces(h), b = Pieces(*copy);
    ASSERT_EQ(a.size(), b.size());
    // Neither piece sorts before the other, so y and x1 agree exactly; x2 is not compared here.
    for (std::size_t k = 0; k < a.size(); ++k)
        EXPECT_TRUE(!(a[k] < b[k]) && !(b[k] < a[k]));
    // The source's paths stay its own.
    EXPECT_NE(copy->PathListArray()[0].get(), h.PathListArray()[0].get());
    TCAD_Entity* made = list.NewItem(ekHatch);
    ASSERT_NE(dynamic_cast<THatch_*>(made), nullptr);
    EXPECT_FALSE(static_cast<THatch_*>(made)->GetSolidFill());
}

TEST_F(Hatches, ThicknessReachesTheBoundary)
{
    THatch_& h = Add();
    Square(h, 0, 10, THatch_::PathExternal);
    // The thickness is passed on to the edges in the paths, together with bit 4 of their flags,
    // and so the extents reach z = 3.
    h.SetThickness(3.0);
    const TCAD_Entity& edge = *h.PathListArray()[0]->GetEntity(0);
    EXPECT_EQ(edge.GetThickness(), 3.0);
    EXPECT_EQ(edge.GetZVFlag() & 4, 4);
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    ASSERT_TRUE(h.max_min_extents(emax, emin));
    EXPECT_EQ(emax.z, 3.0);
}

TEST(VectorPool, PagesGrowAsEntriesAreTaken)
{
    // Two entries of 12 bytes to a page. Both fit on the first page side by side, and the third
    // request opens the second page.
    TVectorPool pool(2, 12);
    auto* a = static_cast<std::byte*>(pool.GetNewVector());
    auto* b = static_cast<std::byte*>(pool.GetNewVector());
    EXPECT_EQ(b - a, 12);
    EXPECT_EQ(pool.PageCount(), 1);
    pool.GetNewVector();
    EXPECT_EQ(pool.PageCount(), 2);
    // A page without entries and a negative entry size are refused in the constructor.
    EXPECT_THROW(TVectorPool(0, 12), EAssertionFailed);
    EXPECT_THROW(TVectorPool(4, -1), EAssertionFailed);
}

TEST(Konturlist, CountsThePointsOfAllContours)
{
    TKonturlistcollection contours;
    EXPECT_EQ(contours.CountElements(), 0);
    contours.NewItem().AddList(TPointList{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    // An empty contour counts as a contour but adds no points: 3 + 0 + 1 gives 4.
    contours.NewItem();
    contours.NewItem().Add({5, 5, 0});
    EXPECT_EQ(contours.Count(), 3);
    EXPECT_EQ(contours.CountElements(), 4);
}
