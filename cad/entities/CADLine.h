#pragma once

// The line entity between two world points. Its OCS is always the identity.

#include "CADEntity.h"

class TLine_ : public TCAD_Entity
{
public:
    TLine_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
           const TPoint3D& P1_, const TPoint3D& P2_, std::int16_t ColIndex, std::int32_t LayerID,
           std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
           const QString& Entityhandle);

    const TPoint3D& GetP1() const { return FP1; }
    void SetP1(const TPoint3D& Value);
    const TPoint3D& GetP2() const { return FP2; }
    void SetP2(const TPoint3D& Value);

    void Assign(const TPersistent& Source) override;
    void CalcExtents() override;
    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void Move_(const TPoint3D& Relativ_dPoint) override;
    // Picking and snapping of lines come with their own hit tests; until then a line answers
    // nothing.
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;

private:
    TPoint3D FP1;
    TPoint3D FP2;
};
