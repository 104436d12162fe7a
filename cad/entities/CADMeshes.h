#pragma once

// The two meshes kept in a polyline's vertex list: the polygon mesh, a grid of M × N vertices
// drawn as triangle strips or as a net, and the polyface mesh, a list of points followed by face
// records that name their corners by point number.

#include "CADPolyline.h"

#include <array>

class TPolygon_mesh_ : public TPolyline_
{
public:
    // Flag70 bits: closed in the M direction (last row to the first), closed in N.
    static constexpr std::int32_t FlagClosedM = 1;
    static constexpr std::int32_t FlagClosedN = 32;
    // ZVFlag bit: draw the surface (in a filling polygon mode).
    static constexpr std::int32_t FlagSurface = 1;

    TPolygon_mesh_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const TPoint3D& P1_,
                   const TVertexList* VertexList_, std::uint8_t Flag70_, std::uint8_t Flag71_,
                   std::uint8_t Flag72_, std::uint8_t Flag73_, std::uint8_t Flag74_, std::uint8_t Flag75_,
                   std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                   TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle);

    std::uint8_t GetFlag71() const { return FFlag71; }
    std::uint8_t GetFlag72() const { return FFlag72; }
    std::uint8_t GetFlag73() const { return FFlag73; }
    std::uint8_t GetFlag74() const { return FFlag74; }
    std::uint8_t GetFlag75() const { return FFlag75; }
    void SetGrid(std::uint8_t Flag71_, std::uint8_t Flag72_, std::uint8_t Flag73_, std::uint8_t Flag74_,
                 std::uint8_t Flag75_);
    // Rows and vertices per row: the smoothed grid's when a surface type is set.
    int M() const { return FFlag75 != 0 ? FFlag73 : FFlag71; }
    int N() const { return FFlag75 != 0 ? FFlag74 : FFlag72; }
    // The virtual points hold the whole grid; a mesh without them draws and picks nothing.
    bool HasGrid() const;
    // The triangle strips of the surface and the line strips of the net, in drawing order.
    std::vector<TPointList> SurfaceStrips() const;
    std::vector<TPointList> NetStrips() const;

    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void Assign(const TPersistent& Source) override;
    // The row and column segments, closing ones left out.
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;

private:
    std::uint8_t FFlag71;
    std::uint8_t FFlag72;
    std::uint8_t FFlag73;
    std::uint8_t FFlag74;
    std::uint8_t FFlag75;
};

class TPolyface_mesh_ : public TPolyline_
{
public:
    TPolyface_mesh_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr,
                    const TVertexList* VertexList_, double StartWidth_, double EndWidth_,
                    std::uint8_t Flag70_, std::int32_t PointCount_, std::int32_t FaceCount_,
                    std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                    TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                    const QString& Entityhandle);

    std::int32_t PointCount() const { return FPointCount; }
    std::int32_t FaceCount() const { return FFaceCount; }
    void SetCounts(std::int32_t PointCount_, std::int32_t FaceCount_);
    // Per face record its four corner numbers (1-based, negative for an invisible edge).
    const TFaceList& FaceList() const { return FFaceList; }
    // The triangles the faces are drawn, picked and touched as: a corner 0 (of the first three) or
    // beyond the points drops its face, a negative number counts by its absolute value, a fourth
    // corner makes a second triangle.
    std::vector<std::array<TPoint3D, 3>> Triangles() const;
    // The points and face records of the vertex list; counts beyond it take what exists.
    void CalcVirtualPoints() override;

    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void Assign(const TPersistent& Source) override;
    // At least one point inside.
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void XMLLoaded() override;

private:
    std::int32_t FPointCount;
    std::int32_t FFaceCount;
    TFaceList FFaceList;
};
