/*
 * Declares an entity that adds a radius and one segment count to its quadric base and overrides
 * drawing, extents, copying and XML exchange for them.
 */
#pragma once

// A GLU sphere around P1.

#include "CADCircle.h"

class TSphere_ : public TQuadricPoint_
{
public:
    TSphere_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extrusion_, const TPoint3D& p,
             std::int32_t segments, double radius, std::int16_t ColIndex, std::int32_t LayerID,
             TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle);

    double GetRadius() const { return FRadius; }
    void SetRadius(double Value);
    std::int32_t GetSegments() const { return FSegments; }
    void SetSegments(std::int32_t Value);

    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void CalcExtents() override;
    void Assign(const TPersistent& Source) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;

private:
    double FRadius;
    // Serves as slices and stacks alike, so the cost grows with its square: 32 gives 32 * 32 =
    // 1024 faces.
    std::int32_t FSegments;
};
