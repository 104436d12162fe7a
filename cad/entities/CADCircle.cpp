/*
 * Turns a circle's radii, thickness, segments and flags into two point rings, drawing steps,
 * screen hit tests and snap points. CalcVirtualPoints fills the rings in the circle's own plane
 * around the origin, and NotifyChange rebuilds them. BodyParts lists the body's parts, which
 * BuildList sends to CADDraw. The hit tests project the same rings through FCI.map_fn, and
 * ClosestVertex runs them before it offers any point. Rings come from a small cache per thread and
 * may be shared, so code that fills one has to get it through OwnRing.
 */
#include "CADCircle.h"

#include "CADCurves.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADGeometryCapture.h"
#include "CADMatrices.h"
#include "CADOcsScope.h"
#include "CADSnapping.h"
#include "CADUtilities.h"
#include "Intersections.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {
using CADSnapping::SnapCentre;
using CADSnapping::SnapPerpendicular;
using CADSnapping::SnapQuadrant;
// Below this height ClosestVertex takes the top points as lying on the bottom ones and does not
// offer them a second time.
constexpr double TopTolerance = 1e-8;

// Rotates by +90° about z through (x, y) to (-y, x), so (1, 0) becomes (0, 1). The result is a new
// list, because the ring passed in may be shared with other circles.
TPointList Turned(const TPointList& ring)
{
    TPointList turned;
    turned.reserve(ring.size());
    for (const TPoint3D& p : ring)
        turned.push_back({-p.y, p.x, p.z});
    return turned;
}

using CADDraw::Vertex;

// Fills the fields a disc and a cylinder have in common. Height stays 0 here; Cylinder sets it
// afterwards, and a disc does not need it.
TQuadricPart Quadric(TQuadricPart::TKind kind, double z, double r1, double r2, int stacks, bool reversed)
{
    TQuadricPart part;
    part.Kind = kind;
    part.Z = z;
    part.Radius1 = r1;
    part.Radius2 = r2;
    part.Stacks = stacks;
    part.Reversed = reversed;
    return part;
}

// The cylinder between the rings at z 0 (radius r0) and z T (radius rT), drawn upwards from the
// lower one.
TQuadricPart Cylinder(double T, double r0, double rT, int stacks, bool reversed)
{
    // gluCylinder grows towards +z, so a negative T starts at the far ring and swaps the radii.
    // With T -5, r0 2 and rT 1 the part starts at z -5 with radius 1 and rises 5 to radius 2 at z
    // 0.
    TQuadricPart part = Quadric(TQuadricPart::qpCylinder, T > 0.0 ? 0.0 : T, T > 0.0 ? r0 : rT,
                                T > 0.0 ? rT : r0, stacks, reversed);
    part.Height = std::abs(T);
    return part;
}

// Parts drawn from points rather than by a quadric. A strip passes no top ring and leaves Top
// empty.
TQuadricPart Rings(TQuadricPart::TKind kind, TPointList bottom, TPointList top = {})
{
    TQuadricPart part;
    part.Kind = kind;
    part.Bottom = std::move(bottom);
    part.Top = std::move(top);
    return part;
}

TPointList Ring(std::uint8_t segments, double z, double radius)
{
    TPointList ring;
    CADUtilities::CirclePointsAt({0, 0, z}, segments, ring, radius);
    return ring;
}

// Ring's points, shared with the last circles that asked for the same ring (bit for bit the same
// height and radius).
std::shared_ptr<TPointList> SharedRing(std::uint8_t segments, double z, double radius)
{
    struct TEintrag
    {
        std::uint8_t Segments = 0;
        std::uint64_t Z = 0;
        std::uint64_t Radius = 0;
        std::shared_ptr<TPointList> Ring;
    };
    // One cache per thread, so the lookup and the replacement need no lock.
    thread_local std::array<TEintrag, 8> zuletzt;
    thread_local std::size_t naechster = 0;
    // Compared as bits, so 0.0 and -0.0 are different keys, and a NaN finds its own entry again.
    const auto zBits = std::bit_cast<std::uint64_t>(z);
    const auto radiusBits = std::bit_cast<std::uint64_t>(radius);
    // The test for e.Ring skips unused slots. Their key is all zeros, so without it a request for
    // 0 segments at height 0 and radius 0 would match one and get a null pointer.
    for (const TEintrag& e : zuletzt)
        if (e.Ring && e.Segments == segments && e.Z == zBits && e.Radius == radiusBits)
            return e.Ring;
    // Slots are replaced in turn, the ninth new ring overwriting the first. Circles that still
    // hold the replaced ring keep it alive through their own pointer.
    TEintrag& neu = zuletzt[naechster];
    naechster = (naechster + 1) % zuletzt.size();
    neu = {segments, zBits, radiusBits, std::make_shared<TPointList>(Ring(segments, z, radius))};
    return neu.Ring;
}
} // namespace

// Gives VirtualPoints and TopPoints something to refer to when a ring pointer is null, so callers
// can loop over the result without a check.
const TPointList& TCircle_::NoPoints()
{
    static const TPointList none;
    return none;
}

// Copy on write: a null pointer gets a new empty list, a ring with other holders is copied first,
// and a ring held once is returned as it is. The cache of SharedRing counts as a holder, so a ring
// still in it is copied even when a single circle uses it.
TPointList& TCircle_::OwnRing(std::shared_ptr<TPointList>& Ring)
{
    if (!Ring)
        Ring = std::make_shared<TPointList>();
    else if (Ring.use_count() > 1)
        Ring = std::make_shared<TPointList>(*Ring);
    return *Ring;
}

void TQuadricDeleter::operator()(GLUquadric* q) const
{
    gluDeleteQuadric(q);
}

// ---------------------------------------------------------------------------------------------
// Quadric settings

TQuadricPoint_::TQuadricPoint_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr,
                               double Thickness_, double Angle_, const TPoint3D& p, std::int16_t ColIndex,
                               std::int32_t LayerID, std::int32_t LinetypeID,
                               TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                               const QString& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, Thickness_, Angle_, p, ColIndex, LayerID, LinetypeID, ParentEntityList_,
              EntityKind_, Entityhandle)
{}

// An equal value returns early, so setting the same smoothing again triggers neither the structure
// change nor the notification.
void TQuadricPoint_::SetNormals(TNormalSmoothing Value)
{
    if (Value == FNormals)
        return;
    FNormals = Value;
    StructureChanged();
    NotifyEntityDataChange(this);
}

void TQuadricPoint_::SetNormalDirection(TNormalDirection Value)
{
    if (Value == FNormalDirection)
        return;
    FNormalDirection = Value;
    StructureChanged();
    NotifyEntityDataChange(this);
}

void TQuadricPoint_::SetupQuadric(GLUquadric* quadric, bool Texture) const
{
    gluQuadricDrawStyle(quadric, GLU_FILL);
    // Indexed by FNormals, so the order has to follow TNormalSmoothing: flat, smooth, none.
    const GLenum normals[] = {GLU_FLAT, GLU_SMOOTH, GLU_NONE};
    gluQuadricNormals(quadric, normals[FNormals]);
    ApplyOrientation(quadric);
    gluQuadricTexture(quadric, Texture ? GL_TRUE : GL_FALSE);
}

CADDraw::TQuadricStyle TQuadricPoint_::QuadricStyle(bool Texture, bool Reversed) const
{
    CADDraw::TQuadricStyle style;
    // The number is carried over unchanged, so TNormals has to list its values in the same order
    // as TNormalSmoothing.
    style.Normals = static_cast<CADDraw::TQuadricStyle::TNormals>(FNormals);
    // The comparison works as an exclusive or: Reversed flips whichever direction is set. An
    // outside quadric becomes inside when reversed, and an inside one becomes outside.
    style.Inside = (FNormalDirection == ndInside) != Reversed;
    style.Texture = Texture;
    return style;
}

void TQuadricPoint_::ApplyOrientation(GLUquadric* quadric) const
{
    gluQuadricOrientation(quadric, FNormalDirection == ndInside ? GLU_INSIDE : GLU_OUTSIDE);
}

void TQuadricPoint_::ApplyReversedOrientation(GLUquadric* quadric) const
{
    gluQuadricOrientation(quadric, FNormalDirection == ndInside ? GLU_OUTSIDE : GLU_INSIDE);
}

// ---------------------------------------------------------------------------------------------
// Circle

TCircle_::TCircle_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                   double Angle_, const TPoint3D& P1_, double Radius_, std::int16_t ColIndex,
                   std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                   std::uint8_t EntityKind_, const QString& Entityhandle)
    : TQuadricPoint_(LW, LTS, Visi, Extr, Thickness_, Angle_, P1_, ColIndex, LayerID, LinetypeID,
                     ParentEntityList_, EntityKind_, Entityhandle)
    , FRadius(Radius_)
    , FTopRadius(Radius_)
{
    // The class is named because an override in a derived class cannot be reached while the base
    // is being constructed. Such a class has to fill its rings itself.
    TCircle_::CalcVirtualPoints();
}

// Leaves the top radius alone. A cylinder of radius 2 set to 3 becomes a cone from 3 at the bottom
// to 2 at the top until SetTopRadius follows.
void TCircle_::SetRadius(double Value)
{
    if (Value == FRadius)
        return;
    FRadius = Value;
    Changed();
}

void TCircle_::SetTopRadius(double Value)
{
    if (Value == FTopRadius)
        return;
    FTopRadius = Value;
    Changed();
}

// The type limits the count to 255. With 0 segments BodyParts returns no parts, so the body is not
// drawn.
void TCircle_::SetSegments(std::uint8_t Value)
{
    if (Value == FSegments)
        return;
    FSegments = Value;
    Changed();
}

// BodyParts reads the loop count for flat filled discs whose polygon mode is not GL_FILL; bodies
// with a thickness take theirs from BodyStacks.
void TCircle_::SetLoops(std::int32_t Value)
{
    if (Value == FLoops)
        return;
    FLoops = Value;
    Changed();
}

// Both rings are dropped first, so an entity kind that CalcVirtualPoints skips is left with empty
// rings instead of outdated ones. The new rings are in place before the base class gets the
// notification.
void TCircle_::NotifyChange(TObject* Sender)
{
    FVirtualPoints.reset();
    FTopPoints.reset();
    CalcVirtualPoints();
    TQuadricPoint_::NotifyChange(Sender);
}

void TCircle_::CalcVirtualPoints()
{
    // Other entity kinds built on this class keep their rings untouched here; filling them is the
    // task of an override.
    if (GetEntityKind() != ekCircle)
        return;
    FVirtualPoints = SharedRing(FSegments, 0.0, FRadius);
    // Without a thickness the top ring stays null, and TopPoints then returns the empty list.
    FTopPoints.reset();
    if (GetThickness() != 0.0)
        FTopPoints = SharedRing(FSegments, GetThickness(), FTopRadius);
}

bool TCircle_::IsClosed() const
{
    return true;
}

int TCircle_::GetPolygonMode() const
{
    // A circle without the filled flag is drawn as lines, whatever mode the base class would give.
    return (GetZVFlag() & FlagFilled) ? TQuadricPoint_::GetPolygonMode() : GL_LINE;
}

void TCircle_::Assign(const TPersistent& Source)
{
    // A source that is no circle skips this block and passes on just what the base class can take
    // from it.
    if (const auto* circle = dynamic_cast<const TCircle_*>(&Source)) {
        SetRadius(circle->FRadius);
        SetTopRadius(circle->FTopRadius);
        SetSegments(circle->FSegments);
        SetLoops(circle->FLoops);
    }
    TQuadricPoint_::Assign(Source);
}

// Widens by the corners of the square around each ring, not by the ring points. Radius 2, top
// radius 1 and thickness 5 give (±2, ±2, 0) and (±1, ±1, 5). The box therefore contains the circle
// but can be larger: turned by 45° about z, a corner at (2, 2) reaches out to about 2.83.
void TCircle_::CalcExtents()
{
    const Matrix* ocs = GetOCS_WCS();
    const Matrix m = ocs ? *ocs : IdentityMatrix;
    const double T = GetThickness();
    for (const double sx : {-1.0, 1.0})
        for (const double sy : {-1.0, 1.0}) {
            WidenExtents(CADUtilities::TransformPoint({sx * FRadius, sy * FRadius, 0.0}, m));
            if (T != 0.0)
                WidenExtents(CADUtilities::TransformPoint({sx * FTopRadius, sy * FTopRadius, T}, m));
        }
    SetExtentsValid();
}

void TCircle_::Move_(const TPoint3D& Relativ_dPoint)
{
    // P1 is stored in the entity's own coordinates while the displacement is in world ones, so the
    // point is converted to world, moved and converted back.
    const TPoint3D world = CADUtilities::OcsToWcs(GetExtrusion(), GetP1()) + Relativ_dPoint;
    SetP1Field(CADUtilities::WcsToOcs(GetExtrusion(), world));
    NotifyChange(this);
}

// ---------------------------------------------------------------------------------------------
// Drawing

int TCircle_::BodyStacks() const
{
    // A radius of 0 would divide by zero: such a body still takes one stack.
    const double circumference = 2.0 * CADUtilities::Pi * FRadius;
    // Also catches a negative radius, and a NaN through the isfinite test, before the cast to int.
    if (circumference <= 0.0 || !std::isfinite(GetThickness() / circumference))
        return 1;
    // One stack for each started length of the bottom circumference. Radius 1 has a circumference
    // of about 6.28, so thickness 20 gives 3.18 and thus 4 stacks, while thickness 3 gives 1.
    return std::max(1, static_cast<int>(std::ceil(std::abs(GetThickness() / circumference))));
}

// Adds the outer wall, the ring-shaped end at z 0, the one at z T and the inner wall. The inner
// wall has the same radius at both ends, so the bore stays straight even where the outside tapers.
void TCircle_::TubeParts(std::vector<TQuadricPart>& parts, bool Textured) const
{
    const double T = GetThickness();
    // For a tube the entity's angle field holds the inner radius.
    const double Ri = GetAngle();
    const int stacks = BodyStacks();
    // Decides which end faces down. For T above 0 the disc at z 0 is the lower end and is reversed
    // to face away from the body; for T below 0 the disc at z T is.
    const bool up = T > 0.0;
    if (Textured)
        parts.push_back(Rings(TQuadricPart::qpWall, Turned(VirtualPoints()), Turned(TopPoints())));
    else
        parts.push_back(Cylinder(T, FRadius, FTopRadius, stacks, false));
    parts.push_back(Quadric(TQuadricPart::qpDisk, 0.0, Ri, FRadius, stacks, up));
    if (FTopRadius > 0.0)
        parts.push_back(Quadric(TQuadricPart::qpDisk, T, Ri, FTopRadius, stacks, !up));
    if (Textured)
        parts.push_back(Rings(TQuadricPart::qpWall, Ring(FSegments, 0.0, Ri), Ring(FSegments, T, Ri)));
    else
        parts.push_back(Cylinder(T, Ri, Ri, stacks, true));
}

// Adds the wall, then the caps if there are any. A body that is neither filled nor textured stays
// open at both ends.
void TCircle_::BodyWallAndCaps(std::vector<TQuadricPart>& parts, bool Textured) const
{
    const double T = GetThickness();
    const int stacks = BodyStacks();
    const bool up = T > 0.0;
    if (Textured)
        parts.push_back(Rings(TQuadricPart::qpWall, VirtualPoints(), TopPoints()));
    else
        parts.push_back(Cylinder(T, FRadius, FTopRadius, stacks, false));
    // Textured bodies always get both caps, turned to meet the wall's texture.
    if (!Textured && !(GetZVFlag() & FlagFilled))
        return;
    parts.push_back(Quadric(TQuadricPart::qpDisk, 0.0, 0.0, FRadius, stacks, up));
    parts.back().Turned = Textured;
    // A cone that ends in a point needs no top cap, so a top radius of 0 leaves it out unless the
    // body is textured.
    if (Textured || FTopRadius > 0.0) {
        parts.push_back(Quadric(TQuadricPart::qpDisk, T, 0.0, FTopRadius, stacks, !up));
        parts.back().Turned = Textured;
    }
}

std::vector<TQuadricPart> TCircle_::BodyParts() const
{
    std::vector<TQuadricPart> parts;
    if (FSegments == 0)
        return parts;
    // A body counts as textured as soon as the entity has a brush of its own.
    const bool textured = !GetPrivateBrush().isEmpty();
    const bool tube = (GetZVFlag() & FlagTube) != 0;
    if (GetThickness() == 0.0) {
        if (!(GetZVFlag() & FlagFilled)) {
            parts.push_back(Rings(TQuadricPart::qpStrip, VirtualPoints()));
            if (tube)
                parts.push_back(Rings(TQuadricPart::qpStrip, Ring(FSegments, 0.0, GetAngle())));
            return parts;
        }
        // A flat disc shows from both sides. Filled, its rings between centre and rim draw the same
        // pixels as one ring (its colour, normal and texture are even across it), and a marker of a
        // large roof drew 32 of them for every one it needed; as lines, each ring is a circle seen.
        const int loops = GetPolygonMode() == GL_FILL ? 1 : FLoops;
        // Two discs in the same place with opposite orientation, so that each side has normals
        // facing its viewer.
        for (const bool reversed : {false, true}) {
            parts.push_back(
                Quadric(TQuadricPart::qpDisk, 0.0, tube ? GetAngle() : 0.0, FRadius, loops, reversed));
            parts.back().Textured = textured;
        }
        return parts;
    }
    if (tube)
        TubeParts(parts, textured);
    else
        BodyWallAndCaps(parts, textured);
    return parts;
}

void TCircle_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates)
{
    // A dashed linetype replaces the whole drawing, body included.
    if (const TCAD_LType* ltype = DashedLType()) {
        RenderLineTypeEntityList(*ltype, rci, ParentDrawStates.ParentChoosed);
        return;
    }
    const std::vector<TQuadricPart> parts = BodyParts();
    // The parts are in the circle's own plane, so the scope has to live until the last one is
    // drawn.
    const TOcsMatrixScope scope(*this);
    const double T = GetThickness();
    // Share of the texture for one segment: with 32 segments it is 0.03125, and s runs from 0 to 1
    // once around.
    const double texStep = FSegments ? 1.0 / FSegments : 0.0;
    // Wall height measured in bottom circumferences, which keeps the texture's proportions: a wall
    // as high as the circumference gets 1. Radius 0 would divide by zero and gives 0.
    const double texHeight = FRadius > 0.0 ? std::abs(T) / (2.0 * CADUtilities::Pi * FRadius) : 0.0;
    for (const TQuadricPart& part : parts) {
        switch (part.Kind) {
        case TQuadricPart::qpStrip:
            CADDraw::Begin(GL_LINE_STRIP);
            for (const TPoint3D& p : part.Bottom)
                Vertex(p);
            CADDraw::End();
            break;
        case TQuadricPart::qpWall:
            // Writing i + 1 on the left avoids subtracting from an unsigned size, which would wrap
            // around for an empty ring.
            for (std::size_t i = 0; i + 1 < part.Bottom.size() && i + 1 < part.Top.size(); ++i) {
                TPoint3D a = part.Bottom[i], b = part.Bottom[i + 1], topA = part.Top[i],
                         topB = part.Top[i + 1];
                TPoint3D n = CADUtilities::Normalize(CADUtilities::CrossProduct(b - a, topA - a));
                // With a negative thickness the top ring lies below the bottom one. Swapping the
                // rings puts the lower edge at texture height 0 again, and the normal, which the
                // downward edge had turned over, is negated.
                if (T < 0.0) {
                    std::swap(a, topA);
                    std::swap(b, topB);
                    n = -n;
                }
                const double s = static_cast<double>(i) * texStep;
                // The second strip exchanges the a and b sides, which reverses the winding to
                // match its negated normal.
                for (const bool back : {false, true}) {
                    const TPoint3D m = back ? -n : n;
                    CADDraw::Begin(GL_TRIANGLE_STRIP);
                    CADDraw::Normal(m.x, m.y, m.z);
                    CADDraw::TexCoord(s, 0.0);
                    Vertex(back ? b : a);
                    CADDraw::TexCoord(s + texStep, 0.0);
                    Vertex(back ? a : b);
                    CADDraw::TexCoord(s, texHeight);
                    Vertex(back ? topB : topA);
                    CADDraw::TexCoord(s + texStep, texHeight);
                    Vertex(back ? topA : topB);
                    CADDraw::End();
                }
            }
            break;
        case TQuadricPart::qpDisk:
        case TQuadricPart::qpCylinder:
            CADDraw::PushMatrix();
            CADDraw::Translate(0.0, 0.0, part.Z);
            if (part.Turned)
                CADDraw::Rotate(-90.0, 0.0, 0.0, 1.0);
            if (part.Kind == TQuadricPart::qpDisk)
                CADDraw::Disk(QuadricStyle(part.Textured, part.Reversed), part.Radius1, part.Radius2,
                              FSegments, part.Stacks);
            else
                CADDraw::Cylinder(QuadricStyle(part.Textured, part.Reversed), part.Radius1, part.Radius2,
                                  part.Height, FSegments, part.Stacks);
            CADDraw::PopMatrix();
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Hit tests

std::vector<QPoint> TCircle_::ScreenRing(const TPointList& Ring, const TFangContextInfo& FCI)
{
    std::vector<QPoint> screen;
    if (!FCI.map_fn)
        return screen;
    // The matrix is optional; without one, map_fn gets a null pointer.
    const std::optional<Matrix> m = HitMatrix(FCI);
    screen.reserve(Ring.size() + 1);
    for (const TPoint3D& p : Ring)
        screen.push_back(FCI.map_fn(p, m ? &*m : nullptr));
    if (IsClosed() && !screen.empty())
        screen.push_back(screen.front());
    return screen;
}

// Tests the bottom outline, the lines joining the rings and the top outline, and stops at the
// first one touched.
bool TCircle_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    const std::vector<QPoint> bottom = ScreenRing(VirtualPoints(), FCI);
    for (std::size_t i = 0; i + 1 < bottom.size(); ++i)
        if (CADUtilities::LineTouchesRect(bottom[i], bottom[i + 1], P1, P2))
            return true;
    if (GetThickness() == 0.0)
        return false;
    const std::vector<QPoint> top = ScreenRing(TopPoints(), FCI);
    for (std::size_t i = 0; i + 1 < bottom.size() && i < top.size(); ++i)
        if (CADUtilities::LineTouchesRect(bottom[i], top[i], P1, P2))
            return true;
    for (std::size_t i = 0; i + 1 < top.size(); ++i)
        if (CADUtilities::LineTouchesRect(top[i], top[i + 1], P1, P2))
            return true;
    return false;
}

bool TCircle_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    QPoint lo, hi;
    // The two corners may come in any order, as when a window is dragged to the left; this sorts
    // them into low and high.
    CADUtilities::NormalizeScreenRect(P1, P2, lo, hi);
    const auto inside = [&](const TPointList& ring) {
        for (const QPoint& s : ScreenRing(ring, FCI))
            if (!CADUtilities::PointInRect2D({double(s.x()), double(s.y())}, lo.x(), lo.y(), hi.x(), hi.y()))
                return false;
        return true;
    };
    return inside(VirtualPoints()) && (GetThickness() == 0.0 || inside(TopPoints()));
}

bool TCircle_::InsideRing(const TPointList& Ring, const QPoint& P, const TFangContextInfo& FCI)
{
    TPointList polygon;
    for (const QPoint& s : ScreenRing(Ring, FCI))
        polygon.push_back(CADUtilities::ToPoint(s));
    return polygon.size() > 2 && CADUtilities::PointInPolygon(CADUtilities::ToPoint(P), polygon);
}

// Joins neighbouring points of both rings to quads on the screen and tests each. Without a top
// ring n is 0 and the answer is false.
bool TCircle_::InsideWalls(const QPoint& P, const TFangContextInfo& FCI, bool Closing)
{
    const std::optional<Matrix> m = HitMatrix(FCI);
    if (!FCI.map_fn)
        return false;
    const auto screen = [&](const TPoint3D& p) {
        return CADUtilities::ToPoint(FCI.map_fn(p, m ? &*m : nullptr));
    };
    const TPointList& bottom = VirtualPoints();
    const TPointList& top = TopPoints();
    const std::size_t n = std::min(bottom.size(), top.size());
    const auto quad = [&](std::size_t i, std::size_t j) {
        // Bottom i, bottom j, top j, top i runs around the quad; any other pairing would make the
        // polygon cross itself.
        const TPointList polygon{screen(bottom[i]), screen(bottom[j]), screen(top[j]), screen(top[i])};
        return CADUtilities::PointInPolygon(CADUtilities::ToPoint(P), polygon);
    };
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (quad(i, i + 1))
            return true;
    return Closing && n > 1 && quad(n - 1, 0);
}

// Seen on the screen, a body covers its bottom, its top and the walls between them, so being
// inside one of the three is enough.
bool TCircle_::Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI)
{
    if (InsideRing(VirtualPoints(), P, FCI))
        return true;
    if (GetThickness() == 0.0)
        return false;
    return InsideRing(TopPoints(), P, FCI) || InsideWalls(P, FCI, true);
}

// ---------------------------------------------------------------------------------------------
// Snapping

bool TCircle_::Offer(const TPoint3D& Local, const Matrix& W, const QPoint& P, const TFangContextInfo& FCI,
                     TFangResult& Fangresult, std::int32_t Bit)
{
    if (!FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    // Works with two forms of one point: the projected one is compared with the pointer, the world
    // one is what the snap reports.
    if (!Check_closest_vertex(FCI.map_fn(Local, m ? &*m : nullptr), P, Fangresult, Bit,
                              CADUtilities::TransformPoint(Local, W)))
        return false;
    // Set after the point has won, so an earlier and better snap keeps its entity.
    Fangresult.Entity = this;
    return true;
}

bool TCircle_::EnterCandidates(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    if (!CADSnapping::TouchesPickSquare(*this, P, FCI) && !Is_Point_Inside_Object3D(P, FCI))
        return false;
    Fangresult.EList.push_back(this);
    return true;
}

void TCircle_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    // EnterCandidates runs first, so an excluded entity still gets into EList; it just offers no
    // points of its own.
    if (!EnterCandidates(P, FCI, Fangresult) || FCI.ExcludeEntity == this)
        return;
    const TCAD_Document* doc = Document();
    // Without a document no snap mode is on, and nothing below offers a point.
    const std::int32_t mode = doc ? doc->Globals->OSMode : 0;
    const Matrix W = CADSnapping::WorldMatrix(*this);
    const double T = GetThickness();
    const bool top = std::abs(T) > TopTolerance;
    if (mode & SnapCentre) {
        Offer(NullPoint3D, W, P, FCI, Fangresult, SnapCentre);
        if (top)
            Offer({0, 0, T}, W, P, FCI, Fangresult, SnapCentre);
    }
    if (mode & SnapQuadrant)
        for (int k = 0; k < 4; ++k) {
            // Steps of 90°: radius 2 gives (2, 0), (0, 2), (-2, 0) and (0, -2).
            const double a = k * CADUtilities::Pi / 2.0;
            Offer({FRadius * std::cos(a), FRadius * std::sin(a), 0}, W, P, FCI, Fangresult, SnapQuadrant);
            if (top)
                Offer({FTopRadius * std::cos(a), FTopRadius * std::sin(a), T}, W, P, FCI, Fangresult,
                      SnapQuadrant);
        }
    if ((mode & SnapPerpendicular) && FCI.P) {
        // The snap lies where the line from the centre to the last picked point meets the circle,
        // since such a line crosses it at a right angle. For a centre at the origin, radius 2 and
        // a picked point (3, 3) the angle is 45° and the point about (1.41, 1.41).
        const TPoint3D d = *FCI.P - CADUtilities::TransformPoint(NullPoint3D, W);
        const double a = CADUtilities::VectorAngleXY(d) * CADUtilities::DegToRad;
        Offer({FRadius * std::cos(a), FRadius * std::sin(a), 0}, W, P, FCI, Fangresult, SnapPerpendicular);
    }
}

bool TCircle_::Crossings(const TCAD_Entity& Other, TPoint3DList& List) const
{
    return Intersections::IntersectCircleEntity(*this, Other, List);
}

bool TCircle_::IsIntersection(const QPoint& P, int inx, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    const TPoint3D e = GetExtrusion();
    // With the extrusion along world z the plane's axes are the world axes, so the conversion back
    // can be left out. Subtracting P1 then gives coordinates around the ring's centre, as Offer
    // uses them.
    const bool worldZ = Intersections::SamePoint(e, AxisZ3D);
    // Projected from the entity's own plane.
    return CADSnapping::OfferIntersections(
        *this, P, inx, FCI, Fangresult,
        [this](const TCAD_Entity& Other, TPoint3DList& List) { return Crossings(Other, List); },
        [&](const TPoint3D& x) { return (worldZ ? x : CADUtilities::WcsToOcs(e, x)) - GetP1(); });
}
