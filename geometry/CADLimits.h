#pragma once

// Extents of a drawing, the eight corners of a box, and fitting a box into a view of a given pixel
// size (camera scale and zoom factor). Also the CAD document's default names and refusal texts.

#include "CADMatrices.h"

#include <QPoint>
#include <QString>

#include <array>
#include <functional>

namespace CADLimits {
inline const QString DefaultConstructionName = QStringLiteral("Standard");
inline const QString DefaultFloorName = QStringLiteral("Standard");
inline const QString DefaultGroupName = QStringLiteral("Standard");
inline const QString ErrCannotDeleteLayer = QStringLiteral("Can not delete layer");
inline const QString ErrCannotDeleteStyle = QStringLiteral("Can not delete style");
inline const QString ErrCannotDeleteLType = QStringLiteral("Can not delete LType");
inline const QString ModelSpaceName = QStringLiteral("Modellbereich");
} // namespace CADLimits

// Extent of one axis, in extended precision.
class TCAD_ViewDimension
{
public:
    long double GetMin() const { return FMin; }
    void SetMin(long double Value) { FMin = Value; }
    long double GetMax() const { return FMax; }
    void SetMax(long double Value) { FMax = Value; }
    // Note the order: maximum first.
    void Init(long double AMax, long double AMin)
    {
        FMax = AMax;
        FMin = AMin;
    }
    void Assign(const TCAD_ViewDimension& Source) { *this = Source; }

private:
    long double FMin = 0;
    long double FMax = 0;
};

class TCAD_ViewDimensions
{
public:
    TCAD_ViewDimension& X() { return FX; }
    const TCAD_ViewDimension& X() const { return FX; }
    TCAD_ViewDimension& Y() { return FY; }
    const TCAD_ViewDimension& Y() const { return FY; }
    TCAD_ViewDimension& Z() { return FZ; }
    const TCAD_ViewDimension& Z() const { return FZ; }
    void Init(long double XMax, long double YMax, long double ZMax, long double XMin, long double YMin,
              long double ZMin);
    void Assign(const TCAD_ViewDimensions& Source) { *this = Source; }

private:
    TCAD_ViewDimension FX;
    TCAD_ViewDimension FY;
    TCAD_ViewDimension FZ;
};

// Corner i takes x from the maximum when bit 0 of i is set, y by bit 1 and z by bit 2.
class TCubePoints
{
public:
    void Initialize(const TPoint3D& emin, const TPoint3D& emax);
    // Raises EListError outside 0 ... 7.
    void GetCorner(int i, TPoint3D& p) const;
    const std::array<TPoint3D, 8>& Corners() const { return FCorners; }
    // The affine part of M only: the last column is ignored.
    void Transform(const Matrix& M);
    double MinX() const;
    double MinY() const;
    double MinZ() const;
    double MaxX() const;
    double MaxY() const;
    double MaxZ() const;

private:
    std::array<TPoint3D, 8> FCorners{};
};

// The calling view's projection of a world point, with a matrix, to a screen point.
using TProjectPoint = std::function<QPoint(const TPoint3D& p, const Matrix& M)>;

namespace CADUtilities {

// box = (minimum, maximum).
void CubeCornerPoints(const std::array<TPoint3D, 2>& box, TPointList& list);
// Coordinates from a where the corner's bit is set, from b where it is clear.
void BoxCornerPoints(const TPoint3D& a, const TPoint3D& b, TPointList& list);
void LimitsCornerPoints(const TCAD_ViewDimensions& dims, TPointList& list);
void TransformedCubeCornerPoints(const TPoint3D& a, const TPoint3D& b, const Matrix& M, TPointList& list);

// Camera scale that fits the X and Y extents into width x height pixels; 1 for extents of no size
// and for a view without pixels.
double SceneScaleWithLimits(const TCAD_ViewDimensions& dims, int width, int height);
double SceneScaleWithCubePoints(const TCubePoints& cube, int width, int height);
// Zoom factor that fits the projected corners into width x height pixels; 1 for extents of no size.
double ZoomFactorWithLimits(const TCAD_ViewDimensions& dims, int width, int height, const Matrix& M,
                            const TProjectPoint& project);
double ZoomFactorWithCubePoints(const TCubePoints& cube, int width, int height, const Matrix& M,
                                const TProjectPoint& project);

} // namespace CADUtilities
