/*
 * Turns the boundary paths of a hatch into flat polygons and its pattern families into points and
 * lines, then draws, measures and hit-tests the result. The property setters end in NotifyChange,
 * which first rebuilds FPointListarray from the path entities and then FHatchentities from those
 * polygons. Fill, pattern and extents read what that left, so an edit to a path's entities reaches
 * them only after NotifyChange has run again. Polygon k belongs to path k, and the style and
 * island rules lean on the order of the paths. Polygons and pattern stay in the hatch's local
 * plane; the matrix to the world or the screen is applied when drawing, measuring or picking.
 */
#include "CADHatch.h"

#include "CADArc.h"
#include "CADCurves.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLWPolyline.h"
#include "CADLine.h"
#include "CADMatrices.h"
#include "CADSnapping.h"
#include "CADSpline.h"
#include "CADTessellation.h"
#include "CADUtilities.h"
#include "CADUtilitiesGL.h"
#include "Intersections.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace {
constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr int ArcSegments = 32;

// Reversal lets CalcPointListArray sample a clockwise edge counter-clockwise and still join it in
// the direction the path runs.
void Append(TPointList& to, std::span<const TPoint3D> points, bool reversed)
{
    if (reversed)
        to.insert(to.end(), points.rbegin(), points.rend());
    else
        to.insert(to.end(), points.begin(), points.end());
}

// The first point of a path lies inside another path (even-odd): it is an island of that path.
bool InsideOf(const TPointList& path, const TPointList& other)
{
    // Only the first point is tested, so the answer holds for paths that do not cross each other.
    // An empty path is inside nothing, which also keeps front() from being called on it.
    return !path.empty() && CADUtilities::PointInPolygon(path.front(), other);
}

// Stores a different value; true when it did.
template <class T> bool Store(T& Field, const T& Value)
{
    // The comparison is exact, so for the double fields even the smallest difference counts as a
    // change and triggers a full rebuild.
    if (Field == Value)
        return false;
    Field = Value;
    return true;
}

// Sets the document's current colour to ByBlock for the pattern members and gives it back.
class TByBlockColourScope
{
public:
    explicit TByBlockColourScope(TCAD_Document* Doc)
        : FDoc(Doc)
    {
        // A hatch can exist without a document; then there is no colour to switch and none to
        // restore.
        if (FDoc) {
            FColIndex = FDoc->CurrentColIndex;
            FDoc->CurrentColIndex = 0;
        }
    }
    // Restoring in the destructor covers each way out of CalcPatternEntities, including its early
    // return for an unknown style.
    ~TByBlockColourScope()
    {
        if (FDoc)
            FDoc->CurrentColIndex = FColIndex;
    }
    // A copy would put the saved colour back a second time, possibly over a value set in the
    // meantime.
    TByBlockColourScope(const TByBlockColourScope&) = delete;
    TByBlockColourScope& operator=(const TByBlockColourScope&) = delete;

private:
    TCAD_Document* FDoc;
    std::int16_t FColIndex = 0;
};
} // namespace

// Only the value 1 gives a solid fill. The pattern list takes the document of the parent list, or
// none without a parent. Nothing is computed here: the paths are still empty.
THatch_::THatch_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex_,
                 std::int32_t LayerID_, std::int32_t LinetypeID_, TCAD_EntityList* ParentEntityList_,
                 const QString& NameStr_, double Angle_, const TPoint3D& P1_, std::uint8_t SolidFill_,
                 std::uint8_t EntityKind_, const QString& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, 0.0, Angle_, P1_, ColIndex_, LayerID_, LinetypeID_, ParentEntityList_,
              EntityKind_, Entityhandle)
    , FName(NameStr_)
    , FSolidFill(SolidFill_ == 1)
    , FHatchentities(std::make_unique<TCAD_EntityList>(
          ParentEntityList_ ? ParentEntityList_->Document() : nullptr, eltHatchlist))
{}

THatch_::~THatch_() = default;

// ---------------------------------------------------------------------------------------------
// Properties

void THatch_::SetPathListArray(TCAD_EntityListArray Value)
{
    // The array owns its lists through unique pointers, so it is moved in, and the previous paths
    // are destroyed here.
    FPathlistarray = std::move(Value);
    NotifyChange(this);
}

// Does not notify, so until the caller does, there are more paths than polygons; code that indexes
// FPointListarray by path has to check the size. The returned reference survives further calls,
// because growing the array moves the pointers and not the lists.
TCAD_EntityList& THatch_::NewPath(std::int32_t ListFlag)
{
    TCAD_EntityList* parent = GetParentEntityList();
    FPathlistarray.push_back(std::make_unique<TCAD_EntityList>(parent ? parent->Document() : nullptr,
                                                               parent ? parent->ListType() : eltStandard));
    FPathlistarray.back()->ListFlag = ListFlag;
    return *FPathlistarray.back();
}

void THatch_::SetName(const QString& Value)
{
    if (Store(FName, Value))
        NotifyChange(this);
}

void THatch_::SetFlag41(double Value)
{
    if (Store(FFlag41, Value))
        NotifyChange(this);
}

void THatch_::SetFlag47(double Value)
{
    if (Store(FFlag47, Value))
        NotifyChange(this);
}

void THatch_::SetFlag52(double Value)
{
    if (Store(FFlag52, Value))
        NotifyChange(this);
}

void THatch_::SetSolidFill(bool Value)
{
    if (Store(FSolidFill, Value))
        NotifyChange(this);
}

void THatch_::SetFlag71(bool Value)
{
    if (Store(FFlag71, Value))
        NotifyChange(this);
}

// The style decides which paths join the range polygon, which contours are filled and whether a
// pattern is built at all, so a new value needs the full rebuild.
void THatch_::SetFlag75(std::uint8_t Value)
{
    if (Store(FFlag75, Value))
        NotifyChange(this);
}

void THatch_::SetFlag76(std::uint8_t Value)
{
    if (Store(FFlag76, Value))
        NotifyChange(this);
}

void THatch_::SetFlag77(std::uint8_t Value)
{
    if (Store(FFlag77, Value))
        NotifyChange(this);
}

void THatch_::SetFlag78(std::uint8_t Value)
{
    if (Store(FFlag78, Value))
        NotifyChange(this);
}

void THatch_::SetSeedPoints(const TPointList& Value)
{
    // Lists are stored without a comparison, so even an equal value causes a rebuild and a
    // notification.
    FSeedPoints = Value;
    NotifyChange(this);
}

void THatch_::SetPatternLineData(const THatchPatternDataArray& Value)
{
    FPatternLineData = Value;
    NotifyChange(this);
}

void THatch_::SetSourceBoundaries(const QStringList& Value)
{
    FSourceBoundaries = Value;
    NotifyChange(this);
}

// ---------------------------------------------------------------------------------------------
// Polygons and pattern

void THatch_::NotifyChange(TObject* Sender)
{
    // Must come first: the pattern is cut against these polygons, and old ones would leave lines
    // along the former outline. The result has one entry per path, so it is empty only when there
    // are no paths.
    CalcPointListArray();
    if (!FPointListarray.empty())
        CalcPatternEntities();
    else
        FHatchentities->Clear();
    const double T = GetThickness();
    for (const auto& path : FPathlistarray)
        for (const auto& entity : *path) {
            // The boundary entities draw and hit-test themselves, so they have to carry the
            // hatch's thickness.
            entity->SetThickness(T);
            if (std::abs(T) > 1e-12)
                entity->SetZVFlag(entity->GetZVFlag() | 4);
        }
    TPoint_::NotifyChange(Sender);
}

void THatch_::CalcPointListArray()
{
    // Every path gets an entry, even one whose entities yield no points, so that index k stays the
    // same in both arrays.
    FPointListarray.assign(FPathlistarray.size(), TPointList());
    for (std::size_t k = 0; k < FPathlistarray.size(); ++k) {
        TPointList& polygon = FPointListarray[k];
        for (const auto& entity : *FPathlistarray[k]) {
            TPointList points;
            if (const auto* ellipse = dynamic_cast<const TEllipse_*>(entity.get())) {
                const bool ccw = ellipse->GetZVFlag() & EdgeCounterClockwise;
                // A clockwise edge has its angles mirrored, is sampled counter-clockwise and is
                // then appended backwards. Stored angles 0 to π/2 become 3π/2 to 2π, and reversed
                // the points run from 0 down to -π/2.
                double start = ccw ? ellipse->GetAngle() : TwoPi - ellipse->GetEndAngle();
                double end = ccw ? ellipse->GetEndAngle() : TwoPi - ellipse->GetAngle();
                // Brings the start below the end: 3π/2 to π/2 becomes -π/2 to π/2, a sweep of π.
                // Equal angles mean the whole ellipse and not an empty one, hence the full turn
                // added next.
                while (start > end)
                    start -= TwoPi;
                if (start == end)
                    end += TwoPi;
                CADUtilities::EllipsePointsAt(ellipse->GetP1(), ellipse->GetP2(), points,
                                              ellipse->GetRadius(), start, end);
                Append(polygon, points, !ccw);
            } else if (const auto* arc = dynamic_cast<const TArc_*>(entity.get())) {
                const bool ccw = arc->GetZVFlag() & EdgeCounterClockwise;
                const double start = ccw ? arc->GetAngle() : TwoPi - arc->GetEndAngle();
                const double end = ccw ? arc->GetEndAngle() : TwoPi - arc->GetAngle();
                CADUtilities::ArcPointsAt(arc->GetP1(), ArcSegments, points, arc->GetRadius(), start, end);
                Append(polygon, points, !ccw);
            } else if (const auto* line = dynamic_cast<const TLine_*>(entity.get())) {
                // Both ends are stored, so a corner shared by two lines appears twice: a square of
                // four lines gives eight points. Code reading the polygons must accept edges of
                // zero length.
                polygon.push_back(line->GetP1());
                polygon.push_back(line->GetP2());
            } else if (const auto* lw = dynamic_cast<const TLWPolyline_*>(entity.get())) {
                Append(polygon, lw->VirtualPoints(), false);
            } else if (auto* spline = dynamic_cast<TSpline_*>(entity.get())) {
                Append(polygon, spline->SplinePoints(), false);
            }
        }
    }
}

TPointList THatch_::RangePolygon() const
{
    // With StyleIgnore only the first path bounds the pattern, so islands do not interrupt it.
    const std::size_t used =
        FFlag75 == StyleIgnore ? std::min<std::size_t>(1, FPointListarray.size()) : FPointListarray.size();
    TPointList range;
    for (std::size_t k = 0; k < used; ++k) {
        const TPointList& path = FPointListarray[k];
        // Every second path is turned round if it starts inside the one before it; the others keep
        // their direction.
        const bool reversed = k % 2 == 1 && InsideOf(path, FPointListarray[k - 1]);
        Append(range, path, reversed);
    }
    // Bridges back to the start of every path joined before.
    for (std::size_t k = used; k-- > 1;) {
        if (!FPointListarray[k - 1].empty())
            range.push_back(FPointListarray[k - 1].front());
    }
    return range;
}

void THatch_::CalcPatternEntities()
{
    // Has to stay a named local: the colour must remain switched until the last family has added
    // its members.
    const TByBlockColourScope scope(Document());
    FHatchentities->Clear();
    // Styles beyond the three known ones get no pattern; the list has already been emptied, so
    // nothing old remains.
    if (FFlag75 > StyleIgnore)
        return;
    const TPointList range = RangePolygon();
    for (const THatchpatterndata& family : FPatternLineData)
        PatternFamily(family, range);
}

void THatch_::PatternFamily(const THatchpatterndata& Family, const TPointList& Range)
{
    const double a = Family.PatternLineAngle;
    const TPoint3D u{std::cos(a), std::sin(a), 0.0};
    const TPoint3D B{Family.PatternLineBasePoint.x, Family.PatternLineBasePoint.y, 0.0};
    const TPoint3D O{Family.PatternLineOffset.x, Family.PatternLineOffset.y, 0.0};
    const bool dashed = !Family.DashLength.empty();
    double L = 0.0;
    // Gaps are stored as negative lengths, so the absolute values add up to one full period of the
    // dash pattern.
    for (const double d : Family.DashLength)
        L += std::abs(d);
    // A continuous line has no period; any positive length will do, since it only places the
    // second point that gives the line its direction.
    if (!dashed)
        L = 10.0;
    // The cross product with u measures the distance from a line through the origin: b is that of
    // the base point, s the spacing from one line to the next. An offset parallel to the lines
    // makes s zero, and the division below would fail.
    const double b = u.y * B.x - u.x * B.y;
    const double s = u.y * O.x - u.x * O.y;
    // Lines without spacing or dashes without length define nothing.
    if (!std::isfinite(s) || std::abs(s) < 1e-12 || !(L > 0.0) || !std::isfinite(L))
        return;
    double lo = INFINITY, hi = -INFINITY;
    for (const TPoint3D& p : Range) {
        const double c = (u.y * p.x - u.x * p.y - b) / s;
        lo = std::min(lo, c);
        hi = std::max(hi, c);
    }
    const double first = std::ceil(lo), last = std::floor(hi);
    // Written as a negation so that NaN is refused too. An empty range leaves lo at +infinity and
    // hi at -infinity and also ends here.
    if (!(last >= first) || last - first >= MaxPatternLines)
        return;
    // Along the line: by x where it runs in x, else by y.
    const auto before = [&](const TPoint3D& p, const TPoint3D& q) {
        if (L * u.x > 1e-8)
            return p.x < q.x;
        if (L * u.x < -1e-8)
            return p.x > q.x;
        return u.y > 0 ? p.y < q.y : p.y > q.y;
    };
    // Takes the sorted crossings in neighbouring pairs and keeps a pair when its midpoint lies in
    // the polygon. Crossings at x = 0, 2, 4, 6 of an outline with an island from 2 to 4 have
    // midpoints 1, 3 and 5; 3 falls in the island, leaving 0 to 2 and 4 to 6. Testing midpoints
    // instead of counting in twos means that a corner reported twice does not swap inside and
    // outside for the rest of the line.
    const auto close = [&](std::vector<TPoint3D>& group, const TPointList& polygon, const TPoint3D& S) {
        std::stable_sort(group.begin(), group.end(), before);
        for (std::size_t k = 0; k + 1 < group.size(); ++k) {
            const TPoint3D& U = group[k];
            const TPoint3D& V = group[k + 1];
            if (!CADUtilities::PointInPolygon((U + V) * 0.5, polygon))
                continue;
            if (dashed)
                AddDashes(Family, S, u, L, U, V);
            else
                FHatchentities->AddLine(1, 1.0, 1, AxisZ3D, 0.0, U, V);
        }
        group.clear();
    };
    for (double i = first; i <= last; ++i) {
        // Computed afresh from the number of the line, so rounding errors do not pile up from one
        // line to the next.
        const TPoint3D S = B + O * i;
        const TPoint3D S2 = S + u * L;
        std::vector<TPoint3D> group;
        for (std::size_t k = 0; k < FPointListarray.size(); ++k) {
            const TPointList& path = FPointListarray[k];
            TPoint3DList crossings;
            Intersections::IntersectSegmentPolygon(S, S2, path, crossings, false);
            // A path that does not start inside its predecessor opens a new group. The crossings
            // so far are closed before its own are added, so that with two areas side by side no
            // pair reaches from one into the other.
            if (k > 0 && !InsideOf(path, FPointListarray[k - 1]))
                close(group, FPointListarray[k - 1], S);
            group.insert(group.end(), crossings.begin(), crossings.end());
        }
        // The last group is tested against the joined range, where an island counts as outside.
        // With StyleIgnore the range is the first outline alone, so the pieces across its island
        // are kept as well.
        close(group, Range, S);
    }
}

// Lays the dash pattern from the last period start at or before U and keeps what falls between U
// and V. With lengths {3, -1}, S at x = 0, U at 5 and V at 10, L is 4 and k is 1, so the walk
// starts at x = 4. The first dash, 4 to 7, is cut to 5 to 7, the gap ends at 8, and the next dash,
// 8 to 11, is cut to 8 to 10. Counting periods from S and not from U keeps the dashes in step on
// both sides of an island.
void THatch_::AddDashes(const THatchpatterndata& Family, const TPoint3D& S, const TPoint3D& u, double L,
                        const TPoint3D& U, const TPoint3D& V)
{
    const TPoint3D D = u * L;
    // Uses x unless the line is practically vertical, where dividing by D.x would fail. The sign
    // of D makes the quotient grow along the line in either direction.
    const double k = std::abs(D.x) > 1e-12 ? std::floor((U.x - S.x) / D.x) : std::floor((U.y - S.y) / D.y);
    const TPoint3D Q = S + D * k;
    const double dU = CADUtilities::Distance(Q, U);
    const double dV = CADUtilities::Distance(Q, V);
    TPoint3D current = Q;
    double position = 0.0;
    std::size_t index = 0;
    // The limit counts gaps, dots and elements before U as well as dashes drawn. PatternFamily has
    // made sure that the period is longer than zero, so each full round moves the position on.
    for (int walked = 0; position < dV && walked < MaxDashElements; ++walked) {
        const double dash = Family.DashLength[index];
        const double length = std::abs(dash);
        TPoint3D start = current;
        current = current + u * length;
        // U lies within this element, so a dash begins at the boundary and not at its own start.
        if (position < dU && dU < position + length)
            start = U;
        position += length;
        // Elements that end at or before U lie outside the segment and only advance the position.
        if (position > dU) {
            if (position > dV) {
                if (dash > 0.0)
                    FHatchentities->AddLine(1, 1.0, 1, AxisZ3D, 0.0, start, V);
            } else if (dash == 0.0) {
                // A zero length stands for a dot. Negative lengths match neither branch and so
                // leave a gap.
                FHatchentities->AddPoint(1.0, 1, AxisZ3D, 0.0, 0.0, current);
            } else if (dash > 0.0) {
                FHatchentities->AddLine(1, 1.0, 1, AxisZ3D, 0.0, start, current);
            }
        }
        index = (index + 1) % Family.DashLength.size();
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void THatch_::TessellateFill()
{
    TKonturlistcollection contours;
    for (std::size_t k = 0; k < FPathlistarray.size(); ++k) {
        // An item is made even for a path that is left out, so contour and path numbers agree; the
        // item then stays empty.
        TPoint3DList& contour = contours.NewItem();
        const std::int32_t flag = FPathlistarray[k]->ListFlag;
        // StyleNormal takes every path. For the others the flag bits decide: a path with flag 16
        // alone is filled with StyleOuter but not with StyleIgnore, and one with flag 0 with
        // neither.
        const bool take = FFlag75 == StyleNormal
                          || (FFlag75 == StyleOuter && (flag & (PathExternal | PathOutermost)))
                          || (FFlag75 == StyleIgnore && (flag & PathExternal));
        // A path added by NewPath has no polygon before the next notification.
        if (take && k < FPointListarray.size())
            contour.AddList(FPointListarray[k]);
    }
    const bool textured = !GetPrivateBrush().isEmpty();
    // The same area is filled twice with opposite normals, so that it has a face with a matching
    // normal from above and from below.
    CADTessellation::FillContours(contours, AxisZ3D, false, textured);
    CADTessellation::FillContours(contours, AxisNegZ3D, false, textured);
}

void THatch_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates)
{
    // The push also undoes the lift by the thickness further down, so the caller's matrix is
    // intact afterwards.
    glPushMatrix();
    if (const Matrix* ocs = GetOCS_WCS()) {
        const TMatrix4d m = CADUtilitiesGL::MatrixToGLDblMatrix(*ocs);
        glMultMatrixd(&m[0][0]);
    }
    // The boundary entities are given relative to the hatch, so they have to be drawn under its
    // matrix.
    for (const auto& path : FPathlistarray)
        for (const auto& entity : *path)
            entity->BuildList(rci, ParentDrawStates);
    if (FSolidFill) {
        TessellateFill();
        if (GetThickness() != 0.0) {
            glTranslated(0.0, 0.0, GetThickness());
            TessellateFill();
        }
    } else {
        // The members' own BuildList is not called: their vertices go straight to GL and take
        // whatever colour is current.
        for (const auto& entity : *FHatchentities) {
            if (const auto* line = dynamic_cast<const TLine_*>(entity.get())) {
                glBegin(GL_LINE_STRIP);
                glVertex3d(line->GetP1().x, line->GetP1().y, line->GetP1().z);
                glVertex3d(line->GetP2().x, line->GetP2().y, line->GetP2().z);
                glEnd();
            } else if (const auto* point = dynamic_cast<const TPoint_*>(entity.get())) {
                // GL refuses a change of point size between glBegin and glEnd, so it has to be set
                // before.
                glPointSize(1.0f);
                glBegin(GL_POINTS);
                glVertex3d(point->GetP1().x, point->GetP1().y, 0.0);
                glEnd();
            }
        }
    }
    glPopMatrix();
}

void THatch_::CalcExtents()
{
    const Matrix* ocs = GetOCS_WCS();
    const Matrix m = ocs ? *ocs : IdentityMatrix;
    // This lift is in world coordinates and is added after the transformation. The hit tests
    // instead lift by (0, 0, thickness) in local coordinates, before the matrix is applied.
    const TPoint3D lift = GetExtrusion() * GetThickness();
    bool found = false;
    for (const TPointList& polygon : FPointListarray)
        for (const TPoint3D& p : polygon) {
            const TPoint3D w = CADUtilities::TransformPoint(p, m);
            WidenExtents(w);
            if (GetThickness() != 0.0)
                WidenExtents(w + lift);
            found = true;
        }
    // Without a single point the extents are not marked valid, so an empty hatch does not pass for
    // one with a box.
    if (found)
        SetExtentsValid();
}

// ---------------------------------------------------------------------------------------------
// Copies and moves

void THatch_::Assign(const TPersistent& Source)
{
    TPoint_::Assign(Source);
    const auto* hatch = dynamic_cast<const THatch_*>(&Source);
    // Any other kind of entity hands over only what TPoint_ copies.
    if (!hatch)
        return;
    // A source without paths leaves this hatch's own paths in place; the pattern lines below are
    // treated the same way.
    if (!hatch->FPathlistarray.empty()) {
        const TCAD_EntityList* owner = hatch->GetParentEntityList();
        TCAD_EntityList* parent = GetParentEntityList();
        FPathlistarray.clear();
        for (const auto& path : hatch->FPathlistarray) {
            // Each path is a new list, so the two hatches share no list. It belongs to this
            // hatch's document but takes its list type from the source's parent.
            auto copy = std::make_unique<TCAD_EntityList>(parent ? parent->Document() : nullptr,
                                                          owner ? owner->ListType() : eltStandard);
            copy->assign(path.get());
            copy->ListFlag = path->ListFlag;
            FPathlistarray.push_back(std::move(copy));
        }
    }
    FName = hatch->FName;
    FPointListarray = hatch->FPointListarray;
    FFlag41 = hatch->FFlag41;
    FFlag47 = hatch->FFlag47;
    FFlag52 = hatch->FFlag52;
    FSolidFill = hatch->FSolidFill;
    FFlag71 = hatch->FFlag71;
    FFlag75 = hatch->FFlag75;
    FFlag76 = hatch->FFlag76;
    FFlag77 = hatch->FFlag77;
    FFlag78 = hatch->FFlag78;
    FSeedPoints = hatch->FSeedPoints;
    if (!hatch->FPatternLineData.empty())
        FPatternLineData = hatch->FPatternLineData;
    FSourceBoundaries = hatch->FSourceBoundaries;
    // The pattern members are not copied but generated again from the paths and families just
    // taken over.
    NotifyChange(this);
}

void THatch_::Move_(const TPoint3D& Relativ_dPoint)
{
    // Paths and pattern are relative to P1: moving it moves them all together.
    const TPoint3D e = GetExtrusion();
    // The displacement is in world coordinates while P1 is in the plane of the extrusion, so P1 is
    // taken to the world, moved and taken back.
    SetP1(CADUtilities::FromWcsToOcs(CADUtilities::OcsToWcs(e, GetP1()) + Relativ_dPoint, e));
}

// ---------------------------------------------------------------------------------------------
// Hit tests

TFangContextInfo THatch_::PathContext(const TFangContextInfo& FCI, std::optional<Matrix>& Holder)
{
    // The returned context points into Holder, which must therefore outlive it and stay unchanged;
    // callers declare the holder first. Without a combined matrix the pointer is null.
    Holder = CADUtilities::CombineMatrices(GetOCS_WCS(), FCI.OCS);
    TFangContextInfo context = FCI;
    context.OCS = Holder ? &*Holder : nullptr;
    return context;
}

bool THatch_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    if (FPathlistarray.empty() || !FCI.map_fn)
        return false;
    std::optional<Matrix> m;
    const TFangContextInfo context = PathContext(FCI, m);
    const TPoint3D lift{0, 0, GetThickness()};
    for (std::size_t k = 0; k < FPathlistarray.size(); ++k) {
        for (const auto& entity : *FPathlistarray[k]) {
            if (entity->IsTouchRect3D(P1, P2, context))
                return true;
            // Without thickness there are no upright edges to test. The size check covers a path
            // whose polygon has not been built yet.
            if (GetThickness() == 0.0 || k >= FPointListarray.size())
                continue;
            for (const TPoint3D& p : FPointListarray[k])
                if (CADUtilities::LineTouchesRect(FCI.map_fn(p, context.OCS),
                                                  FCI.map_fn(p + lift, context.OCS), P1, P2))
                    return true;
        }
    }
    return false;
}

bool THatch_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    std::optional<Matrix> m;
    const TFangContextInfo context = PathContext(FCI, m);
    // One boundary entity outside is enough to refuse the hatch; with no paths nothing refuses and
    // the result is true.
    for (const auto& path : FPathlistarray)
        for (const auto& entity : *path)
            if (!entity->IsInsideRect3D(P1, P2, context))
                return false;
    return true;
}

// Projects each polygon to the screen and tests the pick there, first against the base, then the
// raised copy, then the side walls. Each path is tested by itself, so a pick inside an island
// still hits through the outline around it.
bool THatch_::Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI)
{
    if (!FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    const auto screen = [&](const TPoint3D& p) {
        return CADUtilities::ToPoint(FCI.map_fn(p, m ? &*m : nullptr));
    };
    const TPoint3D at = CADUtilities::ToPoint(P);
    const TPoint3D lift{0, 0, GetThickness()};
    for (const TPointList& polygon : FPointListarray) {
        if (polygon.empty())
            continue;
        TPointList base, raised;
        for (const TPoint3D& p : polygon) {
            base.push_back(screen(p));
            raised.push_back(screen(p + lift));
        }
        if (CADUtilities::PointInPolygon(at, base))
            return true;
        if (GetThickness() == 0.0)
            continue;
        if (CADUtilities::PointInPolygon(at, raised))
            return true;
        for (std::size_t j = 0; j < base.size(); ++j) {
            // Wraps round to close the outline: with four corners the last wall joins corner 3 to
            // corner 0.
            const std::size_t k = (j + 1) % base.size();
            // The corners go along the base and back along the top; in another order the
            // quadrilateral would cross itself and miss part of the wall.
            if (CADUtilities::PointInPolygon(at, {base[j], base[k], raised[k], raised[j]}))
                return true;
        }
    }
    return false;
}

void THatch_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    // The hatch enters itself as a candidate without giving a point to snap to.
    if (CADSnapping::TouchesPickSquare(*this, P, FCI))
        Fangresult.EList.push_back(this);
}

bool THatch_::IsIntersection(const QPoint& /*P*/, int /*inx*/, const TFangContextInfo& /*FCI*/,
                             TFangResult& /*Fangresult*/)
{
    return false;
}

THatch_* TCAD_EntityList::AddHatch(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                   const TPoint3D& Extrusion_, const QString& Namestr, double Angle_,
                                   const TPoint3D& P1_, std::uint8_t Solidfill_)
{
    // Held until the function returns, so it spans both reading the current values and adding the
    // entity.
    const TWriteBracket bracket(*this);
    std::int16_t colIndex = 0;
    std::int32_t layerID = 0, linetypeID = 0;
    QString handle;
    GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
    return static_cast<THatch_*>(AddEntity(
        std::make_unique<THatch_>(LW, LineTypeScale_, Visibility_ == 0, Extrusion_, colIndex, layerID,
                                  linetypeID, this, Namestr, Angle_, P1_, Solidfill_, ekHatch, handle)));
}
