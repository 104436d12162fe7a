/*
 * Stores a lightweight polyline and draws, measures and hit-tests it through a flattened point
 * list, FVirtualPoints. The vertices live in one of two forms: without bulges they are the first
 * FBarePoints entries of that list, and after EditVertexList the count is -1 and FVertexList is
 * the source. CalcVirtualPoints brings the flattened list up to date in both forms and has to run
 * after a change to vertices or the closed flag, which NotifyChange sees to. The elevation FFlag38
 * is kept out of the points and enters through the matrix, so code that returns points to the
 * outline's plane must take it off again.
 */
#include "CADLWPolyline.h"

#include "CADCurves.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADGeometryCapture.h"
#include "CADMatrices.h"
#include "CADOcsScope.h"
#include "CADSnapping.h"
#include "CADTessellation.h"
#include "CADUtilities.h"
#include "Intersections.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr double SameTolerance = 1e-10;

} // namespace

TLWPolyline_::TLWPolyline_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                           const TPointList& Points, const TBulgelist& Bulges, double Flag38_, double Flag43_,
                           std::int16_t Flag70_, std::int16_t ColIndex, std::int32_t LayerID,
                           std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                           std::uint8_t EntityKind_, const QString& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, Thickness_, ParentEntityList_,
                  EntityKind_, Entityhandle)
    , FFlag70(Flag70_)
    , FFlag38(Flag38_)
    , FFlag43(Flag43_)
{
    // An empty bulge list passes this test too, so four points without bulges give the bare form
    // with FBarePoints = 4.
    if (std::all_of(Bulges.begin(), Bulges.end(), [](double Bulge) { return Bulge == 0.0; })) {
        FBarePoints = static_cast<std::int32_t>(Points.size());
        // One place more than the vertices, for the repeated first point of a closed outline.
        FVirtualPoints.reserve(Points.size() + 1);
        FVirtualPoints.assign(Points.begin(), Points.end());
    } else {
        TVertexList& vertices = EditVertexList();
        vertices.Reserve(static_cast<int>(Points.size()));
        for (std::size_t i = 0; i < Points.size(); ++i)
            vertices.AddPoint(Points[i], i < Bulges.size() ? Bulges[i] : 0.0);
    }
    CalcVirtualPoints();
}

const TVertexList& TLWPolyline_::VertexList() const
{
    // In the bare form this list is only a cache made on demand; the points stay the source and
    // FBarePoints is left alone. Move_ and Assign may drop it, so a reference from here should not
    // be kept across them.
    if (!FVertexList) {
        // The vertices as AddPoint makes them, with bulge 0.
        FVertexList = std::make_unique<TVertexList>();
        FVertexList->Reserve(FBarePoints);
        // Counting to FBarePoints leaves out the repeated closing point: a closed square has five
        // flattened points but gives four vertices.
        for (std::int32_t i = 0; i < FBarePoints; ++i)
            FVertexList->AddPoint(FVirtualPoints[static_cast<std::size_t>(i)], 0.0);
    }
    return *FVertexList;
}

TVertexList& TLWPolyline_::EditVertexList()
{
    // This must come before the count is set to -1, because VertexList() fills a new list from the
    // bare points by that count.
    VertexList();
    // From here on FVertexList is the source, and the flattened points lag behind any edit until
    // CalcVirtualPoints runs.
    FBarePoints = -1;
    return *FVertexList;
}

void TLWPolyline_::SetFlag70(std::int32_t Value)
{
    if (Value == FFlag70)
        return;
    FFlag70 = Value;
    Changed();
}

void TLWPolyline_::SetFlag38(double Value)
{
    if (Value == FFlag38)
        return;
    FFlag38 = Value;
    Changed();
}

void TLWPolyline_::SetFlag43(double Value)
{
    if (Value == FFlag43)
        return;
    FFlag43 = Value;
    Changed();
}

void TLWPolyline_::SetSegments(std::int32_t Value)
{
    if (Value == FSegments)
        return;
    FSegments = Value;
    Changed();
}

void TLWPolyline_::AddPoint(const TPoint3D& P, double B)
{
    EditVertexList().AddPoint(P, B);
}

void TLWPolyline_::InsertPoint(int Index, const TPoint3D& P, double B)
{
    auto vertex = std::make_unique<TZVVertex>();
    vertex->SetP(P);
    vertex->SetBulge(B);
    // Ownership of the vertex passes to the list.
    EditVertexList().Insert(Index, std::move(vertex));
}

void TLWPolyline_::DeletePoint(int i)
{
    EditVertexList().Delete(i);
    Changed();
}

bool TLWPolyline_::hasBulges() const
{
    // The bare form is used only for vertices with bulge 0, so the answer needs no vertex list.
    if (FBarePoints >= 0)
        return false;
    // A negative FBarePoints means that EditVertexList has already made the list, which is why it
    // is used without a null check.
    for (int i = 0; i < FVertexList->Count(); ++i)
        if (FVertexList->Items(i).GetBulge() != 0.0)
            return true;
    return false;
}

bool TLWPolyline_::hasWidths() const
{
    if (FBarePoints >= 0)
        return false;
    // A width at either end of one segment is enough.
    for (int i = 0; i < FVertexList->Count(); ++i)
        if (FVertexList->Items(i).GetStartwidth() > 0.0 || FVertexList->Items(i).GetEndwidth() > 0.0)
            return true;
    return false;
}

void TLWPolyline_::CalcVirtualPoints()
{
    if (FBarePoints >= 0) {
        // Straight segments only: the vertices, and the first once more for a closed outline, as
        // BulgeVertexListToPointList gives them.
        FVirtualPoints.resize(static_cast<std::size_t>(FBarePoints));
        if (IsClosed() && FBarePoints > 0) {
            // Copied out first, so that the append does not read from storage it may be moving.
            const TPoint3D first = FVirtualPoints.front();
            FVirtualPoints.push_back(first);
        }
        return;
    }
    FVirtualPoints.clear();
    if (FVertexList->Count() == 0)
        return;
    TPointList points;
    CADUtilities::BulgeVertexListToPointList(*FVertexList, FFlag70,
                                             static_cast<std::uint8_t>(FSegments & 0xFF), points);
    FVirtualPoints.assign(points.begin(), points.end());
}

void TLWPolyline_::NotifyChange(TObject* Sender)
{
    // Done before the base class passes the change on, so that whoever reacts to it finds the new
    // points.
    CalcVirtualPoints();
    TCAD_Entity::NotifyChange(Sender);
}

void TLWPolyline_::Update_OCS_WCS_matrix()
{
    TCAD_Entity::Update_OCS_WCS_matrix();
    std::optional<Matrix>& ocs = OCSMatrix();
    // The lift is the left factor and so acts first, along the outline's own z axis, before the
    // step to world coordinates. With elevation 3 and the world Z axis as extrusion, (1,2,0) ends
    // at (1,2,3).
    ocs = CADUtilities::MultiplyMatrix(CADUtilities::TranslationMatrix({0, 0, FFlag38}),
                                       ocs ? *ocs : IdentityMatrix);
}

void TLWPolyline_::CalcExtents()
{
    const Matrix* ocs = GetOCS_WCS();
    const Matrix m = ocs ? *ocs : IdentityMatrix;
    // Works on the flattened points, so a bulged segment is measured by its chords and not by the
    // exact arc.
    for (const TPoint3D& p : FVirtualPoints) {
        WidenExtents(CADUtilities::TransformPoint(p, m));
        // The outline raised by the thickness counts as well; the offset is added before the
        // matrix, so it follows the extrusion direction.
        if (GetThickness() != 0.0)
            WidenExtents(CADUtilities::TransformPoint(p + TPoint3D{0, 0, GetThickness()}, m));
    }
    SetExtentsValid();
}

void TLWPolyline_::Assign(const TPersistent& Source)
{
    // A polyline assigned to itself keeps its vertices and flags as they are.
    if (const auto* polyline = dynamic_cast<const TLWPolyline_*>(&Source); polyline && polyline != this) {
        if (polyline->FBarePoints >= 0) {
            FBarePoints = polyline->FBarePoints;
            // Takes only the real vertices. The source's closing point stays behind, as
            // CalcVirtualPoints adds one if this outline is closed.
            FVirtualPoints.assign(polyline->FVirtualPoints.begin(),
                                  polyline->FVirtualPoints.begin() + polyline->FBarePoints);
            // A vertex list cached for the old points would be out of date; VertexList() makes a
            // new one when asked.
            FVertexList.reset();
        } else {
            // Puts this polyline into the vertex form first, whatever form it had, and then
            // replaces the contents.
            EditVertexList().Assign(polyline->FVertexList.get());
        }
        SetFlag70(polyline->FFlag70);
        SetFlag38(polyline->FFlag38);
        SetFlag43(polyline->FFlag43);
    }
    TCAD_Entity::Assign(Source);
    // Needed even when no setter saw a difference: the flags can all match while the vertices are
    // new.
    CalcVirtualPoints();
}

void TLWPolyline_::Move_(const TPoint3D& Relativ_dPoint)
{
    // The displacement is split in the outline's own axes: x and y go into the points, z into the
    // elevation. With the world Z axis as extrusion, a move by (1,2,3) shifts the points by (1,2)
    // and raises FFlag38 by 3.
    const TPoint3D d = CADUtilities::WcsToOcs(GetExtrusion(), Relativ_dPoint);
    if (FBarePoints >= 0) {
        // Runs over the closing point too, so the outline stays closed without a rebuild.
        for (TPoint3D& p : FVirtualPoints)
            p = {p.x + d.x, p.y + d.y, p.z};
        // The cached vertices still hold the old positions.
        FVertexList.reset();
    } else {
        for (int i = 0; i < FVertexList->Count(); ++i) {
            TZVVertex& v = FVertexList->Items(i);
            v.SetP({v.GetX() + d.x, v.GetY() + d.y, v.GetZ()});
        }
    }
    SetFlag38(FFlag38 + d.z);
    // SetFlag38 signals nothing when the elevation is unchanged, as in a move within the plane, so
    // the notification is sent here in any case. In the vertex form it also brings the flattened
    // points up to date.
    NotifyChange(this);
}

// ---------------------------------------------------------------------------------------------
// Drawing

bool TLWPolyline_::HasFaces() const
{
    // Equal end points count as closed even without the flag. That is also true of a single point,
    // so BuildList additionally asks for more than two points.
    return IsClosed()
           || (!FVirtualPoints.empty()
               && CADUtilities::PointsEqual(FVirtualPoints.front(), FVirtualPoints.back()));
}

TPointList TLWPolyline_::Nodes() const
{
    TPointList nodes;
    nodes.reserve(FVirtualPoints.size() + 1);
    for (const TPoint3D& p : FVirtualPoints)
        nodes.push_back({p.x, p.y, 0.0});
    // The first node is repeated only where the ends differ. A closed outline in the bare form
    // already ends on its first point and would otherwise get it twice.
    if (IsClosed() && !nodes.empty()
        && !CADUtilities::PointsEqual(FVirtualPoints.front(), FVirtualPoints.back()))
        nodes.push_back(nodes.front());
    return nodes;
}

void TLWPolyline_::RenderOutline(const TPointList& nodes, double z, const TPoint3D& normal, bool filled,
                                 bool reversed)
{
    // The height comes from z and not from the nodes, so one node list serves the base, the levels
    // between and the top. Filling goes through the tessellator, which copes with outlines that
    // are not convex.
    if (filled) {
        TKonturlistcollection contours;
        TPoint3DList& contour = contours.NewItem();
        for (const TPoint3D& p : nodes)
            contour.Add({p.x, p.y, z});
        CADTessellation::FillContours(contours, normal, reversed, true);
        return;
    }
    CADDraw::Normal(normal.x, normal.y, normal.z);
    CADDraw::Begin(GL_LINE_STRIP);
    for (const TPoint3D& p : nodes)
        CADDraw::Vertex(p.x, p.y, z);
    CADDraw::End();
}

void TLWPolyline_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates)
{
    if (FVirtualPoints.empty())
        return;
    // A dashed line type replaces the whole drawing, walls and faces included, and returns before
    // the matrix scope is opened.
    if (const TCAD_LType* ltype = DashedLType()) {
        RenderLineTypeEntityList(*ltype, rci, ParentDrawStates.ParentChoosed);
        return;
    }
    const TOcsMatrixScope scope(*this);
    // Wireframe draws no faces whatever the flags say.
    const bool surfaces = GetPolygonMode() != GL_LINE;
    const bool top = surfaces && (GetZVFlag() & FlagTop);
    const bool bottom = surfaces && (GetZVFlag() & FlagBottom);
    const bool walls = surfaces && (GetZVFlag() & FlagWalls);
    const TPointList nodes = Nodes();
    const std::size_t n = FVirtualPoints.size();
    const double T = GetThickness();
    const TPoint3D up{0, 0, 1}, down{0, 0, -1};
    const bool faces = HasFaces() && n > 2;
    if (T != 0.0) {
        if (walls) {
            // Texture positions go by point index, not by length: with five points the first wall
            // runs from 0 to 0.25. With a single point this is 0, but the loop below then has no
            // turn and nothing is divided by it.
            const double last = static_cast<double>(n - 1);
            for (std::size_t j = 0; j + 1 < n; ++j)
                for (const bool swap : {true, false})
                    RenderExtrudedSegmentStacks(FVirtualPoints[j], FVirtualPoints[j + 1], j / last,
                                                (j + 1) / last, swap);
            if (IsClosed() && n > 2)
                for (const bool swap : {true, false})
                    RenderExtrudedSegmentStacks(FVirtualPoints[n - 1], FVirtualPoints[0], 1.0, 0.0, swap);
            // Keeps the last wall's texture position from carrying over to the faces drawn next.
            CADDraw::TexCoord(0.0, 0.0);
        } else {
            CADDraw::Begin(GL_LINES);
            for (const TPoint3D& p : FVirtualPoints) {
                CADDraw::Vertex(p.x, p.y, p.z);
                CADDraw::Vertex(p.x, p.y, T);
            }
            CADDraw::End();
            // Only the levels strictly between base and top: with Stacks = 4 and T = 8 these are
            // 2, 4 and 6. The levels 0 and T belong to the face step below.
            for (int k = 1; k < Stacks; ++k)
                RenderOutline(nodes, k * T / Stacks, up, false, false);
        }
        if (faces) {
            // The bottom flag governs the face at 0 and the top flag the one at T. A filled face
            // is drawn twice with opposite normals to be lit from both sides; without its flag
            // only the outline appears.
            for (const auto& [z, fill] : {std::pair{0.0, bottom}, std::pair{T, top}}) {
                if (fill) {
                    RenderOutline(nodes, z, down, true, true);
                    RenderOutline(nodes, z, up, true, false);
                } else {
                    RenderOutline(nodes, z, up, false, false);
                }
                CADDraw::Flush();
            }
        }
    } else if (faces && (top || bottom)) {
        RenderOutline(nodes, 0.0, up, true, false);
        RenderOutline(nodes, 0.0, down, true, true);
    } else {
        RenderOutline(nodes, 0.0, faces ? down : up, false, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Hit tests

bool TLWPolyline_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    const std::size_t n = FVirtualPoints.size();
    if (n < 3 || !FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    // Points into m, which therefore has to stay alive as long as the lambdas below are used.
    const Matrix* M = m ? &*m : nullptr;
    const TPoint3D lift{0, 0, GetThickness()};
    const bool thick = GetThickness() != 0.0;
    const auto touches = [&](const TPoint3D& a, const TPoint3D& b) {
        return CADUtilities::LineTouchesRect(FCI.map_fn(a, M), FCI.map_fn(b, M), P1, P2);
    };
    const auto edge = [&](std::size_t i, std::size_t j) {
        const TPoint3D& a = FVirtualPoints[i];
        const TPoint3D& b = FVirtualPoints[j];
        // For a solid, the base edge, the raised edge and the upright at the first point are
        // tested. The upright at the second point is left to the edge that starts there.
        return touches(a, b) || (thick && (touches(a + lift, b + lift) || touches(a, a + lift)));
    };
    for (std::size_t j = 0; j + 1 < n; ++j)
        if (edge(j, j + 1))
            return true;
    return IsClosed() && edge(n - 1, 0);
}

bool TLWPolyline_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    return CADSnapping::PointsInsideRect(*this, FVirtualPoints, P1, P2, FCI);
}

bool TLWPolyline_::Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI)
{
    const std::size_t n = FVirtualPoints.size();
    if (n <= 2 || !FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    const auto screen = [&](const TPoint3D& p) {
        return CADUtilities::ToPoint(FCI.map_fn(p, m ? &*m : nullptr));
    };
    const TPoint3D at = CADUtilities::ToPoint(P);
    const TPoint3D lift{0, 0, GetThickness()};
    TPointList base, raised;
    // Both outlines are projected once and kept, since the wall test below needs their points in
    // pairs.
    for (const TPoint3D& p : FVirtualPoints) {
        base.push_back(screen(p));
        raised.push_back(screen(p + lift));
    }
    if (CADUtilities::PointInPolygon(at, base))
        return true;
    // Without thickness the raised outline equals the base, so the remaining tests could add
    // nothing.
    if (GetThickness() == 0.0)
        return false;
    if (CADUtilities::PointInPolygon(at, raised))
        return true;
    for (std::size_t j = 0; j < n; ++j) {
        // Wraps from the last point to the first: with four points, 3 is followed by 0. The side
        // between the ends is thus tested even if the closed flag is not set.
        const std::size_t k = (j + 1) % n;
        // The corners go round the wall; listing both raised points in the same direction as the
        // base would make the quadrilateral cross itself.
        if (CADUtilities::PointInPolygon(at, {base[j], base[k], raised[k], raised[j]}))
            return true;
    }
    return false;
}

void TLWPolyline_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    if (!CADSnapping::TouchesPickSquare(*this, P, FCI))
        return;
    // Entered before the exclusion test, so an excluded polyline still joins the list of entities
    // under the cursor and merely offers no vertex snaps of its own.
    Fangresult.EList.push_back(this);
    if (VertexList().Count() < 2 || FCI.ExcludeEntity == this)
        return;
    // Snaps come from the real vertices and not from the flattened points, so the chord ends along
    // an arc are not offered as vertices.
    OfferVertexSnaps(VertexList(), IsClosed(), P, FCI, Fangresult);
}

bool TLWPolyline_::IsIntersection(const QPoint& P, int inx, const TFangContextInfo& FCI,
                                  TFangResult& Fangresult)
{
    const TPoint3D e = GetExtrusion();
    // With the world Z axis as extrusion the axes already agree and the conversion can be left
    // out.
    const bool worldZ = Intersections::SamePoint(e, AxisZ3D);
    return CADSnapping::OfferIntersections(
        *this, P, inx, FCI, Fangresult,
        [this](const TCAD_Entity& Other, TPoint3DList& List) {
            return Intersections::IntersectLWPolylineEntity(*this, Other, List);
        },
        [&](const TPoint3D& x) {
            // Into the plane of the outline: the screen matrix lifts it by the elevation again.
            TPoint3D local = worldZ ? x : CADUtilities::WcsToOcs(e, x);
            // Matches the lift in Update_OCS_WCS_matrix: with elevation 3, a crossing at z = 3
            // becomes 0 here and lands on 3 again when projected. Without this step the elevation
            // would count twice.
            local.z -= FFlag38;
            return local;
        });
}
