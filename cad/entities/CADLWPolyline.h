#pragma once

// The planar polyline: vertices in the plane of its OCS, lifted by the elevation, each with a
// bulge that turns the segment to the next vertex into an arc; closed by bit 1 of Flag70. With a
// thickness the outline becomes a prism whose faces and walls ZVFlag switches on.

#include "CADEntity.h"
#include "CADEntityPoints.h"
#include "CADPointLists.h"

#include <memory>

class TLWPolyline_ : public TCAD_Entity
{
public:
    // ZVFlag bits: fill the top face, fill the bottom face, draw the walls as surfaces.
    static constexpr std::int32_t FlagTop = 1;
    static constexpr std::int32_t FlagBottom = 2;
    static constexpr std::int32_t FlagWalls = 4;

    // Bulges is empty (all straight) or holds one value per point.
    TLWPolyline_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                 const TPointList& Points, const TBulgelist& Bulges, double Flag38_, double Flag43_,
                 std::int16_t Flag70_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                 TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle);

    std::int32_t GetFlag70() const { return FFlag70; }
    void SetFlag70(std::int32_t Value);
    double GetFlag38() const { return FFlag38; }
    void SetFlag38(double Value);
    double GetFlag43() const { return FFlag43; }
    void SetFlag43(double Value);
    std::int32_t GetSegments() const { return FSegments; }
    void SetSegments(std::int32_t Value);
    bool IsClosed() const { return (FFlag70 & 1) != 0; }
    // The outline in the OCS with every arc expanded, closed by its first point once more; rebuilt on
    // every change.
    const TEntityPointList& VirtualPoints() const { return FVirtualPoints; }
    // A polyline of bare points (no bulges, as the views make their faces) keeps only its outline;
    // its vertex list is made from that when first asked for.
    const TVertexList& VertexList() const;

    // Neither notifies: a caller adding vertices calls NotifyChange afterwards.
    void AddPoint(const TPoint3D& P, double B);
    void InsertPoint(int Index, const TPoint3D& P, double B);
    void DeletePoint(int i);
    bool hasBulges() const;
    bool hasWidths() const;
    void CalcVirtualPoints();

    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    bool StaticGeometry() const override { return true; }
    void NotifyChange(TObject* Sender) override;
    void CalcExtents() override;
    void Update_OCS_WCS_matrix() override;
    void Assign(const TPersistent& Source) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void XMLLoaded() override;
    // Vertices (bit 1) and midpoints of straight segments (2).
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    void Move_(const TPoint3D& Relativ_dPoint) override;
    bool IsIntersection(const QPoint& P, int inx, const TFangContextInfo& FCI,
                        TFangResult& Fangresult) override;

    // The outline is closed, or its ends meet within 1e-10: it gets faces.
    bool HasFaces() const;

private:
    // The outline as GL draws it: the virtual points at z 0, closed once more when needed.
    TPointList Nodes() const;
    void RenderOutline(const TPointList& nodes, double z, const TPoint3D& normal, bool filled, bool reversed);

    // The vertex list to change: from then on it holds the polyline, and the outline is made from it.
    TVertexList& EditVertexList();

    std::int32_t FFlag70 = 0;
    double FFlag38 = 0.0;
    double FFlag43 = 0.0;
    std::int32_t FSegments = 32;
    // The vertex count of a polyline of bare points, whose outline begins with its vertices; -1 once
    // the vertex list holds the polyline.
    std::int32_t FBarePoints = 0;
    TEntityPointList FVirtualPoints;
    // Only a copy made on asking while FBarePoints counts the vertices.
    mutable std::unique_ptr<TVertexList> FVertexList;
};
