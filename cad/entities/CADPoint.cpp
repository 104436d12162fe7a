/*
 * Keeps a point entity with a position and an angle, and draws, snaps and selects it by the
 * document's point mode and size. The position is folded into the OCS matrix, so the code below
 * treats the object origin as the point and maps it through that matrix. DrawingMode settles mode
 * and size for both drawing and rectangle selection; MarkSegments then supplies the lines of the
 * mark, and MarkHitPoints the few points that stand for it in selection.
 */
#include "CADPoint.h"

#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADMatrices.h"
#include "CADSnapping.h"
#include "CADUtilitiesGL.h"
#include "GLProjection.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace {
// Close to the sine of 45 degrees, so the arms of the diagonal cross are about as long as those of
// the upright one.
constexpr double Diagonal = 0.707;
using CADSnapping::SnapNode;

// The screen size in pixels of 100 drawing units across and up, from GL's current transform.
bool PixelsPer100Units(double& dx, double& dy, int& width, int& height)
{
    TMatrix4d modelView{}, projection{};
    GLint viewport[4] = {};
    glGetDoublev(GL_MODELVIEW_MATRIX, &modelView[0][0]);
    glGetDoublev(GL_PROJECTION_MATRIX, &projection[0][0]);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLProjection::TViewport vp{viewport[0], viewport[1], viewport[2], viewport[3]};
    // The transform is sampled by projecting the origin and the point 100, 100, so both axes are
    // measured at once. It reads the matrices current at the call, and BuildList therefore calls
    // it before adding the entity's own matrix.
    const auto a = GLProjection::Project(NullPoint3D, modelView, projection, vp);
    const auto b = GLProjection::Project({100.0, 100.0, 0.0}, modelView, projection, vp);
    if (!a || !b)
        return false;
    dx = std::abs(b->x - a->x);
    dy = std::abs(b->y - a->y);
    width = vp.width;
    height = vp.height;
    // The caller divides by both distances, so a view in which either one vanishes is reported as
    // failure.
    return dx > 0.0 && dy > 0.0;
}
} // namespace

TPoint_::TPoint_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                 double Angle_, const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID,
                 std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                 const QString& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, Thickness_, ParentEntityList_,
                  EntityKind_, Entityhandle)
    , Fp1(p)
    , FAngle(Angle_)
{}

void TPoint_::SetP1(const TPoint3D& Value)
{
    if (SamePoint(Value, Fp1))
        return;
    Fp1 = Value;
    Changed();
}

void TPoint_::SetAngle(double Value)
{
    if (Value == FAngle)
        return;
    FAngle = Value;
    Changed();
}

void TPoint_::Assign(const TPersistent& Source)
{
    TCAD_Entity::Assign(Source);
    if (const auto* point = dynamic_cast<const TPoint_*>(&Source)) {
        // The entity part already took the extrusion.
        Fp1 = point->Fp1;
        FAngle = point->FAngle;
    }
    // The notification comes last, once position and angle are in place.
    NotifyChange(this);
}

// Combines the translation to P1 with the matrix the base class has just computed, or with the
// identity if there is none. After this a matrix exists in any case, and NullPoint3D transformed
// by it is the position of the point.
void TPoint_::Update_OCS_WCS_matrix()
{
    TCAD_Entity::Update_OCS_WCS_matrix();
    std::optional<Matrix>& ocs = OCSMatrix();
    ocs = CADUtilities::MultiplyMatrix(CADUtilities::TranslationMatrix(Fp1), ocs ? *ocs : IdentityMatrix);
}

void TPoint_::CalcExtents()
{
    const Matrix* ocs = GetOCS_WCS();
    // The matrix already contains P1, so the origin is transformed; transforming Fp1 would add the
    // position twice. Fp1 itself serves only when there is no matrix.
    WidenExtents(ocs ? CADUtilities::TransformPoint(NullPoint3D, *ocs) : Fp1);
    SetExtentsValid();
}

void TPoint_::Move_(const TPoint3D& Relativ_dPoint)
{
    SetP1(Fp1 + Relativ_dPoint);
    NotifyChange(this);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TPoint_::DrawingMode(int& Mode, double& Size) const
{
    // Without a document the mode and size are both 0, a plain dot. Inside a linetype the
    // document's settings are overridden completely, inside a dimension only the mode is, so
    // neither shows the user's chosen mark.
    const TCAD_Document* doc = Document();
    Mode = doc ? doc->Globals->PDMode : 0;
    Size = doc ? doc->Globals->PDSize : 0.0;
    const TCAD_EntityList* list = GetParentEntityList();
    if (list && list->ListType() == eltLinetype) {
        Size = 1.0;
        Mode = 0;
    } else if (list && list->ListType() == eltDimension) {
        Mode = 0;
    }
}

// The mode holds two parts: the remainder by 32 picks the inner mark, the quotient the frame, 1
// for a circle, 2 for a square and 3 for both. Mode 98 is 3 * 32 + 2: four arms, 64 circle chords
// and four square sides, 72 segments in all. Coordinates are for size 1, which BuildList scales.
// Mode 0 yields no segments, as its dot is drawn separately.
std::vector<std::array<TPoint3D, 2>> TPoint_::MarkSegments(int Mode)
{
    std::vector<std::array<TPoint3D, 2>> segments;
    if (Mode < 0)
        return segments;
    switch (Mode % 32) {
    case 2:
        for (const TPoint3D& end :
             {TPoint3D{1, 0, 0}, TPoint3D{-1, 0, 0}, TPoint3D{0, 1, 0}, TPoint3D{0, -1, 0}})
            segments.push_back({NullPoint3D, end});
        break;
    case 3:
        for (const TPoint3D& end : {TPoint3D{Diagonal, Diagonal, 0}, TPoint3D{-Diagonal, -Diagonal, 0},
                                    TPoint3D{-Diagonal, Diagonal, 0}, TPoint3D{Diagonal, -Diagonal, 0}})
            segments.push_back({NullPoint3D, end});
        break;
    case 4: segments.push_back({NullPoint3D, TPoint3D{0, 0.5, 0}}); break;
    default: break;
    }
    if (Mode >= 128)
        return segments;
    const int frame = Mode / 32;
    if (frame == 1 || frame == 3) {
        constexpr int steps = 64;
        // The circle is made of 64 chords of radius 0.5; the last one ends at a full turn and so
        // closes on the first.
        for (int i = 0; i < steps; ++i) {
            const double a0 = 2.0 * std::numbers::pi * i / steps;
            const double a1 = 2.0 * std::numbers::pi * (i + 1) / steps;
            segments.push_back({TPoint3D{0.5 * std::cos(a0), 0.5 * std::sin(a0), 0},
                                TPoint3D{0.5 * std::cos(a1), 0.5 * std::sin(a1), 0}});
        }
    }
    if (frame == 2 || frame == 3) {
        const TPoint3D corners[] = {{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}};
        for (int i = 0; i < 4; ++i)
            segments.push_back({corners[i], corners[(i + 1) % 4]});
    }
    return segments;
}

void TPoint_::BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*ParentDrawStates*/)
{
    int mode = 0;
    double size = 0.0;
    DrawingMode(mode, size);
    double dx = 0.0, dy = 0.0;
    int width = 0, height = 0;
    double scale = size;
    // A positive size is in drawing units. Zero means 5 percent of the smaller side of the view, a
    // negative size its absolute value in percent. In a viewport of 800 × 600 with 100 units
    // covering 200 pixels, the view spans 400 × 300 units: size 0 gives 15 units, size -10 gives
    // 30.
    if (size <= 0.0 && PixelsPer100Units(dx, dy, width, height)) {
        const double across = width * 100.0 / dx;
        const double up = height * 100.0 / dy;
        const double smaller = height / dy >= width / dx ? across : up;
        scale = size == 0.0 ? smaller * 0.05 : smaller * std::abs(size) / 100.0;
    }
    glPushMatrix();
    if (const Matrix* ocs = GetOCS_WCS()) {
        const TMatrix4d m = CADUtilitiesGL::MatrixToGLDblMatrix(*ocs);
        glMultMatrixd(&m[0][0]);
    }
    // GL applies the last call first: the mark is turned, then scaled, then placed by the OCS
    // matrix. The angle is negated, and IsInsideRect3D has to negate it too for selection to match
    // the drawing.
    glScaled(scale, scale, 1.0);
    glRotated(-FAngle, 0.0, 0.0, 1.0);
    // Modes 0, 32, 64 and 96 have a dot in the middle. It is one pixel wide at any scale, since GL
    // point size does not follow the matrix.
    if (mode >= 0 && mode % 32 == 0) {
        glPointSize(1.0f);
        glBegin(GL_POINTS);
        glVertex3d(0.0, 0.0, 0.0);
        glEnd();
    }
    glBegin(GL_LINES);
    for (const auto& segment : MarkSegments(mode)) {
        glVertex3d(segment[0].x, segment[0].y, segment[0].z);
        glVertex3d(segment[1].x, segment[1].y, segment[1].z);
    }
    glEnd();
    glPopMatrix();
}

// ---------------------------------------------------------------------------------------------
// Snapping and hit tests

QPoint TPoint_::ScreenPosition(const TFangContextInfo& FCI)
{
    const std::optional<Matrix> m = HitMatrix(FCI);
    return FCI.map_fn ? FCI.map_fn(NullPoint3D, m ? &*m : nullptr) : QPoint();
}

TPoint3D TPoint_::WorldPosition()
{
    const Matrix* ocs = GetOCS_WCS();
    Matrix m = ocs ? *ocs : IdentityMatrix;
    const TCAD_EntityList* list = GetParentEntityList();
    // A point in a block is stored relative to that block, so the list's parent matrix is applied
    // on top of its own.
    if (list && list->ListType() == eltBlock)
        m = CADUtilities::MultiplyMatrix(m, list->parentMatrix());
    return CADUtilities::TransformPoint(NullPoint3D, m);
}

// The square reaches half of Fangrectwidth to each side of P; a width of 11 gives 5 pixels each
// way. IsTouchRect3D is virtual, so a derived entity enters the square by its own shape.
bool TPoint_::EnterSnapSquare(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    const int w = FCI.Fangrectwidth / 2;
    if (!IsTouchRect3D(QPoint(P.x() - w, P.y() + w), QPoint(P.x() + w, P.y() - w), FCI))
        return false;
    Fangresult.EList.push_back(this);
    return true;
}

void TPoint_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    // The entity joins EList as soon as it is within the square, even when node snapping is off.
    // Fangresult.Entity is set only if Check_closest_vertex accepts this point.
    if (!EnterSnapSquare(P, FCI, Fangresult))
        return;
    const TCAD_Document* doc = Document();
    if (!doc || (doc->Globals->OSMode & SnapNode) == 0)
        return;
    if (Check_closest_vertex(ScreenPosition(FCI), P, Fangresult, SnapNode, WorldPosition()))
        Fangresult.Entity = this;
}

bool TPoint_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    // Only the position counts here, not the extent of the drawn mark.
    return CADUtilities::PointInRect(ScreenPosition(FCI), P1, P2);
}

// Returns four points that must all lie in a rectangle for the mark to count as inside, or nothing
// if the mode cannot be selected that way. They are in object coordinates, before the turn by the
// angle.
std::optional<std::array<TPoint3D, 4>> TPoint_::MarkHitPoints(int Mode, double Size)
{
    using Points = std::array<TPoint3D, 4>;
    const Points origin{};
    if (Mode < 0)
        return Mode % 32 == 0 ? std::optional(origin) : std::nullopt;
    const int mark = Mode % 32;
    // A cross is represented by the corners of its square whatever frame surrounds it: with size
    // 10 they lie at 7.07 to each side.
    if (mark == 2 || mark == 3) {
        const double d = Diagonal * Size;
        return Points{TPoint3D{-d, -d, 0}, TPoint3D{-d, d, 0}, TPoint3D{d, d, 0}, TPoint3D{d, -d, 0}};
    }
    if (mark != 0 && mark != 1 && mark != 4)
        return std::nullopt;
    if (Mode >= 128)
        return origin;
    // From here on a frame alone decides the extent. Circle and square are both represented by the
    // square of side Size.
    if (Mode >= 32) {
        const double h = Size / 2.0;
        return Points{TPoint3D{-h, -h, 0}, TPoint3D{-h, h, 0}, TPoint3D{h, h, 0}, TPoint3D{h, -h, 0}};
    }
    if (mark == 1)
        return std::nullopt;
    // The dot's tip below divides by the size, so size 0 has to leave first.
    if (mark == 0 && Size == 0.0)
        return origin;
    const TPoint3D tip{0.0, mark == 0 ? 0.01 / Size : Size / 2.0, 0.0};
    // A mark with only two distinct points repeats them to fill the array; as the caller requires
    // all of them inside, the repeats change nothing.
    return Points{NullPoint3D, tip, NullPoint3D, tip};
}

bool TPoint_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    int mode = 0;
    double size = 0.0;
    DrawingMode(mode, size);
    const auto points = MarkHitPoints(mode, size);
    if (!points || !FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    // The same clockwise turn as in BuildList, in radians and applied before the matrix. At an
    // angle of 90 the point 0, 5 becomes 5, 0.
    const double angle = -FAngle * std::numbers::pi / 180.0;
    for (const TPoint3D& p : *points) {
        const TPoint3D turned{p.x * std::cos(angle) - p.y * std::sin(angle),
                              p.x * std::sin(angle) + p.y * std::cos(angle), p.z};
        if (!CADUtilities::PointInRect(FCI.map_fn(turned, m ? &*m : nullptr), P1, P2))
            return false;
    }
    return true;
}
