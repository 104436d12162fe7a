#pragma once

// Value types of the 3D geometry: points and vectors, their arrays, the 4x4 transform record, the
// named constant points and the small enumerations the CAD entities and views share.

#include <QPoint>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

struct TPoint3D
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr bool operator==(const TPoint3D&) const = default;

    constexpr TPoint3D& operator+=(const TPoint3D& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    constexpr TPoint3D& operator-=(const TPoint3D& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    constexpr TPoint3D& operator*=(double f)
    {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    friend constexpr TPoint3D operator+(TPoint3D a, const TPoint3D& b) { return a += b; }
    friend constexpr TPoint3D operator-(TPoint3D a, const TPoint3D& b) { return a -= b; }
    friend constexpr TPoint3D operator*(TPoint3D v, double f) { return v *= f; }
    friend constexpr TPoint3D operator*(double f, TPoint3D v) { return v *= f; }
    friend constexpr TPoint3D operator-(const TPoint3D& v) { return {-v.x, -v.y, -v.z}; }
};
using PPoint3D = TPoint3D*;

struct TPoint2D
{
    double x = 0.0;
    double y = 0.0;

    constexpr bool operator==(const TPoint2D&) const = default;
};

// A control point of a rational curve: position and weight.
struct TPoint4D
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;

    constexpr bool operator==(const TPoint4D&) const = default;
};

// Vertex indices of one mesh face.
struct TPolyFace
{
    std::array<std::int32_t, 4> nf{};

    constexpr bool operator==(const TPolyFace&) const = default;
};

using TPointList = std::vector<TPoint3D>;
using TPointList2D = std::vector<TPoint2D>;
using TPointList4D = std::vector<TPoint4D>;
// Screen points are the platform's integer points.
using TPointxyList = std::vector<QPoint>;
using TBulgelist = std::vector<double>;
using TDoubleArray = std::vector<double>;
using TFaceList = std::vector<TPolyFace>;

enum TConversionStategy2D3D : std::uint8_t
{
    csIgnoreY,
    csIgnoreZ,
};

enum TArtRotation : std::uint8_t
{
    rotX,
    rotY,
    rotZ,
    rotO,
};

enum TDrawItem : std::uint8_t
{
    diAll,
    diShellFang,
    diLinked,
};

// A set of TDrawItem, one bit per ordinal.
class TDrawItems
{
public:
    constexpr TDrawItems() = default;
    constexpr TDrawItems(std::initializer_list<TDrawItem> items)
    {
        for (TDrawItem i : items)
            Include(i);
    }
    constexpr bool Contains(TDrawItem i) const { return (FBits >> i) & 1u; }
    constexpr void Include(TDrawItem i) { FBits = static_cast<std::uint8_t>(FBits | (1u << i)); }
    constexpr void Exclude(TDrawItem i) { FBits = static_cast<std::uint8_t>(FBits & ~(1u << i)); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr std::uint8_t Bits() const { return FBits; }
    constexpr bool operator==(const TDrawItems&) const = default;

private:
    std::uint8_t FBits = 0;
};

enum TSelectDrawStyle : std::uint8_t
{
    sdLayer,
    sdSelected,
    sdNotSelected,
    sdNone,
    sdHighlighted,
};

struct TDrawOptions
{
    TSelectDrawStyle SelectDrawStyle = sdLayer;
    TDrawItems DrawItems;
};

// One line of a hatch pattern.
struct THatchpatterndata
{
    double PatternLineAngle = 0.0;
    TPoint2D PatternLineBasePoint;
    TPoint2D PatternLineOffset;
    std::int16_t NumberOfDashLengthItems = 0;
    std::vector<double> DashLength;
};

// A 4x4 transform, val[row][column]. Points are row vectors: (x, y, z, 1) * M; row 3 is the
// translation and the last column the projective part.
struct Matrix
{
    std::array<std::array<double, 4>, 4> val{};

    constexpr bool operator==(const Matrix&) const = default;
};
using pMatrix = Matrix*;

constexpr Matrix IdentityMatrix{{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}};

constexpr TPoint3D NullPoint3D{0, 0, 0};
constexpr TPoint3D AxisX3D{1, 0, 0};
constexpr TPoint3D AxisY3D{0, 1, 0};
constexpr TPoint3D AxisZ3D{0, 0, 1};
constexpr TPoint3D AxisNegZ3D{0, 0, -1};
constexpr TPoint2D NullPoint2D{0, 0};
