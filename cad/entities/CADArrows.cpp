/*
 * Draws and hit-tests two solid arrows: a tube bent along an arc with a cone at its end, and a
 * straight cylinder with a cone on top. The curved one keeps a list of arc nodes that NotifyChange
 * rebuilds through CalcNodes; BuildList joins rings around those nodes, while the touch test works
 * from the angles and radii directly. The straight one keeps no derived points and draws with GLU
 * quadrics. Both are described in local coordinates and reach the world through the entity's
 * matrix. The curved arrow's angles are stored in degrees and converted where they are used.
 */
#include "CADArrows.h"

#include "ArrowHitTests.h"
#include "CADEntityList.h"
#include "CADMatrices.h"
#include "CADOcsScope.h"
#include "CADSnapping.h"
#include "CADUtilities.h"

#include <GL/glu.h>

#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;

double Radians(double degrees)
{
    return degrees * Pi / 180.0;
}

// The arc's tangent at an angle in degrees.
TPoint3D Tangent(double degrees)
{
    // The radius direction turned by a quarter turn, so it points towards growing angles: 0
    // degrees gives (0, 1, 0).
    return {std::cos(Radians(degrees) + Pi / 2), std::sin(Radians(degrees) + Pi / 2), 0.0};
}

// The eight corners of an OCS box through the matrix.
void WidenByBox(const TPoint3D& lo, const TPoint3D& hi, const Matrix& m,
                const std::function<void(const TPoint3D&)>& widen)
{
    // After a rotation a different corner may be the outermost one, so the two given corners alone
    // would not do.
    for (const double x : {lo.x, hi.x})
        for (const double y : {lo.y, hi.y})
            for (const double z : {lo.z, hi.z})
                widen(CADUtilities::TransformPoint({x, y, z}, m));
}

// The two lists run in parallel: a normal is the unit direction from the ring's centre to the
// point at the same index.
struct TRing
{
    std::vector<TPoint3D> Points;
    std::vector<TPoint3D> Normals;
};

// Segments + 1 points round c in the plane across d.
TRing Ring(const TPoint3D& c, const TPoint3D& d, double r, int segments)
{
    // The ring needs two axes across d. For a direction in the xy plane, as with the arc's
    // tangents, u points to the arc's centre and v along z: d = (0, 1, 0) gives u = (-1, 0, 0) and
    // v = (0, 0, 1). Rings at successive nodes therefore start at matching places and the tube
    // does not twist.
    TPoint3D u = CADUtilities::CrossProduct(AxisZ3D, d);
    TPoint3D v;
    // A direction along z makes the cross product vanish, so the x axis takes its place; a
    // direction of no length gets fixed axes.
    if (CADUtilities::VectorLength(u) < 1e-7) {
        if (CADUtilities::VectorLength(d) < 1e-7) {
            u = AxisX3D;
            v = AxisZ3D;
        } else {
            u = CADUtilities::Normalize(CADUtilities::CrossProduct(AxisX3D, d));
            v = CADUtilities::CrossProduct(d, u);
        }
    } else {
        u = CADUtilities::Normalize(u);
        v = CADUtilities::CrossProduct(d, u);
    }
    v = CADUtilities::Normalize(v);
    TRing ring;
    // The last point repeats the first, so a band can use j and j + 1 without wrapping and the
    // texture can reach 1. The division needs at least one segment, which the caller ensures.
    for (int j = 0; j <= segments; ++j) {
        const double a = 2 * Pi * j / segments;
        const TPoint3D n = u * std::cos(a) + v * std::sin(a);
        ring.Normals.push_back(n);
        ring.Points.push_back(c + n * r);
    }
    return ring;
}

void Fan(const TPoint3D& normal, const TPoint3D& centre, const std::vector<TPoint3D>& rim, bool reversed)
{
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(normal.x, normal.y, normal.z);
    glVertex3d(centre.x, centre.y, centre.z);
    for (std::size_t k = 0; k < rim.size(); ++k) {
        // Walking the rim backwards flips the winding, so the fan faces the other way; the caller
        // has to pass a normal that fits.
        const TPoint3D& p = rim[reversed ? rim.size() - 1 - k : k];
        glVertex3d(p.x, p.y, p.z);
    }
    glEnd();
}

void Vertex(const TPoint3D& p, double s, double t)
{
    // OpenGL attaches the current texture coordinate to a vertex when the vertex is issued, so it
    // has to be set first.
    glTexCoord2d(s, t);
    glVertex3d(p.x, p.y, p.z);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Curved arrow

TRoundArrow_::TRoundArrow_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr,
                           std::int32_t ASegments, double AStartAngle, double AEndAngle, double ARadius,
                           double ARadiusSchaft, double ARadiusSpitze, double ALengthSpitze,
                           const TPoint3D& P1_, std::int16_t ColIndex, std::int32_t LayerID,
                           std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                           std::uint8_t EntityKind_, const QString& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, 0.0, 0.0, P1_, ColIndex, LayerID, LinetypeID, ParentEntityList_,
              EntityKind_, Entityhandle)
    , FStartAngle(AStartAngle)
    , FLengthSpitze(ALengthSpitze)
    , FEndAngle(AEndAngle)
    , FRadius(ARadius)
    , FRadiusSchaft(ARadiusSchaft)
    , FRadiusSpitze(ARadiusSpitze)
    , FSegments(ASegments)
{}

// Setters share this so that Changed runs only when the value really differs.
void TRoundArrow_::Store(double& Field, double Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Changed();
}

void TRoundArrow_::SetSegments(std::int32_t Value)
{
    if (Value == FSegments)
        return;
    FSegments = Value;
    Changed();
}

void TRoundArrow_::NotifyChange(TObject* Sender)
{
    TPoint_::NotifyChange(Sender);
    // FNodes is derived from the angles, the radius and the segment count. A change to one of them
    // without a new CalcNodes leaves the drawing on the old arc.
    CalcNodes();
}

void TRoundArrow_::CalcNodes()
{
    // Cleared before any early return, so an arc that cannot be divided leaves an empty list, and
    // BuildList then draws nothing.
    FNodes.clear();
    const double start = Radians(FStartAngle);
    double end = Radians(FEndAngle);
    // An end below the start lies in the next turn: 270 to 90 degrees sweeps 180 degrees. Equal
    // angles sweep nothing and produce no nodes.
    if (FEndAngle < FStartAngle)
        end += 2 * Pi;
    const double sweep = end - start;
    // FSegments is the count for a full turn, and the arc gets its share: 90 degrees with 24
    // segments gives 6 nodes. The test that follows is written as a negation so that NaN is
    // rejected too, and its upper bound keeps the conversion to int in range.
    const double count = std::nearbyint(static_cast<float>(sweep / (2 * Pi) * FSegments));
    // Fewer than two nodes have no step between them: nothing to draw.
    if (!(count >= 2.0) || count > 1e6)
        return;
    const int n = static_cast<int>(count);
    // n nodes have n - 1 gaps, so the last one lands on the end angle: 6 nodes over 90 degrees
    // stand 18 degrees apart.
    const double step = sweep / (n - 1);
    for (int k = 0; k < n; ++k) {
        const double a = start + k * step;
        FNodes.push_back({std::cos(a) * FRadius, std::sin(a) * FRadius, 0.0});
    }
}

void TRoundArrow_::BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*ParentDrawStates*/)
{
    // Both values are divisors further down: the node count less one for the step, and the
    // segments for the ring and the texture.
    if (FNodes.size() < 2 || FSegments < 1)
        return;
    const TOcsMatrixScope scope(*this);
    const int segments = FSegments;
    const std::size_t n = FNodes.size();
    // Must wrap the same way as CalcNodes, because node i is paired with the tangent at the start
    // angle plus i steps; a different sweep would tilt the rings against the nodes.
    const double sweep = FEndAngle < FStartAngle ? FEndAngle + 360.0 - FStartAngle : FEndAngle - FStartAngle;
    const double step = sweep / static_cast<double>(n - 1);
    const TPoint3D startDir = Tangent(FStartAngle);
    const TPoint3D endDir = Tangent(FEndAngle);
    TRing previous = Ring(FNodes.front(), startDir, FRadiusSchaft, segments);
    // The start cap faces back along the arc, its normal as its reversed winding: a normal along
    // the arc would light it from inside the tube.
    Fan(startDir * -1.0, FNodes.front(), previous.Points, true);
    // The texture repeats along the arc as often as the tube's girth fits into it; both windings
    // of a band take the same coordinates.
    const double repeats = FRadiusSchaft > 0.0 ? FRadius * Radians(sweep) / (FRadiusSchaft * 2 * Pi) : 1.0;
    for (std::size_t i = 1; i < n; ++i) {
        // The last ring takes endDir itself, so it has the same direction as the end cap and the
        // head.
        const TPoint3D dir = i + 1 == n ? endDir : Tangent(FStartAngle + i * step);
        const TRing ring = Ring(FNodes[i], dir, FRadiusSchaft, segments);
        // With radius 10, tube radius 1 and a sweep of 180 degrees the texture repeats 5 times;
        // over 6 nodes the first band runs from 0 to 1 and the last from 4 to 5.
        const double t0 = repeats * (i - 1) / (n - 1), t1 = repeats * i / (n - 1);
        for (int j = 0; j < segments; ++j) {
            const double s0 = double(j) / segments, s1 = double(j + 1) / segments;
            const TPoint3D& a = previous.Points[j];
            const TPoint3D& b = previous.Points[j + 1];
            const TPoint3D& c = ring.Points[j];
            const TPoint3D& d = ring.Points[j + 1];
            // One flat normal per facet, made from the step along the arc and the step round the
            // ring; this product points towards the tube's axis.
            const TPoint3D normal = CADUtilities::Normalize(CADUtilities::CrossProduct(c - a, b - a));
            // Each facet is drawn once per side. The vertex order changes together with the
            // normal, so winding and lighting agree in both passes.
            for (const bool outer : {true, false}) {
                const TPoint3D nn = outer ? normal : normal * -1.0;
                glBegin(GL_TRIANGLE_STRIP);
                glNormal3d(nn.x, nn.y, nn.z);
                if (outer) {
                    Vertex(a, s0, t0);
                    Vertex(c, s0, t1);
                    Vertex(b, s1, t0);
                    Vertex(d, s1, t1);
                } else {
                    Vertex(c, s0, t1);
                    Vertex(a, s0, t0);
                    Vertex(d, s1, t1);
                    Vertex(b, s1, t0);
                }
                glEnd();
            }
        }
        // Kept as the near edge of the next band; after the loop it holds the last ring, which the
        // end cap uses as its rim.
        previous = ring;
    }
    const TPoint3D& last = FNodes.back();
    Fan(endDir, last, previous.Points, false);
    // The head is two fans back to back for its base disc and a third whose centre is moved
    // forward by the head's length, which turns the fan into a cone. Its vertices all share the
    // normal endDir.
    const TRing head = Ring(last, endDir, FRadiusSpitze, segments);
    Fan(endDir * -1.0, last, head.Points, true);
    Fan(endDir, last, head.Points, false);
    Fan(endDir, last + endDir * FLengthSpitze, head.Points, false);
}

void TRoundArrow_::CalcExtents()
{
    const Matrix* ocs = GetOCS_WCS();
    const double r = std::max(FRadiusSpitze, FRadiusSchaft);
    // Uses the full circle whatever the angles are, widened by the larger of the two radii: radius
    // 10 with radii 1 and 2 gives -12 to 12 in x and y and -2 to 2 in z.
    WidenByBox({-(FRadius + r), -(FRadius + r), -r}, {FRadius + r, FRadius + r, r},
               ocs ? *ocs : IdentityMatrix, [this](const TPoint3D& p) { WidenExtents(p); });
    SetExtentsValid();
}

void TRoundArrow_::Assign(const TPersistent& Source)
{
    // The fields are written directly, without a Changed for each. FNodes is not copied, as it is
    // derived and comes from the next CalcNodes.
    if (const auto* arrow = dynamic_cast<const TRoundArrow_*>(&Source)) {
        FStartAngle = arrow->FStartAngle;
        FLengthSpitze = arrow->FLengthSpitze;
        FEndAngle = arrow->FEndAngle;
        FRadius = arrow->FRadius;
        FRadiusSchaft = arrow->FRadiusSchaft;
        FRadiusSpitze = arrow->FRadiusSpitze;
        FSegments = arrow->FSegments;
    }
    TPoint_::Assign(Source);
}

void TRoundArrow_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    // The arrow only becomes a candidate here; it offers no snap points of its own.
    if (CADSnapping::TouchesPickSquare(*this, P, FCI))
        Fangresult.EList.push_back(this);
}

bool TRoundArrow_::Is_Point_Inside_Object3D(const QPoint& /*P*/, const TFangContextInfo& /*FCI*/)
{
    return false;
}

bool TRoundArrow_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    // Without a projection function nothing can be compared with the screen rectangle, so the
    // answer is no hit.
    if (!FCI.map_fn || FSegments < 1)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    const Matrix M = m ? *m : IdentityMatrix;
    if (ArrowHitTests::IsTorusSectorTouchRect(FSegments, FSegments, P1, P2, M, FCI.map_fn, FStartAngle,
                                              FEndAngle, FRadiusSchaft, FRadius))
        return true;
    // The head stands on the arc's end with its axis along the end tangent.
    const double e = Radians(FEndAngle);
    const TPoint3D x{std::cos(e), std::sin(e), 0.0};
    const TPoint3D z = Tangent(FEndAngle);
    const TPoint3D y = CADUtilities::CrossProduct(z, x);
    const TPoint3D o = x * FRadius;
    // The rows are the head's axes and the last row is its origin, the arc's end. Points multiply
    // from the left, so head stands before M in the product: first into the arrow's coordinates,
    // then on to the view.
    const Matrix head{{{{x.x, x.y, x.z, 0}, {y.x, y.y, y.z, 0}, {z.x, z.y, z.z, 0}, {o.x, o.y, o.z, 1}}}};
    return ArrowHitTests::IsConeTouchRect(FSegments, FSegments, P1, P2, CADUtilities::MultiplyMatrix(head, M),
                                          FCI.map_fn, FLengthSpitze, 0.0, FRadiusSpitze);
}

bool TRoundArrow_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    if (!FCI.map_fn)
        return false;
    // The corners below are read from the extents, so these are computed first.
    CalcExtents();
    QPoint lo, hi;
    CADUtilities::NormalizeScreenRect(P1, P2, lo, hi);
    const TPoint3D a = MinExtent(), b = MaxExtent();
    for (const double x : {a.x, b.x})
        for (const double y : {a.y, b.y})
            for (const double z : {a.z, b.z}) {
                const QPoint s = FCI.map_fn({x, y, z}, FCI.OCS);
                // All eight projected corners must lie strictly inside; one on the border fails.
                // As the extents cover the full circle, even a quarter arc needs the whole
                // circle's box inside the rectangle.
                if (!(lo.x() < s.x() && s.x() < hi.x() && lo.y() < s.y() && s.y() < hi.y()))
                    return false;
            }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Straight arrow

TArrow_::TArrow_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int32_t ASegments,
                 double ALengthSchaft, double ARadiusSchaft, double ARadiusSpitze, double ALengthSpitze,
                 const TPoint3D& P1_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                 TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle)
    : TQuadricPoint_(LW, LTS, Visi, Extr, 1.0, 0.0, P1_, ColIndex, LayerID, LinetypeID, ParentEntityList_,
                     EntityKind_, Entityhandle)
    , FLengthSchaft(ALengthSchaft)
    , FLengthSpitze(ALengthSpitze)
    , FRadiusSchaft(ARadiusSchaft)
    , FRadiusSpitze(ARadiusSpitze)
    , FSegments(ASegments)
    , FStacks(ASegments)
    , FLoops(ASegments)
{}

void TArrow_::BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*ParentDrawStates*/)
{
    const TOcsMatrixScope scope(*this);
    // gluNewQuadric returns null when memory runs out, and the arrow is then not drawn.
    const TQuadricPtr quadric(gluNewQuadric());
    if (!quadric)
        return;
    SetupQuadric(quadric.get(), !GetPrivateBrush().isEmpty());
    glPushMatrix();
    // The head is drawn first, lifted to the top of the shaft; the pushed matrix keeps this shift
    // away from the shaft below.
    glTranslated(0.0, 0.0, FLengthSchaft);
    gluCylinder(quadric.get(), FRadiusSpitze, 0.0, FLengthSpitze, FSegments, FStacks);
    ApplyReversedOrientation(quadric.get());
    // Only the ring between shaft and head radius is drawn, as the shaft covers the middle. A GLU
    // disc faces +z by default, but this one has to look down the shaft, hence the reversed
    // orientation.
    gluDisk(quadric.get(), FRadiusSchaft, FRadiusSpitze, FSegments, FLoops);
    glPopMatrix();
    glPushMatrix();
    // The quadric keeps its orientation from call to call, so the reversal for the disc must be
    // undone before the cylinder.
    ApplyOrientation(quadric.get());
    gluCylinder(quadric.get(), FRadiusSchaft, FRadiusSchaft, FLengthSchaft, FSegments, FStacks);
    ApplyReversedOrientation(quadric.get());
    // An inner radius of 0 makes this a full disc, which closes the shaft at z = 0 and faces away
    // from it.
    gluDisk(quadric.get(), 0.0, FRadiusSchaft, FSegments, FLoops);
    glPopMatrix();
}

void TArrow_::CalcExtents()
{
    const Matrix* ocs = GetOCS_WCS();
    // The arrow stands on its base point: with a shaft of 8 and a head of 3 the box runs from z =
    // 0 to 11.
    WidenByBox({-FRadiusSpitze, -FRadiusSpitze, 0.0},
               {FRadiusSpitze, FRadiusSpitze, FLengthSchaft + FLengthSpitze}, ocs ? *ocs : IdentityMatrix,
               [this](const TPoint3D& p) { WidenExtents(p); });
    SetExtentsValid();
}

void TArrow_::Assign(const TPersistent& Source)
{
    if (const auto* arrow = dynamic_cast<const TArrow_*>(&Source)) {
        FLengthSchaft = arrow->FLengthSchaft;
        FLengthSpitze = arrow->FLengthSpitze;
        FRadiusSchaft = arrow->FRadiusSchaft;
        FRadiusSpitze = arrow->FRadiusSpitze;
        FSegments = arrow->FSegments;
        FStacks = arrow->FStacks;
        FLoops = arrow->FLoops;
    }
    TQuadricPoint_::Assign(Source);
}

void TArrow_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    if (CADSnapping::TouchesPickSquare(*this, P, FCI))
        Fangresult.EList.push_back(this);
}

bool TArrow_::Is_Point_Inside_Object3D(const QPoint& /*P*/, const TFangContextInfo& /*FCI*/)
{
    return false;
}

// Splits the arrow into the same four surfaces that BuildList draws: shaft wall, bottom disc, head
// cone and the ring under the head. Lying inside needs all four inside; touching needs just one.
bool TArrow_::TestParts(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI, bool inside)
{
    if (!FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    const Matrix M = m ? *m : IdentityMatrix;
    // The shift stands on the left, so it acts in the arrow's own coordinates before M, as the
    // glTranslated call does when drawing.
    const Matrix raised =
        CADUtilities::MultiplyMatrix(CADUtilities::TranslationMatrix({0, 0, FLengthSchaft}), M);
    using namespace ArrowHitTests;
    const auto cone = inside ? IsConeInsideRect : IsConeTouchRect;
    const auto ring = inside ? IsRingSectorInsideRect : IsRingSectorTouchRect;
    const bool parts[4] = {
        cone(FSegments, FStacks, P1, P2, M, FCI.map_fn, FLengthSchaft, FRadiusSchaft, FRadiusSchaft),
        ring(FSegments, FLoops, P1, P2, M, FCI.map_fn, 360.0, 0.0, FRadiusSchaft, 0.0),
        cone(FSegments, FStacks, P1, P2, raised, FCI.map_fn, FLengthSpitze, 0.0, FRadiusSpitze),
        ring(FSegments, FLoops, P1, P2, raised, FCI.map_fn, 360.0, 0.0, FRadiusSpitze, FRadiusSchaft),
    };
    return inside ? std::all_of(std::begin(parts), std::end(parts), [](bool b) { return b; })
                  : std::any_of(std::begin(parts), std::end(parts), [](bool b) { return b; });
}

bool TArrow_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    return TestParts(P1, P2, FCI, false);
}

bool TArrow_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    return TestParts(P1, P2, FCI, true);
}

void TArrow_::Move_(const TPoint3D& Relativ_dPoint)
{
    const TPoint3D e = GetExtrusion();
    if (SamePoint(e, AxisZ3D)) {
        TQuadricPoint_::Move_(Relativ_dPoint);
        return;
    }
    // P1 is in the coordinates of the extrusion while the displacement is in world coordinates, so
    // the point goes to the world, is moved there and comes back. With the extrusion along z the
    // two systems agree and the base class can add directly.
    SetP1(CADUtilities::WcsToOcs(e, CADUtilities::OcsToWcs(e, GetP1()) + Relativ_dPoint));
    // This branch does not pass through the base class's Move_, so it sends the notification
    // itself.
    NotifyChange(this);
}

// ---------------------------------------------------------------------------------------------
// Creators

TRoundArrow_* TCAD_EntityList::AddRoundArrow(std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                                             const TPoint3D& Extr, std::int32_t ASegments, double AStartAngle,
                                             double AEndAngle, double ARadius, double ARadiusSchaft,
                                             double ARadiusSpitze, double ALengthSpitze, const TPoint3D& P1_)
{
    // A visibility of 0 means visible; other values hide the arrow.
    return CreateEntityOrReport<TRoundArrow_>(ekRoundArrow, LW, LineTypeScale, Visibility_ == 0, Extr,
                                              ASegments, AStartAngle, AEndAngle, ARadius, ARadiusSchaft,
                                              ARadiusSpitze, ALengthSpitze, P1_);
}

TArrow_* TCAD_EntityList::AddArrow(std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                                   const TPoint3D& Extr, std::int32_t ASegments, double ARadiusSchaft,
                                   double ARadiusSpitze, double ALengthSpitze, double ALengthSchaft,
                                   const TPoint3D& P1_)
{
    // The shaft length comes last among the sizes in this function but first in the constructor.
    // All of them are doubles, so the compiler would not notice a mix-up.
    return CreateEntityOrReport<TArrow_>(ekArrow, LW, LineTypeScale, Visibility_ == 0, Extr, ASegments,
                                         ALengthSchaft, ARadiusSchaft, ARadiusSpitze, ALengthSpitze, P1_);
}
