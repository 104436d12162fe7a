#pragma once

// The quadrilateral of four free corners and the solid that extrudes it along its thickness into a
// closed prism. Corners lie in the OCS of the extrusion; a triangle repeats a corner.

#include "CADEntity.h"

#include <array>

class T3DFace_ : public TCAD_Entity
{
public:
    // ZVFlag bits: draw the face filled, and its back face too (both need fill mode 1).
    static constexpr std::int32_t FlagFilled = 1;
    static constexpr std::int32_t FlagBack = 2;

    T3DFace_(std::uint8_t LW, double LTS, const TPoint3D& Extr_, bool Visi, const TPoint3D& p1_,
             const TPoint3D& p2_, const TPoint3D& p3_, const TPoint3D& p4_, std::int16_t Flag70_,
             std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
             TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle);

    const TPoint3D& GetP1() const { return FPolyPoints[0]; }
    const TPoint3D& GetP2() const { return FPolyPoints[1]; }
    const TPoint3D& GetP3() const { return FPolyPoints[2]; }
    const TPoint3D& GetP4() const { return FPolyPoints[3]; }
    // Ignore a change of at most 1e-10 in every coordinate.
    void SetP1(const TPoint3D& Value) { SetCorner(0, Value); }
    void SetP2(const TPoint3D& Value) { SetCorner(1, Value); }
    void SetP3(const TPoint3D& Value) { SetCorner(2, Value); }
    void SetP4(const TPoint3D& Value) { SetCorner(3, Value); }
    const std::array<TPoint3D, 4>& Corners() const { return FPolyPoints; }
    // The edge-visibility flags: stored and copied only.
    std::uint8_t GetFlag70() const { return FFlag70; }
    void SetFlag70(std::uint8_t Value);

    // The normal the face is drawn with: a repeated first or second corner takes the next usable
    // edge; two equal edges give (0, 0, 1).
    static TPoint3D FaceNormal(const std::array<TPoint3D, 4>& P);
    // The normal of one strip of RenderTopQuad; corners on one line give (0, 0, 1).
    static TPoint3D TopQuadNormal(const TPoint3D& P1_, const TPoint3D& P2_, const TPoint3D& P3_,
                                  const TPoint3D& P4_);
    // One quadrilateral as a triangle strip, textured by eye planes when the entity has a brush.
    void RenderTopQuad(const TPoint3D& P1_, const TPoint3D& P2_, const TPoint3D& P3_, const TPoint3D& P4_);

    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    bool StaticGeometry() const override { return true; }
    void CalcExtents() override;
    void Assign(const TPersistent& Source) override;
    // Corners (bit 1), edge midpoints (2) and perpendicular feet from the context's point (128).
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    void Move_(const TPoint3D& Relativ_dPoint) override;
    bool IsIntersection(const QPoint& P, int inx, const TFangContextInfo& FCI,
                        TFangResult& Fangresult) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;

protected:
    // The corners raised by the thickness.
    std::array<TPoint3D, 4> TopCorners() const;

private:
    void SetCorner(int Index, const TPoint3D& Value);

    std::array<TPoint3D, 4> FPolyPoints;
    std::uint8_t FFlag70;
};

class TSolid_ : public T3DFace_
{
public:
    TSolid_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& p1_, const TPoint3D& p2_,
            const TPoint3D& p3_, const TPoint3D& p4_, const TPoint3D& Extrusion_, double Thickness_,
            std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
            TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle);

    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void CalcExtents() override;
    void Assign(const TPersistent& Source) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
};
