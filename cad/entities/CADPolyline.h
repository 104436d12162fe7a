#pragma once

// The polyline with full vertex records: every vertex keeps its own z, widths, bulge and flags.
// Curve- and spline-fitted polylines (bits 2 and 4 of Flag70) draw through their fit vertices and
// keep the spline frame's control vertices (vertex flag 16) apart. With a thickness the outline
// becomes a prism whose faces and walls ZVFlag switches on. The meshes derive from it.

#include "CADEntity.h"
#include "CADPointLists.h"

class TPolyline_ : public TCAD_Entity
{
public:
    // ZVFlag bits: fill the top face, fill the bottom face, draw the walls as surfaces.
    static constexpr std::int32_t FlagTop = 1;
    static constexpr std::int32_t FlagBottom = 2;
    static constexpr std::int32_t FlagWalls = 4;
    // Flag70 bits of the polyline and the vertex flag of a spline frame control point.
    static constexpr std::int32_t FlagClosed = 1;
    static constexpr std::int32_t FlagCurveFit = 2;
    static constexpr std::int32_t FlagSplineFit = 4;
    static constexpr std::int32_t VertexFrame = 16;

    // VertexList_ is copied; null leaves the polyline without vertices.
    TPolyline_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const TPoint3D& P1_,
               double Thickness_, const TVertexList* VertexList_, double StartWidth_, double EndWidth_,
               std::int32_t Flag70_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
               TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle);

    std::int32_t GetFlag70() const { return FFlag70; }
    void SetFlag70(std::int32_t Value);
    double GetStartWidth() const { return FStartWidth; }
    void SetStartWidth(double Value);
    double GetEndWidth() const { return FEndWidth; }
    void SetEndWidth(double Value);
    // The reference point: stored and copied, not drawn or moved.
    const TPoint3D& GetP1() const { return FP1; }
    void SetP1(const TPoint3D& Value);
    bool IsClosed() const { return (FFlag70 & FlagClosed) != 0; }
    const TVertexList& VertexList() const { return FVertexList; }
    // For filling the list; the caller notifies afterwards.
    TVertexList& EditVertexList() { return FVertexList; }
    // The vertex positions, bulges ignored.
    TPointList PolyPoints() const { return FVertexList.ToPointList(); }
    // The points the outline is drawn through and the spline frame, both in the OCS.
    const TPointList& VirtualPoints() const { return FVirtualPoints; }
    const TPointList& SplineFramePoints() const { return Fsplfrm_pts; }

    void AddPoint(const TPoint3D& P);
    // Rebuilds the derived points from the vertices; meshes take them their own way.
    virtual void CalcVirtualPoints();
    // Closed, or the ends of the outline meet within 1e-10.
    bool ClosedLike() const;

    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    bool StaticGeometry() const override { return true; }
    void NotifyChange(TObject* Sender) override;
    void CalcExtents() override;
    void Assign(const TPersistent& Source) override;
    // Every vertex (bit 1) and the midpoints of straight segments (2).
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    void Move_(const TPoint3D& Relativ_dPoint) override;
    bool IsIntersection(const QPoint& P, int inx, const TFangContextInfo& FCI,
                        TFangResult& Fangresult) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void XMLLoaded() override;

protected:
    TPointList& VirtualPointsField() { return FVirtualPoints; }

private:
    void RenderWalls();
    void RenderFace(const TPointList& nodes, double z, const TPoint3D& normal, bool filled);
    // The virtual points, the first repeated once more when closed and the ends differ.
    TPointList FaceNodes() const;

    TPoint3D FP1;
    std::int32_t FFlag70 = 0;
    double FStartWidth = 0.0;
    double FEndWidth = 0.0;
    TVertexList FVertexList;
    TPointList FVirtualPoints;
    TPointList Fsplfrm_pts;
};
