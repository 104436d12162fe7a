#pragma once

// The spline curve: control points with weights and a knot vector sampled as a NURBS curve, or fit
// points from which a cubic with given end tangents is constructed on first use. The sampled
// points are cached until the next change. The OCS of a spline is built around the world z axis,
// so its points are world points.

#include "CADEntity.h"
#include "CADPointLists.h"

class TSpline_ : public TCAD_Entity
{
public:
    // Bit 1 of SplineFlag: closed (for the pick tests); the construction closes only at exactly 1.
    static constexpr std::uint8_t FlagClosed = 1;
    // The curve is flattened to this distance.
    static constexpr double SampleTolerance = 0.001;

    TSpline_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const TPoint3D& P3_,
             const TPoint3D& P4_, std::int32_t Degree_, std::uint8_t SplineFlag_, std::int16_t ColIndex,
             std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
             std::uint8_t EntityKind_, const QString& Entityhandle);

    // The curve points, sampled again first when something changed.
    const TPointList& SplinePoints();
    // Drawn until the next read of SplinePoints, which samples the curve again.
    void SetSplinePoints(const TPointList& Value);
    const TPointList4D& ControlPoints() const { return FControlPoints; }
    void SetControlPoints(const TPointList4D& Value);
    const TPointList& FitPoints() const { return FFitPoints; }
    void SetFitPoints(const TPointList& Value);
    const TDoubleArray& KnotValue() const { return FKnotValue; }
    void SetKnotValue(const TDoubleArray& Value);
    // Start and end tangent of the fit-point construction.
    const TPoint3D& GetP3() const { return FP3; }
    void SetP3(const TPoint3D& Value);
    const TPoint3D& GetP4() const { return FP4; }
    void SetP4(const TPoint3D& Value);
    double GetKnoteTolerance() const { return FKnoteTolerance; }
    void SetKnoteTolerance(double Value);
    double GetControlPointsTolerance() const { return FControlPointsTolerance; }
    void SetControlPointsTolerance(double Value);
    double GetFitTolerance() const { return FFitTolerance; }
    void SetFitTolerance(double Value);
    std::uint8_t GetSplineFlag() const { return FSplineFlag; }
    void SetSplineFlag(std::uint8_t Value);
    std::int32_t GetDegree() const { return FDegree; }
    void SetDegree(std::int32_t Value);
    bool PointsDirty() const { return FPointsDirty; }

    // Replace the data without notifying and without sampling the curve again.
    void hardSetFitPoints(const TPointList& fp) { FFitPoints = fp; }
    void hardSetControlPoints(const TPointList4D& cp) { FControlPoints = cp; }
    void hardSetKnotValue(const TDoubleArray& kv) { FKnotValue = kv; }
    void hardSetP3(const TPoint3D& p) { FP3 = p; }
    void hardSetP4(const TPoint3D& p) { FP4 = p; }
    // The inner control points from the fit points, knots and tangents; then the curve again.
    void calcDeBoor();

    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void NotifyChange(TObject* Sender) override;
    void CalcExtents() override;
    void Assign(const TPersistent& Source) override;
    // Control points 0, 1 and the last two (bit 1) and the middle curve point (2).
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    void Move_(const TPoint3D& Relativ_dPoint) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void XMLLoaded() override;

private:
    // The curve of the control points when degree and knots fit them; otherwise none.
    void SampleControlPoints(TPoint3DList& points) const;
    // Builds fit points, control points and knots of a cubic through the fit points.
    void ConstructFromFitPoints();
    void SetChanged();

    TPointList FSplinePoints;
    TPointList4D FControlPoints;
    TPointList FFitPoints;
    TDoubleArray FKnotValue;
    TPoint3D FP3;
    TPoint3D FP4;
    double FKnoteTolerance = 0.0;
    double FControlPointsTolerance = 0.0;
    double FFitTolerance = 0.0;
    std::uint8_t FSplineFlag = 0;
    std::int32_t FDegree = 0;
    bool FPointsDirty = true;
};
