/*
 * Draws, measures, moves, hit-tests and snaps a face with four corners, and the solid made by
 * extruding such a face along its local z axis. The corners are kept in object coordinates:
 * drawing runs inside a TOcsMatrixScope, extents go through the OCS matrix, and hit tests pass the
 * HitMatrix to map_fn. TSolid_ reuses the face's methods and adds the top corners and side edges
 * when its thickness is not zero. The two creators at the end make these entities through the
 * entity list.
 */
#include "CAD3DFace.h"

#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADGeometryCapture.h"
#include "CADMatrices.h"
#include "CADOcsScope.h"
#include "CADSnapping.h"
#include "CADTessellation.h"
#include "CADUtilities.h"
#include "CADUtilitiesGL.h"
#include "Intersections.h"

#include <GL/gl.h>

namespace {
using CADSnapping::SnapEndpoint;
using CADSnapping::SnapMidpoint;
using CADSnapping::SnapPerpendicular;

} // namespace

// Only the low byte of Flag70_ is kept: 0x0105 is stored as 0x05.
T3DFace_::T3DFace_(std::uint8_t LW, double LTS, const TPoint3D& Extr_, bool Visi, const TPoint3D& p1_,
                   const TPoint3D& p2_, const TPoint3D& p3_, const TPoint3D& p4_, std::int16_t Flag70_,
                   std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                   TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr_, ColIndex, LayerID, LinetypeID, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle)
    , FPolyPoints{p1_, p2_, p3_, p4_}
    , FFlag70(static_cast<std::uint8_t>(Flag70_ & 0xFF))
{
    // Both sides are switched on for a new face, since BuildList fills a side only if its flag is
    // set. The other bits stay as the base constructor left them.
    SetZVFlagField(GetZVFlag() | FlagFilled | FlagBack);
}

// Index must be 0 .. 3, as the array access does not check it. A value that SamePoint takes for
// the present corner changes nothing and does not call Changed.
void T3DFace_::SetCorner(int Index, const TPoint3D& Value)
{
    TPoint3D& corner = FPolyPoints[static_cast<std::size_t>(Index)];
    if (SamePoint(corner, Value))
        return;
    corner = Value;
    Changed();
}

void T3DFace_::SetFlag70(std::uint8_t Value)
{
    if (Value == FFlag70)
        return;
    FFlag70 = Value;
    Changed();
}

// The thickness is added to the local z, before any OCS matrix is applied. A negative one puts
// these corners below the base: z = 0 with thickness -5 gives -5.
std::array<TPoint3D, 4> T3DFace_::TopCorners() const
{
    std::array<TPoint3D, 4> top = FPolyPoints;
    for (TPoint3D& p : top)
        p.z += GetThickness();
    return top;
}

// Takes the two edges that leave corner 0; where a neighbour coincides with corner 0, corner 2
// stands in for it. The triangle (0,0,0), (4,0,0), (0,3,0), (0,0,0) gives e1 = (4,0,0) and e2 =
// (0,3,0), whose cross product (0,0,12) becomes the normal (0,0,1).
TPoint3D T3DFace_::FaceNormal(const std::array<TPoint3D, 4>& P)
{
    const TPoint3D e1 = SamePoint(P[1], P[0]) ? P[2] - P[0] : P[1] - P[0];
    const TPoint3D e2 = SamePoint(P[3], P[0]) ? P[2] - P[0] : P[3] - P[0];
    // Equal edges span no plane, as in a face shrunk to a line, so the z axis is used.
    if (SamePoint(e1, e2))
        return AxisZ3D;
    const TPoint3D n = CADUtilities::Normalize(CADUtilities::CrossProduct(e1, e2));
    return SamePoint(n, NullPoint3D) ? AxisZ3D : n;
}

// Expects the corners in strip order, where P2_ and P3_ are the neighbours of P1_ and P4_ lies
// opposite. That is why P4_ is the substitute when a neighbour coincides with P1_.
TPoint3D T3DFace_::TopQuadNormal(const TPoint3D& P1_, const TPoint3D& P2_, const TPoint3D& P3_,
                                 const TPoint3D& P4_)
{
    const TPoint3D e1 = SamePoint(P2_, P1_) ? P4_ - P1_ : P2_ - P1_;
    const TPoint3D e2 = SamePoint(P3_, P1_) ? P4_ - P1_ : P3_ - P1_;
    const TPoint3D n = CADUtilities::Normalize(CADUtilities::CrossProduct(e1, e2));
    // Corners on one line have no normal of their own: the face's fallback.
    return SamePoint(n, NullPoint3D) ? AxisZ3D : n;
}

void T3DFace_::RenderTopQuad(const TPoint3D& P1_, const TPoint3D& P2_, const TPoint3D& P3_,
                             const TPoint3D& P4_)
{
    const TPoint3D n = TopQuadNormal(P1_, P2_, P3_, P4_);
    const bool textured = !GetPrivateBrush().isEmpty() && GetPolygonMode() == GL_FILL;
    if (textured) {
        const TPoint3D e1 = SamePoint(P2_, P1_) ? P4_ - P1_ : P2_ - P1_;
        // The planes for S and T start as the x and y axes of the frame that belongs to n. They
        // are then turned by the XY angle of the quad's first edge, so the pattern turns with that
        // edge.
        const double angle = CADUtilities::VectorAngleXY({e1.x, e1.y, 0.0});
        const auto plane = [&](const TPoint3D& axis, GLenum coord) {
            const TPoint3D p = CADUtilities::Normalize(
                CADUtilities::RotatePointXY(NullPoint3D, CADUtilities::OcsToWcs(n, axis), angle));
            CADDraw::TexGenPlane(coord, GL_EYE_PLANE, {float(p.x), float(p.y), float(p.z), 0.0});
        };
        CADDraw::TexGen(true);
        plane(AxisX3D, GL_S);
        plane(AxisY3D, GL_T);
    }
    // The strip forms the triangles P1 P2 P3 and P2 P3 P4. Corners passed in outline order would
    // make the two triangles overlap and leave part of the quad open.
    CADDraw::Begin(GL_TRIANGLE_STRIP);
    CADDraw::Normal(n.x, n.y, n.z);
    for (const TPoint3D& p : {P1_, P2_, P3_, P4_})
        CADDraw::Vertex(p.x, p.y, p.z);
    CADDraw::End();
    // Texture generation is switched off again so that it does not reach whatever is drawn next.
    if (textured)
        CADDraw::TexGen(false);
}

void T3DFace_::BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*ParentDrawStates*/)
{
    const TOcsMatrixScope scope(*this);
    const TCAD_Document* doc = Document();
    // Without a document, or with another fill mode than 1, neither side is filled and only the
    // outline is drawn.
    const bool fillMode = doc && doc->Globals->Fillmode == 1;
    const bool filled = fillMode && (GetZVFlag() & FlagFilled);
    const bool back = fillMode && (GetZVFlag() & FlagBack);
    const TPoint3D n = FaceNormal(FPolyPoints);
    TKonturlistcollection contours;
    contours.NewItem().AddList(TPointList(FPolyPoints.begin(), FPolyPoints.end()));
    const bool textured = !GetPrivateBrush().isEmpty();
    // The two flags work separately: with only FlagBack set, the outline is drawn here and the
    // back is still filled below.
    if (filled) {
        CADTessellation::FillContours(contours, n, false, textured);
    } else {
        CADDraw::Normal(n.x, n.y, n.z);
        CADDraw::Begin(GL_LINE_LOOP);
        for (const TPoint3D& p : FPolyPoints)
            CADDraw::Vertex(p.x, p.y, p.z);
        CADDraw::End();
    }
    // The same contour is filled again with the opposite normal, so that the back is lit by its
    // own direction.
    if (back)
        CADTessellation::FillContours(contours, n * -1.0, false, textured);
}

void T3DFace_::CalcExtents()
{
    // An entity without an OCS matrix has its corners taken as they are, through the identity.
    const Matrix* ocs = GetOCS_WCS();
    const Matrix m = ocs ? *ocs : IdentityMatrix;
    for (const TPoint3D& p : FPolyPoints)
        WidenExtents(CADUtilities::TransformPoint(p, m));
    SetExtentsValid();
}

// A source that is not a face leaves the corners and FFlag70 alone, and only the base part is
// taken over.
void T3DFace_::Assign(const TPersistent& Source)
{
    if (const auto* face = dynamic_cast<const T3DFace_*>(&Source)) {
        FPolyPoints = face->FPolyPoints;
        FFlag70 = face->FFlag70;
    }
    TCAD_Entity::Assign(Source);
}

// The shift arrives in world coordinates while the corners are in object coordinates, so it is
// converted once by the extrusion. The change is reported once, after all four corners have moved.
void T3DFace_::Move_(const TPoint3D& Relativ_dPoint)
{
    const TPoint3D d = CADUtilities::WcsToOcs(GetExtrusion(), Relativ_dPoint);
    for (TPoint3D& p : FPolyPoints)
        p += d;
    NotifyChange(this);
}

// ---------------------------------------------------------------------------------------------
// Hit tests

bool T3DFace_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    if (!FCI.map_fn)
        return false;
    // HitMatrix can come back empty, and map_fn then gets a null matrix.
    const std::optional<Matrix> m = HitMatrix(FCI);
    const Matrix* M = m ? &*m : nullptr;
    // Tests the four outline edges, with the modulo closing the loop. A rectangle that lies wholly
    // within the face meets none of them and is no touch.
    for (int k = 0; k < 4; ++k)
        if (CADUtilities::LineTouchesRect(FCI.map_fn(FPolyPoints[k], M),
                                          FCI.map_fn(FPolyPoints[(k + 1) % 4], M), P1, P2))
            return true;
    return false;
}

// Testing the corners is enough: a rectangle is convex, so an edge between two projected corners
// inside it stays inside. With a thickness the top corners must be inside as well.
bool T3DFace_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    if (!FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    QPoint lo, hi;
    CADUtilities::NormalizeScreenRect(P1, P2, lo, hi);
    const auto inside = [&](const std::array<TPoint3D, 4>& corners) {
        for (const TPoint3D& p : corners) {
            const QPoint s = FCI.map_fn(p, m ? &*m : nullptr);
            if (!CADUtilities::PointInRect2D({double(s.x()), double(s.y())}, lo.x(), lo.y(), hi.x(), hi.y()))
                return false;
        }
        return true;
    };
    return inside(FPolyPoints) && (GetThickness() == 0.0 || inside(TopCorners()));
}

// Works on the projected shape: first the base, then for a thick entity the top and the four side
// walls. The point may lie in any one of them.
bool T3DFace_::Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI)
{
    if (!FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    const auto screen = [&](const TPoint3D& p) {
        return CADUtilities::ToPoint(FCI.map_fn(p, m ? &*m : nullptr));
    };
    const TPoint3D at = CADUtilities::ToPoint(P);
    TPointList base, top;
    for (const TPoint3D& p : FPolyPoints)
        base.push_back(screen(p));
    if (CADUtilities::PointInPolygon(at, base))
        return true;
    if (GetThickness() == 0.0)
        return false;
    for (const TPoint3D& p : TopCorners())
        top.push_back(screen(p));
    if (CADUtilities::PointInPolygon(at, top))
        return true;
    // Seen at an angle, a wall can cover pixels outside both base and top. The order base j, base
    // k, top k, top j goes round the wall, so the polygon does not cross itself.
    for (std::size_t j = 0; j < 4; ++j) {
        const std::size_t k = (j + 1) % 4;
        if (CADUtilities::PointInPolygon(at, {base[j], base[k], top[k], top[j]}))
            return true;
    }
    return false;
}

void T3DFace_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    if (!CADSnapping::TouchesPickSquare(*this, P, FCI))
        return;
    // The face is listed as hit as soon as the pick square touches it, even if no snap mode below
    // offers a point.
    Fangresult.EList.push_back(this);
    const std::int32_t mode = CADSnapping::SnapMode(*this);
    const CADSnapping::TSnapOffer offer(*this, P, FCI, Fangresult);
    const Matrix& W = offer.World();
    // A triangle repeats its first corner as the fourth: no closing edge.
    const int edges = SamePoint(FPolyPoints[3], FPolyPoints[0]) ? 3 : 4;
    if (mode & SnapEndpoint)
        for (const TPoint3D& p : FPolyPoints)
            offer(p, SnapEndpoint);
    // For a triangle the third step joins corner 2 to corner 3, which is the side back to the
    // first corner. A fourth step would offer that corner itself as a midpoint.
    if (mode & SnapMidpoint)
        for (int k = 0; k < edges; ++k)
            offer((FPolyPoints[k] + FPolyPoints[(k + 1) % 4]) * 0.5, SnapMidpoint);
    // The foot is found in world coordinates, because a right angle need not survive a matrix that
    // scales unevenly. It is then taken back through the inverse, as offer receives object
    // coordinates like the corners above. A matrix without an inverse gives no perpendicular
    // point.
    if ((mode & SnapPerpendicular) && FCI.P) {
        Matrix inverse = W;
        const bool invertible = CADUtilities::InvertMatrixInPlace(inverse);
        for (int k = 0; k < edges; ++k) {
            const TPoint3D w1 = CADUtilities::TransformPoint(FPolyPoints[k], W);
            const TPoint3D w2 = CADUtilities::TransformPoint(FPolyPoints[(k + 1) % 4], W);
            const TPoint3D foot = CADUtilities::ProjectPointOnLine(*FCI.P, w1, w2);
            if (invertible)
                offer(CADUtilities::TransformPoint(foot, inverse), SnapPerpendicular);
        }
    }
}

// Hands two callbacks to OfferIntersections: one collects the points shared with the other entity,
// the second turns a found point into object coordinates. With the extrusion along z both systems
// agree and the point is passed through.
bool T3DFace_::IsIntersection(const QPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    const TPoint3D e = GetExtrusion();
    const bool worldZ = Intersections::SamePoint(e, AxisZ3D);
    return CADSnapping::OfferIntersections(
        *this, P, inx, FCI, Fangresult,
        [this](const TCAD_Entity& Other, TPoint3DList& List) {
            return Intersections::IntersectFaceEntity(*this, Other, List);
        },
        [&](const TPoint3D& x) { return worldZ ? x : CADUtilities::WcsToOcs(e, x); });
}

// ---------------------------------------------------------------------------------------------
// Solid

TSolid_::TSolid_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& p1_, const TPoint3D& p2_,
                 const TPoint3D& p3_, const TPoint3D& p4_, const TPoint3D& Extrusion_, double Thickness_,
                 std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                 TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle)
    : T3DFace_(LW, LTS, Extrusion_, Visi, p1_, p2_, p3_, p4_, 0, ColIndex, LayerID, LinetypeID,
               ParentEntityList_, EntityKind_, Entityhandle)
{
    // The face's constructor takes no thickness, so it is set once the base is built.
    SetThicknessField(Thickness_);
}

void TSolid_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates)
{
    const double T = GetThickness();
    if (T == 0.0) {
        T3DFace_::BuildList(rci, ParentDrawStates);
        return;
    }
    // Opened only after the flat case has returned, because T3DFace_::BuildList opens a scope of
    // its own and the matrix would otherwise be applied twice.
    const TOcsMatrixScope scope(*this);
    std::array<TPoint3D, 4> B = Corners();
    std::array<TPoint3D, 4> top = TopCorners();
    for (int k = 0; k < 4; ++k)
        RenderExtrudedSegment(B[k], B[(k + 1) % 4], false);
    // With a negative thickness the extruded corners are the lower ones. After the swap B is the
    // lower cap and top the upper one, as the two calls below assume.
    if (T < 0.0)
        std::swap(B, top);
    // The corner orders turn the caps away from each other. For the counterclockwise base (0,0),
    // (1,0), (1,1), (0,1) the lower cap has the edges (-1,0) and (0,1), so its normal is -z; the
    // upper has (1,0) and (0,1), so +z. Both orders are also valid strips, with the last corner
    // opposite the first.
    RenderTopQuad(B[1], B[0], B[2], B[3]);
    RenderTopQuad(top[0], top[1], top[3], top[2]);
}

void TSolid_::CalcExtents()
{
    T3DFace_::CalcExtents();
    if (GetThickness() == 0.0)
        return;
    const Matrix* ocs = GetOCS_WCS();
    const Matrix m = ocs ? *ocs : IdentityMatrix;
    // The base corners are already in the extents, so the top ones only widen them.
    for (const TPoint3D& p : TopCorners())
        WidenExtents(CADUtilities::TransformPoint(p, m));
}

// The thickness is taken from another solid only; copying from a plain face does not set it here.
void TSolid_::Assign(const TPersistent& Source)
{
    T3DFace_::Assign(Source);
    if (const auto* solid = dynamic_cast<const TSolid_*>(&Source))
        SetThickness(solid->GetThickness());
}

bool TSolid_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    if (T3DFace_::IsTouchRect3D(P1, P2, FCI))
        return true;
    // The face's test has covered the base outline; a flat solid has no other edges.
    if (GetThickness() == 0.0 || !FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    const Matrix* M = m ? &*m : nullptr;
    const std::array<TPoint3D, 4> top = TopCorners();
    const auto touches = [&](const TPoint3D& a, const TPoint3D& b) {
        return CADUtilities::LineTouchesRect(FCI.map_fn(a, M), FCI.map_fn(b, M), P1, P2);
    };
    for (int k = 0; k < 4; ++k)
        if (touches(top[k], top[(k + 1) % 4]))
            return true;
    // Last come the four upright edges, which can cross the rectangle while both outlines miss it.
    for (int k = 0; k < 4; ++k)
        if (touches(top[k], Corners()[k]))
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Creators

T3DFace_* TCAD_EntityList::Add3DFace(std::uint8_t LW, double LineTypeScale_, const TPoint3D& Extr_,
                                     std::uint8_t Visibility_, const TPoint3D& P1_, const TPoint3D& P2_,
                                     const TPoint3D& P3_, const TPoint3D& P4_, std::int16_t Flag70_)
{
    // Visibility_ counts the other way round from the entity's flag: 0 means visible, any other
    // value hidden.
    return CreateEntity<T3DFace_>(ek3DFace, LW, LineTypeScale_, Extr_, Visibility_ == 0, P1_, P2_, P3_, P4_,
                                  Flag70_);
}

// The extrusion comes after the corners here but before them in Add3DFace. Both are TPoint3D, so
// the compiler would not notice a mix-up.
TSolid_* TCAD_EntityList::AddSolid(std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& P1_,
                                   const TPoint3D& P2_, const TPoint3D& P3_, const TPoint3D& P4_,
                                   const TPoint3D& Extrusion_, double Thickness_)
{
    return CreateEntity<TSolid_>(ekSolid, LW, LTS, Visibility_ == 0, P1_, P2_, P3_, P4_, Extrusion_,
                                 Thickness_);
}
