#pragma once

// The circular arc (with a thickness a curved wall without caps) and the elliptical arc. Both keep
// the circle's rings and hit tests; they make the rings from their own range and snap their own
// points.

#include "CADCircle.h"

class TArc_ : public TCircle_
{
public:
    // The start angle is Angle; both in radians, counter-clockwise; an end not above the start is
    // taken one turn further.
    TArc_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
          double EndAngle_, const TPoint3D& P1_, double Radius_, std::int16_t ColIndex, std::int32_t LayerID,
          std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
          const QString& Entityhandle);

    double GetEndAngle() const { return FEndAngle; }
    void SetEndAngle(double Value);

    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void CalcExtents() override;
    void Assign(const TPersistent& Source) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    // End points (bit 1), centre (4); for arcs also midpoint (2), quadrants (16) and perpendicular
    // (128). Nothing for equal angles.
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;
    void CalcVirtualPoints() override;
    // Start and end the same angle after whole turns.
    bool IsClosed() const override;

    // The range the rings are built from: mirrored inside a hatch boundary unless ZVFlag bit 128.
    void RingRange(double& Start, double& End) const;
    // Start and end each into [0, 2π], the end one turn further when not above the start.
    void SweptRange(double& Start, double& End) const;

protected:
    bool Crossings(const TCAD_Entity& Other, TPoint3DList& List) const override;
    // Offers the point and, with a thickness, its copy at the top.
    void OfferWithTop(const TPoint3D& Local, const Matrix& W, const QPoint& P, const TFangContextInfo& FCI,
                      TFangResult& Fangresult, std::int32_t Bit);

private:
    double FEndAngle;
};

// Radius holds the ratio of the minor to the major axis; Angle and EndAngle are the start and end
// parameters; P2 the end of the major axis relative to the centre, in world coordinates.
class TEllipse_ : public TArc_
{
public:
    TEllipse_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
              double EndAngle_, const TPoint3D& P1_, const TPoint3D& P2_, double Radius_,
              std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
              TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle);

    const TPoint3D& GetP2() const { return FP2; }
    void SetP2(const TPoint3D& Value);

    void Assign(const TPersistent& Source) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    // The arc's end points and centre, then the midpoint and the quadrants within the range.
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    void CalcVirtualPoints() override;
    // The point of parameter t in the entity's plane.
    TPoint3D PointAt(double t) const;

protected:
    bool Crossings(const TCAD_Entity& Other, TPoint3DList& List) const override;

private:
    TPoint3D FP2;
};
