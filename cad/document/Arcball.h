#pragma once

// The virtual trackball of a CAD view: maps mouse positions in the GL area onto a unit sphere,
// turns a drag into a rotation quaternion and keeps the accumulated rotation as a matrix that the
// view multiplies into the drawing.

#include "CADUtilitiesGL.h"

#include <cstdint>

class TUniversalObject;

struct Point3D
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    constexpr bool operator==(const Point3D&) const = default;
};

// Quaternions (x, y, z imaginary, w real) and vectors (w carried along) as four singles.
using TArcQuat = TVector4f;

class TArcball
{
public:
    // Short-property IDs of the stored state: vDown, vNow, qDrag, qDown, vrFrom, vrTo four each,
    // then mDown column by column (FirstID + 24 + 4 * column + row).
    static constexpr int FirstID = 1000;
    static constexpr int LastID = 1039;

    TArcball() { Init(1.0f); }

    // Back to no rotation: vDown = vNow = qDown = qNow = (0, 0, 0, 1), both matrices identity. The
    // radius is not used; the drag state and the radii stay.
    void Init(float radius);
    // Pixel coordinates in the GL area, origin top left; updates the rotation while dragging.
    void MouseMove(std::int32_t x, std::int32_t y);
    void BeginDrag();
    // The finished drag becomes part of the accumulated rotation.
    void EndDrag();
    void Update();

    float GetXRadius() const { return FXRadius; }
    float GetYRadius() const { return FYRadius; }
    // A new size of the GL area resets the rotation.
    void SetXRadius(float Value);
    void SetYRadius(float Value);

    // Rotates by the upper-left 3 x 3 part of Matrix, rounding each coordinate.
    void PointRotateArcball(Point3D& lPoint3D) const;
    // The guide circle and the drag arc over the whole GL area, in the current context; nothing
    // unless dragging.
    void Render() const;

    void SaveToUniObject(TUniversalObject* aobject) const;
    // Missing values read as 0; the current rotation is rebuilt from what was read.
    void LoadFromUniobject(const TUniversalObject* aobject);

    const TMatrix4f& Matrix() const { return FmNow; }
    const TMatrix4f& MatrixDown() const { return FmDown; }
    bool Dragging() const { return FDragging; }
    const TArcQuat& qNow() const { return FqNow; }
    const TArcQuat& qDown() const { return FqDown; }
    const TVector4f& vNow() const { return FvNow; }
    const TVector4f& vDown() const { return FvDown; }
    const TVector4f& vFrom() const { return FvFrom; }
    const TVector4f& vTo() const { return FvTo; }
    const TVector4f& vrFrom() const { return FvrFrom; }
    const TVector4f& vrTo() const { return FvrTo; }

private:
    Point3D FCenter;
    TArcQuat FqNow{};
    TArcQuat FqDown{};
    TArcQuat FqDrag{0, 0, 0, 1};
    TVector4f FvNow{};
    TVector4f FvDown{};
    TVector4f FvFrom{};
    TVector4f FvTo{};
    TVector4f FvrFrom{};
    TVector4f FvrTo{};
    TMatrix4f FmNow{};
    TMatrix4f FmDown{};
    bool FDragging = false;
    float FYRadius = 0.0f;
    float FXRadius = 0.0f;
};

// The arcball's formulas, for the drawing and the tests.
namespace Arcball {
// A mouse vector on the unit sphere: outside the unit circle onto its rim (z 0).
TVector4f MouseOnSphere(const TVector4f& v);
TArcQuat QuatFromBallPoints(const TVector4f& from, const TVector4f& to);
TArcQuat QuatMul(const TArcQuat& l, const TArcQuat& r);
TArcQuat QuatConj(const TArcQuat& q);
TMatrix4f QuatToMatrix(const TArcQuat& q);
// The start and end of the arc that shows q.
void QuatToBallPoints(const TArcQuat& q, TVector4f& arcFrom, TVector4f& arcTo);
// (a + b) / |a + b|, or 0 when the two nearly cancel.
TVector4f Bisect(const TVector4f& a, const TVector4f& b);
// The 17 points of the drawn arc from `from` to `to`.
std::array<TVector4f, 17> ArcPoints(const TVector4f& from, const TVector4f& to);
TMatrix4f MatrixMultiply(const TMatrix4f& a, const TMatrix4f& b);
} // namespace Arcball
