#pragma once

// NURBS curves: evaluation by the Cox-de Boor recursion, flattening to a tolerance, the Bezier form
// of a cubic spline through fit points, and the control points of a cubic spline that interpolates
// fit points with given end tangents.

#include "CADPointLists.h"

#include <cstdint>

class TNurbsControlList
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TPointList4D& Items() const { return FItems; }
    void Clear() { FItems.clear(); }
    void Add(const TPoint4D& p) { FItems.push_back(p); }
    void GetFromPointList(const TPointList4D& PointList);
    // Item i = (PointList[i], Weights[i]); raises EListError when there are fewer weights than
    // points (the list is then empty).
    void GetFromPointList(const TPointList& PointList, const TDoubleArray& Weights);
    // Raises EListError outside 0 ... Count - 1.
    void ControlPoint(int i, TPoint4D& p) const;

private:
    TPointList4D FItems;
};

class TNurbsKnotList
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TDoubleArray& Items() const { return FItems; }
    void Clear() { FItems.clear(); }
    void Add(double k) { FItems.push_back(k); }
    void GetFromDoubleArray(const TDoubleArray& DA) { FItems = DA; }
    // Raises EListError outside 0 ... Count - 1.
    double Knot(int i) const;

private:
    TDoubleArray FItems;
};

class TNurbs
{
public:
    // Flattening halves a curve piece at most this often, so a tolerance far below the curve's
    // size cannot run away.
    static constexpr int MaxHalvingDepth = 20;

    std::int32_t GetOrdnung() const { return FOrdnung; }
    void SetOrdnung(std::int32_t Value) { FOrdnung = Value; }
    TNurbsControlList& ControlPoints() { return FControlPoints; }
    const TNurbsControlList& ControlPoints() const { return FControlPoints; }
    TNurbsKnotList& Knots() { return FKnots; }
    const TNurbsKnotList& Knots() const { return FKnots; }

    // N(i, p) at u; every weight is 0 outside its half-open knot interval. 0 for p < 0; raises
    // EListError when the knots i ... i + p + 1 are not all there.
    double BasisFunction(int i, int p, double u) const;
    // Raises EListError when the knot list is shorter than the control points plus the degree
    // plus 1.
    TPoint3D PointAt(double u) const;
    // The curve from the first knot to the tolerance before the last, halved until every piece's
    // middle lies within the tolerance of its chord. Empty without knots or for a tolerance that is
    // not positive.
    TPointList NurbSpline(double tolerance) const;
    // The cubic through the fit points as Bezier segments, flattened and appended to tmplist3d.
    // With fewer than two fit points the curve flattened by NurbSpline(0.001) is appended. With two
    // or more, a tolerance that is not positive appends nothing and answers false.
    bool NurbSpline2(double tolerance, const TPointList& fitpoints, TPoint3DList& tmplist3d) const;

private:
    // Fills the basis functions N(j, p)(u) for j = 0 ... count - 1.
    void Basis(int p, double u, double* out, int count) const;

    std::int32_t FOrdnung = 4;
    TNurbsControlList FControlPoints;
    TNurbsKnotList FKnots;
};

namespace CADUtilities {

bool NurbSplinePoints(const TPointList& fitPoints, const TPointList4D& controlPoints,
                      const TDoubleArray& knots, int degree, double tolerance, TPoint3DList& tmplist3d);
// Cubic spline interpolation in B-spline form with clamped ends. controlPoints holds L + 3 points
// for L + 1 fit points; points 1 ... L + 1 get their x, y, z, and the array comes back. Raises
// EListError when the control points or knots are too few, EMathError when the system is singular.
TPointList4D FitPointsToControlPoints(const TPointList4D& controlPoints, const TPointList& fitPoints,
                                      const TDoubleArray& knots, const TPoint3D& startTangent,
                                      const TPoint3D& endTangent);

} // namespace CADUtilities
