/*
 * Lays an entity's path out in a linetype, filling a list with lines for dashes, points for dots
 * and texts for complex elements. EntityPath turns the entity into world points,
 * ExpandLinetypePath sets the document's current values and the scale, and Walk picks solid
 * drawing, a single segment or a polyline. A TWalk holds the state the helpers share, so a dash
 * cut at a vertex goes on in the next segment. With a positive thickness the path is walked again,
 * raised, and uprights join the two. Walk tests the pattern first, since the helpers index its
 * lists unchecked.
 */
#include "CADLtypePattern.h"

#include "CADCircle.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLWPolyline.h"
#include "CADLine.h"
#include "CADMatrices.h"
#include "CADPolyline.h"
#include "CADText.h"
#include "CADUtilities.h"

#include <algorithm>
#include <cmath>

namespace {
// The pattern state of one walk: the dash index and the length carried over a vertex.
struct TWalk
{
    TCAD_Entity& Entity;
    const TCAD_LType& LType;
    TCAD_EntityList& List;
    double Scale;
    TPointList* Recorded;
    int Index = 0;
    // What is left of the current item beyond the last vertex, already scaled; zero means the item
    // ended within its segment.
    double Carried = 0.0;

    double Item() const { return LType.Linestyle.dashlength()[Index]; }
    double NextDashLength()
    {
        // Wraps after the last of the Flag73 items: with three items, index 2 is followed by 0.
        Index = Index + 1 < LType.Linestyle.Flag73 ? Index + 1 : 0;
        return Item();
    }
    bool IsTextGap() const { return (LType.Linestyle.complexelement().GetItem(Index)->Flag74 & 2) != 0; }

    std::uint8_t Visibility() const { return Entity.GetVisibility() ? 0 : 1; }
    void Record(const TPoint3D& p)
    {
        // The raised walk passes no list, so uprights come from the base walk's points alone.
        if (Recorded)
            Recorded->push_back(p);
    }
    void AddLine(const TPoint3D& a, const TPoint3D& b)
    {
        TLine_* line = List.AddLine(Entity.GetLineWidth(), 1.0, Visibility(), AxisZ3D, 0.0, a, b);
        line->SetLayerID(Entity.GetLayerID());
    }
    void AddPoint(const TPoint3D& p)
    {
        TPoint_* point = List.AddPoint(1.0, Visibility(), AxisZ3D, 0.0, 0.0, p);
        point->SetLayerID(Entity.GetLayerID());
    }
    void PlaceComplexText(const TPoint3D& I, const TPoint3D& E);
    void Dash(const TPoint3D& I, const TPoint3D& E, double d)
    {
        // The sign picks the member: positive is a dash, near zero a dot, and a larger negative
        // value is a gap that adds nothing.
        if (d > 0.0) {
            AddLine(I, E);
            Record(I);
            Record(E);
        } else if (std::abs(d) <= 1e-8) {
            AddPoint(I);
            Record(I);
        }
    }
};

void TWalk::PlaceComplexText(const TPoint3D& I, const TPoint3D& E)
{
    // A gap cut by a vertex gets its text where it ends. With 3 to go and 2 left on the segment,
    // Carried is 1 and nothing is placed; the next segment walks that 1, Carried returns to zero
    // and the text is added there.
    if (std::abs(Carried) > 1e-8)
        return;
    const TComplexLineType& element = *LType.Linestyle.complexelement().GetItem(Index);
    // Bit 1 of Flag74 makes Flag50 the absolute angle; otherwise it is added to the direction of
    // the gap.
    const double rotation =
        (element.Flag74 & 1) ? element.Flag50 : CADUtilities::VectorAngleXY(E - I) + element.Flag50;
    const double lts = Entity.GetLineTypeScale();
    double height = lts;
    // A style with a fixed height multiplies it in: height 2.5, Flag46 0.2 and scale 2 give 1.0,
    // while a style height of 0 gives 0.4. Without a style the entity's scale alone remains.
    if (const TCAD_Style* style = Entity.Document()->Styles->GetStyle_ByHandle(element.Flag340))
        height = style->Height > 0.0 ? style->Height * element.Flag46 * lts : element.Flag46 * lts;
    // The offset is turned with the text, so Flag44 runs along its baseline and Flag45 across it.
    const TPoint3D offset =
        CADUtilities::RotatePointXY(NullPoint3D, {lts * element.Flag44, lts * element.Flag45, 0.0}, rotation);
    const TPoint3D anchor = E + offset;
    if (TText_* text = List.AddText(Entity.GetLineWidth(), 1.0, Visibility(), AxisZ3D, 0.0, rotation, anchor,
                                    anchor, element.Flag9, QString(), height, 1.0, 0.0, 0, 0, 0))
        text->SetLayerID(Entity.GetLayerID());
}

bool PatternUsable(const TCAD_LType& LType)
{
    const TLinestyle& style = LType.Linestyle;
    // Flag73 is the item count by which both lists are indexed, so each must hold at least that
    // many entries.
    return style.Flag73 > 0 && style.dashlength().Count() >= style.Flag73
           && style.complexelement().Count() >= style.Flag73;
}

// The length one run of the pattern covers: the stored pattern length, but never more than its
// items add up to, dots counting nothing. A walk advances by at least that much per run, so a
// pattern of dots only (which covers nothing) is drawn solid instead of standing still.
double RunLength(const TWalk& walk)
{
    const TLinestyle& style = walk.LType.Linestyle;
    double items = 0.0;
    for (int i = 0; i < style.Flag73; ++i) {
        // Gaps are stored negative, hence the absolute value: 0.5, -0.25, 0 and -0.25 add up to
        // 1.0, and a stored pattern length of 1.2 is then cut to 1.0 before scaling.
        const double d = std::abs(style.dashlength()[i]);
        if (d > 1e-8)
            items += d;
    }
    return std::min(style.PatternLength, items) * walk.Scale;
}

// A stretch of length L is drawn solid when the pattern would repeat too often on it (or cannot
// advance at all).
bool DrawnSolid(const TWalk& walk, double L)
{
    const double run = RunLength(walk);
    // The limit is 500 runs: with a run of 1, a length of 400 is dashed and one of 600 is solid. A
    // run of zero or less must be caught here, or the walking loops would not end.
    return run <= 0.0 || 0.002 * L > run;
}

// Lines, rays and construction lines: one segment, the pattern from its start.
void WalkSegment(TWalk& walk, const TPoint3D& A, const TPoint3D& B)
{
    const double L = CADUtilities::Distance(A, B);
    // Guards the division by L below.
    if (L <= 0.0)
        return;
    const TPoint3D d0 = B - A;
    const TPoint3D u{d0.x / L, d0.y / L, d0.z / L};
    double walked = 0.0;
    TPoint3D E = A;
    double d = walk.Item();
    do {
        const TPoint3D I = E;
        E = I + u * (std::abs(d) * walk.Scale);
        walked += CADUtilities::Distance(I, E);
        // The last item is cut at the end point: items 4 and -2 on a length of 9 give dashes from
        // 0 to 4 and from 6 to 9.
        if (walked > L)
            E = B;
        // A gap gets its text only if more than its own length is left behind it: a gap of 2
        // ending at 6 of 10 has 4 left and is lettered, one ending at 8.5 is not.
        if (d > 0.0 || std::abs(d) <= 1e-8)
            walk.Dash(I, E, d);
        else if (L - walked > std::abs(d) * walk.Scale && walk.IsTextGap())
            walk.PlaceComplexText(I, E);
        d = walk.NextDashLength();
    } while (walked <= L);
}

// Curves and polylines: the pattern runs on around the vertices.
void WalkPolyline(TWalk& walk, const TPointList& points, bool curve)
{
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const TPoint3D& from = points[k];
        const TPoint3D& to = points[k + 1];
        const double L = CADUtilities::Distance(from, to);
        // A repeated point has no direction to walk in; the pattern state passes over it
        // unchanged.
        if (L == 0.0)
            continue;
        // Decided per segment. A solid one leaves Index and Carried alone, so the next dashed
        // segment resumes where the last one stopped.
        if (DrawnSolid(walk, L)) {
            walk.AddLine(from, to);
            walk.Record(from);
            walk.Record(to);
            continue;
        }
        const TPoint3D d0 = to - from;
        const TPoint3D u{d0.x / L, d0.y / L, d0.z / L};
        TPoint3D E = from;
        double walked = 0.0;
        // Takes up the item under way at the vertex instead of restarting the pattern.
        double d = walk.Item();
        do {
            const TPoint3D I = E;
            // The rest of a cut item goes first. A dash of 4 on segments of 3 and 5 fills the
            // first, carries 1 and covers the first 1 of the second; a rest longer than the next
            // segment is carried on again.
            E = walk.Carried > 0.0 ? I + u * walk.Carried : I + u * (std::abs(d) * walk.Scale);
            walked += CADUtilities::Distance(I, E);
            walk.Carried = walked > L ? walked - L : 0.0;
            if (walk.Carried > 0.0)
                E = to;
            // On a curve the room left after a gap does not matter, as its segments are short
            // pieces of one outline; a polyline needs the same room as a single segment.
            if (d > 0.0 || std::abs(d) <= 1e-8)
                walk.Dash(I, E, d);
            else if (walk.IsTextGap() && (curve || L - walked > std::abs(d) * walk.Scale))
                walk.PlaceComplexText(I, E);
            // The index moves on only when the item is finished; a carried one must still be
            // current in the next segment.
            if (walk.Carried == 0.0)
                d = walk.NextDashLength();
        } while (walked <= L);
    }
}

void Walk(TWalk& walk, const TLinetypePath& Path)
{
    const TPointList& points = Path.Points;
    if (points.size() < 2)
        return;
    if (Path.Kind == lpkSegment) {
        const double L = CADUtilities::Distance(points[0], points[1]);
        // The usability test has to come first, because DrawnSolid already reads the dash list.
        if (!PatternUsable(walk.LType) || DrawnSolid(walk, L)) {
            walk.AddLine(points[0], points[1]);
            walk.Record(points[0]);
            walk.Record(points[1]);
            return;
        }
        WalkSegment(walk, points[0], points[1]);
        return;
    }
    if (!PatternUsable(walk.LType)) {
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            walk.AddLine(points[k], points[k + 1]);
            walk.Record(points[k]);
            walk.Record(points[k + 1]);
        }
        return;
    }
    WalkPolyline(walk, points, Path.Kind == lpkCurve);
}

// Sets the document's current values for the members and gives them back at the end.
class TCurrentValuesScope
{
public:
    TCurrentValuesScope(TCAD_Document& Doc, const TCAD_Entity& Entity)
        : FDoc(Doc)
        , FColIndex(Doc.CurrentColIndex)
        , FLayer(Doc.CurrentLayer)
        , FLType(Doc.GetCurrentLType())
    {
        Doc.CurrentColIndex = Entity.GetColIndex();
        // The members take the table's first linetype, or none if the table is empty, and not the
        // entity's own.
        Doc.SetCurrentLType(Doc.LTypes->Count() > 0 ? Doc.LTypes->GetItem(0) : nullptr);
        Doc.CurrentLayer = Doc.Layers->GetLayer_ByID(Entity.GetLayerID());
    }
    // Runs on every way out of the scope, exceptions included, so the document does not keep the
    // entity's values.
    ~TCurrentValuesScope()
    {
        FDoc.CurrentColIndex = FColIndex;
        FDoc.CurrentLayer = FLayer;
        FDoc.SetCurrentLType(FLType);
    }
    TCurrentValuesScope(const TCurrentValuesScope&) = delete;
    TCurrentValuesScope& operator=(const TCurrentValuesScope&) = delete;

private:
    TCAD_Document& FDoc;
    std::int16_t FColIndex;
    TCAD_Layer* FLayer;
    TCAD_LType* FLType;
};
} // namespace

namespace CADLtype {
TLinetypePath EntityPath(TCAD_Entity& Entity)
{
    TLinetypePath path;
    // Rays and construction lines pass this cast too; the casts below then replace the second or
    // the first end with the calculated one.
    if (const auto* line = dynamic_cast<const TLine_*>(&Entity)) {
        // Lines, rays and construction lines: the segment they draw.
        TPoint3D a = line->GetP1();
        TPoint3D b = line->GetP2();
        if (const auto* ray = dynamic_cast<const TRay_*>(line))
            b = ray->GetCalculatedP2();
        if (const auto* xline = dynamic_cast<const TXLine_*>(line))
            a = xline->GetCalculatedP1();
        // Coinciding ends leave the path empty, and Walk then draws nothing.
        if (!TCAD_Entity::SamePoint(a, b))
            path.Points = {a, b};
        return path;
    }
    // The outline is calculated on demand here, which may change the entity. Without a matrix its
    // points are taken as they are.
    if (auto* circle = dynamic_cast<TCircle_*>(&Entity)) {
        // Circles, arcs and ellipses: their outline, taken to the world.
        if (circle->VirtualPoints().empty())
            circle->CalcVirtualPoints();
        const Matrix* ocs = circle->GetOCS_WCS();
        path.Kind = lpkCurve;
        for (const TPoint3D& p : circle->VirtualPoints())
            path.Points.push_back(ocs ? CADUtilities::TransformPoint(p, *ocs) : p);
    }
    if (auto* polyline = dynamic_cast<TLWPolyline_*>(&Entity)) {
        // Lightweight polylines: the expanded outline, closed by its repeated first point.
        const Matrix* ocs = polyline->GetOCS_WCS();
        path.Kind = lpkPolyline;
        for (const TPoint3D& p : polyline->VirtualPoints())
            path.Points.push_back(ocs ? CADUtilities::TransformPoint(p, *ocs) : p);
    }
    if (auto* polyline = dynamic_cast<TPolyline_*>(&Entity)) {
        // Polylines: the points they draw through, closed by the first point once more.
        const Matrix* ocs = polyline->GetOCS_WCS();
        path.Kind = lpkPolyline;
        // A copy, so the closing point is not added to the entity's own list.
        TPointList points = polyline->VirtualPoints();
        if (polyline->IsClosed() && points.size() > 1
            && !CADUtilities::PointsEqual(points.front(), points.back()))
            points.push_back(points.front());
        for (const TPoint3D& p : points)
            path.Points.push_back(ocs ? CADUtilities::TransformPoint(p, *ocs) : p);
    }
    return path;
}

void ExpandLinetypePath(TCAD_Entity& Entity, const TLinetypePath& Path, const TCAD_LType& LType,
                        TCAD_EntityList& PatternList)
{
    TCAD_Document* doc = Entity.Document();
    if (!doc)
        return;
    const TCurrentValuesScope scope(*doc, Entity);
    // Changes of a pattern list repaint nothing.
    PatternList.SetListType(eltLinetype);
    PatternList.Clear();
    // Both scales multiply: 0.5 on the entity and 2 in the document leave the dash lengths as
    // stored.
    const double scale = Entity.GetLineTypeScale() * doc->Globals->GetLTScale();
    TPointList recorded;
    TWalk base{Entity, LType, PatternList, scale, &recorded};
    Walk(base, Path);
    const double thickness = Entity.GetThickness();
    if (thickness > 0.0) {
        const TPoint3D lift = Entity.GetExtrusion() * thickness;
        TLinetypePath raised = Path;
        for (TPoint3D& p : raised.Points)
            p += lift;
        // A fresh walk starts the pattern at its beginning again, so the raised dashes lie over
        // the base ones.
        TWalk top{Entity, LType, PatternList, scale, nullptr};
        Walk(top, raised);
        // A dash recorded two points and a dot one, so three dashes and a dot give seven uprights.
        for (const TPoint3D& p : recorded)
            base.AddLine(p, p + lift);
    }
}

void ExpandLinetypePattern(TCAD_Entity* Entity, const TCAD_LType& LType, TCAD_EntityList* PatternList)
{
    if (!PatternList || !Entity)
        return;
    // An entity without a path still has its list emptied, provided it belongs to a document.
    ExpandLinetypePath(*Entity, EntityPath(*Entity), LType, *PatternList);
}
} // namespace CADLtype
