#pragma once

// The straight entities: the line between two world points (its OCS is always the identity), the
// ray from a point along a direction for a length, and the construction line drawn for a length
// centred on its point.

#include "CADEntity.h"

class TInsert_;

class TLine_ : public TCAD_Entity
{
public:
    TLine_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
           const TPoint3D& P1_, const TPoint3D& P2_, std::int16_t ColIndex, std::int32_t LayerID,
           std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
           const QString& Entityhandle);

    const TPoint3D& GetP1() const { return FP1; }
    // Both setters ignore a change of at most 1e-10 in every coordinate.
    void SetP1(const TPoint3D& Value);
    const TPoint3D& GetP2() const { return FP2; }
    void SetP2(const TPoint3D& Value);

    void Assign(const TPersistent& Source) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void CalcExtents() override;
    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    bool StaticGeometry() const override { return true; }
    void Move_(const TPoint3D& Relativ_dPoint) override;
    // End points (bit 1), midpoint (2) and the perpendicular foot of the last picked point on the
    // segment (128).
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    // The base segment, and its lifted copy for a positive thickness.
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    // The crossings with the candidates from inx on, also with the entities of block references.
    bool IsIntersection(const QPoint& P, int inx, const TFangContextInfo& FCI,
                        TFangResult& Fangresult) override;

    // The vertices of the line strip BuildList draws: the segment, and with a thickness the closed
    // outline of the rectangle it sweeps.
    std::vector<TPoint3D> StripPoints();

protected:
    // The segment as drawn, in the entity's OCS: P1–P2 for a line.
    virtual void DrawnSegment(TPoint3D& A, TPoint3D& B) const;

private:
    // The crossings of this line with one other entity, offered as intersection snaps.
    bool OfferCrossings(TCAD_Entity& Other, const QPoint& P, const TFangContextInfo& FCI,
                        TFangResult& Fangresult);
    // The crossings with the entities of a block reference's block, placed by the reference; what
    // it finds reaches the caller through Fangresult only.
    void BlockPass(TInsert_& Insert, const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult);

    TPoint3D FP1;
    TPoint3D FP2;
};

// P2 holds the unit direction; the segment drawn ends at P1 + P2 × Length.
class TRay_ : public TLine_
{
public:
    TRay_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
          const TPoint3D& P1_, const TPoint3D& P2_, std::int16_t ColIndex, std::int32_t LayerID,
          std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
          const QString& Entityhandle);

    // The end computed by the last BuildList.
    const TPoint3D& GetCalculatedP2() const { return FCalculatedP2; }
    // Drawn length; a plain field, writing it notifies nothing.
    double Length = 0.0;

    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    // Its drawn length is a field whose writes notify nothing: drawn afresh every frame.
    bool StaticGeometry() const override { return false; }
    void CalcExtents() override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void Move_(const TPoint3D& Relativ_dPoint) override;
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool IsIntersection(const QPoint& P, int inx, const TFangContextInfo& FCI,
                        TFangResult& Fangresult) override;

    // Stores the computed ends of the drawn segment; BuildList calls it first.
    virtual void CalculateEnds();

protected:
    void DrawnSegment(TPoint3D& A, TPoint3D& B) const override;
    void SetCalculatedP2(const TPoint3D& Value) { FCalculatedP2 = Value; }

private:
    TPoint3D FCalculatedP2;
};

// Drawn from P1 − P2 × Length/2 to P1 + P2 × Length/2; never widens the drawing's extents.
class TXLine_ : public TRay_
{
public:
    TXLine_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
            const TPoint3D& P1_, const TPoint3D& P2_, std::int16_t ColIndex, std::int32_t LayerID,
            std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
            const QString& Entityhandle);

    const TPoint3D& GetCalculatedP1() const { return FCalculatedP1; }

    void CalcExtents() override;
    void CalculateEnds() override;

protected:
    void DrawnSegment(TPoint3D& A, TPoint3D& B) const override;

private:
    TPoint3D FCalculatedP1;
};
