/*
 * Turns a size, a texture span and a tile count into the vertices of a flat rectangle, and draws,
 * measures and picks that rectangle. The setters go through one helper that reports a structure
 * change only when a value really differs. Drawing takes its vertices from Runs, while extents,
 * screen rectangle and hit tests work from the four corners alone. Both are centred on the object
 * origin at z 0; the OCS matrix inherited from the point class carries them to the plane's
 * position.
 */
#include "CADPlane.h"

#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADMatrices.h"
#include "CADOcsScope.h"
#include "CADSnapping.h"
#include "CADUtilities.h"
#include "GLSceneBuffer.h"

#include <algorithm>
#include <cmath>

TPlane_::TPlane_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                 double Angle_, const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID,
                 std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                 const QString& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, Thickness_, Angle_, p, ColIndex, LayerID, LinetypeID, ParentEntityList_,
              EntityKind_, Entityhandle)
{}

// Setting the value already held does nothing, which spares the rebuild that StructureChanged
// announces.
template <class T> void TPlane_::Store(T& Field, T Value)
{
    if (Field == Value)
        return;
    Field = Value;
    StructureChanged();
}

void TPlane_::SetWidth(float Value)
{
    Store(FWidth, Value);
}

void TPlane_::SetHeight(float Value)
{
    Store(FHeight, Value);
}

void TPlane_::SetXOffset(float Value)
{
    Store(FXOffset, Value);
}

void TPlane_::SetYOffset(float Value)
{
    Store(FYOffset, Value);
}

void TPlane_::SetXScope(float Value)
{
    // The limit is applied before the comparison, so after 1.5 has been stored as 1, setting 1.5
    // again counts as no change.
    Store(FXScope, std::min(Value, 1.0f));
}

void TPlane_::SetYScope(float Value)
{
    Store(FYScope, std::min(Value, 1.0f));
}

void TPlane_::SetXTiles(std::uint32_t Value)
{
    Store(FXTiles, Value);
}

void TPlane_::SetYTiles(std::uint32_t Value)
{
    Store(FYTiles, Value);
}

void TPlane_::SetStyle(TPlaneStyles Value)
{
    Store(FStyle, Value);
}

std::array<TPoint3D, 4> TPlane_::Corners() const
{
    const double hw = FWidth / 2.0, hh = FHeight / 2.0;
    return {TPoint3D{-hw, hh, 0}, TPoint3D{hw, hh, 0}, TPoint3D{hw, -hh, 0}, TPoint3D{-hw, -hh, 0}};
}

// Texture coordinates run from s0, t0 at the lower left to s1, t1 at the upper right. With tiling,
// 4 tiles, a scope of 0.5 and an offset of 0.25, s runs from 0.25 to 4 * 0.5 + 0.25 = 2.25, half a
// texture per tile. Without tiling the offset is ignored and s runs from 0 to 0.5 over the whole
// width.
std::vector<std::vector<TPlaneVertex>> TPlane_::Runs() const
{
    const double hw = FWidth / 2.0, hh = FHeight / 2.0;
    const bool tiled = FStyle.Contains(psTileTexture);
    const double s0 = tiled ? FXOffset : 0.0;
    const double t0 = tiled ? FYOffset : 0.0;
    const double s1 = tiled ? FXTiles * double(FXScope) + FXOffset : FXScope;
    const double t1 = tiled ? FYTiles * double(FYScope) + FYOffset : FYScope;
    if (FStyle.Contains(psSingleQuad))
        return {{{s1, t1, hw, hh}, {s0, t1, -hw, hh}, {s0, t0, -hw, -hh}, {s1, t0, hw, -hh}}};
    std::vector<std::vector<TPlaneVertex>> runs;
    // Zero tiles in either direction draw nothing, and the divisions below are never reached with
    // a zero. The single quad has already returned, as it does not divide by the tile counts.
    if (FXTiles == 0 || FYTiles == 0)
        return runs;
    const double ds = (s1 - s0) / FXTiles, dt = (t1 - t0) / FYTiles;
    const double dx = FWidth / double(FXTiles), dy = FHeight / double(FYTiles);
    for (std::uint32_t r = 0; r < FYTiles; ++r) {
        std::vector<TPlaneVertex> strip;
        // A row of n tiles needs n + 1 vertex pairs, hence the inclusive bound. At a width of 8
        // and 4 tiles the pairs stand at x -4, -2, 0, 2 and 4.
        for (std::uint32_t c = 0; c <= FXTiles; ++c) {
            // The upper vertex comes before the lower one. That makes the strip run
            // counter-clockwise seen from +Z, like the single quad, in agreement with the normal
            // BuildList sets.
            strip.push_back({s0 + c * ds, t0 + (r + 1) * dt, c * dx - hw, (r + 1) * dy - hh});
            strip.push_back({s0 + c * ds, t0 + r * dt, c * dx - hw, r * dy - hh});
        }
        runs.push_back(std::move(strip));
    }
    return runs;
}

void TPlane_::BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*ParentDrawStates*/)
{
    const TOcsMatrixScope scope(*this);
    // The normal stays current in GL, so one call serves all vertices; the OCS matrix turns it
    // along with the plane.
    glNormal3d(0.0, 0.0, 1.0);
    // With NoZWrite the plane is still depth-tested but leaves no depth behind, so it does not
    // hide what is drawn after it.
    if (NoZWrite)
        glDepthMask(GL_FALSE);
    const GLenum mode = FStyle.Contains(psSingleQuad) ? GL_QUADS : GL_TRIANGLE_STRIP;
    for (const std::vector<TPlaneVertex>& run : Runs()) {
        glBegin(mode);
        for (const TPlaneVertex& v : run) {
            glTexCoord2d(v.s, v.t);
            glVertex3d(v.x, v.y, 0.0);
        }
        glEnd();
    }
    if (NoZWrite)
        glDepthMask(GL_TRUE);
}

// Four transformed corners suffice because the rectangle is flat and convex. The position enters
// through the matrix, which already contains the translation to P1.
void TPlane_::CalcExtents()
{
    const Matrix* ocs = GetOCS_WCS();
    const Matrix m = ocs ? *ocs : IdentityMatrix;
    for (const TPoint3D& p : Corners())
        WidenExtents(CADUtilities::TransformPoint(p, m));
    SetExtentsValid();
}

void TPlane_::Assign(const TPersistent& Source)
{
    TPoint_::Assign(Source);
    if (const auto* plane = dynamic_cast<const TPlane_*>(&Source)) {
        FWidth = plane->FWidth;
        FHeight = plane->FHeight;
        FXOffset = plane->FXOffset;
        FYOffset = plane->FYOffset;
        FXScope = plane->FXScope;
        FYScope = plane->FYScope;
        FXTiles = plane->FXTiles;
        FYTiles = plane->FYTiles;
        FStyle = plane->FStyle;
        NoZWrite = plane->NoZWrite;
    }
}

// Projects the corners and returns the box around them, upright even when the plane is turned. If
// one corner cannot be projected, the result is an empty rectangle instead of a partial one.
QRect TPlane_::ScreenRect(const TRenderContextInfo& RCI)
{
    const Matrix* ocs = GetOCS_WCS();
    if (!RCI.buffer || !ocs)
        return {};
    // Drawing coordinates reach the world through the view's turn and root, as everything drawn.
    const TCAD_Document* doc = Document();
    const Matrix viewOCS = doc ? doc->CurrentOCS() : IdentityMatrix;
    // The extreme starting values make the first corner set all four sides.
    int left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
    for (const TPoint3D& corner : Corners()) {
        const std::optional<TPoint3D> s = RCI.buffer->WorldToScreen(
            CADUtilities::TransformPoint(CADUtilities::TransformPoint(corner, *ocs), viewOCS));
        if (!s)
            return {};
        const int x = static_cast<int>(std::lround(s->x));
        // The buffer counts y from the bottom, the result from the top: in a viewport 600 high,
        // 150 becomes 450.
        const int y = RCI.viewPortSize.cy - static_cast<int>(std::lround(s->y));
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // QRect includes both points, so left 10 and right 20 give a width of 11.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// ---------------------------------------------------------------------------------------------
// Hit tests

bool TPlane_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    return CADSnapping::PointsInsideRect(*this, Corners(), P1, P2, FCI);
}

bool TPlane_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    return CADSnapping::PolygonTouchesRect(*this, Corners(), P1, P2, FCI);
}

bool TPlane_::Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI)
{
    if (!FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    // Picking tests the projected outline, so the plane is hit anywhere within it, whatever its
    // texture shows there.
    TPointList quad;
    for (const TPoint3D& p : Corners())
        quad.push_back(CADUtilities::ToPoint(FCI.map_fn(p, m ? &*m : nullptr)));
    return CADUtilities::PointInPolygon(CADUtilities::ToPoint(P), quad);
}

TPlane_* TCAD_EntityList::AddPlane(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                   const TPoint3D& Extrusion_, double Thickness_, double Angle_,
                                   const TPoint3D& P1_)
{
    // No size is passed, so a new plane has width and height 0 and all corners fall on P1 until
    // SetWidth and SetHeight are called.
    return CreateEntity<TPlane_>(ekPlane, LW, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_,
                                 Angle_, P1_);
}
